/*
 * Draws cell text, dotted lines, focus frames and button faces on an in-memory bitmap and judges
 * them by the pixels left behind. The surface starts yellow while the brush is white, so untouched
 * background, filled cell and ink can be told apart by colour. Tests then measure the box around
 * the ink or count pixels of one colour. Text positions are checked within a few pixels, because
 * glyphs do not fill their cells exactly, while lines and squares are checked exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/Bitmap.h"
#include "inspector/wwCellDraw.h"

namespace {

// A 24-bit surface pre-filled with a background colour, and the bounding box of the
// pixels that differ from a given colour.
class wwCellDrawTest : public testing::Test {
 protected:
  // Some tests call this again halfway to get a clean surface and the default font and brush
  // colours. The brush turns white only after the yellow fill; otherwise a filled cell would look
  // like the background.
  void SetUp() override {
    Surface.SetPixelFormat(pf24bit);
    Surface.SetSize(200, 60);
    Canvas()->Brush()->SetColor(clYellow);
    Canvas()->FillRect(Rect(0, 0, 200, 60));
    Canvas()->Font()->SetName("DejaVu Sans");
    Canvas()->Font()->SetHeight(-11);
    Canvas()->Font()->SetColor(clBlack);
    Canvas()->Brush()->SetColor(clWhite);
  }
  TCanvas* Canvas() { return Surface.Canvas(); }

  // Right and bottom are exclusive, as in TRect. The box starts inside out, so the first differing
  // pixel sets all four sides; if there is none, it comes back with Left beyond Right, which a
  // test can detect.
  TRect InkBox(const TRect& Within, TColor Background) {
    TRect box{Within.Right, Within.Bottom, Within.Left, Within.Top};
    for (int y = Within.Top; y < Within.Bottom; ++y)
      for (int x = Within.Left; x < Within.Right; ++x)
        if (Canvas()->Pixels(x, y) != Background) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  int CountPixels(const TRect& Within, TColor Color) {
    int count = 0;
    for (int y = Within.Top; y < Within.Bottom; ++y)
      for (int x = Within.Left; x < Within.Right; ++x) count += Canvas()->Pixels(x, y) == Color;
    return count;
  }

  TBitmap Surface;
};

TEST_F(wwCellDrawTest, TextLiesInTheTextRectangleOfItsAlignment) {
  const TRect cell = Rect(10, 10, 110, 30);
  const int width = Canvas()->TextWidth("Cell");
  for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
    DrawCellText(Canvas(), cell, 4, 2, "Cell", alignment, 0);
    const TRect ink = InkBox(cell, clWhite);
    // The cell covers 100 x 20 = 2000 of the 12000 pixels, so exactly 10000 must still be yellow:
    // the fill covers the whole cell and neither fill nor text leaves it.
    EXPECT_EQ(CountPixels(Rect(0, 0, 200, 60), clYellow), 200 * 60 - cell.Width() * cell.Height());
    EXPECT_GE(ink.Top, cell.Top + 2);
    switch (alignment) {
      case taLeftJustify:
        EXPECT_GE(ink.Left, cell.Left + 4);
        EXPECT_LE(ink.Left, cell.Left + 6);
        break;
      case taRightJustify:  // the text ends 2 pixels before the cell's right side
        EXPECT_LE(ink.Right, cell.Right - 2);
        EXPECT_GE(ink.Right, cell.Right - 4);
        break;
      default: {  // centred between left + 2 and the right side
        // For a text 20 pixels wide this is 10 + 2 + (100 - 2 - 20) / 2 = 51.
        const int expectedLeft = cell.Left + 2 + (cell.Width() - 2 - width) / 2;
        EXPECT_NEAR(ink.Left, expectedLeft, 2);
        break;
      }
    }
  }
}

TEST_F(wwCellDrawTest, TextTakesTheFontColour) {
  const TRect cell = Rect(10, 10, 110, 30);
  Canvas()->Font()->SetColor(clRed);
  Canvas()->SetTextColor(clBlue);  // an earlier explicit text colour does not last
  DrawCellText(Canvas(), cell, 2, 2, "Cell", taLeftJustify, 0);
  EXPECT_GT(CountPixels(cell, clRed), 0);
  EXPECT_EQ(CountPixels(cell, clBlue), 0);
}

TEST_F(wwCellDrawTest, NoFillLeavesTheBackground) {
  const TRect cell = Rect(10, 10, 110, 30);
  DrawCellText(Canvas(), cell, 2, 2, "Cell", taLeftJustify, dcNoFill);
  // No white pixel means the brush was not used, so the ink has to be looked for against yellow.
  EXPECT_EQ(CountPixels(cell, clWhite), 0);
  const TRect ink = InkBox(cell, clYellow);
  EXPECT_LT(ink.Left, ink.Right);  // the text itself is there
}

TEST_F(wwCellDrawTest, AOneLineCellNeverWraps) {
  const std::string text = "alpha beta gamma delta";
  const int lineHeight = Canvas()->TextHeight(text);
  const TRect narrowTall = Rect(0, 0, 60, 60);
  DrawCellText(Canvas(), narrowTall, 0, 0, text, taLeftJustify, dcWordWrap);
  EXPECT_GT(InkBox(narrowTall, clWhite).Height(), lineHeight);  // wraps where there is room

  // Wipes the wrapped text, which would otherwise count as ink in the second measurement.
  SetUp();
  // Two pixels more than one line leaves no room for a second, so the same flag must now give a
  // single line.
  const TRect narrowLine = Rect(0, 0, 60, lineHeight + 2);
  DrawCellText(Canvas(), narrowLine, 0, 0, text, taLeftJustify, dcWordWrap);
  const TRect ink = InkBox(narrowLine, clWhite);
  EXPECT_LE(ink.Height(), lineHeight);
  EXPECT_GE(ink.Right, 50);  // the first line runs on past the first word
}

TEST_F(wwCellDrawTest, DottedLinePaintsEverySecondPixel) {
  Canvas()->Pen()->SetColor(clRed);
  DrawDottedLine(Canvas(), Point(10, 5), Point(20, 5));
  // From 10 to 20 the even columns are painted, six in all. Columns 9 and 21 are looked at too, to
  // catch a line that starts early or runs past its end.
  for (int x = 9; x <= 21; ++x)
    EXPECT_EQ(Canvas()->Pixels(x, 5) == clRed, x >= 10 && x <= 20 && x % 2 == 0) << x;
  DrawDottedLine(Canvas(), Point(30, 10), Point(30, 15));  // odd length: 15 is left out
  for (int y = 9; y <= 17; ++y)
    EXPECT_EQ(Canvas()->Pixels(30, y) == clRed, y >= 10 && y <= 14 && y % 2 == 0) << y;
}

TEST_F(wwCellDrawTest, FocusFrameKeepsTheCanvasState) {
  Canvas()->Pen()->SetColor(clRed);
  Canvas()->SetTextColor(clBlue);
  DrawFocusFrame(Canvas(), Rect(10, 10, 30, 20));
  // The pen, text colour and brush style must come back as they were, since the caller goes on
  // drawing with the same canvas.
  EXPECT_EQ(Canvas()->Pen()->Color(), clRed);
  EXPECT_EQ(Canvas()->TextColor(), clBlue);
  EXPECT_EQ(Canvas()->Brush()->Style(), bsSolid);
  EXPECT_EQ(Canvas()->Pixels(20, 15), clYellow);  // the inside stays
  EXPECT_NE(Canvas()->Pixels(10, 10), clYellow);  // the frame is drawn
}

TEST_F(wwCellDrawTest, FocusFrameOnARightToLeftCanvasFramesTheMirroredCell) {
  Canvas()->SetMirroring(true, 200);
  DrawFocusFrame(Canvas(), Rect(10, 10, 30, 20));
  // Mirroring is switched off before the pixels are read back. On a width of 200, logical 10 to 30
  // becomes 200 - 30 = 170 to 200 - 10 = 190.
  Canvas()->SetMirroring(false, 200);
  // The cell's left edge (logical 10) lies at the right: device columns 170 to 189.
  EXPECT_EQ(InkBox(Rect(0, 0, 200, 60), clYellow), Rect(170, 10, 190, 20));
  EXPECT_EQ(CountPixels(Rect(171, 11, 189, 19), clYellow), 18 * 8) << "the inside stays";
  for (int y = 10; y < 20; ++y) {
    EXPECT_NE(Canvas()->Pixels(170, y), clYellow) << y;
    EXPECT_NE(Canvas()->Pixels(189, y), clYellow) << y;
  }
}

TEST_F(wwCellDrawTest, EllipsisFaceHasThreeSquaresThatMoveWhenDown) {
  // 16 x 20: squares of side 2 at x 3, 7 and 11, y 9 (one further right and down when down).
  const TRect face = Rect(0, 0, 16, 20);
  for (TButtonState state : {bsUp, bsDown}) {
    SetUp();
    DrawEllipsisButtonFace(Canvas(), face, state, true, true, true, {});
    const int shift = state == bsDown ? 1 : 0;
    for (int left : {3, 7, 11}) {
      // The searched area is one pixel larger than the square on each side, so a square that is
      // too big or out of place changes the box. For the first square, up, that is 2..6 by 8..12
      // around 3..5 by 9..11.
      EXPECT_EQ(InkBox(Rect(left - 1 + shift, 8 + shift, left + 3 + shift, 12 + shift), clYellow),
                Rect(left + shift, 9 + shift, left + 2 + shift, 11 + shift))
          << state << " " << left;
    }
    // Three squares of 2 x 2 pixels, and no other black on the face.
    EXPECT_EQ(CountPixels(face, clBlack), 12);
    EXPECT_EQ(Canvas()->Brush()->Color(), clWhite);  // the brush is kept
  }
}

TEST_F(wwCellDrawTest, EllipsisFaceEdge) {
  const TRect face = Rect(0, 0, 16, 20);
  DrawEllipsisButtonFace(Canvas(), face, bsUp, true, false, false, {});
  EXPECT_NE(Canvas()->Pixels(0, 0), clYellow);  // the edge
  EXPECT_NE(Canvas()->Pixels(3, 3), clYellow);  // the filled middle
  // The first face has to go, or its filled middle would still be there when the transparent one
  // is checked.
  SetUp();
  DrawEllipsisButtonFace(Canvas(), face, bsUp, true, false, true, {});
  EXPECT_NE(Canvas()->Pixels(0, 0), clYellow);
  EXPECT_EQ(Canvas()->Pixels(3, 3), clYellow);  // transparent: the middle stays
}

TEST_F(wwCellDrawTest, DropDownFaceStates) {
  const TRect face = Rect(0, 0, 17, 20);
  // Paints one face on a fresh surface and returns its 17 x 20 pixels row by row, so two states
  // can be compared as whole pictures.
  auto draw = [&](TButtonState state, TControlState controlState, bool enabled) {
    SetUp();
    DrawDropDownButtonFace(Canvas(), face, state, controlState, enabled);
    std::vector<TColor> pixels;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 17; ++x) pixels.push_back(Canvas()->Pixels(x, y));
    return pixels;
  };
  const auto up = draw(bsUp, {}, true);
  const auto down = draw(bsDown, {}, true);
  EXPECT_NE(up, down);
  EXPECT_EQ(draw(bsDown, {csPaintCopy}, true), up);  // a copy always shows the button up
  EXPECT_NE(draw(bsUp, {}, false), up);
  // A disabled button looks the same whether it is pressed or not.
  EXPECT_EQ(draw(bsDown, {}, false), draw(bsUp, {}, false));
}

}  // namespace
