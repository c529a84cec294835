// A click right after a double click that changed the page acts, as a user clicks on: the
// live picture's double click opens the Album page, where a click chooses an entry at once,
// and an entry's double click opens the Image page, where a click on the Album title button
// goes back at once. Places are the window's own, at its design size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"

namespace {

constexpr int kFirstGrey = 37;
constexpr int kSecondGrey = 74;
// The album's preview shows a picture scaled down, the Image page at its size (320 x 240).
constexpr int kPreviewPixels = 5000;
constexpr int kWholePixels = 60000;

TEST(PageChangeClickRunTest, TheClickRightAfterADoubleClickThatChangedThePageActs) {
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  TProgramRun run("page-change-click");
  run.SetDisplay(&display);
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const std::filesystem::path pictures = run.Folder() / "My Pictures";
  std::filesystem::create_directories(pictures);
  WriteGreyJpeg(pictures / "a.jpg", 320, 240, kFirstGrey);
  WriteGreyJpeg(pictures / "b.jpg", 320, 240, kSecondGrey);
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "SelectedPathName", (pictures / "a.jpg").string()}});
  run.Start();
  const auto shows = [&](int Grey) { return display.CountPixels(Grey, Grey, Grey); };
  // The captions (aqua) show once the live picture has been composed.
  ASSERT_TRUE(run.WaitFor(
      "the live picture", [&] { return display.CountPixels(0, 255, 255) > 0; },
      TProgramRun::StartBound));

  ASSERT_TRUE(ClickMainWindow(display, 480, 290, 2));
  ASSERT_TRUE(run.WaitFor("the Album page", [&] { return shows(kFirstGrey) > kPreviewPixels; }));
  ASSERT_TRUE(ClickMainWindow(display, 290, 188));  // the second entry, b.jpg
  ASSERT_TRUE(run.WaitFor("the entry clicked previewed",
                          [&] { return shows(kSecondGrey) > kPreviewPixels; }));

  ASSERT_TRUE(ClickMainWindow(display, 290, 188, 2));
  ASSERT_TRUE(run.WaitFor("the Image page", [&] { return shows(kSecondGrey) > kWholePixels; }));
  ASSERT_TRUE(ClickMainWindow(display, 375, 83));  // the Album title button
  ASSERT_TRUE(run.WaitFor("the Album page again", [&] {
    const int shown = shows(kSecondGrey);
    return shown > kPreviewPixels && shown < kWholePixels;
  }));
  run.StopCleanly();
}

}  // namespace
