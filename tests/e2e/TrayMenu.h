#pragma once
// The notification-area icon of the program on a desktop (DesktopFixture.h): clicked as a user
// clicks it, and the menu it opens found where it lies.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"

// The main window: a shown window of the program larger than the icon and its menu.
inline bool MainWindowShown(const TXDisplay& Display) {
  for (const TWindowSize& window : ShownWindows(Display, "vadoze"))
    if (window.Width > 300 && window.Height > 300) return true;
  return false;
}

// The notification area, as a window found once before the clicks: a search at every click
// would look at every window, and fails when one of them goes away meanwhile (the frame the
// window manager drops as the main window goes to the tray).
struct TTray {
  explicit TTray(const TXDisplay& ADisplay) : Display(ADisplay) {}
  const TXDisplay& Display;
  std::string Window;

  // Looks for the area's window; false while the search finds none.
  bool Find() {
    std::istringstream windows(XDoToolOutput(Display, "search --onlyvisible --class trayer"));
    std::getline(windows, Window);
    return !Window.empty();
  }
  // Puts the pointer on the icon (the area's only client) and clicks Button Count times.
  bool ClickIcon(const std::string& Button, int Count) const {
    return Display.XDoTool({"mousemove", "--window", Window, "12", "12", "click", "--repeat",
                            std::to_string(Count), "--delay", "80", Button});
  }
};

// Where the program's open menu lies: a shown window of the program wider than the icon and
// taller than a hint, lower than the main window. Width 0 when there is none.
struct TMenuPlace {
  int X = 0, Y = 0, Width = 0;
};
inline TMenuPlace MenuPlace(const TXDisplay& Display) {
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

// Opens the icon's menu with one right click and answers where it lies.
inline bool OpenTheMenu(const TProgramRun& Run, const TTray& Tray, TMenuPlace& Menu) {
  return Tray.ClickIcon("3", 1) &&
         Run.WaitFor("the menu", [&] { return (Menu = MenuPlace(Tray.Display)).Width > 0; });
}

// A user's desktop on Display for Run: a window manager and a notification area, whose window
// Tray has found once this returns without a fatal failure.
struct TTrayDesktop {
  std::unique_ptr<TDisplayClient> WindowManager;
  std::unique_ptr<TDisplayClient> TrayHost;
};
inline void StartTrayDesktop(const TProgramRun& Run, const TXDisplay& Display, TTray& Tray,
                             TTrayDesktop& Desktop) {
  Desktop.WindowManager =
      std::make_unique<TDisplayClient>(Display, std::vector<std::string>{"openbox"});
  ASSERT_TRUE(Run.WaitFor("the window manager", [&] { return WindowManagerReady(Display); }));
  Desktop.TrayHost = StartTrayHost(Display);
  ASSERT_TRUE(Desktop.TrayHost) << "the notification-area host never showed";
  ASSERT_TRUE(Run.WaitFor("the notification area's window", [&] { return Tray.Find(); }));
}
