/*
 * Drives the paragraph dialog with simulated input and checks what it then leaves in the rich
 * edit's paragraph. A test stores its script in Work, then opens the dialog; the script runs while
 * the dialog is up, fills its edits and usually presses OK, and the call's result tells whether
 * the dialog was confirmed. Measures are typed in inches or centimetres but read back from the
 * paragraph in twips, 1440 to the inch. Work has to be set before the dialog is opened, and checks
 * on the paragraph come after it has closed.
 */
#include "dataaccess/wwRichParagraphDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboBox.h"
#include "tests/dataaccess/wwRichDialogsFixture.h"

namespace {

using wwRichParagraphDialogTest = wwRichDialogTest<TwwRichParagraphDialog>;

// Start is where the first line begins and Offset is the way from there to the later lines, so the
// left indent shown in the dialog is Start + Offset. A negative Offset means a first line set
// further in.
struct TIndents {
  int Offset = 0;
  int Right = 0;
  int Start = 0;
};

// GetParaIndents fills its arguments in the order offset, right, start; swapping two of them would
// still compile.
TIndents IndentsOf(TwwCustomRichEdit* Edit) {
  TIndents indents;
  Edit->GetParaIndents(indents.Offset, indents.Right, indents.Start);
  return indents;
}

// The line spacing in twentieths of a line (single 20, one and a half 30, double 40).
int Twentieths(TwwCustomRichEdit* Edit) {
  // Rule 5 stores its value in twentieths already, while rules 0, 1 and 2 carry it in the rule
  // number: 20 + 10 * 1 = 30 for one and a half lines. The result has no meaning for other rules,
  // such as 3, where the spacing is a measure.
  const int rule = Edit->Paragraph()->LineSpacingRule();
  return rule == 5 ? Edit->Paragraph()->LineSpacing() : 20 + 10 * rule;
}

// A real click, so the dialog's own checks run; with a bad measure the dialog is still open when
// this returns.
void PressOK(TwwRichParagraphDialog* Dialog) { TestInput::MouseClick(Dialog->OKBtn, 10, 10); }

}  // namespace

// The first line is typed relative to the left indent; the lines after the first stay at
// the left indent typed, also when the first line hangs out past it.
TEST_F(wwRichParagraphDialogTest, IndentsTypedComeBackAsTypedWhenReopened) {
  struct TCase {
    const char* Left;
    const char* FirstLine;
    int Start;
    int Offset;
  };
  // Start is left plus first line, and Offset is the first line negated: 0.5'' and -1'' give 720 -
  // 1440 = -720 and 1440, while 0.5'' and 0.25'' give 720 + 360 = 1080 and -360.
  const TCase cases[] = {
      {"0.5''", "-1''", -720, 1440}, {"1''", "-0.5''", 720, 720}, {"0.5''", "0.25''", 1080, -360}};
  Edit->SetText("A paragraph long enough to wrap onto a second line of the control");
  Form->Show();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Left) + " " + c.FirstLine);
    Work = [&](TwwRichParagraphDialog* Dialog) {
      Dialog->LeftEdit->SetText(c.Left);
      Dialog->FirstLineEdit->SetText(c.FirstLine);
      PressOK(Dialog);
    };
    ASSERT_TRUE(ExecuteParagraphDialog(Edit));
    const TIndents indents = IndentsOf(Edit);
    EXPECT_EQ(indents.Start, c.Start);
    EXPECT_EQ(indents.Offset, c.Offset);
    std::string left, firstLine;
    // This script only reads the edits and presses nothing, which is why the call below is
    // expected to return false.
    Work = [&](TwwRichParagraphDialog* Dialog) {
      left = Dialog->LeftEdit->Text();
      firstLine = Dialog->FirstLineEdit->Text();
    };
    EXPECT_FALSE(ExecuteParagraphDialog(Edit));
    EXPECT_EQ(left, c.Left);
    EXPECT_EQ(firstLine, c.FirstLine);
  }
}

