#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"

namespace {

TEST(ScreenTest, TheScreenHasMoreThanPaletteColours) {
  // The off-screen platform of the tests is a true-colour screen.
  EXPECT_GE(Screen->ColorDepth(), 24);
}

TEST(ScreenTest, FontsListTheInstalledFamilies) {
  TStrings* fonts = Screen->Fonts();
  EXPECT_GE(fonts->IndexOf("DejaVu Sans"), 0);  // installed by the install script
  // A family of two foundries (as the install script's URW fonts are) is listed once, plainly.
  std::set<std::string> seen;
  for (int i = 0; i < fonts->Count(); ++i) {
    EXPECT_TRUE(seen.insert(UpperCase(fonts->Strings(i))).second) << fonts->Strings(i);
    EXPECT_EQ(fonts->Strings(i).find(" ["), std::string::npos) << fonts->Strings(i);
  }
}

}  // namespace
