// Capture-now in the running program: Ctrl+I in the window saves the current picture into the
// numbered history of "My Pictures", and the session's end keeps the counter and the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TestPatternFit.h"
#include "tests/e2e/Watermark.h"

namespace {

TEST(CaptureNowRunTest, CtrlIThreeTimesFillsTheNumberedHistory) {
  TXDisplay display;
  TProgramRun run("capture-now");
  run.SetDisplay(&display);
  std::vector<TSetting> settings = StampedWatermark(run);
  settings.insert(settings.end(), {{"Options", "Select driver", "Test Pattern 1.0"},
                                   {"Options", "Enable Save number", "True"},
                                   {"Options", "Picture  Save Last", "3"},
                                   {"Options", "Enable text/text stamp", "True"},
                                   {"Options", "Enable time/time stamp", "True"},
                                   {"Options", "Show VadOze icon in system tray", "False"}});
  run.WriteSettings(settings);
  run.Start();
  // The captions (aqua by default) show once a frame has been composed: from then on there
  // is a picture to save.
  ASSERT_TRUE(run.WaitFor("a composed frame on the screen",
                          [&] { return display.CountPixels(0, 255, 255) > 0; }));
  for (const char* name : {"vz0001.jpg", "vz0002.jpg", "vz0003.jpg"}) {
    ASSERT_TRUE(run.PressKeys({"ctrl+i"}));
    ASSERT_TRUE(run.WaitForFile(std::string("My Pictures/") + name));
  }
  run.StopCleanly();
  const std::string newest = run.ReadFile("My Pictures/vz0001.jpg");
  const TPixels24 picture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(newest.data()), newest.size());
  ASSERT_EQ(picture.Width, 320);
  ASSERT_EQ(picture.Height, 240);
  // The test pattern outside the captions (both at the top) and the watermark's box.
  const TPatternFit fit = FitTestPattern(picture, {{0, 0, 320, 32}, {200, 150, 40, 32}});
  EXPECT_LT(fit.MeanDifference, kJpegTolerance);
  EXPECT_GT(fit.ComparedShare, 0.8);
  EXPECT_TRUE(ShowsWatermarkBlue(picture.Row(kWatermarkBlueY) + 3 * kWatermarkBlueX));
  EXPECT_EQ(run.SettingsValue("Options", "DirectCurrNumber"), "1");
  EXPECT_EQ(run.SettingsValue("Options", "Picture  Save Last"), "3");
  EXPECT_EQ(run.SettingsValue("Options", "Enable Save number"), "True");
  EXPECT_EQ(run.SettingsValue("Options", "Select driver"), "Test Pattern 1.0");
}

}  // namespace
