/*
 * Drives a check box on a form through its methods, a button message, simulated mouse and keyboard
 * input, and painting into a bitmap. The fixture places the box on the form and records its state
 * at each click, so tests can check both the final state and how often OnClick fired.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/Bitmap.h"
#include "framework/CheckBox.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

class CheckBoxTest : public ::testing::Test {
 public:
  void SetUp() override {
    Form->SetBounds(60, 40, 300, 100);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 120, 20);
    Box->SetCaption("Option");
    Box->OnClick = [this](TObject*) { Clicks.push_back(Box->State()); };
  }
  // The form is the owner of the box and frees it along with itself.
  void TearDown() override { delete Form; }

  TForm* Form = new TForm(nullptr);
  TCustomCheckBox* Box = new TCustomCheckBox(Form);
  std::vector<TCheckBoxState> Clicks;
};

TEST_F(CheckBoxTest, ToggleCyclesThroughGrayedOnlyWithAllowGrayed) {
  struct Case {
    bool AllowGrayed;
    std::vector<TCheckBoxState> Cycle;
  };
  for (const Case& c : {Case{false, {cbChecked, cbUnchecked, cbChecked}},
                        Case{true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}}}) {
    // Setting the state can click, so Clicks is cleared only afterwards: the second case starts
    // from cbChecked, where the first cycle ended.
    Box->SetState(cbUnchecked);
    Box->SetAllowGrayed(c.AllowGrayed);
    Clicks.clear();
    for (TCheckBoxState expected : c.Cycle) {
      Box->Toggle();
      EXPECT_EQ(Box->State(), expected) << "AllowGrayed " << c.AllowGrayed;
    }
    EXPECT_EQ(Clicks, c.Cycle) << "every state change clicks once";
  }
}

TEST_F(CheckBoxTest, StateAnswersThroughTheButtonMessages) {
  Box->SetChecked(true);
  EXPECT_EQ(Box->Perform(BM_GETCHECK), cbChecked);
  Box->SetChecked(true);
  // The one click comes from the first call.
  EXPECT_EQ(Clicks.size(), 1U) << "an unchanged state does not click";
}

TEST_F(CheckBoxTest, AClickAndSpaceToggleWhileAReleaseElsewhereDoesNot) {
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  TestInput::MouseClick(Box, 40, 10);
  EXPECT_TRUE(Box->Checked());
  EXPECT_TRUE(Box->Focused());
  TestInput::MousePress(Box, mbLeft, 40, 10);
  // The box is 120 wide, so x = 200 is outside, and the press alone must not toggle.
  TestInput::MouseRelease(Box, mbLeft, 200, 10);
  EXPECT_TRUE(Box->Checked()) << "released outside the box";
  TestInput::KeyPress(Box, VK_SPACE);
  EXPECT_FALSE(Box->Checked());
}

TEST_F(CheckBoxTest, PaintToDrawsTheBoxAtTheOffsetAndClearsPaintCopy) {
  Box->SetChecked(true);
  TBitmap target;
  target.SetSize(200, 60);
  target.Canvas()->Brush()->SetColor(clYellow);
  target.Canvas()->FillRect(Rect(0, 0, 200, 60));
  Box->PaintTo(target.Canvas(), 50, 30);
  EXPECT_FALSE(Box->ControlState.Contains(csPaintCopy));
  // The box is 13 pixels square, vertically centred: its sunken frame starts at (50, 33).
  EXPECT_EQ(target.Canvas()->Pixels(50, 33), ColorToRGB(clBtnShadow));
  // The square covers columns 50 to 62, so 63 is the first one past it.
  EXPECT_EQ(target.Canvas()->Pixels(63, 33), ColorToRGB(Box->Color())) << "the background";
  EXPECT_EQ(target.Canvas()->Pixels(49, 33), clYellow) << "nothing left of the offset";
  bool marked = false;
  // Inside the two pixel frame of the 13 pixel square remain 9 by 9 pixels, from (52, 35) on.
  for (int y = 35; y < 44; ++y)
    for (int x = 52; x < 61; ++x)
      marked |= target.Canvas()->Pixels(x, y) == ColorToRGB(clWindowText);
  EXPECT_TRUE(marked) << "the check mark";
}

}  // namespace
