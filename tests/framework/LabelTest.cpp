/*
 * Checks that labels fit their caption and pass Alt with their letter on to the control they
 * serve, and that a bevel paints its two edge colours. The form owns what the tests put on it, so
 * deleting it in TearDown frees the rest. SetUp leaves the form hidden; a test that needs the
 * focus or a picture shows it first.
 */
#include "framework/Label.h"

#include <gtest/gtest.h>

#include "framework/Bevel.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 300, 160);
  }
  void TearDown() override { delete Form; }

  TLabel* AddLabel(const std::string& Caption, int Left, int Top) {
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    // Only the position is chosen here; the caption set next gives the label its size.
    label->SetBounds(Left, Top, label->Width(), label->Height());
    label->SetCaption(Caption);
    return label;
  }
  TCustomEdit* AddEdit(int Top) {
    auto* edit = new TCustomEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(120, Top, 100, edit->Height());
    return edit;
  }

  TForm* Form = nullptr;
};

}  // namespace

// A label takes the size of its caption; a right-aligned one keeps its right edge. The "&"
// marks the accelerator and takes no room.
TEST_F(LabelTest, ALabelIsAsWideAsItsCaption) {
  TLabel* label = AddLabel("&Left:", 10, 10);
  TLabel* plain = AddLabel("Left:", 10, 40);
  EXPECT_EQ(label->Width(), plain->Width());
  // Equal widths alone would also pass if neither label had grown with its caption.
  EXPECT_GT(label->Width(), 10);
  EXPECT_EQ(label->Accelerator(), 'L');
  TLabel* right = AddLabel("A", 10, 70);
  right->SetAlignment(taRightJustify);
  const int rightEdge = right->Left() + right->Width();
  right->SetCaption("A much longer caption");
  EXPECT_EQ(right->Left() + right->Width(), rightEdge);
  // With the accelerator off "&" is ordinary text, so no letter is taken from the caption and
  // Accelerator() gives 0.
  plain->SetShowAccelChar(false);
  plain->SetCaption("R&&D");
  EXPECT_EQ(plain->Accelerator(), 0);
}

TEST_F(LabelTest, AltAndTheAcceleratorFocusTheLabelsControl) {
  TCustomEdit* first = AddEdit(10);
  TCustomEdit* second = AddEdit(40);
  AddLabel("&First", 10, 10)->SetFocusControl(first);
  AddLabel("&Second", 10, 40)->SetFocusControl(second);
  Form->Show();
  first->SetFocus();
  TestInput::WaitUntilShown(Form);
  TestInput::KeyPress(first, 'S', {ssAlt});
  EXPECT_TRUE(second->Focused());
  TestInput::KeyPress(second, 'F', {ssAlt});
  EXPECT_TRUE(first->Focused());
  // A letter no label has changes nothing.
  TestInput::KeyPress(first, 'Q', {ssAlt});
  EXPECT_TRUE(first->Focused());
}

TEST_F(LabelTest, ALabelLetsGoOfAControlFreedBeforeIt) {
  TCustomEdit* edit = AddEdit(10);
  TLabel* label = AddLabel("&Name", 10, 10);
  label->SetFocusControl(edit);
  delete edit;
  // The label outlives the edit here, so a pointer it kept would dangle.
  EXPECT_EQ(label->FocusControl(), nullptr);
}

// A lowered box: shadow above and left, highlight below and right.
TEST_F(LabelTest, ALoweredBevelIsShadowAboveAndHighlightBelow) {
  auto* bevel = new TBevel(Form);
  bevel->SetParent(Form);
  // At a height of 2 the bevel is just its two edges: row 0 in shadow, row 1 in highlight.
  bevel->SetBounds(20, 20, 100, 2);
  Form->Show();
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Form);
  const TPoint origin = Form->ScreenToClient(bevel->ClientToScreen({0, 0}));
  EXPECT_EQ(shot->Canvas()->Pixels(origin.X + 50, origin.Y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot->Canvas()->Pixels(origin.X + 50, origin.Y + 1), ColorToRGB(clBtnHighlight));
}
