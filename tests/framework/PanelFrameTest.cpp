/*
 * Checks how bevels and borders reduce the room inside a panel, and which pixels Frame3D paints
 * while it shrinks its rectangle.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"

namespace {

TEST(PanelFrameTest, AlignedChildrenSitInsideTheBevelsAndTheBorder) {
  TForm form(nullptr);
  form.SetBounds(60, 40, 300, 200);
  auto* panel = new TCustomPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(3);
  auto* child = new TCustomControl(&form);
  child->SetParent(panel);
  child->SetAlign(alClient);
  // The outer bevel of 2 and the border of 3 inset the child by 5 on each side of the 200 by 100
  // panel. A second bevel makes it 7; without bevels the border's 3 remain.
  EXPECT_EQ(child->BoundsRect(), Rect(5, 5, 195, 95));
  panel->SetBevelInner(bvLowered);
  EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 193, 93));
  panel->SetBevelOuter(bvNone);
  panel->SetBevelInner(bvNone);
  EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 197, 97));
}

TEST(PanelFrameTest, AFrameOfThreeDimensionsShrinksTheRectangleByItsWidth) {
  TBitmap page;
  page.SetPixelFormat(pf24bit);
  page.SetSize(20, 20);
  TRect r = Rect(0, 0, 20, 20);
  Frame3D(page.Canvas(), r, clRed, clBlue, 2);
  EXPECT_EQ(r, Rect(2, 2, 18, 18));
  EXPECT_EQ(page.Canvas()->Pixels(0, 10), clRed);
  EXPECT_EQ(page.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(page.Canvas()->Pixels(19, 10), clBlue);
  EXPECT_EQ(page.Canvas()->Pixels(10, 18), clBlue);
  // The bottom-left corner belongs to the second colour, while the first covers the top and left
  // edges.
  EXPECT_EQ(page.Canvas()->Pixels(0, 19), clBlue);
  EXPECT_EQ(page.Canvas()->Pixels(2, 2), clWhite);
}

}  // namespace
