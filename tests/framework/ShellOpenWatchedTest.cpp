// Opening a document with the desktop's opener: an opener that finds no program for the
// document is told back, one that opens it is not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/Shell.h"
#include "framework/TestInput.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own in front of PATH holding an "xdg-open" that notes its argument and
// ends with Code, as the desktop's opener does when it finds no browser (3) or opens one (0).
class ShellOpenWatchedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-opener-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    Path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (Folder.string() + ":" + Path).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", Path.c_str(), 1);
    fs::remove_all(Folder);
  }
  void Opener(int Code) {
    const fs::path script = Folder / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << (Folder / "asked").string()
                          << "'\nexit " << Code << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  fs::path Folder;
  std::string Path;
};

TEST_F(ShellOpenWatchedTest, AnOpenerThatFindsNoProgramIsToldBack) {
  for (const int code : {3, 0}) {
    SCOPED_TRACE(code);
    Opener(code);
    fs::remove(Folder / "asked");
    int failures = 0;
    ASSERT_TRUE(ShellOpenWatched((Folder / "vz.htm").string(), [&] { ++failures; }));
    ASSERT_TRUE(TestInput::WaitUntil([&] { return fs::exists(Folder / "asked"); }));
    if (code != 0) {
      EXPECT_TRUE(TestInput::WaitUntil([&] { return failures == 1; }));
    } else {
      TestInput::WaitUntilIdle();
      EXPECT_EQ(failures, 0);
    }
  }
}

}  // namespace
