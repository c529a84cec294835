/*
 * Checks that radio buttons with the same parent exclude each other, whether they are checked by
 * code, mouse or space bar, and that the glyph is painted on the side the alignment asks for. Each
 * of the three main buttons adds its index to Clicked in OnClick, so the tests can compare the
 * order and the number of click events as well as the final state.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/RadioButton.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// Three radio buttons on a form and one inside a panel of their own parent's.
class RadioButtonTest : public ::testing::Test {
 public:
  void SetUp() override {
    Form->SetBounds(60, 40, 300, 140);
    for (int i = 0; i < 3; ++i) {
      Buttons[i]->SetParent(Form);
      Buttons[i]->SetBounds(10, 10 + 25 * i, 120, 20);
      Buttons[i]->SetCaption("Choice " + std::to_string(i));
      Buttons[i]->OnClick = [this, i](TObject*) { Clicked.push_back(i); };
    }
    // Has no OnClick handler, so checking it leaves no entry in Clicked.
    Elsewhere->SetParent(Form);
    Elsewhere->SetBounds(150, 10, 120, 20);
  }
  void TearDown() override { delete Form; }

  // Declared before the buttons because their initialisers use it as owner; deleting it in
  // TearDown frees them too.
  TForm* Form = new TForm(nullptr);
  TRadioButton* Buttons[3] = {new TRadioButton(Form), new TRadioButton(Form),
                              new TRadioButton(Form)};
  TRadioButton* Elsewhere = new TRadioButton(Form);
  std::vector<int> Clicked;
};

TEST_F(RadioButtonTest, CheckingOneUnchecksItsSiblingsAndOnlyTheCheckedOneIsATabStop) {
  Buttons[0]->SetChecked(true);
  Elsewhere->SetChecked(true);
  Buttons[2]->SetChecked(true);
  EXPECT_FALSE(Buttons[0]->Checked());
  EXPECT_FALSE(Buttons[1]->Checked());
  EXPECT_TRUE(Buttons[2]->Checked());
  EXPECT_FALSE(Elsewhere->Checked()) << "a sibling on the same form, though placed apart";
  EXPECT_FALSE(Buttons[0]->TabStop());
  EXPECT_TRUE(Buttons[2]->TabStop());
  EXPECT_EQ(Buttons[2]->Perform(BM_GETCHECK), 1);
  // Button 0 was also unchecked on the way, and that adds no entry.
  EXPECT_EQ(Clicked, (std::vector<int>{0, 2})) << "only checking clicks";
}

TEST_F(RadioButtonTest, AClickOrSpaceChecksAndAClickOnACheckedButtonKeepsIt) {
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  TestInput::MouseClick(Buttons[1], 40, 10);
  EXPECT_TRUE(Buttons[1]->Checked());
  EXPECT_TRUE(Buttons[1]->Focused());
  TestInput::MouseClick(Buttons[1], 40, 10);
  EXPECT_TRUE(Buttons[1]->Checked()) << "a radio button does not toggle off";
  Buttons[0]->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Buttons[0]->Focused(); }));
  TestInput::KeyPress(Buttons[0], VK_SPACE);
  EXPECT_TRUE(Buttons[0]->Checked());
  EXPECT_FALSE(Buttons[1]->Checked());
  // The second click on button 1 left no entry, so a click that changes nothing raises no event.
  EXPECT_EQ(Clicked, (std::vector<int>{1, 0}));
}

TEST_F(RadioButtonTest, TheGlyphSideFollowsAlignmentAndShowsTheCheckedDot) {
  // Paints the button into a bitmap and counts pixels of the text colour in a 5 x 10 block, 4
  // pixels in from the glyph's left edge. That block covers the middle of the glyph, where only
  // the dot is dark: an unchecked button gives 0.
  auto dotPixels = [this](int Left) {
    TBitmap target;
    target.SetSize(120, 20);
    Buttons[0]->PaintTo(target.Canvas(), 0, 0);
    int dark = 0;
    for (int y = 5; y < 15; ++y)
      for (int x = Left + 4; x < Left + 9; ++x)
        dark += target.Canvas()->Pixels(x, y) == ColorToRGB(clWindowText);
    return dark;
  };
  EXPECT_EQ(dotPixels(0), 0);
  Buttons[0]->SetChecked(true);
  EXPECT_GT(dotPixels(0), 3) << "the glyph at the left with taRightJustify";
  Buttons[0]->SetAlignment(taLeftJustify);
  // The glyph is 13 pixels wide, so at the right of a 120 pixel button it starts at 107 and the
  // columns counted are 111 to 115.
  EXPECT_GT(dotPixels(120 - 13), 3) << "and at the right with taLeftJustify";
}

}  // namespace
