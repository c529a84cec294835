// The desktop's input as the screen-saver mode reads it, on an X display of the test's own
// where xdotool plays the person at the desk.

#include "platform/DesktopActivity.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

// DISPLAY (and WAYLAND_DISPLAY) set for the test's lifetime, and put back after it.
class TScopedEnv {
 public:
  TScopedEnv(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = ::getenv(Name)) FOld = old;
    if (Value)
      ::setenv(Name, Value, 1);
    else
      ::unsetenv(Name);
  }
  ~TScopedEnv() {
    if (FOld)
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

TEST(DesktopActivityTest, SeesThePointerAndTheKeysOfTheWholeDisplay) {
  TXDisplay display;
  TScopedEnv x11("DISPLAY", display.Name().c_str());
  TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  std::unique_ptr<TDesktopActivity> source = OpenDesktopActivity();
  ASSERT_NE(source, nullptr);

  ASSERT_TRUE(display.XDoTool({"mousemove", "321", "234"}));
  TDesktopInput input;
  ASSERT_TRUE(source->Read(input));
  EXPECT_EQ(input.Cursor.X, 321);
  EXPECT_EQ(input.Cursor.Y, 234);
  EXPECT_TRUE(input.KeysDown.none());

  ASSERT_TRUE(display.XDoTool({"keydown", "a"}));
  ASSERT_TRUE(source->Read(input));
  EXPECT_EQ(input.KeysDown.count(), 1u);
  for (int code = 0; code < 8; ++code) EXPECT_FALSE(input.KeysDown.test(code)) << code;
  ASSERT_TRUE(display.XDoTool({"keyup", "a", "mousedown", "1"}));
  ASSERT_TRUE(source->Read(input));
  EXPECT_EQ(input.KeysDown.count(), 1u);
  EXPECT_TRUE(input.KeysDown.test(1));  // the left button
  ASSERT_TRUE(display.XDoTool({"mouseup", "1"}));
  ASSERT_TRUE(source->Read(input));
  EXPECT_TRUE(input.KeysDown.none());
}

TEST(DesktopActivityTest, ThereIsNoSourceWithoutADisplayOrOnWayland) {
  {
    TScopedEnv x11("DISPLAY", ":999999");
    TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(OpenDesktopActivity(), nullptr);
  }
  TXDisplay display;
  TScopedEnv x11("DISPLAY", display.Name().c_str());
  TScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
  EXPECT_EQ(OpenDesktopActivity(), nullptr);
}

}  // namespace
