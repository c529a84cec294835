#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

ino_t FileNumber(const std::filesystem::path& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The end of the session is the program's exit path: the settings file is written anew
// (replaced in one step, so it is another file) with both option trees, and the error
// history closes the run with its mark.
TEST(EndOfSessionTest, SigtermWritesTheSettingsAndClosesTheHistory) {
  TProgramRun run("end-of-session");
  run.WriteFile("vz.ini", "[Options]\r\nFormWidth=700\r\n");
  const ino_t prepared = FileNumber(run.Folder() / "vz.ini");
  run.Start();
  const int status = run.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << run.Output();

  EXPECT_NE(FileNumber(run.Folder() / "vz.ini"), prepared);
  EXPECT_EQ(run.SettingsValue("Options", "Log File"), "vz.log");
  EXPECT_NE(run.SettingsValue("Options", "FormWidth"), "<missing>");
  EXPECT_NE(run.SettingsValue("Image", "Enable Image Effects"), "<missing>");
  const std::string log = run.ReadFile("vz.log");
  ASSERT_GE(log.size(), 6u) << run.Output();
  EXPECT_EQ(log.substr(log.size() - 6), "  \r\n\r\n") << log;
}

// Nobody answers a box at the end of the desktop session: settings that cannot be written
// (a folder stands where the file would be) are reported to the history, and the process
// ends at once.
TEST(EndOfSessionTest, SigtermWithAFolderInPlaceOfTheSettingsEndsWithStatusZero) {
  TProgramRun run("end-of-session-folder");
  std::filesystem::create_directory(run.Folder() / "vz.ini");
  run.Start();
  ::kill(run.Pid(), SIGTERM);
  const auto asked = std::chrono::steady_clock::now();
  // A box waiting for an answer would never end.
  const int status = run.WaitForEnd(TProgramRun::StopBound);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - asked);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n"
                                                                             << run.Output();
  std::cout << "ended " << took.count() << " ms after SIGTERM\n";
  EXPECT_TRUE(std::filesystem::is_directory(run.Folder() / "vz.ini"));
  const std::string log = run.ReadFile("vz.log");
  EXPECT_NE(log.find("vz.ini"), std::string::npos) << log;
}

}  // namespace
