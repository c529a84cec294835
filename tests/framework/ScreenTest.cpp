#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"

namespace {

TEST(ScreenTest, TheScreenHasMoreThanPaletteColours) {
  // The off-screen platform of the tests is a true-colour screen.
  EXPECT_GE(Screen->ColorDepth(), 24);
}

}  // namespace
