/*
 * Exercises the masked edit through simulated keys and the clipboard on a shown form, and
 * TEditMask directly, which turns a value into the displayed text and back without a window. The
 * fixture gives the edit the text "entry" and then the focus, and its tests start from that state.
 * A subclass overrides the hook that permits changes, so a test can refuse them by clearing a
 * flag.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/Clipboard.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MaskEdit.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A masked edit whose text may change only while Allowed is set.
class TGuardedEdit : public TCustomMaskEdit {
 public:
  using TCustomMaskEdit::TCustomMaskEdit;
  bool Allowed = true;
  bool EditCanModify() override { return Allowed; }
};

class MaskEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 100);
    Edit = new TGuardedEdit(Form);
    Edit->SetBounds(10, 10, 120, Edit->Height());
    Edit->SetParent(Form);
    // Must come before SetFocus, as Reset goes back to the text held when the focus came.
    Edit->SetText("entry");
    Form->Show();
    Edit->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TGuardedEdit* Edit = nullptr;
};

TEST_F(MaskEditTest, ChangesTheEditRefusesToAllowLeaveTheTextAlone) {
  Edit->Allowed = false;
  // The caret is at the end, so a Backspace let through would remove the y; after one step left,
  // the x lands before it.
  Edit->SetSelStart(5);
  TestInput::TypeText(Form, "x");
  TestInput::KeyPress(Form, VK_BACK);
  Clipboard()->SetAsText("pasted");
  Edit->PasteFromClipboard();
  EXPECT_EQ(Edit->Text(), "entry");
  TestInput::KeyPress(Form, VK_LEFT);
  EXPECT_EQ(Edit->SelStart(), 4) << "moving is no change";
  Edit->Allowed = true;
  TestInput::TypeText(Form, "x");
  EXPECT_EQ(Edit->Text(), "entrxy");
}

TEST_F(MaskEditTest, ResetPutsBackTheTextTheEditHadWhenItTookTheFocus) {
  Edit->SetSelStart(5);
  TestInput::TypeText(Form, "!!");
  Edit->Reset();
  EXPECT_EQ(Edit->Text(), "entry");
  EXPECT_FALSE(Edit->Modified());
}

TEST_F(MaskEditTest, AnEditMaskIsKeptAndMakesTheEditMasked) {
  EXPECT_FALSE(Edit->IsMasked());
  Edit->SetEditMask("!99/99/00;1;_");
  EXPECT_TRUE(Edit->IsMasked());
  EXPECT_EQ(Edit->EditMask(), "!99/99/00;1;_");
}

TEST(EditMaskTest, AValueShowsInTheTemplateAndComesBackOut) {
  struct TCase {
    const char* Mask;
    const char* Value;
    const char* Text;
    const char* BackOut;
    // Zero-based position in Text of the first required character still blank, or -1 for none:
    // "12:__" gives 3, since the colon at 2 is a literal.
    int Missing;
  };
  for (const TCase c : {
           TCase{"!(999)000-0000;1;_", "(555)123-4567", "(555)123-4567", "(555)123-4567", -1},
           TCase{"000-0000;0;*", "5551234", "555-1234", "5551234", -1},
           TCase{"000-0000;0;*", "555-1234", "555-1234", "5551234", -1},
           TCase{"00:00;1;_", "12", "12:__", "12:", 3},
           TCase{">LL<ll;0;_", "abCD", "ABcd", "ABcd", -1},
           TCase{"\\A0;0", "7", "A7", "7", -1},
           TCase{"00;1;_", "", "__", "", 0},
       }) {
    const TEditMask mask(c.Mask);
    EXPECT_EQ(mask.Format(c.Value), c.Text) << c.Mask << " " << c.Value;
    EXPECT_EQ(mask.ValueOf(c.Text), c.BackOut) << c.Mask;
    EXPECT_EQ(mask.FirstMissing(c.Text), c.Missing) << c.Mask;
  }
}

TEST_F(MaskEditTest, TypingFillsTheTemplateAndDeletingBlanksIt) {
  Edit->SetEditMask("!(999)000-0000;1;_");
  EXPECT_EQ(Edit->Text(), "(___)___-____");
  Edit->SetSelStart(0);
  const int beeps = BeepCount();
  TestInput::TypeText(Form, "555x1234567");
  EXPECT_EQ(Edit->Text(), "(555)123-4567");
  EXPECT_EQ(BeepCount(), beeps + 1) << "the letter is refused";
  EXPECT_TRUE(Edit->Modified());
  TestInput::KeyPress(Form, VK_BACK);
  EXPECT_EQ(Edit->Text(), "(555)123-456_");
  Edit->SetSelStart(1);
  TestInput::KeyPress(Form, VK_DELETE);
  EXPECT_EQ(Edit->Text(), "(_55)123-456_");
  // The inner blank becomes a space, which keeps the later digits in place, while the trailing
  // blank is dropped.
  EXPECT_EQ(Edit->EditValue(), "( 55)123-456");
  EXPECT_THROW(Edit->ValidateEdit(), EDBEditError);
  // Position 1 is blank too, but the 9 there is optional; position 12 falls under a 0, which
  // requires a digit.
  EXPECT_EQ(Edit->SelStart(), 12) << "on the first required character missing";
  Clipboard()->SetAsText("(999) 888");
  Edit->SetSelStart(0);
  Edit->PasteFromClipboard();
  // The pasted space fills no place: 999 goes to positions 1 to 3, 888 to 5 to 7, and the rest
  // keeps its content.
  EXPECT_EQ(Edit->Text(), "(999)888-456_");
}

}  // namespace
