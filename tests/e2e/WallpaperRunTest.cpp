/*
 * Drives the program with a single key press and then checks the traces it leaves: the bitmap
 * under the run's home, the line in its log and the style in its stored settings. The bitmap and
 * the style are read back only after the program has stopped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/Bitmap.h"
#include "platform/Registry.h"
#include "platform/Wallpaper.h"
#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ImagePageStart.h"
#include "tests/e2e/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// This machine's display has no desktop that takes a wallpaper: the picture is written and
// the style stored all the same, and a message box says what is missing.
TEST(WallpaperRunTest, AltROnTheImagePageWritesThePictureAndNamesTheMissingSetting) {
  TXDisplay display;
  TProgramRun run("wallpaper");
  run.SetDisplay(&display);
  StartOnImagePage(run);
  ASSERT_TRUE(run.PressKeys({"alt+r"}));

  // The run's home lies beside the program folder, not inside it.
  const fs::path root = run.Folder().parent_path();
  const fs::path file = root / "home" / ".local" / "share" / "vadoze" / "vz_wallpaper.bmp";
  ASSERT_TRUE(run.WaitFor("the wallpaper file", [&] { return fs::exists(file); }));
  // The main window and the box make two, so one is left when Return has closed the box.
  ASSERT_TRUE(run.WaitFor("the message box", [&] { return ShownProgramWindows(display) == 2; }));
  EXPECT_NE(run.ReadFile("vz.log").find("The desktop offers no wallpaper setting"),
            std::string::npos)
      << run.Output();
  ASSERT_TRUE(display.XDoTool({"key", "Return"}));
  EXPECT_TRUE(run.WaitFor("the box to close", [&] { return ShownProgramWindows(display) == 1; }));
  run.StopCleanly();

  TBitmap written;
  written.LoadFromFile(file.string());
  EXPECT_EQ(written.Width(), 64);
  EXPECT_EQ(written.Height(), 48);
  ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  // This registry is opened in the test process, so the variable must name the run's configuration
  // folder first.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kDesktopKey, false));
  EXPECT_EQ(registry.ReadString("WallpaperStyle"), "0");
}

}  // namespace
