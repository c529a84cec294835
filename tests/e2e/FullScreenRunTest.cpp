// The full-screen view as a user meets it: Ctrl+J in the window covers the screen with the
// live picture, the end of the session keeps the view, and the next start opens in it.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"

namespace {

// The text caption is aqua; stretched from the 320 x 240 video over the screen it covers
// many times the pixels it has in the window.
int AquaPixels(const TXDisplay& Display) { return Display.CountPixels(0, 255, 255); }

TEST(FullScreenRunTest, CtrlJCoversTheScreenWithTheLivePictureAndTheNextStartOpensInIt) {
  TXDisplay display;
  std::string settings;
  {
    TProgramRun run("full-screen");
    run.SetDisplay(&display);
    run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                       {"Options", "Select driver", "Test Pattern 1.0"},
                       {"Options", "Video Window Size", "320 x 240"},
                       {"Options", "Enable text/text stamp", "True"},
                       {"Options", "Text/Text", "WWWWWWWWWWWW"}});
    run.Start();
    ASSERT_TRUE(run.WaitFor("the caption in the window", [&] { return AquaPixels(display) > 0; }));
    const int inWindow = AquaPixels(display);
    ASSERT_TRUE(run.PressKeys({"ctrl+j"})) << run.Output();
    ASSERT_TRUE(
        run.WaitFor("a window as large as the screen", [&] { return CoversTheScreen(display); }));
    ASSERT_TRUE(run.WaitFor("the caption stretched over the screen",
                            [&] { return AquaPixels(display) > 4 * inWindow; }))
        << inWindow << " aqua pixels in the window, " << AquaPixels(display) << " now";
    run.StopCleanly();
    EXPECT_EQ(run.SettingsValue("Options", "Full Screen Enable"), "True");
    settings = run.ReadFile("vz.ini");
  }
  TProgramRun again("full-screen-again");
  again.SetDisplay(&display);
  again.WriteFile("vz.ini", settings);
  again.Start();
  EXPECT_TRUE(
      again.WaitFor("a window as large as the screen", [&] { return CoversTheScreen(display); }));
  again.StopCleanly();
}

}  // namespace
