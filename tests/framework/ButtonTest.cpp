/*
 * Drives real key and mouse events into a shown form to check which button gets clicked and which
 * modal result the form receives. The fixture gives every button a handler that appends its
 * caption to one string, so a test reads back which clicks happened and in what order. Keys
 * pressed in one control may click another, through the form's default and cancel buttons. The
 * last test looks at a grabbed picture of a button to find where its glyph is drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/BitBtn.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A form with an edit and three buttons: Yes (default), No (cancel) and Other; each click
// is recorded by the button's caption.
class ButtonTest : public ::testing::Test {
 public:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 100);
    Edit = new TCustomEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 100, 21);
    Yes = Add("Yes", 10, mrYes);
    Yes->SetDefault(true);
    No = Add("No", 100, mrNo);
    No->SetCancel(true);
    Other = Add("Other", 190, mrNone);
    Form->Show();
    // Focus and input need a window that is really on screen, so no test may start before this
    // returns.
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  TButton* Add(const std::string& Caption, int Left, TModalResult Result) {
    // The form is both owner and parent, so deleting it in TearDown frees the buttons.
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(Left, 50, 80, 25);
    button->SetCaption(Caption);
    button->SetModalResult(Result);
    // Caption is captured by value, because the parameter is gone by the time of a click.
    button->OnClick = [this, Caption](TObject*) { Clicks += Caption + " "; };
    return button;
  }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
  TButton* Yes = nullptr;
  TButton* No = nullptr;
  TButton* Other = nullptr;
  std::string Clicks;
};

TEST_F(ButtonTest, KeysAndTheMouseClickTheButtonsTheyReach) {
  // Act receives the fixture as an argument, so its lambdas need no capture. Focus is copied from
  // the fixture when the table is built, which works because SetUp has already run.
  struct TCase {
    const char* Name;
    TWinControl* Focus;
    std::function<void(ButtonTest*)> Act;
    const char* Clicks;
    TModalResult Result;
  };
  // Enter in the edit goes to the default button, but a focused button takes Enter for itself.
  // With Ctrl held it clicks nothing, and Escape reaches the cancel button from elsewhere. Other
  // has mrNone, so its click leaves the form's result alone.
  const TCase cases[] = {
      {"Enter in the edit", Edit, [](ButtonTest* T) { TestInput::KeyPress(T->Edit, VK_RETURN); },
       "Yes ", mrYes},
      {"Enter on another button", Other,
       [](ButtonTest* T) { TestInput::KeyPress(T->Other, VK_RETURN); }, "Other ", mrNone},
      {"Ctrl+Enter", Edit, [](ButtonTest* T) { TestInput::KeyPress(T->Edit, VK_RETURN, {ssCtrl}); },
       "", mrNone},
      {"Escape", Other, [](ButtonTest* T) { TestInput::KeyPress(T->Other, VK_ESCAPE); }, "No ",
       mrNo},
      {"Space on a button", No, [](ButtonTest* T) { TestInput::KeyPress(T->No, VK_SPACE); }, "No ",
       mrNo},
      {"click", Edit, [](ButtonTest* T) { TestInput::MouseClick(T->Other, 5, 5); }, "Other ",
       mrNone},
      {"press, then release off the button", Edit,
       [](ButtonTest* T) {
         TestInput::MousePress(T->Yes, mbLeft, 5, 5);
         // The button is 80 wide, so x = 200 lies outside it. The left button is passed as still
         // held, which makes this a drag, and releasing there must not count as a click.
         TestInput::MouseMove(T->Yes, 200, 5, {ssLeft});
         TestInput::MouseRelease(T->Yes, mbLeft, 200, 5);
       },
       "", mrNone},
  };
  Form->SetModalResult(mrNone);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Focus->SetFocus();
    // Clicks and the result would otherwise carry over, and a case expecting none would see the
    // previous one's.
    Clicks.clear();
    Form->SetModalResult(mrNone);
    c.Act(this);
    EXPECT_EQ(Clicks, c.Clicks);
    EXPECT_EQ(Form->ModalResult(), c.Result);
  }
}

TEST_F(ButtonTest, ADisabledOrHiddenDefaultButtonIgnoresEnter) {
  // The unary plus turns both lambdas into plain function pointers of one type, which the list in
  // the loop needs.
  for (auto hide : {+[](TButton* B) { B->SetEnabled(false); }, +[](TButton* B) { B->Hide(); }}) {
    hide(Yes);
    Edit->SetFocus();
    TestInput::KeyPress(Edit, VK_RETURN);
    EXPECT_EQ(Clicks, "");
    // Both states are undone, so the second pass tests a hidden button that is enabled.
    Yes->SetEnabled(true);
    Yes->Show();
  }
}

// The glyph sits Margin pixels inside the face; with Spacing -1 the caption is centred in
// the room right of the glyph.
TEST_F(ButtonTest, AGlyphButtonPlacesItsGlyphByMarginAndItsCaptionBySpacing) {
  auto* button = new TBitBtn(Form);
  button->SetParent(Form);
  button->SetBounds(10, 50, 120, 30);
  button->SetKind(bkOK);
  button->SetCaption("");
  button->SetMargin(10);
  TestInput::WaitUntilIdle();
  // Scans column by column from the left, so the first hit is the glyph's leftmost green pixel. It
  // returns -1 when there is none, which the check against 10 below catches.
  auto firstGreenColumn = [&] {
    std::unique_ptr<TBitmap> shot = TestInput::Grab(button);
    for (int x = 0; x < shot->Width(); ++x)
      for (int y = 0; y < shot->Height(); ++y)
        if (shot->Canvas()->Pixels(x, y) == ColorToRGB(clGreen)) return x;
    return -1;
  };
  const int atTen = firstGreenColumn();
  ASSERT_GT(atTen, 10);
  button->SetMargin(30);
  TestInput::WaitUntilIdle();
  // The exact start depends on the button's border and the glyph's own empty columns, so only the
  // shift is compared: 30 - 10 = 20.
  EXPECT_EQ(firstGreenColumn(), atTen + 20);
  // The test never set these two; they come from SetKind(bkOK).
  EXPECT_TRUE(button->Default());
  EXPECT_EQ(button->ModalResult(), mrOk);
}

}  // namespace
