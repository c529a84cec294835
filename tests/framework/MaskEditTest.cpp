#include <gtest/gtest.h>

#include "framework/Application.h"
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

}  // namespace
