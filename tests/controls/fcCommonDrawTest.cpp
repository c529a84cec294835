/*
 * Checks the drawing helpers by painting into small in-memory bitmaps and reading single pixels
 * back. Most targets start out yellow, a colour the helpers are never asked to paint, so a yellow
 * pixel afterwards means it was left alone. The pictures are a few pixels wide, which lets each
 * expected position be worked out by hand. The layout test paints nothing and compares rectangles
 * only.
 */
#include <gtest/gtest.h>

#include "controls/fcCommon.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"

namespace {

// The 24-bit format keeps each colour exact, so that pixels can be compared for equality with the
// colour constants.
std::unique_ptr<TBitmap> Canvas24(int W, int H, TColor Fill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Fill);
  bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
  return bitmap;
}

// A 4 x 3 picture: a white frame (the key colour) around a red and a blue pixel.
void MakeKeyed(TfcBitmap& Bitmap) {
  // The size comes first, since the rows written below exist only once it is set.
  Bitmap.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Bitmap.RowTable()[y][x] = fcRGB(255, 255, 255);
  Bitmap.RowTable()[1][1] = fcRGB(255, 0, 0);
  Bitmap.RowTable()[1][2] = fcRGB(0, 0, 255);
}

TEST(fcCommonDrawTest, DitherFillPaintsACheckerboardAlignedToTheSurface) {
  auto target = Canvas24(6, 4, clYellow);
  fcDitherFill(target->Canvas(), Rect(1, 1, 5, 4), clWhite, clRed);
  TCanvas* c = target->Canvas();
  EXPECT_EQ(c->Pixels(0, 0), clYellow);
  // Set pattern bits, where x + y is even, take Color1.
  EXPECT_EQ(c->Pixels(1, 1), clWhite);
  EXPECT_EQ(c->Pixels(2, 1), clRed);
  EXPECT_EQ(c->Pixels(1, 2), clRed);
  EXPECT_EQ(c->Pixels(2, 2), clWhite);
  // The right and bottom edges are exclusive: x 5 is the rectangle's right edge and keeps its
  // yellow.
  EXPECT_EQ(c->Pixels(5, 1), clYellow);
}

// clNone as the first colour turns the even squares into holes, so 8 of the 16 pixels stay yellow.
// Only the first colour may be left out; clNone as the second is refused with an exception.
TEST(fcCommonDrawTest, SeeThroughDitherLeavesEveryOtherPixelAlone) {
  auto target = Canvas24(4, 4, clYellow);
  fcDitherFill(target->Canvas(), Rect(0, 0, 4, 4), clNone, clBlue);
  int blue = 0, kept = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const TColor p = target->Canvas()->Pixels(x, y);
      blue += p == clBlue;
      kept += p == clYellow;
      EXPECT_EQ(p, ((x + y) & 1) ? clBlue : clYellow) << x << "," << y;
    }
  EXPECT_EQ(blue, 8);
  EXPECT_EQ(kept, 8);
  EXPECT_THROW(fcDitherFill(target->Canvas(), Rect(0, 0, 4, 4), clWhite, clNone),
               EInvalidOperation);
}

TEST(fcCommonDrawTest, DitherFillLeavesTheCanvasBrushAndColoursAsTheyWere) {
  auto target = Canvas24(4, 4, clYellow);
  TCanvas* c = target->Canvas();
  c->Brush()->SetColor(clGreen);
  c->SetTextColor(clMaroon);
  fcDitherFill(c, Rect(0, 0, 2, 2), clWhite, clRed);
  EXPECT_EQ(c->TextColor(), clMaroon);
  // This fill uses whatever brush the call left behind. The two pixels read have an even and an
  // odd x + y, so a leftover checkerboard would show in at least one of them.
  c->FillRect(Rect(2, 2, 4, 4));
  EXPECT_EQ(c->Pixels(3, 3), clGreen);
  EXPECT_EQ(c->Pixels(2, 3), clGreen);
}

TEST(fcCommonDrawTest, TransparentBitmapLeavesOutItsKeyColour) {
  TfcBitmap picture;
  MakeKeyed(picture);
  auto target = Canvas24(4, 3, clYellow);
  // With -1 the caller names no key colour, and the white of the frame is what gets left out.
  fcDrawTransparentBitmap(target->Canvas(), Rect(0, 0, 4, 3), &picture, -1);
  EXPECT_EQ(target->Canvas()->Pixels(0, 0), clYellow);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(2, 1), clBlue);
  EXPECT_EQ(target->Canvas()->Pixels(3, 2), clYellow);
}

