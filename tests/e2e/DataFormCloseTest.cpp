// The data library's example program (examples/data_form) as its user meets it on a desktop
// with a window manager: what is typed into the grid's first row is in the file after the
// window is closed with Alt+F4, whether or not Enter came first, and a row only clicked on
// leaves nothing behind.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/XDisplay.h"
#include "tests/e2e/DataFormRun.h"
#include "tests/e2e/DesktopFixture.h"

namespace {

using namespace std::chrono_literals;

TEST(DataFormCloseTest, AltF4KeepsTheRowBeingTyped) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Keys;
    std::vector<std::string> Titles;
  } cases[] = {
      {"entered", {"H", "e", "l", "l", "o", "Return"}, {"Hello"}},
      {"in-editor", {"H", "e", "l", "l", "o"}, {"Hello"}},
      {"untouched", {}, {}},
  };
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!WindowManagerReady(display)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window manager never came";
    std::this_thread::sleep_for(50ms);
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataFormRun run(display, c.Name);
    // A click in the first row below the titles, as the user starts a note.
    // The display is the test's own: the one window of the class is the program's. The click
    // also brings the focus, as the window manager gives it on a press.
    ASSERT_TRUE(display.XDoTool({"search", "--sync", "--onlyvisible", "--classname", "data_form",
                                 "mousemove", "--window", "%1", "130", "27", "click", "1"}));
    if (!c.Keys.empty()) {
      std::vector<std::string> keys = {"key", "--delay", "30"};
      keys.insert(keys.end(), c.Keys.begin(), c.Keys.end());
      ASSERT_TRUE(display.XDoTool(keys));
    }
    ASSERT_TRUE(display.XDoTool({"key", "alt+F4"}));
    const int status = run.WaitForEnd(30s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(run.Titles(), c.Titles);
  }
}

}  // namespace