// The space before is set to 240 while the control still has its usual version. The disabled edit
// shows "0" all the same, so the last check proves that OK does not write the disabled fields back
// over the paragraph.
TEST_F(wwRichParagraphDialogTest, AFirstVersionControlChangesOnlyAlignmentAndIndents) {
  Edit->SetText("Text");
  Edit->Paragraph()->SetSpaceBefore(240);
  Edit->SetRichEditVersion(1);
  Form->Show();
  Work = [](TwwRichParagraphDialog* Dialog) {
    for (TCustomEdit* edit : {Dialog->BeforeParagraphEdit, Dialog->AfterParagraphEdit}) {
      EXPECT_FALSE(edit->Enabled());
      EXPECT_EQ(edit->Text(), "0");
    }
    EXPECT_FALSE(Dialog->WithinParagraphEdit->Enabled());
    EXPECT_EQ(Dialog->WithinParagraphEdit->Text(), "");
    EXPECT_FALSE(Dialog->LineSpacingComboBox->Enabled());
    EXPECT_EQ(Dialog->LineSpacingComboBox->ItemIndex(), 0);
    Dialog->AlignmentCombo->SetText("Right");
    Dialog->LeftEdit->SetText("1''");
    PressOK(Dialog);
  };
  ASSERT_TRUE(Edit->ShowParagraphDialog());
  EXPECT_EQ(Edit->Paragraph()->Alignment(), paRightJustify);
  EXPECT_EQ(IndentsOf(Edit).Start, 1440);
  EXPECT_EQ(Edit->Paragraph()->SpaceBefore(), 240);
}

TEST_F(wwRichParagraphDialogTest, AMultipleOfLinesIsTakenInTwentiethsAndOneLineWhenNoNumber) {
  // A multiple is stored as value * 20: 1.5 gives 30 and 1.25 gives 25. Text that is no number
  // falls back to 20, a single line, instead of holding the dialog open as a bad indent does.
  const std::pair<const char*, int> cases[] = {{"1.5", 30}, {"1.25", 25}, {"lots", 20}};
  Edit->SetText("Text");
  Form->Show();
  for (const auto& [value, twentieths] : cases) {
    SCOPED_TRACE(value);
    // The copy under its own name is needed because a structured binding cannot be captured
    // directly before C++20.
    Work = [value = value](TwwRichParagraphDialog* Dialog) {
      Dialog->LineSpacingComboBox->SetItemIndex(5);
      Dialog->WithinParagraphEdit->SetText(value);
      // The handler is called directly here, and the modal result is then set by hand so that the
      // dialog ends as confirmed.
      Dialog->OKClick(Dialog->OKBtn);
      Dialog->SetModalResult(mrOk);
    };
    ASSERT_TRUE(ExecuteParagraphDialog(Edit));
    EXPECT_EQ(Twentieths(Edit), twentieths);
  }
}

// Choosing a rule by the keyboard gives its usual value: a sixth of an inch for At least.
TEST_F(wwRichParagraphDialogTest, ChoosingAtLeastShowsASixthOfAnInchInTheUnit) {
  // A sixth of an inch is 240 twips: 0.1667 inch is shown as 0.17'' and 0.4233 cm as 0.42 cm.
  const std::pair<TwwMeasurementUnits, const char*> cases[] = {{muInches, "0.17''"},
                                                               {muCentimeters, "0.42 cm"}};
  Edit->SetText("Text");
  Form->Show();
  for (const auto& [units, shown] : cases) {
    SCOPED_TRACE(shown);
    Edit->SetMeasurementUnits(units);
    // Back to single spacing, since the previous round left rule 3 behind and three presses of
    // Down reach index 3 only from index 0.
    Edit->Paragraph()->SetLineSpacing(0, 0);
    std::string value;
    Work = [&value](TwwRichParagraphDialog* Dialog) {
      Dialog->LineSpacingComboBox->SetFocus();
      for (int i = 0; i < 3; ++i) TestInput::KeyPress(Dialog->LineSpacingComboBox, VK_DOWN);
      EXPECT_EQ(Dialog->LineSpacingComboBox->ItemIndex(), 3);
      value = Dialog->WithinParagraphEdit->Text();
      PressOK(Dialog);
    };
    ASSERT_TRUE(ExecuteParagraphDialog(Edit));
    EXPECT_EQ(value, shown);
    EXPECT_EQ(Edit->Paragraph()->LineSpacingRule(), 3);
    // The value is read back from its rounded text, so it is not exactly 240: 0.17'' is about 245
    // twips and 0.42 cm about 238.
    EXPECT_NEAR(Edit->Paragraph()->LineSpacing(), 240, 15);
  }
}

TEST_F(wwRichParagraphDialogTest, TypingAValueUnderSingleSpacingMakesItAMultiple) {
  Edit->SetText("Text");
  Form->Show();
  Work = [](TwwRichParagraphDialog* Dialog) {
    EXPECT_EQ(Dialog->LineSpacingComboBox->ItemIndex(), 0);
    Dialog->WithinParagraphEdit->SetFocus();
    // Typed as keys into the focused edit, as a user would. The rule has to change to 5 without
    // replacing the "2" just typed, which then counts as 2 * 20 = 40 twentieths.
    TestInput::TypeText(Dialog->WithinParagraphEdit, "2");
    EXPECT_EQ(Dialog->LineSpacingComboBox->ItemIndex(), 5);
    EXPECT_EQ(Dialog->WithinParagraphEdit->Text(), "2");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteParagraphDialog(Edit));
  EXPECT_EQ(Twentieths(Edit), 40);
}

