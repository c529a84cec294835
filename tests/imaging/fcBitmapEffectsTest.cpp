// What every image effect shares: identities at the off values, nothing to do on an empty
// bitmap, and row padding left alone.

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "framework/Random.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

using TEffect = std::function<void(TfcBitmap&)>;

// A 5 x 3 picture in which every pixel differs from its neighbours.
void MakeFixture(TfcBitmap& Bitmap) {
  // The formulas stay within a byte at this size: the largest x gives 71, the largest y gives 129,
  // and the falling channel ends at 250 - 44 - 80 = 126. Pixel (0, 0) is {3, 9, 250}, which the
  // mask and replace cases use as their colour.
  Bitmap.SetSize(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      Bitmap.RowTable()[y][x] =
          TfcPixel{static_cast<uint8_t>(17 * x + 3), static_cast<uint8_t>(60 * y + 9),
                   static_cast<uint8_t>(250 - 11 * x - 40 * y)};
}

// Every effect at a setting that changes the 5 x 3 fixture.
std::vector<std::pair<const char*, TEffect>> EveryEffect() {
  // Static, because the returned lambda keeps using this bitmap after the function has ended. Each
  // call fills it again with the same values.
  static TfcBitmap blend;
  FillGrey(blend, 2, 2, {0, 90, 180, 255});
  return {
      {"Lightness", [](TfcBitmap& b) { b.ApplyLightness(-300); }},
      {"Saturation", [](TfcBitmap& b) { b.ApplySaturation(900); }},
      {"Tint", [](TfcBitmap& b) { b.ApplyTint(100, -50, 20); }},
      {"ColorShift", [](TfcBitmap& b) { b.ApplyColorShift(0, 255, 100); }},
      {"Contrast", [](TfcBitmap& b) { b.ApplyContrast(300); }},
      {"AlphaBlend", [](TfcBitmap& b) { b.ApplyAlphaBlend(&blend, 100, true); }},
      {"GrayScale", [](TfcBitmap& b) { b.ApplyGrayScale(); }},
      {"Invert", [](TfcBitmap& b) { b.ApplyInvert(); }},
      {"Mask",
       [](TfcBitmap& b) {
         // Only pixel (0, 0) of the fixture has this colour, so the case depends on the constants
         // in MakeFixture.
         b.ApplyMask(TfcPixel{3, 9, 250});
       }},
      {"ReplaceColor",
       [](TfcBitmap& b) {
         b.ApplyReplaceColor(TfcPixel{3, 9, 250}, TfcPixel{});
       }},
      {"Blur", [](TfcBitmap& b) { b.ApplyBlur(2); }},
      {"GaussianBlur", [](TfcBitmap& b) { b.ApplyGaussianBlur(10); }},
      {"Sharpen", [](TfcBitmap& b) { b.ApplySharpen(500); }},
      {"Emboss", [](TfcBitmap& b) { b.ApplyEmboss(); }},
      {"Sponge", [](TfcBitmap& b) { b.ApplySponge(500); }},
      {"FlipHorizontal", [](TfcBitmap& b) { b.ApplyFlip(true); }},
      {"FlipVertical", [](TfcBitmap& b) { b.ApplyFlip(false); }},
      {"Wave", [](TfcBitmap& b) { b.ApplyWave(false, 2, 1, 3); }},
      {"WaveWrap", [](TfcBitmap& b) { b.ApplyWave(true, 2, 1, 500); }},
      {"Rotate",
       [](TfcBitmap& b) {
         // The point (-1, -1) asks for a turn about the middle of the picture.
         b.ApplyRotate(TPoint{-1, -1}, 45);
       }},
  };
}

TEST(FcBitmapEffectsTest, OffValuesLeaveThePictureExactlyAsItWas) {
  TfcBitmap blend;
  // A black blend picture of the fixture's own size would darken the result if any of it came
  // through at amount 0.
  FillGrey(blend, 5, 3, std::initializer_list<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The off value is not 0 for each effect: saturation is neutral at 256, the colour shift at 192
  // per channel and the sponge at 1. A wave is off when its ratio is 0, and also with XDiv 0 at a
  // ratio of 50.
  const std::vector<std::pair<const char*, TEffect>> identities = {
      {"Lightness 0", [](TfcBitmap& b) { b.ApplyLightness(0); }},
      {"Saturation 256", [](TfcBitmap& b) { b.ApplySaturation(256); }},
      {"Tint 0", [](TfcBitmap& b) { b.ApplyTint(0, 0, 0); }},
      {"ColorShift silver", [](TfcBitmap& b) { b.ApplyColorShift(192, 192, 192); }},
      {"Contrast 0", [](TfcBitmap& b) { b.ApplyContrast(0); }},
      {"AlphaBlend 0", [&](TfcBitmap& b) { b.ApplyAlphaBlend(&blend, 0, false); }},
      {"Blur 0", [](TfcBitmap& b) { b.ApplyBlur(0); }},
      {"GaussianBlur 0", [](TfcBitmap& b) { b.ApplyGaussianBlur(0); }},
      {"Sharpen 0", [](TfcBitmap& b) { b.ApplySharpen(0); }},
      {"Sponge 1", [](TfcBitmap& b) { b.ApplySponge(1); }},
      {"Wave ratio 0", [](TfcBitmap& b) { b.ApplyWave(false, 3, 2, 0); }},
      {"Wave ratio 0 wrapped", [](TfcBitmap& b) { b.ApplyWave(true, 3, 2, 0); }},
      {"Wave XDiv 0", [](TfcBitmap& b) { b.ApplyWave(false, 0, 2, 50); }},
      {"Rotate 0",
       [](TfcBitmap& b) {
         b.ApplyRotate(TPoint{-1, -1}, 0);
       }},
      {"Rotate 360",
       [](TfcBitmap& b) {
         // A full turn about an off-centre point must bring each pixel back to its own place,
         // without rounding drift.
         b.ApplyRotate(TPoint{1, 2}, 360);
       }},
  };
  for (const auto& [name, effect] : identities) {
    TfcBitmap bitmap, original;
    MakeFixture(bitmap);
    MakeFixture(original);
    effect(bitmap);
    EXPECT_EQ(ReadPixels(bitmap), ReadPixels(original)) << name;
  }
}

TEST(FcBitmapEffectsTest, EveryEffectChangesPixelsOnlyAndNotifiesNobody) {
  for (const auto& [name, effect] : EveryEffect()) {
    TfcBitmap bitmap, original;
    MakeFixture(bitmap);
    MakeFixture(original);
    // The padding is marked after MakeFixture, because that call sets the size the padding depends
    // on.
    MarkPadding(bitmap);
    int changes = 0;
    // Hooked up only after the fixture is filled, so that changes reported while sizing it are not
    // counted.
    bitmap.OnChange = [&](TObject*) { ++changes; };
    effect(bitmap);
    // Without this check a setting that happens to do nothing would pass the two checks below.
    EXPECT_NE(ReadPixels(bitmap), ReadPixels(original)) << name;
    EXPECT_TRUE(PaddingIntact(bitmap)) << name;
    // Effects write pixels without raising OnChange, so code that wants listeners told has to do
    // it itself.
    EXPECT_EQ(changes, 0) << name;
  }
}

TEST(FcBitmapEffectsTest, EmptyBitmapIsLeftAlone) {
  for (const auto& [name, effect] : EveryEffect()) {
    TfcBitmap bitmap;
    // This bitmap was never given a size, so an effect has to cope with having no rows and no
    // first pixel.
    effect(bitmap);
    EXPECT_TRUE(bitmap.Empty()) << name;
  }
}

TEST(FcBitmapEffectsTest, FlippingTwiceRestoresOddAndEvenSizes) {
  for (auto [w, h] :
       {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2}, std::pair{4, 5}, std::pair{5, 4}}) {
    for (bool horizontal : {true, false}) {
      TfcBitmap bitmap, original;
      bitmap.SetSize(w, h);
      // Red holds the column and green the row, so a pixel's colour tells where it came from.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap.RowTable()[y][x] = fcRGB(x, y, 99);
      original.Assign(&bitmap);
      bitmap.ApplyFlip(horizontal);
      // A picture one pixel wide looks the same after a horizontal flip. At 5 x 4 the first pixel
      // must come from column 4.
      if (w > 1 && horizontal) {
        EXPECT_EQ(bitmap.RowTable()[0][0], fcRGB(w - 1, 0, 99));
      }
      if (h > 1 && !horizontal) {
        EXPECT_EQ(bitmap.RowTable()[0][0], fcRGB(0, h - 1, 99));
      }
      // The second flip undoes the first only if the swap stops at the middle; in odd sizes the
      // middle column or row stays put.
      bitmap.ApplyFlip(horizontal);
      EXPECT_EQ(ReadPixels(bitmap), ReadPixels(original)) << w << "x" << h << " " << horizontal;
    }
  }
}

// An exact half goes to the even side, so 0.5 gives 0 and 1.5 gives 2, while 2.5 gives 2 again.
// Other values go to the nearest integer on either side of zero.
TEST(FcRoundTest, TiesGoToTheEvenNeighbour) {
  struct Case {
    long double Value;
    int Expected;
  };
  for (const Case& c :
       {Case{0.5L, 0}, Case{1.5L, 2}, Case{2.5L, 2}, Case{-0.5L, 0}, Case{-1.5L, -2},
        Case{-2.5L, -2}, Case{2.4L, 2}, Case{2.6L, 3}, Case{-2.6L, -3}}) {
    EXPECT_EQ(fcRound(c.Value), c.Expected) << static_cast<double>(c.Value);
  }
  // Both values lie beyond a 64-bit integer, and the result must no longer depend on how far. The
  // next line asks for the exact negation on the negative side.
  EXPECT_EQ(fcRound(1e30L), fcRound(1e20L));
  EXPECT_EQ(fcRound(-1e30L), -fcRound(1e30L));
}

}  // namespace