// The region covers what is not the key colour. With -1 that is the red and blue run, x 1 to 3 on
// row 1; with clRed as key it is everything but the pixel at (1, 1).
TEST(fcCommonDrawTest, RegionFromBitmapHoldsTheRunsOfOtherColours) {
  TfcBitmap picture;
  MakeKeyed(picture);
  const auto region = fcRegionFromBitmap(&picture, -1);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->Box(), Rect(1, 1, 3, 2));
  const auto red = fcRegionFromBitmap(&picture, clRed);
  ASSERT_NE(red, nullptr);
  EXPECT_FALSE(red->Contains(1, 1));
  EXPECT_TRUE(red->Contains(0, 0));
  EXPECT_TRUE(red->Contains(2, 1));
  TfcBitmap blank;
  blank.SetSize(3, 3);
  // When no pixel differs from the key, or the bitmap has no size, the result is a null pointer
  // and not an empty region, so a caller has to test it before use.
  EXPECT_EQ(fcRegionFromBitmap(&blank, -1), nullptr);
  TfcBitmap empty;
  EXPECT_EQ(fcRegionFromBitmap(&empty, -1), nullptr);
}

TEST(fcCommonDrawTest, FillOutsideRegionPaintsTheTransparentColour) {
  TfcBitmap picture;
  MakeKeyed(picture);
  // The fill colour is taken from the bitmap's own TransparentColor, so it is set before the call.
  picture.TransparentColor = clLime;
  fcFillOutsideRegion(&picture, TRegion(Rect(1, 1, 3, 2)));
  EXPECT_EQ(picture.Canvas()->Pixels(0, 0), clLime);
  EXPECT_EQ(picture.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(picture.Canvas()->Pixels(3, 2), clLime);
}

// One layout with its expected result: Glyph is the size handed in, while Text and GlyphRect are
// the rectangles that must come out.
struct TLayoutCase {
  TButtonLayout Layout;
  TSize Glyph;
  int Spacing;
  TRect Text;
  TRect GlyphRect;
};

// The anchor (50, 30) is the middle of the whole run, not of the caption. Without a glyph the
// spacing of -3 still counts: the run is 0 - 3 + 20 = 17, so it starts at 50 - 8 = 42, and the
// text at 42 - 3 = 39.
TEST(fcCommonDrawTest, GlyphAndCaptionAreCentredTogetherOnTheAnchor) {
  const TSize text{20, 10};
  const std::vector<TLayoutCase> cases = {
      // run 16 + 4 + 20 = 40 wide around x 50: glyph 30..46, text 50..70.
      {blGlyphLeft, {16, 12}, 4, Rect(50, 25, 70, 35), Rect(30, 24, 46, 36)},
      {blGlyphRight, {16, 12}, 4, Rect(30, 25, 50, 35), Rect(54, 24, 70, 36)},
      // vertical run (12 + 1) + 4 + 10 = 27 around y 30: glyph from 17, text from 17 + 4 + 12.
      {blGlyphTop, {16, 12}, 4, Rect(40, 33, 60, 43), Rect(42, 17, 58, 29)},
      {blGlyphBottom, {16, 12}, 4, Rect(40, 17, 60, 27), Rect(42, 31, 58, 43)},
      // no glyph: the spacing becomes (0 - 6) div 2 = -3.
      {blGlyphLeft, {0, 0}, 0, Rect(39, 25, 59, 35), Rect(42, 30, 42, 30)},
  };
  for (const TLayoutCase& c : cases) {
    TRect textRect, glyphRect;
    fcCalcGlyphTextLayout({50, 30}, &textRect, &glyphRect, text, c.Glyph, c.Layout, c.Spacing);
    EXPECT_EQ(textRect, c.Text) << c.Layout;
    EXPECT_EQ(glyphRect, c.GlyphRect) << c.Layout;
  }
  TRect only;
  // The glyph rectangle is optional, but the glyph's size still shifts the text: the result equals
  // that of the first case.
  fcCalcGlyphTextLayout({50, 30}, &only, nullptr, text, {16, 12}, blGlyphLeft, 4);
  EXPECT_EQ(only, Rect(50, 25, 70, 35));
}

TEST(fcCommonDrawTest, DisabledBitmapEmbossesTheDarkPixels) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(4, 4);
  source.Canvas()->Brush()->SetColor(clWhite);
  source.Canvas()->FillRect(Rect(0, 0, 4, 4));
  source.Canvas()->SetPixels(1, 1, clBlack);
  TBitmap dest;
  dest.SetPixelFormat(pf24bit);
  // The target has no size yet and takes that of the source. The black pixel turns into shadow
  // with a highlight one pixel right and down, at (2, 2), and white becomes the button face.
  fcCreateDisabledBitmap(&source, &dest);
  ASSERT_EQ(dest.Width(), 4);
  EXPECT_EQ(dest.Canvas()->Pixels(1, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(dest.Canvas()->Pixels(2, 2), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(dest.Canvas()->Pixels(0, 0), ColorToRGB(clBtnFace));
}

// Supplies a list with one 4 x 4 image: fuchsia is masked out, leaving a black pixel at (1, 1) and
// a red one beside it at (2, 1). If adding it fails, the fatal assertion keeps the test body from
// running.
class fcImageListDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    List.SetWidth(4);
    List.SetHeight(4);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(4, 4);
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 4, 4));
    strip.Canvas()->SetPixels(1, 1, clBlack);
    strip.Canvas()->SetPixels(2, 1, clRed);
    ASSERT_EQ(List.AddMasked(&strip, clFuchsia), 0);
  }
  TImageList List{nullptr};
};

