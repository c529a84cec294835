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
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files beside Path, in a folder of its own.
int FilesBeside(const fs::path& Path) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(Path.parent_path()))
    count += entry.path() != Path;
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
    EXPECT_EQ(FilesBeside(path), 0) << round;
    const std::string content = Read(path);
    EXPECT_TRUE(content == older || content == newer) << round << ": " << content.size();
  }
}

// A user's own files beside the settings file, whatever their names, are never taken for
// what a cut write left behind.
TEST_F(AtomicFileTest, TheCleanUpTouchesOnlyTheTemporaryNamesOfThatFile) {
  const fs::path path = Folder / "vz.ini";
  const std::vector<std::string> temporary = {".~vz.ini.Ab12Cd.pending", ".~vz.ini.zzzzzz.pending"};
  const std::vector<std::string> kept = {"vz.ini",
                                         "vz.ini.backup",
                                         "vz.ini.Ab12Cd",
                                         ".~vz.ini.Ab12C.pending",
                                         ".~vz.ini.Ab12Cd.pendin",
                                         ".~vz.ini.A_12Cd.pending",
                                         ".~vz.log.Ab12Cd.pending",
                                         "~vz.ini.Ab12Cd.pending",
                                         ".~vz.ini.Ab12Cd.pending.txt"};
  for (const auto& names : {temporary, kept})
    for (const std::string& name : names) std::ofstream(Folder / name) << "x";
  fs::create_directory(Folder / ".~vz.ini.Dir123.pending");
  fs::create_symlink(Folder / "vz.ini", Folder / ".~vz.ini.Link12.pending");
  RemoveStalePendingFiles(path.string());
  for (const std::string& name : temporary) EXPECT_FALSE(fs::exists(Folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Folder / name)) << name;
  for (const char* name : {".~vz.ini.Dir123.pending", ".~vz.ini.Link12.pending"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(Folder / name))) << name;
}

// A write under way holds one of the names the clean-up takes.
TEST_F(AtomicFileTest, APendingWriteLiesUnderATemporaryName) {
  const fs::path path = Folder / "vz.ini";
  TPendingFile pending(path.string(), "new", 0600);
  const std::string name = fs::path(pending.TemporaryName()).filename().string();
  EXPECT_TRUE(IsPendingName(name, "vz.ini")) << name;
  EXPECT_EQ(fs::path(pending.TemporaryName()).parent_path(), Folder);
  pending.Commit();
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(FilesBeside(path), 0);
}

}  // namespace
