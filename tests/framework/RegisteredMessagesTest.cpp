/*
 * Checks that a registered message name keeps one number, 0xC000 or higher, and that another name
 * gets a different one.
 */
#include <gtest/gtest.h>

#include "framework/MessageQueue.h"

namespace {

TEST(RegisteredMessagesTest, ANameHasOneNumberOfItsOwnAboveTheFixedMessages) {
  const unsigned first = RegisterWindowMessage("REGISTEREDMESSAGESTEST_A");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("REGISTEREDMESSAGESTEST_A"), first);
  EXPECT_NE(RegisterWindowMessage("REGISTEREDMESSAGESTEST_B"), first);
}

}  // namespace
