#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files beside Path whose names start with its name and a dot.
int PendingBeside(const fs::path& Path) {
  int count = 0;
  const std::string prefix = Path.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(Path.parent_path()))
    count += entry.path().filename().string().rfind(prefix, 0) == 0;
  return count;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-atomic-" + std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  fs::path Folder;
};

// A process killed at any moment of its settings writes leaves the file old or new, never
// torn, and the next start leaves no temporary file behind.
TEST_F(AtomicFileTest, AWriterKilledAtAnyMomentLeavesTheFileWholeAndNothingAfterTheCleanUp) {
  const fs::path path = Folder / "vz.ini";
  const std::string older(512 * 1024, 'o'), newer(512 * 1024, 'n');
  ReplaceFileAtomically(path.string(), older, 0600);
  for (int round = 0; round < 50; ++round) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (;;) ReplaceFileAtomically(path.string(), newer, 0600);
    }
    // Kill moments spread over a few writes.
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 10) + 50));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    RemoveStalePendingFiles(path.string());
    EXPECT_EQ(PendingBeside(path), 0) << round;
    const std::string content = Read(path);
    EXPECT_TRUE(content == older || content == newer) << round << ": " << content.size();
  }
}

TEST_F(AtomicFileTest, TheCleanUpTouchesOnlyTheTemporaryNamesOfThatFile) {
  const fs::path path = Folder / "vz.ini";
  for (const char* name : {"vz.ini", "vz.ini.Ab12Cd", "vz.ini.bad", "vz.ini.Ab12C",
                           "vz.ini.Ab12Cde", "vz.ini.A_12Cd", "vz.log.Ab12Cd"})
    std::ofstream(Folder / name) << "x";
  fs::create_directory(Folder / "vz.ini.Dir123");
  fs::create_symlink(Folder / "vz.ini", Folder / "vz.ini.Link12");
  RemoveStalePendingFiles(path.string());
  EXPECT_FALSE(fs::exists(Folder / "vz.ini.Ab12Cd"));
  for (const char* name : {"vz.ini", "vz.ini.bad", "vz.ini.Ab12C", "vz.ini.Ab12Cde",
                           "vz.ini.A_12Cd", "vz.log.Ab12Cd", "vz.ini.Dir123", "vz.ini.Link12"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(Folder / name))) << name;
}

}  // namespace
