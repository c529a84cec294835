#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Strings.h"

namespace {

TEST(ScreenTest, TheScreenHasMoreThanPaletteColours) {
  // The off-screen platform of the tests is a true-colour screen.
  EXPECT_GE(Screen->ColorDepth(), 24);
}

TEST(ScreenTest, FontsListTheInstalledFamilies) {
  TStrings* fonts = Screen->Fonts();
  EXPECT_GE(fonts->IndexOf("DejaVu Sans"), 0);  // installed by the install script
}

}  // namespace
