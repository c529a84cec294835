#include <gtest/gtest.h>

#include <climits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "framework/Random.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

struct TGreyCase {
  const char* Name;
  int W, H;
  std::initializer_list<int> Source;
  void (*Effect)(TfcBitmap&);
  std::vector<int> Expected;
};

// Expected values follow the in-place order: a pixel already written feeds the later ones.
TEST(FcNeighbourhoodEffectsTest, MixingEffectsWorkInPlace) {
  const TGreyCase cases[] = {
      {"blur row", 3, 1, {0, 0, 200}, [](TfcBitmap& b) { b.ApplyBlur(1); }, {0, 100, 150}},
      {"blur square",
       2,
       2,
       {0, 40, 80, 120},
       [](TfcBitmap& b) { b.ApplyBlur(1); },
       {60, 75, 83, 84}},
      {"gaussian",
       3,
       1,
       {0, 0, 200},
       [](TfcBitmap& b) { b.ApplyGaussianBlur(2); },
       {125, 137, 143}},
      {"sharpen row", 3, 1, {0, 100, 200}, [](TfcBitmap& b) { b.ApplySharpen(1); }, {0, 100, 237}},
      {"sharpen square",
       2,
       2,
       {0, 40, 80, 120},
       [](TfcBitmap& b) { b.ApplySharpen(1); },
       {0, 25, 96, 164}},
      {"emboss",
       3,
       3,
       {10, 20, 30, 40, 50, 60, 70, 80, 90},
       [](TfcBitmap& b) { b.ApplyEmboss(); },
       {107, 107, 112, 107, 112, 117, 122, 127, 132}},
      {"emboss flat",
       2,
       2,
       {33, 33, 33, 33},
       [](TfcBitmap& b) { b.ApplyEmboss(); },
       {127, 127, 127, 127}},
      {"emboss one row",
       3,
       1,
       {10, 50, 90},
       [](TfcBitmap& b) { b.ApplyEmboss(); },
       {107, 127, 147}},
  };
  for (const TGreyCase& c : cases) {
    TfcBitmap bitmap;
    FillGrey(bitmap, c.W, c.H, c.Source);
    c.Effect(bitmap);
    EXPECT_EQ(ReadGrey(bitmap), c.Expected) << c.Name;
  }
}

// Any distance beyond the picture reaches the same edge pixels; the largest ones too.
TEST(FcNeighbourhoodEffectsTest, HugeDistancesActLikeThePicturesSize) {
  const std::pair<const char*, void (*)(TfcBitmap&, int)> effects[] = {
      {"blur", [](TfcBitmap& b, int d) { b.ApplyBlur(d); }},
      {"sharpen", [](TfcBitmap& b, int d) { b.ApplySharpen(d); }},
  };
  for (const auto& [name, effect] : effects)
    for (int huge : {INT_MAX, INT_MIN, INT_MAX - 1}) {
      TfcBitmap bitmap, reference;
      FillGrey(bitmap, 3, 2, {10, 200, 40, 90, 0, 255});
      FillGrey(reference, 3, 2, {10, 200, 40, 90, 0, 255});
      effect(bitmap, huge);
      effect(reference, huge < 0 ? -3 : 3);
      EXPECT_EQ(ReadGrey(bitmap), ReadGrey(reference)) << name << " " << huge;
    }
}

TEST(FcNeighbourhoodEffectsTest, FlipsMirrorAndTurnUpsideDown) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 3, 2, {1, 2, 3, 4, 5, 6});
  bitmap.ApplyFlip(true);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{3, 2, 1, 6, 5, 4}));
  bitmap.ApplyFlip(false);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

// Sponge with N = 2 draws each pixel from itself, its right or lower neighbour or the one
// diagonally below, none of which the pass has changed yet.
TEST(FcNeighbourhoodEffectsTest, SpongeTwoTakesPixelsFromTheRightOrBelow) {
  const int w = 8, h = 6;
  TfcBitmap bitmap, original;
  bitmap.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bitmap.RowTable()[y][x] = fcRGB(x, y, 50);
  original.Assign(&bitmap);
  SetRandSeed(20240611);
  bitmap.ApplySponge(2);
  int moved = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TfcPixel p = bitmap.RowTable()[y][x];
      const int dx = p.Red - x, dy = p.Green - y;
      EXPECT_TRUE(dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1) << x << "," << y;
      if (dx != 0 || dy != 0) ++moved;
    }
  EXPECT_GT(moved, 0);
}

