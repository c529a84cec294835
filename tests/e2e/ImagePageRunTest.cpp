// The Image page as a user drives it from the keyboard: its options hidden with F8, the
// picture deleted with the Delete key after the confirmation box, and the page's layout kept
// at the end of the session.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ImagePageStart.h"
#include "tests/e2e/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// The pixels of the Image page's options panel, a colour nothing else on the page has.
int OptionsPanelPixels(const TXDisplay& Display) { return Display.CountPixels(240, 251, 255); }

TEST(ImagePageRunTest, TheDeleteKeyRemovesThePictureOnceConfirmedAndTheLayoutIsKept) {
  TXDisplay display;
  TProgramRun run("imagepage");
  run.SetDisplay(&display);
  const fs::path picture = StartOnImagePage(run, {{"Options", "PanelImageWidth", "200"}});
  // Each key once the window shows what the one before did.
  ASSERT_TRUE(run.WaitFor("the options panel", [&] { return OptionsPanelPixels(display) > 0; }));
  ASSERT_TRUE(run.PressKeys({"F8"}));
  ASSERT_TRUE(
      run.WaitFor("the options panel to hide", [&] { return OptionsPanelPixels(display) == 0; }));
  ASSERT_TRUE(run.PressKeys({"Delete"}));
  ASSERT_TRUE(
      run.WaitFor("the confirmation box", [&] { return ShownProgramWindows(display) == 2; }));
  EXPECT_TRUE(fs::exists(picture)) << "nothing goes before the answer";
  ASSERT_TRUE(display.XDoTool({"key", "Return"}));
  EXPECT_TRUE(run.WaitFor("the picture to go", [&] { return !fs::exists(picture); }));
  run.StopCleanly();
  // The options were hidden at a width of 200.
  EXPECT_EQ(run.SettingsValue("Options", "SplitterImageLeft"), "200") << run.Output();
  EXPECT_EQ(run.SettingsValue("Options", "BtnImageHideTag"), "1");
}

}  // namespace
