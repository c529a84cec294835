// The memo: Lines as a live view of the text, Tab typed only with WantTabs, and its own
// vertical scroll bar.

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Memo.h"
#include "framework/Messages.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"

namespace {

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(60, 40, 320, 200);
    Memo->SetParent(Form);
    Memo->SetBounds(10, 10, 200, 100);
  }
  void TearDown() override { delete Form; }

  // Must be declared before Memo, whose initialiser takes it as owner; deleting the form in
  // TearDown frees the memo too.
  TForm* Form = new TForm(nullptr);
  TMemo* Memo = new TMemo(Form);
};

TEST_F(MemoTest, LinesAreAViewOfTheText) {
  EXPECT_EQ(Memo->Lines()->Count(), 0);
  Memo->Lines()->Add("one");
  Memo->Lines()->Add("two");
  EXPECT_EQ(Memo->Text(), "one\r\ntwo");
  Memo->Lines()->SetStrings(0, "first");
  Memo->Lines()->Insert(1, "middle");
  Memo->Lines()->Delete(2);
  EXPECT_EQ(Memo->Text(), "first\r\nmiddle");
  TStringList other;
  other.SetText("a\nb\nc\n");
  Memo->SetLines(&other);
  // The lone \n breaks come out as \r\n, and the break that ends the input adds no fourth, empty
  // line.
  EXPECT_EQ(Memo->Text(), "a\r\nb\r\nc");
  Memo->SetText("x\ny");
  EXPECT_EQ(Memo->Lines()->Count(), 2);
  EXPECT_EQ(Memo->Lines()->Strings(1), "y");
  Memo->Lines()->Clear();
  EXPECT_EQ(Memo->Text(), "");
}

TEST_F(MemoTest, TabTypesATabOnlyWithWantTabs) {
  for (bool want : {false, true}) {
    Memo->WantTabs = want;
    Memo->SetText("");
    const bool takesTab = (Memo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) != 0;
    // Perform hands the character straight to the memo, past any dialog key handling, so with
    // WantTabs false the memo itself must drop it.
    Memo->Perform(WM_CHAR, '\t', 0);
    EXPECT_EQ(takesTab, want);
    EXPECT_EQ(Memo->Text(), want ? "\t" : "");
    EXPECT_EQ(Memo->Modified(), want);
  }
}

TEST_F(MemoTest, EnterBreaksTheLine) {
  Memo->SetText("ab");
  Memo->SetSelStart(1);
  // The caret stands between a and b, so the break leaves "a" and "b" as the two lines.
  Memo->Perform(WM_CHAR, '\r', 0);
  EXPECT_EQ(Memo->Lines()->Count(), 2);
  EXPECT_EQ(Memo->Lines()->Strings(1), "b");
}

TEST_F(MemoTest, TheVerticalBarTakesItsWidthAndScrollsTheLines) {
  const int wide = Memo->ClientWidth();
  Memo->SetScrollBars(ssVertical);
  EXPECT_EQ(Memo->ClientWidth(), wide - 16);
  std::string text;
  // Thirty lines are more than the memo's height of 100 pixels holds, so there is something to
  // scroll.
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  Memo->SetText(text);
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  const std::unique_ptr<TBitmap> before = TestInput::Grab(Memo);
  // A click on the bar's lower arrow scrolls one line.
  const int right = Memo->Width() - 3;
  TestInput::MouseClick(Memo, right, Memo->Height() - 6);
  Application->ProcessMessages();
  const std::unique_ptr<TBitmap> after = TestInput::Grab(Memo);
  bool changed = false;
  for (int y = 2; y < 40 && !changed; ++y)
    for (int x = 2; x < 60 && !changed; ++x)
      changed = before->Canvas()->Pixels(x, y) != after->Canvas()->Pixels(x, y);
  EXPECT_TRUE(changed);
}

}  // namespace
