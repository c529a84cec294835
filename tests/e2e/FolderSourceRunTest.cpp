// The folder source in the running program: pictures put into a folder are shown and deleted
// one a composition, the session's end remembers where the source stood, and on a desktop a
// switch to an empty folder shows the empty picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/ScreenShot.h"

namespace {

namespace fs = std::filesystem;

// Every pixel of Box is exactly of Grey (0: black).
bool AllGrey(const TScreenShot& Shot, const TScreenBox& Box, int Grey) {
  if (Box.Empty() || Shot.Width == 0) return false;
  const auto grey = static_cast<uint8_t>(Grey);
  for (int y = Box.Top; y <= Box.Bottom; ++y)
    for (int x = Box.Left; x <= Box.Right; ++x)
      if (!Shot.Is(x, y, grey, grey, grey)) return false;
  return true;
}

// As a user does it: the window shows the test camera, and Ctrl+F8 switches to a folder that
// is empty by now. The video panel shows the empty picture, its own black all over, not the
// camera's last frame; the first picture put into the folder takes its place.
TEST(FolderSourceRunTest, CtrlF8OnAnEmptyFolderShowsTheEmptyPictureUntilAPictureIsPutIn) {
  TXDisplay display;
  TProgramRun run("empty-folder");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const fs::path folder = run.Folder().parent_path() / "drop";
  fs::create_directories(folder);
  constexpr int kFirst = 37, kNext = 150;
  WriteGreyJpeg(folder / "first.jpg", 320, 240, kFirst);
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Video Source", "Hard disk directory"},
                     {"Options", "Hard disk directory Name", folder.string()},
                     {"Options", "Enable text/text stamp", "False"},
                     {"Options", "Enable time/time stamp", "False"}});
  run.Start();
  // The folder's first picture shows where the video panel lies.
  TScreenBox panel;
  ASSERT_TRUE(run.WaitFor("the folder's picture on the screen", [&] {
    panel = GreyOnScreen(display, kFirst);
    return !panel.Empty() && panel.Right - panel.Left > 100;
  }));
  ASSERT_TRUE(run.PressKeys({"ctrl+F5"}));
  ASSERT_TRUE(run.WaitFor("the test camera's picture in the panel", [&] {
    const TScreenShot shot(display);
    return shot.Width > 0 && !shot.Is(panel.CentreX(), panel.CentreY(), kFirst, kFirst, kFirst) &&
           !AllGrey(shot, panel, 0);
  }));
  fs::remove(folder / "first.jpg");
  ASSERT_TRUE(run.PressKeys({"ctrl+F8"}));
  EXPECT_TRUE(run.WaitFor("the empty picture: the panel black all over",
                          [&] { return AllGrey(TScreenShot(display), panel, 0); }));
  // Put in whole, as a program that fills the folder would.
  WriteGreyJpeg(folder / "next.part", 320, 240, kNext);
  fs::rename(folder / "next.part", folder / "next.jpg");
  EXPECT_TRUE(run.WaitFor("the picture put in, all over the panel",
                          [&] { return AllGrey(TScreenShot(display), panel, kNext); }));
  run.StopCleanly();
}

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