TEST(FcNeighbourhoodEffectsTest, SpongeOnlyRearrangesExistingPixels) {
  TfcBitmap bitmap;
  FillGrey(bitmap, 6, 4,
           {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
  bitmap.ApplySponge(4);
  for (int v : ReadGrey(bitmap)) EXPECT_TRUE(v >= 1 && v <= 24) << v;
}

// Grey value 10 * row + column of a W x H picture.
void MakeGrid(TfcBitmap& Bitmap, int W, int H) {
  Bitmap.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const auto v = static_cast<uint8_t>(10 * y + x);
      Bitmap.RowTable()[y][x] = TfcPixel{v, v, v};
    }
}

// sin(1 / Div) and sin(3 / Div) are 1 and -1 for this divisor, sin(2 / Div) is (almost) 0.
const long double QuarterTurn = 2 / std::numbers::pi_v<long double>;
// So large that every sine of it is 0 after rounding.
constexpr long double Flat = 1e9L;

TEST(FcWaveTest, RowShiftsRoundHalfToEvenAndLeaveWhiteBehind) {
  struct Case {
    bool Wrap;
    std::vector<int> Expected;
  };
  // Ratio 2.5: rows 1 and 3 shift by Round(2.5) = 2 and Round(-2.5) = -2.
  for (const Case& c : {
           Case{false, {0,  1,  2,  3,  4,  5,  6,  7,  12,  13,  14, 15, 16, 17, 255, 255,
                        20, 21, 22, 23, 24, 25, 26, 27, 255, 255, 30, 31, 32, 33, 34,  35}},
           Case{true, {0,  1,  2,  3,  4,  5,  6,  7,  12, 13, 14, 15, 16, 17, 10, 11,
                       20, 21, 22, 23, 24, 25, 26, 27, 35, 36, 30, 31, 32, 33, 34, 35}},
       }) {
    TfcBitmap bitmap;
    MakeGrid(bitmap, 8, 4);
    bitmap.ApplyWave(c.Wrap, Flat, QuarterTurn, 2.5L);
    EXPECT_EQ(ReadGrey(bitmap), c.Expected) << "wrap " << c.Wrap;
  }
}

TEST(FcWaveTest, ColumnShiftsWrapAsDrawnOrLeaveWhite) {
  struct Case {
    bool Wrap;
    long double Ratio;
    std::vector<int> Expected;  // row by row of a 2 x 4 grid; column 1 shifts by Ratio
  };
  for (const Case& c : {
           // A shift of H or more starts at Ratio mod (H - 1).
           Case{true, 5, {0, 21, 10, 31, 20, 1, 30, 11}},
           Case{false, 5, {0, 255, 10, 255, 20, 255, 30, 255}},
           // A negative shift starts at (H - 1) - (-Ratio mod H).
           Case{true, -2, {0, 11, 10, 21, 20, 31, 30, 1}},
           Case{false, -2, {0, 255, 10, 255, 20, 1, 30, 11}},
       }) {
    TfcBitmap bitmap;
    MakeGrid(bitmap, 2, 4);
    bitmap.ApplyWave(c.Wrap, QuarterTurn, Flat, c.Ratio);
    EXPECT_EQ(ReadGrey(bitmap), c.Expected)
        << "wrap " << c.Wrap << " ratio " << static_cast<double>(c.Ratio);
  }
}

TEST(FcWaveTest, WrappingASingleRowStaysOnIt) {
  TfcBitmap bitmap;
  MakeGrid(bitmap, 2, 1);
  bitmap.ApplyWave(true, QuarterTurn, Flat, 5);
  EXPECT_EQ(ReadGrey(bitmap), (std::vector<int>{0, 1}));
}

// Pixel (x, y) of a test picture: blue 10x + 1, green 10y + 1.
TfcPixel At(int X, int Y) {
  return fcRGB(7, static_cast<uint8_t>(10 * Y + 1), static_cast<uint8_t>(10 * X + 1));
}

void MakeCoordinates(TfcBitmap& Bitmap, int W, int H) {
  Bitmap.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Bitmap.RowTable()[y][x] = At(x, y);
}

TEST(FcRotateTest, QuarterTurnAboutTheMiddleIsClockwise) {
  TfcBitmap bitmap;
  MakeCoordinates(bitmap, 10, 10);
  bitmap.ApplyRotate(TPoint{5, 5}, 90);
  EXPECT_EQ(bitmap.RowTable()[5][8], At(5, 1));
  EXPECT_EQ(bitmap.RowTable()[0][9], At(0, 0));
  TfcBitmap middle;
  MakeCoordinates(middle, 10, 10);
  middle.ApplyRotate(TPoint{-1, -1}, 90);
  EXPECT_EQ(ReadPixels(middle), ReadPixels(bitmap));
}

TEST(FcRotateTest, UncoveredCornersOfANonSquarePictureTakeTheTopLeftColour) {
  TfcBitmap bitmap;
  MakeCoordinates(bitmap, 4, 2);
  bitmap.ApplyRotate(TPoint{-1, -1}, 90);
  const TfcPixel corner = At(0, 0);
  EXPECT_EQ(ReadPixels(bitmap), (std::vector<TfcPixel>{corner, At(1, 1), At(1, 0), corner, corner,
                                                       At(2, 1), At(2, 0), corner}));
}

}  // namespace
