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

// Where the program's open menu lies: a shown window of the program wider than the icon and
// taller than a hint, lower than the main window. Width 0 when there is none.
struct TMenuPlace {
  int X = 0, Y = 0, Width = 0;
};
TMenuPlace MenuPlace(const TXDisplay& Display) {
  const std::string out =
      XDoToolOutput(Display, "search --onlyvisible --class vadoze getwindowgeometry %@");
  // "  Position: <x>,<y> (screen: 0)" then "  Geometry: <width>x<height>" for each window.
  std::istringstream lines(out);
  TMenuPlace place;
  for (std::string line; std::getline(lines, line);) {
    int width = 0, height = 0;
    if (std::sscanf(line.c_str(), " Position: %d,%d", &place.X, &place.Y) == 2) continue;
    if (std::sscanf(line.c_str(), " Geometry: %dx%d", &width, &height) == 2 && width > 24 &&
        height > 30 && height < 300) {
      place.Width = width;
      return place;
    }
  }
  return {};
}

// Opens the icon's menu with a right click and clicks its first entry, "Open".
bool OpenFromTheMenu(const TProgramRun& Run, const TXDisplay& Display) {
  if (!ClickTrayIcon(Display, "3", 1)) return false;
  TMenuPlace menu;
  if (!Run.WaitFor("the menu", [&] { return (menu = MenuPlace(Display)).Width > 0; })) return false;
  return Display.XDoTool({"mousemove", std::to_string(menu.X + menu.Width / 2),
                          std::to_string(menu.Y + 10), "click", "1"});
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
  ASSERT_TRUE(OpenFromTheMenu(run, display));
  ASSERT_TRUE(run.WaitFor("the window after Open", [&] { return MainWindowShown(display); }));

  // The menu still opens once the window is back.
  ASSERT_TRUE(ClickTrayIcon(display, "3", 1));
  EXPECT_TRUE(run.WaitFor("the menu again", [&] { return MenuPlace(display).Width > 0; }));
  ASSERT_TRUE(display.XDoTool({"key", "Escape"}));
  run.StopCleanly();
}

}  // namespace
