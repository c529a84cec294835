// The ways a user ends the program on a desktop with a window manager: the exit key in its
// window, and the Exit entry of the notification-area icon's menu. Either ends the process
// itself, with status 0, after the settings are written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TrayMenu.h"

namespace {

using namespace std::chrono_literals;

bool EndedWithStatusZero(int Status) { return WIFEXITED(Status) && WEXITSTATUS(Status) == 0; }

TEST(DesktopExitTest, AltXInTheWindowEndsTheProcessWithStatusZero) {
  TXDisplay display;
  TProgramRun run("alt-x");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  // Without a notification area the window is shown at start.
  run.WriteFile("vz.ini", "[Options]\r\nShow VadOze icon in system tray=False\r\n");
  run.Start();
  ASSERT_TRUE(run.PressKeys({"alt+x"})) << run.Output();
  const int status = run.WaitForEnd(TProgramRun::StopBound);
  EXPECT_TRUE(EndedWithStatusZero(status)) << status << "\n" << run.Output();
  EXPECT_NE(run.SettingsValue("Options", "FormWidth"), "<missing>");
}

TEST(DesktopExitTest, TheTrayIconShowsAtStartAndItsExitEndsTheProcessWithStatusZero) {
  TXDisplay display;
  TProgramRun run("tray-exit");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  // The icon is the option's design value; minimised at start, the icon is all there is.
  run.WriteFile("vz.ini", "[Options]\r\nMinimize on start=True\r\n");
  run.Start();
  // The icon comes with the end of start-up, which a loaded machine draws out.
  ASSERT_TRUE(run.WaitFor(
      "the icon", [&] { return ShowsTrayIcon(display); }, TProgramRun::StartBound));

  // The icon's menu opens under a right click; its last entry is Exit.
  TMenuPlace menu;
  ASSERT_TRUE(OpenTheMenu(run, tray, menu));
  ASSERT_TRUE(display.XDoTool({"key", "Up", "Return"}));
  const int status = run.WaitForEnd(TProgramRun::StopBound);
  EXPECT_TRUE(EndedWithStatusZero(status)) << status << "\n" << run.Output();
  EXPECT_NE(run.SettingsValue("Options", "FormWidth"), "<missing>");
}

}  // namespace
