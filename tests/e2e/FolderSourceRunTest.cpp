// The folder source in the running program: pictures put into a folder are shown and deleted
// one a composition, and the session's end remembers where the source stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// A picture that cannot be shown stays, so the source always stands on a file of the folder.
TEST(FolderSourceRunTest, ShownPicturesAreDeletedAndTheSourcePositionIsKept) {
  TProgramRun run("folder-source");
  const fs::path folder = run.Folder() / ".." / "drop";
  fs::create_directories(folder);
  for (int i = 0; i < 3; ++i)
    WriteGreyJpeg(folder / ("p" + std::to_string(i) + ".jpg"), 64, 48, 40 * i);
  std::ofstream(folder / "q-broken.jpg") << "still being written";
  run.WriteSettings({{"Options", "Video Source", "Hard disk directory"},
                     {"Options", "Hard disk directory Name", fs::canonical(folder).string()},
                     {"Options", "Hard disk directory Delete File", "True"}});
  run.Start();
  run.WaitFor("the three pictures to be shown and deleted", [&] {
    for (int i = 0; i < 3; ++i)
      if (fs::exists(folder / ("p" + std::to_string(i) + ".jpg"))) return false;
    return true;
  });
  run.WaitFor("the broken picture to be reported", [&] {
    return run.ReadFile("vz.log").find("Load directory source file failed") != std::string::npos;
  });
  run.StopCleanly();
  EXPECT_TRUE(fs::exists(folder / "q-broken.jpg"));
  const std::string last = run.SettingsValue("Options", "lastDirectoryFile");
  EXPECT_EQ(fs::path(last).parent_path(), fs::canonical(folder)) << last;
}

}  // namespace
