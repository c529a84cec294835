/*
 * Checks filling with a monochrome pattern brush, copying such a brush, and reading colours from
 * text.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/Exceptions.h"

namespace {

// A monochrome 8 x 8 pattern whose white pixels are those with an even x + y.
std::unique_ptr<TBitmap> Checker() {
  auto pattern = std::make_unique<TBitmap>();
  pattern->SetMonochrome(true);
  pattern->SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern->Canvas()->SetPixels(x, y, (x + y) % 2 ? clBlack : clWhite);
  return pattern;
}

TEST(PatternBrushTest, WhitePatternPixelsTakeTheBackgroundColourOthersTheTextColour) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(10, 10);
  TCanvas* c = target.Canvas();
  // The temporary bitmap is gone after this statement, so the brush must not depend on it later.
  c->Brush()->SetBitmap(Checker().get());
  c->SetBkColor(clRed);
  c->SetTextColor(clBlue);
  c->FillRect(Rect(1, 1, 10, 10));
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
  // 2 + 2 is even, a white pattern pixel, and takes the background colour; 1 + 2 is odd and takes
  // the text colour.
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(1, 2), clBlue);
  EXPECT_EQ(c->Pixels(9, 9), clRed);
  // Without a pen, no outline covers the pixels checked in row 0.
  c->Pen()->SetStyle(psClear);
  c->SetBkColor(clLime);
  const TPoint triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  c->Polygon(triangle);
  EXPECT_EQ(c->Pixels(2, 0), clLime);
  EXPECT_EQ(c->Pixels(1, 0), clBlue);
  c->Brush()->SetBitmap(nullptr);
  c->Brush()->SetColor(clYellow);
  c->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(c->Pixels(1, 0), clYellow);
}

TEST(PatternBrushTest, APatternBrushCopiesWithTheBrush) {
  TBrush brush;
  brush.SetBitmap(Checker().get());
  TBrush copy;
  copy.Assign(&brush);
  ASSERT_TRUE(copy.Pattern().has_value());
  // One byte holds a row, leftmost pixel in the highest bit, and a set bit is white: row 0 is
  // 10101010, row 1 01010101.
  EXPECT_EQ((*copy.Pattern())[0], 0xAA);
  EXPECT_EQ((*copy.Pattern())[1], 0x55);
}

TEST(ColorNamesTest, ColoursAreReadFromNamesAndNumbers) {
  EXPECT_EQ(StringToColor("clRed"), clRed);
  EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
  // Red is the lowest byte and blue the third, so 255 is red.
  EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNothing"), EConvertError);
}

}  // namespace