TEST_F(wwRichParagraphDialogTest, AnEmptiedFieldIsTakenAsZero) {
  Edit->SetText("Text");
  // Both fields start from values other than zero, 720 twips at the right and 360 before, so that
  // the zeros checked at the end can only come from the emptied edits.
  Edit->SetParaFormat(0x08 | 0x40, "", false, 0, 720, 0, 0, nullptr, 360, 0, 0, 0);
  Form->Show();
  Work = [](TwwRichParagraphDialog* Dialog) {
    EXPECT_EQ(Dialog->RightEdit->Text(), "0.5''");
    EXPECT_EQ(Dialog->BeforeParagraphEdit->Text(), "0.25''");
    Dialog->RightEdit->SetText("");
    Dialog->BeforeParagraphEdit->SetText("");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteParagraphDialog(Edit));
  EXPECT_EQ(IndentsOf(Edit).Right, 0);
  EXPECT_EQ(Edit->Paragraph()->SpaceBefore(), 0);
}

// A value that is no measure, or lies beyond 22 inches, keeps the dialog open with the first
// such field focused; nothing is applied.
TEST_F(wwRichParagraphDialogTest, ABadMeasureKeepsTheDialogOpenOnTheFirstBadField) {
  struct TCase {
    const char* Left;
    const char* Right;
    bool Closes;
  };
  // The limit of 22 inches is inclusive and holds for both signs: 22'' passes and -22.1 does not.
  // The unit counts too, as -22 cm is only about -8.7 inches. In the "x" row the left value is
  // good, so the focus must go to the right edit.
  const TCase cases[] = {{"abc", "1", false},
                         {"23''", "1", false},
                         {"-22.1", "1", false},
                         {"0.5", "x", false},
                         {"22''", "-22 cm", true}};
  Edit->SetText("Text");
  Form->Show();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Left) + " " + c.Right);
    TWinControl* focused = nullptr;
    TWinControl* expected = nullptr;
    Work = [&](TwwRichParagraphDialog* Dialog) {
      Dialog->LeftEdit->SetText(c.Left);
      Dialog->RightEdit->SetText(c.Right);
      PressOK(Dialog);
      focused = Dialog->ActiveControl();
      // The edits are reachable only through the dialog, so both pointers are taken here; after it
      // closes they are compared as addresses and not dereferenced.
      expected = std::string(c.Right) == "x" ? Dialog->RightEdit : Dialog->LeftEdit;
    };
    EXPECT_EQ(ExecuteParagraphDialog(Edit), c.Closes);
    if (!c.Closes) {
      EXPECT_EQ(focused, expected);
    }
  }
  // The indent comes from the last row, the one that closes: 22 * 1440 = 31680.
  EXPECT_EQ(IndentsOf(Edit).Start, 22 * 1440);
}

TEST_F(wwRichParagraphDialogTest, TheMenuItemOpensTheDialogOverTheSelection) {
  Edit->SetText("Text");
  TwwRichEditOptions options = Edit->EditorOptions();
  // Set before the dialog opens, because the test expects four alignments in its list, Justify
  // among them.
  options.Include(reoShowJustifyButton);
  Edit->SetEditorOptions(options);
  Form->Show();
  Work = [](TwwRichParagraphDialog* Dialog) {
    EXPECT_EQ(Dialog->Caption(), "Paragraph");
    EXPECT_EQ(Dialog->AlignmentCombo->Text(), "Left");
    EXPECT_EQ(Dialog->AlignmentCombo->Items()->Count(), 4);
    Dialog->AlignmentCombo->SetText("Justify");
    // With VADOZE_SHOTS naming a folder, the dialog is saved there to look at.
    if (const char* folder = std::getenv("VADOZE_SHOTS"))
      TestInput::Grab(Dialog)->SaveToFile(std::string(folder) + "/paragraph-dialog.bmp");
    PressOK(Dialog);
  };
  // The item is found by its place in the popup menu, and the caption check stops the test if
  // another item has moved there. Click returns no result, so the dialog count and the new
  // alignment show that it opened and applied.
  TMenuItem* item = Edit->PopupMenu()->Items()->Items(12);
  ASSERT_EQ(item->Caption(), "P&aragraph");
  item->Click();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Edit->Paragraph()->Alignment(), paJustify);
}
