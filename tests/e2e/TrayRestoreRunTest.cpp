// A program hidden to its notification-area icon comes back as a user brings it: with a double
// click on the icon, and with the icon menu's "Open"; maximised when it left maximised, else
// where it was.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TrayMenu.h"

namespace {

// Opens the icon's menu and clicks its first entry, "Open".
bool OpenFromTheMenu(const TProgramRun& Run, const TTray& Tray) {
  TMenuPlace menu;
  return OpenTheMenu(Run, Tray, menu) &&
         Tray.Display.XDoTool({"mousemove", std::to_string(menu.X + menu.Width / 2),
                               std::to_string(menu.Y + 10), "click", "1"});
}

// The background of the video page, around the picture.
constexpr int kVideoPageRed = 241, kVideoPageGreen = 251, kVideoPageBlue = 255;

// The main window as the window manager frames it; Width 0 while it is not shown.
TFramedWindow MainWindow(const TXDisplay& Display) {
  for (const TFramedWindow& window : FramedWindows(Display, "^Quellor VadOze"))
    if (window.Width > 300 && window.Height > 300) return window;
  return {};
}

// A double click on the title bar, with which a user maximises a window and brings it back.
bool DoubleClickTitleBar(const TXDisplay& Display) {
  const TFramedWindow window = MainWindow(Display);
  return window.Width > 0 &&
         Display.XDoTool({"mousemove", std::to_string(window.Left + window.Width / 2),
                          std::to_string(window.Top + 8), "click", "--repeat", "2", "--delay", "80",
                          "1"});
}

// Double clicks on the title bar until the window is Maximised or not, as wanted: a window
// manager busy with other programs may take a double click for two single ones.
bool MaximiseByTitleBar(const TXDisplay& Display, bool Maximised) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!DoubleClickTitleBar(Display)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < deadline) {
      if (MainWindow(Display).Maximised == Maximised) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return false;
}

// Alt+M hides the window to the tray; a double click on the icon brings it back.
bool HideToTrayAndBack(const TProgramRun& Run, const TTray& Tray) {
  const TXDisplay& Display = Tray.Display;
  return Run.PressKeys({"alt+m"}) &&
         Run.WaitFor("the window to hide", [&] { return MainWindow(Display).Width == 0; }) &&
         Tray.ClickIcon("1", 2) &&
         Run.WaitFor("the window back", [&] { return MainWindow(Display).Width > 0; });
}

TEST(TrayRestoreRunTest, AWindowComesBackFromTheTrayMaximisedOrWhereItWas) {
  TXDisplay display;
  TProgramRun run("tray-place");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  run.WriteSettings({{"Options", "FormWidth", "760"},
                     {"Options", "FormHeight", "560"},
                     {"Options", "FormLeft", "50"},
                     {"Options", "FormTop", "40"}});
  run.Start();
  const auto whereItWas = [&] {
    const TFramedWindow window = MainWindow(display);
    return !window.Maximised && window.Left == 50 && window.Top == 40 && window.Width == 760 &&
           window.Height == 560;
  };
  ASSERT_TRUE(run.WaitFor("the window at its place", whereItWas, TProgramRun::StartBound));

  ASSERT_TRUE(MaximiseByTitleBar(display, true)) << "the window maximised";
  ASSERT_TRUE(HideToTrayAndBack(run, tray));
  EXPECT_TRUE(
      run.WaitFor("the window maximised again", [&] { return MainWindow(display).Maximised; }));
  // Laid out for the screen, not for the size it had before it was maximised: the video
  // page's background fills most of the screen, where it filled a tenth of it at that size.
  EXPECT_TRUE(run.WaitFor("the pages laid out for the screen", [&] {
    return display.CountPixels(kVideoPageRed, kVideoPageGreen, kVideoPageBlue) > 400000;
  }));

  // Brought back from maximised, and then through the tray twice, it keeps its place.
  ASSERT_TRUE(MaximiseByTitleBar(display, false)) << "the window brought back from maximised";
  EXPECT_TRUE(run.WaitFor("the window where it was", whereItWas));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(HideToTrayAndBack(run, tray));
    EXPECT_TRUE(run.WaitFor("the window where it was after the tray", whereItWas));
  }
  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "FormLeft"), "50");
  EXPECT_EQ(run.SettingsValue("Options", "FormTop"), "40");
  EXPECT_EQ(run.SettingsValue("Options", "FormWidth"), "760");
  EXPECT_EQ(run.SettingsValue("Options", "FormHeight"), "560");
}

TEST(TrayRestoreRunTest, AMinimisedStartComesBackByADoubleClickAndByOpen) {
  TXDisplay display;
  TProgramRun run("tray-restore");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  run.WriteSettings({{"Options", "Minimize on start", "True"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the icon", [&] { return ShowsTrayIcon(display); }, TProgramRun::StartBound));
  EXPECT_FALSE(MainWindowShown(display)) << "started minimised";

  ASSERT_TRUE(tray.ClickIcon("1", 2));
  ASSERT_TRUE(
      run.WaitFor("the window after a double click", [&] { return MainWindowShown(display); }));

  // Alt+M hides the window to the tray again; the menu's first entry, "Open", brings it back.
  ASSERT_TRUE(run.PressKeys({"alt+m"}));
  ASSERT_TRUE(run.WaitFor("the window to hide", [&] { return !MainWindowShown(display); }));
  ASSERT_TRUE(OpenFromTheMenu(run, tray));
  ASSERT_TRUE(run.WaitFor("the window after Open", [&] { return MainWindowShown(display); }));

  // The menu still opens once the window is back.
  TMenuPlace menu;
  EXPECT_TRUE(OpenTheMenu(run, tray, menu)) << "the menu again";
  ASSERT_TRUE(display.XDoTool({"key", "Escape"}));
  run.StopCleanly();
}

}  // namespace
