// The lock keys as the display server keeps them, asked of a virtual display of the test's own.

#include "platform/KeyboardLocks.h"

#include <gtest/gtest.h>

#include "tests/XDisplay.h"

namespace {

TEST(KeyboardLocksTest, AFreshDisplayAnswersWithBothLocksOff) {
  TXDisplay display;
  TKeyboardLocks locks{true, true};
  ASSERT_TRUE(ReadKeyboardLocks(locks, display.Name()));
  EXPECT_FALSE(locks.CapsLock);
  EXPECT_FALSE(locks.NumLock);
}

TEST(KeyboardLocksTest, NoDisplayAnswersNothing) {
  TKeyboardLocks locks;
  EXPECT_FALSE(ReadKeyboardLocks(locks, ":65000"));
}

}  // namespace
