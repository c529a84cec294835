// The screen-saver mode as a user meets it on a desktop: a minute at rest covers the screen
// with the live picture, the pointer moved ends it, and the mode switched off in its option
// row then leaves the screen alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/ScreenShot.h"

namespace {

// A minute and a half: the shortest idle time is a minute, and a busy machine fires late.
constexpr std::chrono::seconds kIdleMinute{90};

// Whether the screen stays uncovered for the whole of Bound.
bool StaysUncovered(const TXDisplay& Display, std::chrono::seconds Bound) {
  const auto deadline = std::chrono::steady_clock::now() + Bound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (CoversTheScreen(Display)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

TEST(ScreenSaverRunTest, TheModeSwitchedOffRightAfterTheSaverRanLeavesTheScreenAlone) {
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  TProgramRun run("screen-saver");
  run.SetDisplay(&display);
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  // Every group closed but the screen modes, so that their rows show at the top.
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "BtnHideTag", "0"},
                     {"Options", "Video Device -Expanded", "false"},
                     {"Options", "Full Screen -Expanded", "true"},
                     {"Options", "Screensaver Mode", "True"},
                     {"Options", "Screensaver Mode Min", "1"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the saver after a minute at rest", [&] { return CoversTheScreen(display); }, kIdleMinute));
  ASSERT_TRUE(display.XDoTool({"mousemove", "200", "200"}));
  ASSERT_TRUE(run.WaitFor("the saver to end", [&] { return !CoversTheScreen(display); }));

  // The row "Screen Saver Mode" has the one box drawn a level in: the only row with rows of
  // its own in the one group open. Leaving the view may have closed it.
  std::vector<TToggleBox> boxes;
  const auto byX = [](const TToggleBox& A, const TToggleBox& B) { return A.X < B.X; };
  ASSERT_TRUE(run.WaitFor("the screen mode rows", [&] {
    boxes = ToggleBoxesOnScreen(TScreenShot(display));
    return !boxes.empty() && std::max_element(boxes.begin(), boxes.end(), byX)->X >
                                 std::min_element(boxes.begin(), boxes.end(), byX)->X;
  }));
  const TToggleBox row = *std::max_element(boxes.begin(), boxes.end(), byX);
  // The caption selects the row; at rest a moment, then Space toggles its check box off.
  ASSERT_TRUE(display.XDoTool({"mousemove", std::to_string(row.X + 30), std::to_string(row.Y),
                               "click", "1", "sleep", "0.5", "key", "space"}));

  EXPECT_TRUE(StaysUncovered(display, kIdleMinute)) << "the saver came back with its mode off";
  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "Screensaver Mode"), "False");
}

}  // namespace
