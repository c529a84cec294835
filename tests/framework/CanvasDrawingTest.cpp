/*
 * Checks drawing operations pixel by pixel: shapes, pens, clipping, coordinate shifts, stretching,
 * text and raster operations. Most tests draw on a small white Surface and compare its Picture
 * string, in which one character stands for one pixel, so an expected result can be read as a
 * drawing. Right and bottom edges of rectangles are exclusive throughout, and many of the expected
 * strings depend on that. Pens, brushes, clipping and the origin belong to the canvas and stay in
 * force between calls, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Bitmap.h"
#include "framework/Region.h"

namespace {

// A white 24-bit bitmap to draw on, read back as one character per pixel.
class Surface {
 public:
  Surface(int W, int H) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  // '.' white, '#' black, 'r' red, 'b' blue, '?' anything else; rows joined by '|'.
  std::string Picture() {
    // With the separators, a row takes Width + 1 characters, so pixel (x, y) stands at y * (Width
    // + 1) + x.
    std::string s;
    for (int y = 0; y < Bitmap.Height(); ++y) {
      if (y) s += '|';
      for (int x = 0; x < Bitmap.Width(); ++x) {
        // Pixels takes logical coordinates, so a shifted window origin must be put back to (0, 0)
        // before the picture is read.
        const TColor c = Canvas()->Pixels(x, y);
        s += c == clWhite ? '.' : c == clBlack ? '#' : c == clRed ? 'r' : c == clBlue ? 'b' : '?';
      }
    }
    return s;
  }
  TBitmap Bitmap;
};

TEST(CanvasDrawingTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Surface s(6, 5);
  s.Canvas()->Pen()->SetColor(clBlack);
  s.Canvas()->Brush()->SetColor(clRed);
  // The outline runs through columns 0 to 4 and rows 0 to 3, leaving the last column and row of
  // the surface white.
  s.Canvas()->Rectangle(0, 0, 5, 4);
  EXPECT_EQ(s.Picture(), "#####.|#rrr#.|#rrr#.|#####.|......");
}

TEST(CanvasDrawingTest, RectangleWithoutAPenFillsOnePixelLess) {
  Surface s(5, 4);
  s.Canvas()->Pen()->SetStyle(psClear);
  s.Canvas()->Brush()->SetColor(clBlue);
  // Without an outline the fill also gives up its last column and row: from 1 to 5 and 1 to 4 only
  // columns 1 to 3 and rows 1 to 2 are filled.
  s.Canvas()->Rectangle(1, 1, 5, 4);
  EXPECT_EQ(s.Picture(), ".....|.bbb.|.bbb.|.....");
}

TEST(CanvasDrawingTest, FrameRectAndPolygonFollowTheExclusiveEdges) {
  Surface s(7, 5);
  s.Canvas()->Brush()->SetColor(clBlack);
  // The frame is drawn with the brush, not the pen, and covers columns 0 to 3 and rows 0 to 2.
  s.Canvas()->FrameRect(Rect(0, 0, 4, 3));
  s.Canvas()->Pen()->SetStyle(psClear);
  s.Canvas()->Brush()->SetColor(clRed);
  const TPoint triangle[] = {{4, 0}, {7, 0}, {7, 3}};
  // With no pen, only the inside is filled: three pixels in row 0, two in row 1, one in row 2 and
  // none in row 3, where the lowest corner lies.
  s.Canvas()->Polygon(triangle);
  EXPECT_EQ(s.Picture(), "####rrr|#..#.rr|####..r|.......|.......");
}

TEST(CanvasDrawingTest, EllipseIsOutlinedSymmetricallyWithinItsBox) {
  Surface s(9, 7);
  s.Canvas()->Pen()->SetColor(clBlack);
  s.Canvas()->Brush()->SetColor(clRed);
  s.Canvas()->Ellipse(0, 0, 9, 7);
  const std::string p = s.Picture();
  EXPECT_EQ(p[0], '.');           // corners stay outside
  EXPECT_EQ(p[3 * 10 + 0], '#');  // left end of the middle row is outline
  EXPECT_EQ(p[3 * 10 + 4], 'r');  // centre is filled
  // Rows are 10 characters apart for 9 pixels, and column x is compared with its mirror image, 8 -
  // x.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(p[y * 10 + x], p[y * 10 + 8 - x]) << x << "," << y;
}

TEST(CanvasDrawingTest, DottedPenAlternatesDashesAndGaps) {
  Surface s(12, 1);
  s.Canvas()->Brush()->SetStyle(bsClear);  // transparent gaps
  s.Canvas()->Pen()->SetStyle(psDot);
  s.Canvas()->MoveTo(0, 0);
  s.Canvas()->LineTo(12, 0);
  // The pen draws three pixels and skips three, and the end point 12 is not drawn.
  EXPECT_EQ(s.Picture(), "###...###...");
}

TEST(CanvasDrawingTest, ClippingLimitsDrawingAndSaveDCRestoresIt) {
  Surface s(6, 3);
  TCanvas* c = s.Canvas();
  c->Brush()->SetColor(clBlack);
  const int saved = c->SaveDC();
  c->IntersectClipRect(Rect(1, 0, 5, 3));
  c->ExcludeClipRect(Rect(2, 1, 4, 2));
  // ClipRect gives the box around the region, so the hole cut out above does not show here, only
  // in the picture.
  EXPECT_EQ(c->ClipRect(), Rect(1, 0, 5, 3));
  c->FillRect(Rect(0, 0, 6, 3));
  EXPECT_EQ(s.Picture(), ".####.|.#..#.|.####.");
  EXPECT_TRUE(c->RestoreDC(saved));
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 6, 3));
  const TRegion diamond =
      TRegion::FromPolygon(std::vector<TPoint>{{3, 0}, {6, 3}, {3, 6}, {0, 3}}, ALTERNATE);
  // Only pixels inside the diamond turn red: column 2 in row 0, columns 1 to 3 in row 1 and
  // columns 0 to 4 in row 2. The others keep what the first fill left.
  c->SelectClipRgn(&diamond);
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 6, 3));
  EXPECT_EQ(s.Picture(), ".#r##.|.rrr#.|rrrrr.");
  // Null takes the clip region away, so the whole surface can be drawn on again.
  c->SelectClipRgn(nullptr);
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 6, 3));
}

TEST(CanvasDrawingTest, WindowOriginShiftsLogicalCoordinates) {
  Surface s(4, 3);
  TCanvas* c = s.Canvas();
  // Logical (10, 20) now falls on the first pixel, so the fill from (11, 21) to (13, 22) lands on
  // columns 1 and 2 of row 1. The clip rectangle is reported in the same shifted coordinates.
  c->SetWindowOrg(Point(10, 20));
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(11, 21, 13, 22));
  EXPECT_EQ(c->Pixels(11, 21), clBlack);
  EXPECT_EQ(c->ClipRect(), Rect(10, 20, 14, 23));
  c->SetWindowOrg(Point(0, 0));
  EXPECT_EQ(s.Picture(), "....|.##.|....");
}

TEST(CanvasDrawingTest, FocusRectangleIsADottedXorFrame) {
  Surface s(5, 4);
  // The dots fall on the frame's pixels where x + y is even. Drawing by XOR means that the same
  // call again restores what was there, so the focus mark can be removed without a repaint.
  s.Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
  EXPECT_EQ(s.Picture(), "#.#.#|.....|#...#|.#.#.");
  s.Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
  EXPECT_EQ(s.Picture(), ".....|.....|.....|.....");
}

TEST(CanvasDrawingTest, StretchDrawUsesTheNearestSourcePixel) {
  TBitmap source;
  source.SetSize(2, 1);
  source.Canvas()->SetPixels(0, 0, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  Surface s(5, 2);
  s.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &source);
  // Drawn unstretched at column 4 of 5, so only the first source pixel, the red one, fits.
  s.Canvas()->Draw(4, 1, &source);  // own size, clipped at the edge
  EXPECT_EQ(s.Picture(), "rrbb.|rrbbr");
}

TEST(CanvasDrawingTest, PolylineJoinsItsPointsAndLeavesTheLastOneOut) {
  Surface s(5, 3);
  s.Canvas()->Pen()->SetColor(clBlack);
  const TPoint corner[] = {{0, 0}, {3, 0}, {3, 2}};
  // Draws up to but not including (3, 2), though the pen position still moves there for a
  // following line.
  s.Canvas()->Polyline(corner);
  EXPECT_EQ(s.Picture(), "####.|...#.|.....");
  EXPECT_EQ(s.Canvas()->PenPos(), Point(3, 2));
}

TEST(CanvasDrawingTest, CopyRectStretchesWithTheCopyMode) {
  TBitmap source;
  source.SetSize(2, 1);
  source.Canvas()->SetPixels(0, 0, clRed);
  source.Canvas()->SetPixels(1, 0, clBlack);
  Surface s(4, 2);
  s.Canvas()->CopyRect(Rect(0, 0, 4, 1), source.Canvas(), Rect(0, 0, 2, 1));
  // The copy mode stays set on the canvas for later copies. Inverted, the black source pixel comes
  // out white, which is why row 1 still looks empty.
  s.Canvas()->SetCopyMode(cmNotSrcCopy);
  s.Canvas()->CopyRect(Rect(2, 1, 3, 2), source.Canvas(), Rect(1, 0, 2, 1));
  EXPECT_EQ(s.Picture(), "rr##|....");
  s.Canvas()->SetCopyMode(cmSrcAnd);
  // ANDing with a white target leaves the source colours as they are, hence red and black.
  s.Canvas()->CopyRect(Rect(0, 1, 2, 2), source.Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(s.Picture(), "rr##|r#..");
}

TEST(CanvasDrawingTest, TextRectFillsItsRectangleAndKeepsTheTextInside) {
  // An opaque brush fills the rectangle with red behind the text, while a clear one leaves the
  // white, so the allowed background depends on the pass.
  for (bool clear : {false, true}) {
    Surface s(40, 24);
    TCanvas* c = s.Canvas();
    c->Brush()->SetColor(clRed);
    if (clear) c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    const TRect r = Rect(6, 4, 20, 16);
    c->TextRect(r, 2, 2, "WWWW");  // starts left of and above the rectangle
    int ink = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x) {
        const TColor p = c->Pixels(x, y);
        if (!PtInRect(r, Point(x, y))) {
          EXPECT_EQ(p, clWhite) << x << "," << y;
          continue;
        }
        ink += p == clBlack;
        // Nothing between the two colours is accepted, so the glyph edges must be drawn without
        // smoothing.
        EXPECT_TRUE(p == clBlack || p == (clear ? clWhite : clRed)) << x << "," << y;
      }
    // Guards against passing with no text drawn at all, since every other check would then hold
    // too.
    EXPECT_GT(ink, 0) << "clear " << clear;
  }
}

// A transparent blit in three raster operations: target XOR picture, then AND NOT mask
// (white mask pixels clear the target), then XOR picture again.
TEST(CanvasDrawingTest, MaskedBlitWithRasterOperationsKeepsTheTargetUnderBlackMaskPixels) {
  TBitmap picture;
  picture.SetSize(3, 1);
  picture.Canvas()->SetPixels(0, 0, clRed);
  picture.Canvas()->SetPixels(1, 0, clBlue);
  picture.Canvas()->SetPixels(2, 0, clRed);
  TBitmap mask;
  mask.SetSize(3, 1);
  mask.SetMonochrome(true);
  mask.Canvas()->SetPixels(1, 0, clBlack);  // leave out the middle pixel
  Surface s(3, 1);
  TCanvas* c = s.Canvas();
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(0, 0, 3, 1));
  // A one-bit source takes the target's background colour for its white pixels and the text colour
  // for its black ones, so these settings keep the mask white and black.
  c->SetBkColor(clWhite);
  c->SetTextColor(clBlack);
  // Starting from black, the first step gives red, blue, red. The mask then clears the outer two
  // and keeps the blue. The last step brings red back outside, while blue XOR blue returns the
  // middle to black.
  c->BitBlt(0, 0, 3, 1, picture.Canvas(), 0, 0, SRCINVERT);
  c->BitBlt(0, 0, 3, 1, mask.Canvas(), 0, 0, 0x00220326);
  c->BitBlt(0, 0, 3, 1, picture.Canvas(), 0, 0, SRCINVERT);
  EXPECT_EQ(s.Picture(), "r#r");
}

TEST(CanvasDrawingTest, PatternBlitsNeedNoSource) {
  Surface s(4, 2);
  s.Canvas()->PatBlt(0, 0, 2, 2, BLACKNESS);
  // Inverts columns 1 to 3 of row 1: the black pixel at column 1 turns white, and the two white
  // ones beside it turn black.
  s.Canvas()->PatBlt(1, 1, 3, 1, DSTINVERT);
  s.Canvas()->Brush()->SetColor(clRed);
  s.Canvas()->PatBlt(3, 0, 1, 1, PATCOPY);
  EXPECT_EQ(s.Picture(), "##.r|#.##");
}

TEST(CanvasDrawingTest, ColourBlitIntoAMonochromeBitmapMarksTheSourceBackground) {
  TBitmap picture;
  picture.SetSize(3, 1);
  picture.Canvas()->SetPixels(1, 0, clRed);
  // The source's background colour decides the conversion: pixels of that colour become white in
  // the mask and all others black, so the white pixel 0 ends up black.
  picture.Canvas()->SetBkColor(clRed);
  TBitmap mask;
  mask.SetMonochrome(true);
  mask.SetSize(3, 1);
  mask.Canvas()->BitBlt(0, 0, 3, 1, picture.Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(mask.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(mask.Canvas()->Pixels(1, 0), clWhite);
}

TEST(CanvasDrawingTest, SystemColoursResolveThroughThePalette) {
  Surface s(1, 1);
  // The system colours are shared by the whole process, so the old value is kept and put back
  // before the checks.
  const TColor old = GetSysColor(COLOR_BTNFACE);
  SetSysColor(COLOR_BTNFACE, clBlue);
  s.Canvas()->Brush()->SetColor(clBtnFace);
  s.Canvas()->FillRect(Rect(0, 0, 1, 1));
  SetSysColor(COLOR_BTNFACE, old);
  // Read after the old colour is back: the pixel stays blue because the colour was resolved while
  // drawing.
  EXPECT_EQ(s.Picture(), "b");
  EXPECT_EQ(ColorToRGB(clBtnFace), old);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
}

}  // namespace
