// The full-screen view and the screen saver ended while the main window is in the tray, as a
// user ends them: the window stays in the tray and no box opens, neither alone on the desktop
// nor under the picture.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TrayMenu.h"

namespace {

// A minute and a half: the shortest idle time is a minute, and a busy machine fires late.
constexpr std::chrono::seconds kIdleMinute{90};
// A box the step opened shows within this on a busy desktop.
constexpr std::chrono::seconds kBoxBound{10};

// The shown windows of the program besides its tray icon and the full-screen view: the main
// window, a box or a menu.
std::vector<TWindowSize> OtherWindows(const TXDisplay& Display) {
  std::vector<TWindowSize> others;
  for (const TWindowSize& window : ShownWindows(Display, "vadoze")) {
    const bool icon = window.Width <= 24 && window.Height <= 24;
    const bool fullScreen = window.Width == 1280 && window.Height == 1024;
    if (!icon && !fullScreen) others.push_back(window);
  }
  return others;
}

// Whether the program shows nothing but its icon (and the view, where Covered) for as long as
// a box would take to show; the sizes of what else showed go to Found.
bool ShowsOnlyTheIcon(const TXDisplay& Display, bool Covered, std::string& Found) {
  const auto deadline = std::chrono::steady_clock::now() + kBoxBound;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const TWindowSize& window : OtherWindows(Display))
      Found += std::to_string(window.Width) + "x" + std::to_string(window.Height) + " ";
    if (!Found.empty() || CoversTheScreen(Display) != Covered || !ShowsTrayIcon(Display))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

// The text caption is aqua: the live picture shows in the window.
bool ShowsThePicture(const TXDisplay& Display) { return Display.CountPixels(0, 255, 255) > 0; }

// The main window is on the screen (the view does not count).
bool MainWindowBack(const TXDisplay& Display) {
  for (const TWindowSize& window : OtherWindows(Display))
    if (window.Width > 300 && window.Height > 300) return true;
  return false;
}

TEST(FullScreenFromTrayRunTest, TheSaverEndedWithTheWindowInTheTrayLeavesItThereWithNoBox) {
  TXDisplay display;
  TProgramRun run("saver-from-tray");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Screensaver Mode", "True"},
                     {"Options", "Screensaver Mode Min", "1"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the window", [&] { return MainWindowBack(display); }, TProgramRun::StartBound));
  ASSERT_TRUE(run.PressKeys({"alt+m"}));
  ASSERT_TRUE(run.WaitFor("the window to hide", [&] { return !MainWindowBack(display); }));
  ASSERT_TRUE(run.WaitFor(
      "the saver after a minute at rest", [&] { return CoversTheScreen(display); }, kIdleMinute));

  ASSERT_TRUE(display.XDoTool({"mousemove", "200", "200"}));
  ASSERT_TRUE(run.WaitFor("the saver to end", [&] { return !CoversTheScreen(display); }));
  std::string found;
  EXPECT_TRUE(ShowsOnlyTheIcon(display, false, found)) << "besides the icon: " << found;
  run.StopCleanly();
}

// The ways out of the view that its menu's "Minimize" left alone on the screen: Escape on the
// picture, the menu's "Normal View", and its "Image Effects", after which the picture still
// takes a click and a key.
struct TWayOut {
  const char* Name;
  // Keys in the picture's menu that choose the way; none for Escape on the picture.
  std::vector<std::string> MenuKeys;
  bool ViewStays;
};

class TViewInTheTray {
 public:
  TViewInTheTray(TProgramRun& Run, const TXDisplay& Display) : FRun(Run), FDisplay(Display) {}

  // A right click on the picture, and the menu's entries walked by keys to the chosen one.
  bool ChooseInTheMenu(const std::vector<std::string>& Keys) const {
    if (!FDisplay.XDoTool({"mousemove", "640", "512", "click", "3"})) return false;
    if (!FRun.WaitFor("the picture's menu", [&] { return MenuPlace(FDisplay).Width > 0; }))
      return false;
    std::vector<std::string> keys = {"key"};
    keys.insert(keys.end(), Keys.begin(), Keys.end());
    keys.push_back("Return");
    return FDisplay.XDoTool(keys) &&
           FRun.WaitFor("the menu to close", [&] { return MenuPlace(FDisplay).Width == 0; });
  }
  // A click on the picture, as a user gives it the keyboard, then Escape.
  bool EscapeOnThePicture() const {
    return FDisplay.XDoTool(
        {"mousemove", "640", "512", "click", "1", "sleep", "0.3", "key", "Escape"});
  }

 private:
  TProgramRun& FRun;
  const TXDisplay& FDisplay;
};

TEST(FullScreenFromTrayRunTest, TheViewLeftWithTheWindowInTheTrayLeavesItThereWithNoBox) {
  TXDisplay display;
  TProgramRun run("view-from-tray");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the window", [&] { return MainWindowBack(display); }, TProgramRun::StartBound));
  const TViewInTheTray view(run, display);
  const TWayOut ways[] = {{"Escape", {}, false},
                          {"Normal View", {"Down"}, false},
                          {"Image Effects", {"Down", "Down", "Down"}, true}};
  for (const TWayOut& way : ways) {
    SCOPED_TRACE(way.Name);
    ASSERT_TRUE(run.WaitFor("the picture", [&] { return ShowsThePicture(display); }));
    ASSERT_TRUE(run.PressKeys({"ctrl+j"}));
    ASSERT_TRUE(run.WaitFor("the view", [&] { return CoversTheScreen(display); }));
    ASSERT_TRUE(view.ChooseInTheMenu({"Down", "Down"}));  // "Minimize"
    ASSERT_TRUE(run.WaitFor("the window to hide", [&] { return !MainWindowBack(display); }));
    ASSERT_TRUE(CoversTheScreen(display)) << "the view went with the window";

    ASSERT_TRUE(way.MenuKeys.empty() ? view.EscapeOnThePicture()
                                     : view.ChooseInTheMenu(way.MenuKeys));
    std::string found;
    EXPECT_TRUE(ShowsOnlyTheIcon(display, way.ViewStays, found)) << "besides the icon: " << found;
    if (way.ViewStays) {
      ASSERT_TRUE(view.EscapeOnThePicture());
      ASSERT_TRUE(run.WaitFor("the view to end", [&] { return !CoversTheScreen(display); }));
      EXPECT_TRUE(ShowsOnlyTheIcon(display, false, found)) << "besides the icon: " << found;
    }
    ASSERT_TRUE(tray.ClickIcon("1", 2));
    ASSERT_TRUE(run.WaitFor("the window back", [&] { return MainWindowBack(display); }));
  }
  run.StopCleanly();
  // "Image Effects" went into force once, from the picture's menu.
  EXPECT_EQ(run.SettingsValue("Options", "Enable Image Effects"), "True");
}

}  // namespace
