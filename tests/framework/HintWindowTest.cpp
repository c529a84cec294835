/*
 * Activates hint windows at chosen screen rectangles and checks their size, position, painting and
 * effect on focus. The usual path is CalcHintRect for the size, ActivateHint to place and show the
 * window, then a grab of its pixels. The hints live on the stack without an owner, so each ends
 * with its test.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/HintWindow.h"
#include "framework/TestInput.h"

namespace {

// A hint window that paints its own way.
class TMarkedHint : public THintWindow {
 public:
  using THintWindow::THintWindow;

 protected:
  // Fills from its own origin so that a test can tell whether the border survives a descendant's
  // painting.
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(0, 0, 5, 5));
  }
};

TEST(HintWindowTest, AnActivatedHintShowsItsTextInTheTooltipColoursWithinABorder) {
  THintWindow hint(nullptr);
  TRect r = hint.CalcHintRect(300, "Hint text");
  // CalcHintRect supplies the size; the position on the screen is chosen here.
  r = Bounds(100, 80, r.Width(), r.Height());
  hint.ActivateHint(r, "Hint text");
  EXPECT_TRUE(hint.Active());
  EXPECT_EQ(hint.BoundsRect(), r);
  EXPECT_EQ(hint.Caption(), "Hint text");
  auto pixels = TestInput::Grab(&hint);
  TCanvas* c = pixels->Canvas();
  EXPECT_EQ(c->Pixels(0, 0), ColorToRGB(clWindowFrame));
  EXPECT_EQ(c->Pixels(r.Width() - 1, r.Height() - 1), ColorToRGB(clWindowFrame));
  EXPECT_EQ(c->Pixels(1, 1), ColorToRGB(clInfoBk));
  // Counts inner pixels of exactly the text colour, leaving out the 1-pixel border. The bound is
  // loose because the number of such pixels depends on the font and its rendering.
  int ink = 0;
  for (int y = 1; y < pixels->Height() - 1; ++y)
    for (int x = 1; x < pixels->Width() - 1; ++x) ink += c->Pixels(x, y) == ColorToRGB(clInfoText);
  EXPECT_GT(ink, 20);
  hint.ReleaseHandle();
  EXPECT_FALSE(hint.Active());
}

// At 1000 pixels neither text has to wrap, so only the width differs. Limited to the width of one
// word, the two words need a second line and the rectangle grows in height.
TEST(HintWindowTest, TheHintRectangleFitsTheTextAndWrapsAtTheWidthGiven) {
  THintWindow hint(nullptr);
  TRect one = hint.CalcHintRect(1000, "word");
  TRect two = hint.CalcHintRect(1000, "word word");
  EXPECT_GT(two.Width(), one.Width());
  EXPECT_EQ(two.Height(), one.Height());
  TRect wrapped = hint.CalcHintRect(one.Width(), "word word");
  EXPECT_GT(wrapped.Height(), one.Height());
}

TEST(HintWindowTest, AHintStickingOutOfTheScreenIsMovedIn) {
  THintWindow hint(nullptr);
  // The hint starts 20 pixels before the right edge but is 60 wide, so 40 pixels would stick out;
  // it also begins 10 above the top. Both are corrected by moving it, not by shrinking it.
  hint.ActivateHint(Bounds(Screen->Width() - 20, -10, 60, 20), "edge");
  EXPECT_EQ(hint.Left(), Screen->Width() - 60);
  EXPECT_EQ(hint.Top(), 0);
}

// Although Paint fills from (0, 0), the frame colour remains at the window's corner and the red
// shows from (1, 1) on.
TEST(HintWindowTest, ADescendantsPaintDrawsInsideTheBorder) {
  TMarkedHint hint(nullptr);
  hint.ActivateHint(Bounds(50, 50, 40, 20), "x");
  auto pixels = TestInput::Grab(&hint);
  EXPECT_EQ(pixels->Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(pixels->Canvas()->Pixels(0, 0), ColorToRGB(clWindowFrame));
}

TEST(HintWindowTest, ShowingAHintLeavesTheFocusAndTheActiveFormAlone) {
  TForm form(nullptr);
  form.SetBounds(10, 10, 200, 100);
  auto* control = new TCustomControl(&form);
  control->SetBounds(5, 5, 50, 20);
  control->SetTabStop(true);
  control->SetParent(&form);
  form.Show();
  // The desktop has done showing and activating the form before the hint comes: the focus the
  // window manager moves on its way there is not the hint's doing.
  ASSERT_TRUE(TestInput::WaitUntilShown(&form));
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Screen->ActiveForm() == &form; }));
  control->SetFocus();
  THintWindow hint(nullptr);
  hint.ActivateHint(Bounds(20, 20, 50, 18), "hint");
  // Checked once the hint is on screen, since a hint that has not appeared yet could not have
  // taken the focus.
  ASSERT_TRUE(TestInput::WaitUntilShown(&hint));
  EXPECT_TRUE(control->Focused());
  EXPECT_EQ(Screen->ActiveForm(), &form);
}

}  // namespace
