/*
 * Presses, drags and releases a simulated mouse on two speed buttons and checks their state, their
 * clicks and the pixels they paint. Both buttons add themselves to Clicks when clicked, so a test
 * can tell how many clicks came. Painting is checked by grabbing a control as a bitmap and looking
 * for colours: the yellow of the form, or marks set in a small glyph. Input needs a visible form,
 * so SetUp waits for it before a test starts.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/SpeedButton.h"
#include "framework/TestInput.h"

namespace {

// A speed button that records the state it was in at each press and release, as buttons
// that repeat while held look at it.
class TWatchedButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  TButtonState StateAtPress = bsUp;
  bool CapturedAtPress = false;

 protected:
  // The base class handles the press first, so what is recorded is the state and capture that the
  // press led to.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    StateAtPress = State();
    CapturedAtPress = MouseCapture();
  }
};

class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 100);
    // Yellow sets the form apart from a button's face, which the test of the flat button relies
    // on.
    Form->SetColor(clYellow);
    A = Add(10);
    B = Add(40);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  TWatchedButton* Add(int Left) {
    auto* button = new TWatchedButton(Form);
    button->SetBounds(Left, 10, 23, 22);
    button->SetParent(Form);
    // The handler holds its own button by value, as the local pointer is gone when a click
    // arrives.
    button->OnClick = [this, button](TObject*) { Clicks.push_back(button); };
    return button;
  }
  TColor TopLeftPixel(TControl* Control) {
    return TestInput::Grab(Control)->Canvas()->Pixels(0, 0);
  }

  TForm* Form = nullptr;
  TWatchedButton* A = nullptr;
  TWatchedButton* B = nullptr;
  std::vector<TSpeedButton*> Clicks;
};

TEST_F(SpeedButtonTest, PressAndReleaseInsideClicksOnceAndReleaseOutsideNever) {
  TestInput::MouseClick(A, 5, 5);
  EXPECT_EQ(Clicks, std::vector<TSpeedButton*>{A});
  TestInput::MousePress(A, mbLeft, 5, 5);
  // The button is 23 wide, so 60 lies outside it. The later count of one is the click made before
  // this drag.
  TestInput::MouseMove(A, 60, 5);
  TestInput::MouseRelease(A, mbLeft, 60, 5);
  EXPECT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(A->State(), bsUp);
}

TEST_F(SpeedButtonTest, TheButtonShowsDownOnlyWhileThePressedMouseIsOverIt) {
  TColor up = TopLeftPixel(A);
  TestInput::MousePress(A, mbLeft, 5, 5);
  EXPECT_EQ(A->StateAtPress, bsDown);
  EXPECT_TRUE(A->CapturedAtPress);
  TColor down = TopLeftPixel(A);
  EXPECT_NE(down, up);
  TestInput::MouseMove(A, 60, 5);
  EXPECT_EQ(A->State(), bsUp);
  EXPECT_EQ(TopLeftPixel(A), up);
  // The button goes down again without a new press, since the mouse is still held.
  TestInput::MouseMove(A, 5, 5);
  EXPECT_EQ(TopLeftPixel(A), down);
  TestInput::MouseRelease(A, mbLeft, 5, 5);
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(SpeedButtonTest, DisablingEndsAPress) {
  TestInput::MousePress(A, mbLeft, 5, 5);
  A->SetEnabled(false);
  // Enabling it again before the release shows that the press itself was ended; a button still
  // disabled would not click anyway.
  A->SetEnabled(true);
  EXPECT_EQ(A->State(), bsUp);
  TestInput::MouseRelease(A, mbLeft, 5, 5);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(SpeedButtonTest, ButtonsOfAGroupStayDownOneAtATime) {
  A->SetGroupIndex(1);
  B->SetGroupIndex(1);
  TestInput::MouseClick(A, 5, 5);
  EXPECT_TRUE(A->Down());
  TestInput::MouseClick(B, 5, 5);
  EXPECT_TRUE(B->Down());
  EXPECT_FALSE(A->Down());
  TestInput::MouseClick(B, 5, 5);
  EXPECT_TRUE(B->Down()) << "without AllowAllUp one stays down";
  B->SetAllowAllUp(true);
  // The setting was made on B and is read from A, so the group shares it.
  EXPECT_TRUE(A->AllowAllUp());
  TestInput::MouseClick(B, 5, 5);
  EXPECT_FALSE(B->Down());
  // Four clicks were made, and the one that left B down counts too.
  EXPECT_EQ(Clicks.size(), 4u);
}

TEST_F(SpeedButtonTest, DownNeedsAGroup) {
  A->SetDown(true);
  EXPECT_FALSE(A->Down());
}

TEST_F(SpeedButtonTest, TheGlyphLeavesOutTheColourOfItsBottomLeftPixel) {
  TBitmap glyph;
  glyph.SetSize(5, 5);
  glyph.Canvas()->Brush()->SetColor(clOlive);
  glyph.Canvas()->FillRect(Rect(0, 0, 5, 5));
  // The bottom left pixel is olive, so the 24 olive pixels are left out and the red one in the
  // middle remains.
  glyph.Canvas()->SetPixels(2, 2, clRed);
  A->SetGlyph(&glyph);
  auto pixels = TestInput::Grab(A);
  int reds = 0, olives = 0;
  for (int y = 0; y < pixels->Height(); ++y)
    for (int x = 0; x < pixels->Width(); ++x) {
      reds += pixels->Canvas()->Pixels(x, y) == clRed;
      olives += pixels->Canvas()->Pixels(x, y) == clOlive;
    }
  EXPECT_EQ(reds, 1);
  EXPECT_EQ(olives, 0);
  // The face is 23 by 22 and the glyph 5 by 5, so the glyph starts at 9 and 8, and its middle
  // pixel lands at 11 and 10.
  EXPECT_EQ(pixels->Canvas()->Pixels(11, 10), clRed) << "centred on the face";
}

TEST_F(SpeedButtonTest, EachStateShowsItsOwnImage) {
  TBitmap glyph;
  glyph.SetSize(8, 4);
  glyph.Canvas()->Brush()->SetColor(clOlive);
  glyph.Canvas()->FillRect(Rect(0, 0, 8, 4));
  glyph.Canvas()->SetPixels(1, 1, clRed);
  // With two glyphs, the 8 by 4 bitmap splits into two images of 4 by 4. Red is in the first, for
  // the normal state, and blue at x 5 is in the second, for the disabled one.
  glyph.Canvas()->SetPixels(5, 1, clBlue);
  A->SetGlyph(&glyph);
  A->SetNumGlyphs(2);
  auto hasColour = [&](TColor Colour) {
    auto pixels = TestInput::Grab(A);
    for (int y = 0; y < pixels->Height(); ++y)
      for (int x = 0; x < pixels->Width(); ++x)
        if (pixels->Canvas()->Pixels(x, y) == Colour) return true;
    return false;
  };
  EXPECT_TRUE(hasColour(clRed));
  A->SetEnabled(false);
  EXPECT_TRUE(hasColour(clBlue));
  EXPECT_FALSE(hasColour(clRed));
}

TEST_F(SpeedButtonTest, AFlatButtonShowsItsFaceOnlyUnderTheMouse) {
  A->SetFlat(true);
  EXPECT_EQ(TopLeftPixel(A), clYellow);
  TestInput::MouseMove(A, 5, 5);
  EXPECT_NE(TopLeftPixel(A), clYellow);
  // This point of the form is clear of both buttons, so the mouse has left A.
  TestInput::MouseMove(Form, 150, 80);
  EXPECT_EQ(TopLeftPixel(A), clYellow);
}

}  // namespace
