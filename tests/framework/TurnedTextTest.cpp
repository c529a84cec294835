/*
 * Draws turned and justified text into a bitmap and judges it by its pixels. Sheet prepares a
 * white 200 by 200 bitmap with black text, and InkBox finds the rectangle that the ink covers.
 * Most cases compare such boxes, turned against level or spread against plain, so they don't
 * depend on the exact shapes of the font's letters.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"

namespace {

class Sheet {
 public:
  Sheet() {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(200, 200);
    // A clear brush keeps the text from filling its background, so only the strokes count as ink.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(clBlack);
    Canvas()->Font()->SetHeight(-20);
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  TRect InkBox() {
    // The box starts inside out so that the first ink pixel sets all four sides. Right and Bottom
    // lie one past the last ink pixel; a sheet without ink leaves Left at 200 and Right at 0.
    TRect box{Bitmap.Width(), Bitmap.Height(), 0, 0};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (Canvas()->Pixels(x, y) != clWhite)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
    return box;
  }
  TBitmap Bitmap;
};

TEST(TurnedTextTest, AQuarterTurnRunsTheTextUpwardsFromItsCorner) {
  Sheet flat;
  flat.Canvas()->TextOut(100, 100, "Wide text");
  const TRect level = flat.InkBox();
  Sheet turned;
  // The orientation counts tenths of a degree counterclockwise, so 900 is a quarter turn.
  turned.Canvas()->Font()->SetOrientation(900);
  turned.Canvas()->TextOut(100, 100, "Wide text");
  const TRect up = turned.InkBox();
  // The baseline now points up: the text's length lies along y above the corner, its height
  // along x to the right of it.
  EXPECT_NEAR(up.Height(), level.Width(), 2);
  EXPECT_NEAR(up.Width(), level.Height(), 2);
  EXPECT_LE(up.Bottom, 101);
  EXPECT_GE(up.Left, 99);
  EXPECT_NEAR(100 - up.Top, level.Right - 100, 2);
}

// A slanted stroke crosses pixels in part: those take a share of the ink over what lies under
// them, so the edges are smooth instead of stairs, while the strokes' insides stay the ink.
TEST(TurnedTextTest, ASlantedTextIsSmoothedOverWhatLiesUnderIt) {
  Sheet slanted;
  slanted.Canvas()->Font()->SetOrientation(450);
  slanted.Canvas()->TextOut(60, 140, "HIM");
  int ink = 0, between = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const TColor c = slanted.Canvas()->Pixels(x, y);
      ink += c == clBlack;
      const int r = GetRValue(c);
      // Equal red, green and blue shares mean a grey; a coloured fringe would not be counted.
      between += c != clBlack && c != clWhite && r == GetGValue(c) && r == GetBValue(c);
    }
  EXPECT_GT(ink, 20);
  EXPECT_GT(between, ink / 2) << "the edges are greys between the ink and the white";
  Sheet upright;
  upright.Canvas()->Font()->SetOrientation(900);
  upright.Canvas()->TextOut(100, 100, "HIM");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const TColor c = upright.Canvas()->Pixels(x, y);
      ASSERT_TRUE(c == clBlack || c == clWhite) << "a quarter turn stays sharp";
    }
}

TEST(TurnedTextTest, DrawTextTurnsLinesAboutTheRectanglesCorner) {
  Sheet turned;
  turned.Canvas()->Font()->SetOrientation(1800);
  TRect r = Rect(150, 150, 190, 190);
  // Half a turn about the corner (150, 150) sends the text left and upwards, out of the rectangle,
  // so clipping to it would cut the text away.
  turned.Canvas()->DrawText("abc", r, DT_NOCLIP);
  const TRect ink = turned.InkBox();
  EXPECT_LE(ink.Right, 151);
  EXPECT_LE(ink.Bottom, 151);
}

TEST(TurnedTextTest, JustificationWidensTheBlanksOfOneTextOut) {
  Sheet plain;
  plain.Canvas()->TextOut(10, 10, "a b c");
  Sheet spread;
  // The 21 extra pixels are shared by two blanks and don't divide evenly; dropping the remainder
  // would leave the right edge a pixel short.
  spread.Canvas()->SetTextJustification(21, 2);
  spread.Canvas()->TextOut(10, 10, "a b c");
  EXPECT_EQ(spread.InkBox().Right, plain.InkBox().Right + 21);
  Sheet after;
  after.Canvas()->SetTextJustification(21, 2);
  // Zero extra over zero blanks ends the justification, so the text must match the plain sheet
  // again.
  after.Canvas()->SetTextJustification(0, 0);
  after.Canvas()->TextOut(10, 10, "a b c");
  EXPECT_EQ(after.InkBox(), plain.InkBox());
}

}  // namespace
