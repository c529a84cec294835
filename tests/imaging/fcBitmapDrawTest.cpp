/*
 * Checks pixel by pixel what drawing one small bitmap onto another leaves behind: plain and
 * transparent copies, plain and smooth stretches, tiling and resizing. A test fills a source,
 * prepares a target, draws through the target's canvas or straight from the source, then reads the
 * target back as a row-by-row list. Drawing settings such as transparency and smoothing sit on the
 * source, so they have to be set before the draw. The last two tests turn to row padding, which
 * drawing must neither write nor take for pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imaging/fcDrawRoutines.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

const TfcPixel Red = fcRGB(255, 0, 0), Green = fcRGB(0, 255, 0), Blue = fcRGB(0, 0, 255);

// A target picture of one colour.
void FillWith(TfcBitmap& Target, int W, int H, TfcPixel Color) {
  // The size has to be set first, because the loops index rows 0 to H - 1 and columns 0 to W - 1
  // of the row table.
  Target.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Target.RowTable()[y][x] = Color;
}

TEST(FcBitmapDrawTest, SameSizeDrawCopiesAtTheOffset) {
  TfcBitmap source, target;
  FillPixels(source, 2, 1, {Red, Green});
  FillWith(target, 4, 1, Blue);
  // Offset 1 puts the two source pixels in columns 1 and 2, so columns 0 and 3 must keep their
  // blue.
  target.Canvas()->Draw(1, 0, &source);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Blue, Red, Green, Blue}));
}

TEST(FcBitmapDrawTest, PlainStretchRepeatsNearestPixels) {
  TfcBitmap source, target;
  FillPixels(source, 2, 1, {Red, Green});
  target.SetSize(4, 1);
  // Doubling the width gives each source pixel two columns: targets 0 and 1 take source 0, targets
  // 2 and 3 take source 1. SmoothStretching is not set, so no mixed colour may appear.
  target.Canvas()->StretchDraw(TRect{0, 0, 4, 1}, &source);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Red, Red, Green, Green}));
}

TEST(FcBitmapDrawTest, TransparentDrawLeavesOutTheKeyColour) {
  struct Case {
    TColor TransparentColor;
    std::vector<TfcPixel> Expected;
  };
  // Source [Red, Green, Red] over blue: the key is the top-left pixel unless a colour is set.
  for (const Case& c : {Case{clNone, {Blue, Green, Blue}}, Case{clLime, {Red, Blue, Red}}}) {
    TfcBitmap source, target;
    FillPixels(source, 3, 1, {Red, Green, Red});
    source.SetTransparent(true);
    // With clNone the red of pixel 0 is the key and both reds leave blue behind; with clLime only
    // the green in the middle does.
    source.TransparentColor = c.TransparentColor;
    FillWith(target, 3, 1, Blue);
    target.Canvas()->Draw(0, 0, &source);
    EXPECT_EQ(ReadPixels(target), c.Expected);
  }
}

TEST(FcBitmapDrawTest, TransparentStretchKeysOnTheStretchedTopLeft) {
  TfcBitmap source, target;
  FillPixels(source, 2, 1, {Red, Green});
  source.SetTransparent(true);
  source.TransparentColor = clLime;  // ignored: the stretched copy keys on its own top-left
  FillWith(target, 4, 1, Blue);
  // The stretched copy is [Red, Red, Green, Green], so red is its key and the first two pixels
  // stay blue. With clLime as the key the result would be [Red, Red, Blue, Blue].
  target.Canvas()->StretchDraw(TRect{0, 0, 4, 1}, &source);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Blue, Blue, Green, Green}));
}

TEST(FcBitmapDrawTest, MaskIsKeptUntilThePictureIsReplaced) {
  TfcBitmap source, target;
  FillPixels(source, 2, 1, {Red, Green});
  source.SetTransparent(true);
  // The mask has to exist before the pixels are altered below. Black marks a pixel to leave out,
  // white one to draw.
  TBitmap* mask = source.GetMaskBitmap();
  EXPECT_TRUE(mask->Monochrome());
  EXPECT_EQ(mask->Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(mask->Canvas()->Pixels(1, 0), clWhite);
  // Changing pixels in place keeps the old mask: the green pixel is still drawn, red left out.
  source.RowTable()[0][0] = Green;
  FillWith(target, 2, 1, Blue);
  // A mask rebuilt at this point would find green at the top left and leave out both pixels,
  // giving [Blue, Blue].
  target.Canvas()->Draw(0, 0, &source);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Blue, Green}));
  // A new picture builds a new mask.
  FillPixels(source, 2, 1, {Green, Red});
  FillWith(target, 2, 1, Blue);
  target.Canvas()->Draw(0, 0, &source);
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Blue, Red}));
}

// One channel of a 2 x 2 source: top row 0, 128; bottom row 64, 255.
TEST(FcBitmapSmoothStretchTest, TwoByTwoToFourByFourUsesFixedPointWeights) {
  TfcBitmap source, target;
  FillGrey(source, 2, 2, {0, 128, 64, 255});
  source.SmoothStretching = true;
  target.SetSize(4, 4);
  target.Canvas()->StretchDraw(TRect{0, 0, 4, 4}, &source);
  struct Case {
    int X, Y, Value;
  };
  // Steps are 8192 (0.25); weights (x, y) in quarters, products truncated.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 32}, Case{3, 0, 96}, Case{0, 2, 32},
                        Case{2, 1, 87}, Case{3, 3, 179}}) {
    // Pixel (2, 1) has x weight 0.5 and y weight 0.25: 128 * 0.375 + 64 * 0.125 + 255 * 0.125 =
    // 87.875, cut to 87.
    EXPECT_EQ(target.RowTable()[c.Y][c.X].Green, c.Value) << c.X << "," << c.Y;
  }
}

TEST(FcBitmapSmoothStretchTest, SingleRowsAndColumnsAreSampledTwice) {
  struct Case {
    int W, H;
    std::initializer_list<int> Source;
    int TW, TH;
    std::vector<int> Expected;
  };
  // The step along an axis is (source size - 1) / target size. Three pixels over four targets step
  // by 0.5 and give 0, 50, 100, 150, so the last value, 200, is never reached; a single pixel
  // gives step 0 and simply repeats.
  for (const Case& c : {
           Case{1, 1, {90}, 3, 2, std::vector<int>(6, 90)},
           Case{3, 1, {0, 100, 200}, 4, 2, {0, 50, 100, 150, 0, 50, 100, 150}},
           Case{1, 3, {0, 100, 200}, 2, 4, {0, 0, 50, 50, 100, 100, 150, 150}},
       }) {
    TfcBitmap source, target;
    FillGrey(source, c.W, c.H, c.Source);
    source.SmoothStretching = true;
    target.SetSize(c.TW, c.TH);
    target.Canvas()->StretchDraw(TRect{0, 0, c.TW, c.TH}, &source);
    EXPECT_EQ(ReadGrey(target), c.Expected) << c.W << "x" << c.H;
  }
}

TEST(FcBitmapSmoothStretchTest, OwnSizeCopiesUnchangedAndEmptyTargetsDrawNothing) {
  TfcBitmap source, target;
  FillGrey(source, 2, 1, {7, 9});
  FillWith(target, 2, 1, Blue);
  // Interpolating at the usual step of 0.5 would turn [7, 9] into [7, 8], so a target of the
  // source's own size has to be copied instead.
  source.SmoothStretchDraw(target.Canvas(), TRect{0, 0, 2, 1});
  EXPECT_EQ(ReadGrey(target), (std::vector<int>{7, 9}));
  FillWith(target, 2, 1, Blue);
  source.SmoothStretchDraw(target.Canvas(), TRect{0, 0, 0, 1});
  // Here the right edge lies left of the left edge, so the width is -1 rather than 0; both must
  // draw nothing.
  source.SmoothStretchDraw(target.Canvas(), TRect{1, 0, 0, 1});
  EXPECT_EQ(ReadPixels(target), (std::vector<TfcPixel>{Blue, Blue}));
}

// Records where it is drawn, then draws as usual.
class TRecordingFcBitmap : public TfcBitmap {
 public:
  // TileDraw reaches this override through the virtual call, once for each tile.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override {
    Drawn.push_back(Rect.TopLeft());
    TfcBitmap::Draw(ACanvas, Rect);
  }
  std::vector<TPoint> Drawn;
};

TEST(FcBitmapTileTest, TilesRowByRowFromTheOrigin) {
  TRecordingFcBitmap tile;
  FillGrey(tile, 3, 2, {1, 2, 3, 4, 5, 6});
  TfcBitmap target;
  target.SetSize(7, 3);
  tile.TileDraw(target.Canvas(), TRect{0, 0, 7, 3});
  // Tiles start at columns 0, 3 and 6 and rows 0 and 2. The last column of tiles shows one pixel
  // of three, and the lower row of tiles only its first line.
  EXPECT_EQ(tile.Drawn, (std::vector<TPoint>{{0, 0}, {3, 0}, {6, 0}, {0, 2}, {3, 2}, {6, 2}}));
  EXPECT_EQ(ReadGrey(target),
            (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 4, 5, 6, 4, 5, 6, 4, 1, 2, 3, 1, 2, 3, 1}));
}

TEST(FcBitmapTileTest, EmptyBitmapTilesNothing) {
  TRecordingFcBitmap tile;
  TfcBitmap target;
  target.SetSize(2, 2);
  tile.TileDraw(target.Canvas(), TRect{0, 0, 2, 2});
  EXPECT_TRUE(tile.Drawn.empty());
}

TEST(FcBitmapResizeTest, ResizeStretchesThePictureAndSameSizeDoesNothing) {
  TfcBitmap bitmap;
  FillPixels(bitmap, 2, 1, {Red, Green});
  int changes = 0;
  bitmap.OnChange = [&](TObject*) { ++changes; };
  // The size already matches, so not even OnChange may fire.
  bitmap.ResizeImage(2, 1);
  EXPECT_EQ(changes, 0);
  bitmap.ResizeImage(4, 2);
  EXPECT_EQ(ReadPixels(bitmap),
            (std::vector<TfcPixel>{Red, Red, Green, Green, Red, Red, Green, Green}));
}

TEST(FcBitmapPaddingTest, DrawingIntoTheStoreNeverWritesPadding) {
  TfcBitmap source;
  FillGrey(source, 2, 2, {1, 2, 3, 4});
  using TDraw = std::function<void(TfcBitmap&)>;
  // The cases aim at the right edge. The draw case, for one, puts a source two pixels wide at
  // column 4 of 5, so its second column falls just past the row's last pixel, where padding
  // begins.
  const std::vector<std::pair<const char*, TDraw>> draws = {
      {"fill",
       [](TfcBitmap& t) {
         t.Canvas()->FillRect(TRect{-5, -5, 50, 50});
       }},
      {"draw", [&](TfcBitmap& t) { t.Canvas()->Draw(4, 0, &source); }},
      {"stretch",
       [&](TfcBitmap& t) {
         t.Canvas()->StretchDraw(TRect{0, 0, 5, 3}, &source);
       }},
      {"smooth",
       [&](TfcBitmap& t) {
         source.SmoothStretchDraw(t.Canvas(), TRect{0, 0, 5, 3});
       }},
      {"tile",
       [&](TfcBitmap& t) {
         source.TileDraw(t.Canvas(), TRect{0, 0, 5, 3});
       }},
      {"transparent",
       [&](TfcBitmap& t) {
         source.TransparentDraw(t.Canvas(), TRect{3, 1, 5, 3});
       }},
      {"mask",
       [](TfcBitmap& t) {
         t.ApplyMask(TfcPixel{255, 255, 255});
       }},
  };
  for (const auto& [name, draw] : draws) {
    TfcBitmap target;
    target.SetSize(5, 3);
    // Marking comes after SetSize, since the position and number of padding bytes follow from the
    // width and stride.
    MarkPadding(target);
    draw(target);
    EXPECT_TRUE(PaddingIntact(target)) << name;
  }
}

TEST(FcBitmapPaddingTest, PaddingIsNeverReadAsPixels) {
  TfcBitmap source;
  FillGrey(source, 1, 2, {10, 20});
  MarkPadding(source);
  TBitmap copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Canvas()->Pixels(0, 0), RGB(10, 10, 10));
  TfcBitmap target;
  target.SetSize(3, 2);
  // Row 1 lies halfway between 10 and 20, hence 15. The source is one pixel wide, so reading a
  // right-hand neighbour would pick up the sentinel 0xA5 (165) and raise these greys.
  source.SmoothStretchDraw(target.Canvas(), TRect{0, 0, 3, 2});
  EXPECT_EQ(ReadGrey(target), (std::vector<int>{10, 10, 10, 15, 15, 15}));
}

}  // namespace
