/*
 * Drives the key, date and mouse routines of the edits against a bare TCustomEdit on a small form.
 * The masked-key tests put text and a selection in place, pass one character by reference, then
 * read back the result, the character, the text and the caret: a handled key comes back as 0, a
 * declined one unchanged. Date parts are judged by the text they select, and the mouse release by
 * when the edit's OnMouseUp runs.
 */
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

class wwEditRoutinesTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 200, 100);
    Edit = new TCustomEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 150, 24);
  }
  // The form owns the edit, so deleting the form frees both.
  void TearDown() override { delete Form; }

  void Type(const std::string& Text, int SelStart, int SelLength) {
    Edit->SetText(Text);
    Edit->SetSelStart(SelStart);
    Edit->SetSelLength(SelLength);
  }

  TForm* Form = nullptr;
  TCustomEdit* Edit = nullptr;
};

TEST_F(wwEditRoutinesTest, MaskedTypingFillsLiteralsAndRefusesWithABeep) {
  Type("55", 2, 0);
  char key = '5';
  // The third digit completes the group, so the mask adds its literal at once: "55" and '5' give
  // "555-", with the caret behind the dash at 4.
  EXPECT_TRUE(ApplyPictureMaskKey(Edit, "###-####", true, key));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Edit->Text(), "555-");
  EXPECT_EQ(Edit->SelStart(), 4);

  // The counter is not reset between tests, so the refusal is measured as a difference from here.
  const int beeps = BeepCount();
  key = 'x';
  EXPECT_TRUE(ApplyPictureMaskKey(Edit, "###-####", true, key));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Edit->Text(), "555-");
  EXPECT_EQ(BeepCount(), beeps + 1);

  // Everything selected: the key replaces the text.
  Type("555-", 0, 4);
  key = '7';
  EXPECT_TRUE(ApplyPictureMaskKey(Edit, "###-####", true, key));
  EXPECT_EQ(Edit->Text(), "7");
  EXPECT_EQ(Edit->SelStart(), 1);
}

TEST_F(wwEditRoutinesTest, MaskedTypingLeavesOtherKeysAndPlacesAlone) {
  Type("555-", 1, 1);  // the selection ends before the end of the text
  char key = '1';
  EXPECT_FALSE(ApplyPictureMaskKey(Edit, "###-####", true, key));
  EXPECT_EQ(key, '1');
  Type("555-", 4, 0);
  key = '\b';
  EXPECT_FALSE(ApplyPictureMaskKey(Edit, "###-####", true, key));
  EXPECT_EQ(key, '\b');
  EXPECT_EQ(Edit->Text(), "555-");
}

TEST_F(wwEditRoutinesTest, SelectDateTimePartSelectsTheField) {
  // FormatSettings is shared by the process, so the last line puts it back; the checks between are
  // EXPECTs, which let a failing run still reach it.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.ShortDateFormat = "m/d/yyyy";
  Edit->SetText("12/31/2003 10:15:30 AM");
  SelectDateTimePart(dtpDay, Edit, false);
  EXPECT_EQ(Edit->SelText(), "31");
  SelectDateTimePart(dtpMinute, Edit, false);
  EXPECT_EQ(Edit->SelText(), "15");
  SelectDateTimePart(dtpAMPM, Edit, false);
  EXPECT_EQ(Edit->SelText(), "AM");
  FormatSettings = saved;
}

TEST_F(wwEditRoutinesTest, ReleaseActiveFormMousePostsTheReleaseToTheHolder) {
  int releases = 0;
  Edit->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++releases; };
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Screen->ActiveForm() == Form; }));
  ReleaseActiveFormMouse();  // nobody holds the button
  TestInput::WaitUntilIdle();
  EXPECT_EQ(releases, 0);

  // The flag alone makes the edit count as holding the button; no press is simulated.
  Edit->ControlState.Include(csLButtonDown);
  ReleaseActiveFormMouse();
  EXPECT_EQ(releases, 0);  // posted, not sent
  EXPECT_TRUE(TestInput::WaitUntil([&] { return releases == 1; }));
}

}  // namespace
