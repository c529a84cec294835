/*
 * Checks the arithmetic of TfcBitmap's tone effects and alpha blend against fixed expected bytes,
 * with weight on rounding, clamping to 0 to 255 and pixels spared by a key colour. The tone tests
 * fill a small bitmap, run one effect in place and read the result back; the blend tests add a
 * second bitmap as the source. Pixel braces list blue, green, red, whereas ApplyTint and
 * ApplyColorShift take red first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/Exceptions.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

// A one-row grey picture of the given bytes, after Effect.
template <typename F>
std::vector<int> GreyAfter(std::initializer_list<int> Values, F Effect) {
  TfcBitmap bitmap;
  FillGrey(bitmap, static_cast<int>(Values.size()), 1, Values);
  Effect(bitmap);
  return ReadGrey(bitmap);
}

// One pixel after Effect.
template <typename F>
TfcPixel PixelAfter(TfcPixel Pixel, F Effect) {
  TfcBitmap bitmap;
  FillPixels(bitmap, 1, 1, {Pixel});
  Effect(bitmap);
  // Returned by value, because the row belongs to the local bitmap and ends with it.
  return bitmap.RowTable()[0][0];
}

TEST(FcToneEffectsTest, LightnessMovesBytesTowardsWhiteOrBlack) {
  struct Case {
    int L;
    std::vector<int> Expected;  // for bytes 0, 100, 255
  };
  // L is a fraction of 256 of the way to white, or to black when negative. For 128, byte 100 gains
  // 155 * 128 / 256 = 77 and becomes 177; for -128 it loses 50. Values beyond 256 either way act
  // like the full 256.
  for (const Case& c :
       {Case{128, {127, 177, 255}}, Case{-128, {0, 50, 128}}, Case{256, {255, 255, 255}},
        Case{-256, {0, 0, 0}}, Case{1000, {255, 255, 255}}, Case{-1000, {0, 0, 0}}}) {
    EXPECT_EQ(GreyAfter({0, 100, 255}, [&](TfcBitmap& b) { b.ApplyLightness(c.L); }), c.Expected)
        << "L " << c.L;
  }
}

TEST(FcToneEffectsTest, SaturationScalesTheDistanceFromTheGrey) {
  struct Case {
    int S;
    TfcPixel Expected;
  };
  // Blue 30, green 60, red 90: the grey is 10 + 20 + 30.
  for (const Case& c : {Case{256, {30, 60, 90}}, Case{0, {60, 60, 60}}, Case{512, {0, 60, 120}},
                        Case{-1, {60, 60, 60}},
                        // Below -1 and far above the scale the 16-bit table would wrap.
                        Case{-5, {60, 60, 60}}, Case{300000, {0, 60, 255}}}) {
    // Each channel becomes the grey plus its distance from the grey times S / 256. At 512 blue is
    // 60 - 60 = 0 and red is 60 + 60 = 120; at 0 the distance vanishes and the pixel is grey.
    EXPECT_EQ(PixelAfter(TfcPixel{30, 60, 90}, [&](TfcBitmap& b) { b.ApplySaturation(c.S); }),
              c.Expected)
        << "S " << c.S;
  }
}

TEST(FcToneEffectsTest, TintAddsToEachChannel) {
  // Red comes first in the call but last in the pixel: 10 + 300 is clamped to 255, and in the next
  // check 10 - 20 is clamped to 0.
  EXPECT_EQ(PixelAfter(TfcPixel{100, 100, 10}, [](TfcBitmap& b) { b.ApplyTint(300, 0, 0); }),
            (TfcPixel{100, 100, 255}));
  EXPECT_EQ(PixelAfter(TfcPixel{100, 100, 10}, [](TfcBitmap& b) { b.ApplyTint(-20, 10, 5); }),
            (TfcPixel{105, 110, 0}));
}

TEST(FcToneEffectsTest, ColorShiftAddsTheDistanceFromSilverAndSparesTheKey) {
  struct Case {
    int R, G, B;
    TColor Key;
    TfcPixel Pixel, Expected;
  };
  // The shift is the argument minus 192 per channel. An argument of 255 adds 63, so 10 becomes 73
  // and 250 stops at 255; 0 subtracts 192, so 250 becomes 58. The key must match exactly: red 255
  // is spared while red 254 drops to 62.
  for (const Case& c : {
           Case{255, 255, 255, clNone, {10, 100, 250}, {73, 163, 255}},
           Case{0, 0, 0, clNone, {10, 100, 250}, {0, 0, 58}},
           Case{192, 200, 100, clNone, {10, 100, 250}, {0, 108, 250}},
           Case{0, 0, 0, clRed, {0, 0, 255}, {0, 0, 255}},
           Case{0, 0, 0, clRed, {0, 0, 254}, {0, 0, 62}},
       }) {
    EXPECT_EQ(PixelAfter(c.Pixel,
                         [&](TfcBitmap& b) {
                           b.TransparentColor = c.Key;
                           b.ApplyColorShift(c.R, c.G, c.B);
                         }),
              c.Expected);
  }
}

TEST(FcToneEffectsTest, ContrastPushesAwayFromTheMiddleTruncatingTowardZero) {
  // The step is the distance from 128 times the amount / 256, subtracted up to byte 126 and added
  // from 127 on. At 256, 126 moves by 2 to 124, while 127 moves up by 1 to 128. At -100, 255 has a
  // step of -49.6 cut to -49, giving 206; rounding down would give 205.
  EXPECT_EQ(GreyAfter({0, 64, 126, 127, 128, 192, 255}, [](TfcBitmap& b) { b.ApplyContrast(256); }),
            (std::vector<int>{0, 0, 124, 128, 128, 255, 255}));
  EXPECT_EQ(GreyAfter({0, 127, 128, 255}, [](TfcBitmap& b) { b.ApplyContrast(-100); }),
            (std::vector<int>{50, 127, 128, 206}));
}

TEST(FcToneEffectsTest, GreyInvertMaskAndReplace) {
  struct Case {
    const char* Name;
    void (*Effect)(TfcBitmap&);
    std::initializer_list<TfcPixel> Source;
    std::vector<TfcPixel> Expected;
  };
  // Grey divides each channel by three before adding, so {2, 2, 2} gives 0 and {100, 100, 100}
  // gives 99. Mask and replace compare the whole pixel: {1, 2, 4} differs in one channel and {3,
  // 2, 1} just in order, and neither matches.
  const Case cases[] = {
      {"grey",
       [](TfcBitmap& b) { b.ApplyGrayScale(); },
       {{2, 2, 2}, {255, 255, 255}, {100, 100, 100}, {30, 60, 90}},
       {{0, 0, 0}, {255, 255, 255}, {99, 99, 99}, {60, 60, 60}}},
      {"invert",
       [](TfcBitmap& b) { b.ApplyInvert(); },
       {{10, 20, 30}, {0, 128, 255}, {1, 1, 1}, {9, 9, 9}},
       {{245, 235, 225}, {255, 127, 0}, {254, 254, 254}, {246, 246, 246}}},
      {"mask",
       [](TfcBitmap& b) {
         b.ApplyMask(TfcPixel{1, 2, 3});
       },
       {{1, 2, 3}, {1, 2, 4}, {3, 2, 1}, {1, 2, 3}},
       {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}}},
      {"replace",
       [](TfcBitmap& b) {
         b.ApplyReplaceColor(TfcPixel{1, 2, 3}, TfcPixel{7, 8, 9});
       },
       {{1, 2, 3}, {1, 2, 4}, {3, 2, 1}, {1, 2, 3}},
       {{7, 8, 9}, {1, 2, 4}, {3, 2, 1}, {7, 8, 9}}},
  };
  for (const Case& c : cases) {
    TfcBitmap bitmap;
    FillPixels(bitmap, 2, 2, c.Source);
    c.Effect(bitmap);
    EXPECT_EQ(ReadPixels(bitmap), c.Expected) << c.Name;
  }
}

TEST(FcAlphaBlendTest, BlendsByAmountWithAFloorDelta) {
  struct Case {
    int Target, Source, Amount, Expected;
  };
  // The result is target + floor((source - target) * amount / 256). From 100 towards 99 by 1 the
  // delta of -1/256 becomes -1 and gives 99, while from 99 towards 100 it becomes 0. Amount 255
  // falls just short of the source: 255 * 255 / 256 gives 254.
  for (const Case& c : {Case{0, 255, 128, 127}, Case{255, 0, 128, 127}, Case{100, 99, 1, 99},
                        Case{99, 100, 1, 99}, Case{0, 255, 255, 254}, Case{40, 200, 0, 40}}) {
    TfcBitmap target, source;
    FillGrey(target, 1, 1, {c.Target});
    FillGrey(source, 1, 1, {c.Source});
    target.ApplyAlphaBlend(&source, static_cast<uint8_t>(c.Amount), false);
    EXPECT_EQ(ReadGrey(target)[0], c.Expected)
        << c.Target << " under " << c.Source << " by " << c.Amount;
  }
}

TEST(FcAlphaBlendTest, TransparentSourceLeavesPixelsUnderItsKeyAlone) {
  TfcBitmap target, source;
  FillPixels(target, 3, 1, {{10, 10, 10}, {10, 10, 10}, {10, 10, 10}});
  FillPixels(source, 3, 1, {fcRGB(255, 0, 0), fcRGB(0, 0, 255), fcRGB(255, 0, 0)});
  source.SetTransparent(true);
  // No key colour is set here, so the red at the left end serves as the key and both red pixels
  // leave the target at 10. Under the blue pixel, blue gains 245 * 128 / 256 = 122 and reaches
  // 132, while green and red lose 5.
  target.ApplyAlphaBlend(&source, 128, false);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{{10, 10, 10}, {132, 5, 5}, {10, 10, 10}}));
}

TEST(FcAlphaBlendTest, OtherSizeRaisesWithoutStretchBeforeTouchingAPixel) {
  TfcBitmap target, source;
  FillGrey(target, 2, 1, {0, 0});
  FillGrey(source, 1, 1, {255});
  try {
    target.ApplyAlphaBlend(&source, 128, false);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "In Alpha Blend, Blend Bitmap must be same dimensions as Current Bitmap");
  }
  // The size check has to come before any blending, so a refused call leaves the target as it was.
  EXPECT_EQ(ReadGrey(target), (std::vector<int>{0, 0}));
}

TEST(FcAlphaBlendTest, StretchCoversTheWholeTargetAndKeepsTheBlendAsItWas) {
  TfcBitmap target, source;
  FillGrey(target, 4, 2, {0, 0, 0, 0, 0, 0, 0, 0});
  FillGrey(source, 2, 1, {0, 255});
  source.SetTransparent(true);  // the key is the stretched copy's top-left pixel: black
  // Each source pixel covers a 2 x 2 block of the target, and the white ones give 254 at amount
  // 255. The stretching must work on a copy, so source keeps its width, pixels and transparency.
  target.ApplyAlphaBlend(&source, 255, true);
  EXPECT_EQ(ReadGrey(target), (std::vector<int>{0, 0, 254, 254, 0, 0, 254, 254}));
  EXPECT_TRUE(source.Transparent());
  EXPECT_EQ(source.Width(), 2);
  EXPECT_EQ(ReadGrey(source), (std::vector<int>{0, 255}));
}

}  // namespace
