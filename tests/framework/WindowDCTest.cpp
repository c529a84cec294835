/*
 * Draws straight into a shown form's window through GetWindowDC and reads the pixels back.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/WindowDC.h"

namespace {

// A borderless screen-filling form that only shows what is drawn into its window.
TEST(WindowDCTest, DrawingIntoAFormsWindowShowsAtOnce) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 160, 120);
  form.SetColor(clBlack);
  form.Show();
  TestInput::WaitUntilShown(&form);
  TCanvas* dc = GetWindowDC(&form);
  ASSERT_NE(dc, nullptr);
  TBitmap frame;
  frame.SetSize(2, 2);
  frame.Canvas()->Brush()->SetColor(clLime);
  frame.Canvas()->FillRect(Rect(0, 0, 2, 2));
  dc->StretchBlt(Rect(0, 0, 160, 120), frame.Canvas(), Rect(0, 0, 2, 2), cmSrcCopy);
  // The grab follows without a wait for idle, so the drawing must not depend on a later repaint.
  auto shot = TestInput::Grab(&form);
  EXPECT_EQ(shot->Canvas()->Pixels(0, 0), ColorToRGB(clLime));
  // This is the last pixel of the 160 by 120 area, so the stretched 2 by 2 frame has to reach the
  // far corner.
  EXPECT_EQ(shot->Canvas()->Pixels(159, 119), ColorToRGB(clLime));
  ReleaseDC(&form, dc);
}

}  // namespace
