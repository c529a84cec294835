// Installed families are found by name and drawn in their own faces; other names stand in
// for one of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/FontEngine.h"
#include "framework/FontFamilies.h"
#include "framework/GraphicsObjects.h"

namespace {

std::unique_ptr<TFont> FontNamed(const std::string& Name) {
  auto font = std::make_unique<TFont>();
  font->SetName(Name);
  font->SetSize(12);
  return font;
}

TEST(FontFamiliesTest, AnInstalledFamilyIsFoundIgnoringCaseAndOthersAreNot) {
  EXPECT_EQ(InstalledFontFamily("dejavu sans mono"), "DejaVu Sans Mono");
  EXPECT_EQ(InstalledFontFamily("No Such Family"), "");
  EXPECT_TRUE(FontFamilyScalable("DejaVu Serif"));
  EXPECT_FALSE(FontFamilyScalable("No Such Family"));
}

TEST(FontFamiliesTest, AnInstalledFamilyIsDrawnInItsOwnFace) {
  // Narrow and wide letters take the same room only in a fixed-pitch face.
  const auto mono = FontNamed("DejaVu Sans Mono");
  EXPECT_EQ(TextAdvance(*mono, "iiiiii"), TextAdvance(*mono, "MMMMMM"));
  const auto sans = FontNamed("DejaVu Sans");
  EXPECT_LT(TextAdvance(*sans, "iiiiii"), TextAdvance(*sans, "MMMMMM"));
  // A serif face and a sans face of one size set a text to different widths.
  const auto serif = FontNamed("DejaVu Serif");
  EXPECT_NE(TextAdvance(*serif, "Sample text"), TextAdvance(*sans, "Sample text"));
}

}  // namespace
