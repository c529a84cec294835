/*
 * Draws edges and frame controls on small bitmaps and checks the result pixel by pixel. The edge
 * tests share a fixture that paints a 5 by 5 bitmap in a marker colour, and Letters turns the
 * outcome into a string with one letter per pixel, so an expected frame can be read as a picture.
 * The control tests build their own bitmaps and look at single pixels, at the difference between
 * two states, or at the bounding box of an arrow.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Bitmap.h"

namespace {

// Pixels of a bitmap as letters: H highlight, L 3D light, S shadow, D dark shadow, F face,
// W window, T text, . anything else; rows joined by '|'.
std::string Letters(TBitmap& B) {
  // The first match wins, so two system colours with one value would both come out as the earlier
  // letter.
  std::string s;
  for (int y = 0; y < B.Height(); ++y) {
    if (y) s += '|';
    for (int x = 0; x < B.Width(); ++x) {
      const TColor c = B.Canvas()->Pixels(x, y);
      s += c == ColorToRGB(clBtnHighlight) ? 'H'
           : c == ColorToRGB(cl3DLight)    ? 'L'
           : c == ColorToRGB(clBtnShadow)  ? 'S'
           : c == ColorToRGB(cl3DDkShadow) ? 'D'
           : c == ColorToRGB(clBtnFace)    ? 'F'
           : c == ColorToRGB(clWindowText) ? 'T'
                                           : '.';
    }
  }
  return s;
}

class CanvasFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Distinct colours for every system colour the frames use.
    SetSysColor(COLOR_3DLIGHT, RGB(230, 230, 230));
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(5, 5);
    Bitmap.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
    Bitmap.Canvas()->FillRect(Rect(0, 0, 5, 5));
  }
  void TearDown() override { SetSysColor(COLOR_3DLIGHT, OldLight); }
  // Read while the fixture is constructed, which is before SetUp changes the colour, so TearDown
  // puts back the earlier value.
  const TColor OldLight = GetSysColor(COLOR_3DLIGHT);
  TBitmap Bitmap;
};

TEST_F(CanvasFramesTest, RaisedEdgeIsLightTopLeftAndDarkBottomRight) {
  TRect r = Rect(0, 0, 5, 5);
  // Two rings of one pixel take two pixels off each side, so BF_ADJUST turns (0, 0, 5, 5) into (2,
  // 2, 3, 3), the one pixel that BF_MIDDLE fills with the face colour.
  Bitmap.Canvas()->DrawEdge(r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(Letters(Bitmap), "HHHHD|HLLSD|HLFSD|HSSSD|DDDDD");
  EXPECT_EQ(r, Rect(2, 2, 3, 3));
}

TEST_F(CanvasFramesTest, SunkenEdgeOnChosenSidesLeavesTheOthersAlone) {
  TRect r = Rect(0, 0, 5, 5);
  Bitmap.Canvas()->DrawEdge(r, EDGE_SUNKEN, BF_TOP | BF_LEFT);
  EXPECT_EQ(Letters(Bitmap), "SSSSS|SDDDD|SD...|SD...|SD...");
  EXPECT_EQ(r, Rect(0, 0, 5, 5)) << "no BF_ADJUST";
}

TEST_F(CanvasFramesTest, FlatEdgeIsOneShadowLineAroundTheFace) {
  TRect r = Rect(0, 0, 5, 5);
  Bitmap.Canvas()->DrawEdge(r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  EXPECT_EQ(Letters(Bitmap), "SSSSS|S...S|S...S|S...S|SSSSS");
}

TEST(CanvasFrameControlTest, CheckBoxStatesDifferOnlyWhereTheyShouldInside) {
  auto draw = [](uint32_t State) {
    TBitmap b;
    b.SetSize(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    b.Canvas()->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | State);
    return b.Canvas()->Pixels(4, 4);  // a pixel off the mark
  };
  EXPECT_EQ(draw(0), ColorToRGB(clWindow));
  EXPECT_EQ(draw(DFCS_INACTIVE), ColorToRGB(clBtnFace));
  EXPECT_EQ(draw(DFCS_PUSHED), ColorToRGB(clBtnFace));

  TBitmap checked, unchecked;
  for (TBitmap* b : {&checked, &unchecked}) {
    b->SetSize(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    b->Canvas()->DrawFrameControl(r, DFC_BUTTON,
                                  DFCS_BUTTONCHECK | (b == &checked ? DFCS_CHECKED : 0));
  }
  int markPixels = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      // The two bitmaps differ in DFCS_CHECKED alone, so a pixel that differs belongs to the mark.
      // A frame two pixels wide leaves 13 - 2 * 2 = 9 columns and rows for it, 2 to 10.
      if (checked.Canvas()->Pixels(x, y) == unchecked.Canvas()->Pixels(x, y)) continue;
      EXPECT_TRUE(x >= 2 && x < 11 && y >= 2 && y < 11) << "the mark stays inside the frame";
      EXPECT_EQ(checked.Canvas()->Pixels(x, y), ColorToRGB(clWindowText));
      ++markPixels;
    }
  EXPECT_EQ(markPixels, 21);
}

TEST(CanvasFrameControlTest, ComboArrowIsCentredAndPushedMovesItByOnePixel) {
  auto arrowBox = [](uint32_t State) {
    TBitmap b;
    b.SetSize(17, 17);
    TRect r = Rect(0, 0, 17, 17);
    b.Canvas()->DrawFrameControl(r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | State);
    // Starts inside out, so that the first hit sets all four sides; without a hit the width stays
    // -17 and the test fails. The scan skips two pixels on each side, because the inactive arrow
    // is looked for in the shadow colour, which a frame can contain too.
    TRect box{17, 17, 0, 0};
    for (int y = 2; y < 15; ++y)
      for (int x = 2; x < 15; ++x)
        if (b.Canvas()->Pixels(x, y) ==
            ColorToRGB((State & DFCS_INACTIVE) ? clBtnShadow : clBtnText))
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
    return box;
  };
  const TRect plain = arrowBox(0);
  EXPECT_EQ(plain.Width(), 7);
  EXPECT_EQ(plain.Height(), 4);
  // Centred means equal margins: a 7 pixel arrow in 17 columns lies in [5, 12), and 5 + 12 is 17.
  EXPECT_EQ(plain.Left + plain.Right, 17);
  TRect pushed = arrowBox(DFCS_PUSHED);
  OffsetRect(pushed, -1, -1);
  EXPECT_EQ(pushed, plain);
  EXPECT_EQ(arrowBox(DFCS_INACTIVE), plain);
  EXPECT_EQ(arrowBox(DFCS_FLAT), plain);
}

TEST(CanvasFrameControlTest, PushButtonWithAdjustRectReturnsTheFaceInside) {
  TBitmap b;
  b.SetSize(10, 8);
  TRect r = Rect(0, 0, 10, 8);
  b.Canvas()->DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
  EXPECT_EQ(r, Rect(2, 2, 8, 6));
  EXPECT_EQ(b.Canvas()->Pixels(4, 4), ColorToRGB(clBtnFace));
}

}  // namespace
