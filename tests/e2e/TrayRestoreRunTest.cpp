// A program started minimised to its notification-area icon comes back as a user brings it:
// with a double click on the icon, and with the icon menu's "Open".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"

namespace {

// The main window: a shown window of the program larger than the icon and its menu.
bool MainWindowShown(const TXDisplay& Display) {
  for (const TWindowSize& window : ShownWindows(Display, "vadoze"))
    if (window.Width > 300 && window.Height > 300) return true;
  return false;
}

// xdotool's words that put the pointer on the icon (the tray's only client) and click Button
// Count times.
bool ClickTrayIcon(const TXDisplay& Display, const std::string& Button, int Count) {
  return Display.XDoTool({"search", "--onlyvisible", "--class", "trayer", "mousemove", "--window",
                          "%1", "12", "12", "click", "--repeat", std::to_string(Count), "--delay",
                          "80", Button});
}

// Clicks the first entry of the program's open menu: a shown window of the program wider
// than the icon and lower than the main window.
bool ClickFirstMenuEntry(const TXDisplay& Display) {
  const std::string out =
      XDoToolOutput(Display, "search --onlyvisible --class vadoze getwindowgeometry %@");
  // "  Position: <x>,<y> (screen: 0)" then "  Geometry: <width>x<height>" for each window.
  std::istringstream lines(out);
  int x = 0, y = 0;
  for (std::string line; std::getline(lines, line);) {
    int width = 0, height = 0;
    if (std::sscanf(line.c_str(), " Position: %d,%d", &x, &y) == 2) continue;
    if (std::sscanf(line.c_str(), " Geometry: %dx%d", &width, &height) == 2 && width > 24 &&
        height > 24 && height < 300)
      return Display.XDoTool(
          {"mousemove", std::to_string(x + width / 2), std::to_string(y + 10), "click", "1"});
  }
  return false;
}

TEST(TrayRestoreRunTest, AMinimisedStartComesBackByADoubleClickAndByOpen) {
  TXDisplay display;
  TProgramRun run("tray-restore");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const std::unique_ptr<TDisplayClient> trayHost = StartTrayHost(display);
  ASSERT_TRUE(trayHost) << "the notification-area host never showed";
  run.WriteSettings({{"Options", "Minimize on start", "True"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the icon", [&] { return ShowsTrayIcon(display); }, TProgramRun::StartBound));
  EXPECT_FALSE(MainWindowShown(display)) << "started minimised";

  ASSERT_TRUE(ClickTrayIcon(display, "1", 2));
  ASSERT_TRUE(
      run.WaitFor("the window after a double click", [&] { return MainWindowShown(display); }));

  // Alt+M hides the window to the tray again; the menu's first entry, "Open", brings it back.
  ASSERT_TRUE(run.PressKeys({"alt+m"}));
  ASSERT_TRUE(run.WaitFor("the window to hide", [&] { return !MainWindowShown(display); }));
  const size_t before = ShownWindows(display, "vadoze").size();
  ASSERT_TRUE(ClickTrayIcon(display, "3", 1));
  ASSERT_TRUE(
      run.WaitFor("the menu", [&] { return ShownWindows(display, "vadoze").size() > before; }));
  ASSERT_TRUE(ClickFirstMenuEntry(display));
  ASSERT_TRUE(run.WaitFor("the window after Open", [&] { return MainWindowShown(display); }));

  // The menu still opens once the window is back.
  const size_t shown = ShownWindows(display, "vadoze").size();
  ASSERT_TRUE(ClickTrayIcon(display, "3", 1));
  EXPECT_TRUE(run.WaitFor("the menu again",
                          [&] { return ShownWindows(display, "vadoze").size() > shown; }));
  ASSERT_TRUE(display.XDoTool({"key", "Escape"}));
  run.StopCleanly();
}

}  // namespace
