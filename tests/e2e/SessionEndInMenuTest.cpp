// The end of the desktop session (SIGTERM) while the notification-area icon's menu is open or
// opening: the program ends as at any other time, with status 0, its settings written and its
// lock let go.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TrayMenu.h"

namespace {

using namespace std::chrono_literals;

struct TMenuCase {
  const char* Name;
  // Shown at start and hidden to the tray with Alt+M just before the right click: the menu
  // then waits for the focus to leave the hidden window.
  bool HiddenByAltM;
  // SIGTERM once the menu shows; otherwise this long after the right click, while it opens.
  bool WaitForTheMenu;
  std::chrono::milliseconds Delay;
};

void PrintTo(const TMenuCase& Case, std::ostream* Out) { *Out << Case.Name; }

class SessionEndInMenuTest : public testing::TestWithParam<TMenuCase> {};

TEST_P(SessionEndInMenuTest, SigtermEndsWithStatusZeroAndTheSettingsSaved) {
  const TMenuCase& which = GetParam();
  TXDisplay display;
  TProgramRun run(std::string("menu-end-") + which.Name);
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  run.WriteSettings({{"Options", "Minimize on start", which.HiddenByAltM ? "False" : "True"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the icon", [&] { return ShowsTrayIcon(display); }, TProgramRun::StartBound));
  if (which.HiddenByAltM) {
    ASSERT_TRUE(run.WaitFor(
        "the window", [&] { return MainWindowShown(display); }, TProgramRun::StartBound));
    ASSERT_TRUE(run.PressKeys({"alt+m"}));
    ASSERT_TRUE(run.WaitFor("the window to hide", [&] { return !MainWindowShown(display); }));
  }

  ASSERT_TRUE(tray.ClickIcon("3", 1));
  if (which.WaitForTheMenu) {
    ASSERT_TRUE(run.WaitFor("the menu", [&] { return MenuPlace(display).Width > 0; }));
  }
  std::this_thread::sleep_for(which.Delay);
  const int status = run.Stop();

  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "wait status " << status << "\n"
      << run.Output();
  // Only options were written before the start: the image tree shows a write at the end.
  EXPECT_NE(run.SettingsValue("Image", "Enable Image Effects"), "<missing>");
  // A lock that still names the process would point a later start at a program that is gone.
  EXPECT_EQ(run.ReadFile("vz.lock"), "");
}

INSTANTIATE_TEST_SUITE_P(TrayMenu, SessionEndInMenuTest,
                         testing::Values(TMenuCase{"open", false, true, 0ms},
                                         TMenuCase{"opening", false, false, 200ms},
                                         TMenuCase{"after_alt_m", true, true, 0ms}),
                         [](const testing::TestParamInfo<TMenuCase>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
