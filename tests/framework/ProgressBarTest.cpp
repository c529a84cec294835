/*
 * Checks a progress bar's painting, by reading pixels of the shown control, and its arithmetic, on
 * a bar without a form. Minimum, maximum and position depend on each other: changing a limit may
 * move the other two.
 */
#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/ProgressBar.h"
#include "framework/TestInput.h"

namespace {

TEST(ProgressBarTest, FillsItsShareInTheHighlightAndTheRestInTheBrushColour) {
  TForm form(nullptr);
  form.SetBounds(60, 40, 300, 100);
  auto* bar = new TProgressBar(&form);
  bar->SetBounds(10, 10, 202, 16);
  bar->SetParent(&form);
  bar->SetMax(400);
  bar->SetPosition(100);
  bar->Brush()->SetColor(static_cast<TColor>(0xFBDDB5));
  form.Show();
  TestInput::WaitUntilShown(&form);
  bar->Invalidate();
  auto shot = TestInput::Grab(bar);
  // The frame takes one pixel on each side, leaving 200 of the 202. A position of 100 out of 400
  // fills 50 of them, so the fill ends before x = 1 + 50 = 51.
  EXPECT_EQ(bar->FilledRight(), 51);
  EXPECT_EQ(shot->Canvas()->Pixels(50, 8), ColorToRGB(clHighlight));
  EXPECT_EQ(shot->Canvas()->Pixels(51, 8), static_cast<TColor>(0xFBDDB5));
  EXPECT_EQ(shot->Canvas()->Pixels(0, 0), ColorToRGB(clBtnShadow)) << "sunken frame";
}

TEST(ProgressBarTest, PositionStaysInRangeAndStepsWrap) {
  TProgressBar bar(nullptr);
  bar.SetMax(25);
  bar.SetPosition(99);
  EXPECT_EQ(bar.Position(), 25);
  bar.SetMax(10);
  EXPECT_EQ(bar.Position(), 10) << "a smaller maximum takes the position along";
  bar.SetPosition(5);
  bar.SetStep(4);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 9);
  bar.StepIt();
  // 9 + 4 = 13 is 3 past the maximum of 10, and those 3 are counted on from the minimum of 0.
  EXPECT_EQ(bar.Position(), 3) << "past the end it starts again from the minimum";
  // A minimum above the maximum pulls the maximum up with it, and the position too.
  bar.SetMin(20);
  EXPECT_EQ(bar.Max(), 20);
  EXPECT_EQ(bar.Position(), 20);
}

}  // namespace