TEST_F(fcImageListDrawTest, EnabledImagesDrawTransparentlyAndEvenMovesAnOddX) {
  auto target = Canvas24(8, 4, clYellow);
  fcImageListDraw(&List, 0, target->Canvas(), 1, 0, ILD_NORMAL, true);
  EXPECT_EQ(target->Canvas()->Pixels(2, 1), clBlack);
  EXPECT_EQ(target->Canvas()->Pixels(3, 1), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(1, 0), clYellow);
  auto even = Canvas24(8, 4, clYellow);
  // An odd x is moved one pixel left: 3 becomes 2, which puts the black pixel at 2 + 1 = 3.
  fcImageListDrawEven(&List, 0, even->Canvas(), 3, 0, ILD_NORMAL, true);
  EXPECT_EQ(even->Canvas()->Pixels(3, 1), clBlack);
  EXPECT_EQ(even->Canvas()->Pixels(4, 1), clRed);
}

// The shape counts, not its colours: black and red both become shadow. The image is drawn at (1,
// 1), so red from (2, 1) lands on (3, 2) and its highlight on (4, 3). Masked pixels keep the
// background, where fcCreateDisabledBitmap would give button face.
TEST_F(fcImageListDrawTest, DisabledImagesAreEmbossedGreyShapes) {
  auto target = Canvas24(8, 6, clYellow);
  fcImageListDraw(&List, 0, target->Canvas(), 1, 1, ILD_NORMAL, false);
  TCanvas* c = target->Canvas();
  EXPECT_EQ(c->Pixels(2, 2), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(3, 2), ColorToRGB(clBtnShadow));
  EXPECT_EQ(c->Pixels(4, 3), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(c->Pixels(1, 1), clYellow);
}

// Neither a list of zero width nor an index past the last image may draw or throw. The pixel
// checked is where image 0 has its black dot.
TEST_F(fcImageListDrawTest, AListWithoutImagesDrawsNothing) {
  TImageList empty(nullptr);
  empty.SetWidth(0);
  auto target = Canvas24(4, 4, clYellow);
  fcImageListDraw(&empty, 0, target->Canvas(), 0, 0, ILD_NORMAL, false);
  fcImageListDraw(&List, 5, target->Canvas(), 0, 0, ILD_NORMAL, true);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clYellow);
}

TEST(fcCommonDrawTest, EllipsisButtonShowsThreeDotsThatMoveWhenDown) {
  auto up = Canvas24(16, 16, clYellow);
  fcDrawEllipsisButton(up->Canvas(), Rect(0, 0, 16, 16), bsUp, {}, false, false);
  // w = 17 shr 3 = 2; x = 0 + 8 - 1 = 7; y = 0 + 8 - 1 = 7.
  for (int x : {3, 7, 11}) EXPECT_EQ(up->Canvas()->Pixels(x, 7), clBlack) << x;
  // Each dot is 2 wide, so the middle one covers 7 and 8, and 9 is the first pixel of the gap.
  EXPECT_EQ(up->Canvas()->Pixels(9, 7), ColorToRGB(clBtnFace));
  auto down = Canvas24(16, 16, clYellow);
  // Pressed, the dots move by one in both directions, so (7, 7) is free again. It shows yellow and
  // not button face, as this call leaves the background unpainted.
  fcDrawEllipsisButton(down->Canvas(), Rect(0, 0, 16, 16), bsDown, {}, true, false);
  EXPECT_EQ(down->Canvas()->Pixels(8, 8), clBlack);
  EXPECT_EQ(down->Canvas()->Pixels(7, 7), clYellow);
}

}  // namespace
