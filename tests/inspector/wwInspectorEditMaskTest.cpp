// Picture masks on option rows: the in-place editor types through its row's mask, follows
// the current row's mask, and an edit placed on a row takes the row's mask.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Beep.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"

namespace {

// Republishes InplaceEditor so the tests can reach the editor, and inherits the base constructors
// so it is built like a plain inspector.
class TMaskInspector : public TwwDataInspector {
 public:
  using TwwDataInspector::InplaceEditor;
  using TwwDataInspector::TwwDataInspector;
};

// A shown form with an inspector whose rows the test adds; each check of the in-place
// editor's text is recorded as 'T' (passes) or 'F'.
class InspectorEditMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 320, 200);
    Inspector = new TMaskInspector(Form);
    Inspector->SetParent(Form);
    Inspector->SetBounds(0, 0, 300, 160);
    Inspector->SetCaptionWidth(100);
    Inspector->SetDefaultRowHeight(20);
    // The sender must be the in-place editor itself. The letters add up over the whole test, so
    // Checks gives both the number of checks and their order.
    Inspector->OnCheckValue = [this](TObject* Sender, bool Passes) {
      EXPECT_EQ(Sender, Editor());
      Checks += Passes ? 'T' : 'F';
    };
    Inspector->OnItemChanged = [this](TwwDataInspector*, TwwInspectorItem*, std::string Value) {
      Changes.push_back(Value);
    };
  }
  // The form owns the inspector, so deleting it frees both.
  void TearDown() override { delete Form; }

  // Adds to the item collection without rebuilding the rows. ShowFocused does that, so rows have
  // to be added before it is called.
  TwwInspectorItem* AddRow(const std::string& Caption, const std::string& Mask,
                           const std::string& Value = "") {
    TwwInspectorItem* item = Inspector->Items()->Add();
    item->SetCaption(Caption);
    item->SetEditText(Value);
    item->Picture()->PictureMask = Mask;
    return item;
  }
  void ShowFocused() {
    // Done before the form is shown, so that the rows exist when focus arrives and when ClickValue
    // looks up their cells.
    Inspector->RebuildRows();
    TestInput::AdvanceTime(5000);
    Form->Show();
    Inspector->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void ClickValue(TwwInspectorItem* Item) {
    // Column 1 holds the values. The row number is looked up at the click, since an item's row can
    // change when the rows are rebuilt.
    const TRect r = Inspector->CellRect(1, Inspector->GetRowOfItem(Item));
    TestInput::MouseClick(Inspector, r.Left + 30, r.Top + r.Height() / 2);
  }
  // A key the inspector's hook posts on is handled before this returns.
  void Press(uint16_t Key) {
    TestInput::KeyPress(Editor(), Key);
    TestInput::WaitUntilIdle();
  }
  TwwDataInspectorEdit* Editor() const { return Inspector->InplaceEditor(); }
  // Types Keys into the editor: '\b' is Backspace, '\x7f' the Delete key.
  void Type(const std::string& Keys) {
    // Sent one key at a time, so the mask is applied and the text checked after each, as with real
    // typing. Backspace and Delete go as key presses because they are editing commands, not text.
    for (char key : Keys) {
      if (key == '\b')
        TestInput::KeyPress(Editor(), VK_BACK);
      else if (key == '\x7f')
        TestInput::KeyPress(Editor(), VK_DELETE);
      else
        TestInput::TypeText(Editor(), std::string(1, key));
    }
  }

  TForm* Form = nullptr;
  TMaskInspector* Inspector = nullptr;
  std::string Checks;
  std::vector<std::string> Changes;
};

// One typing run: the row's mask and starting text, the selection and length limit set before the
// keys, then the expected text, caret, beep and check letters. A MaxLength of 0 means no limit,
// and an empty Checks means that no check was reported.
struct TMaskTypingCase {
  const char* Name;
  const char* Mask;
  bool AutoFill;
  const char* Start;
  int SelStart;
  int SelLength;
  int MaxLength;
  const char* Keys;
  const char* Text;
  int Caret;
  bool Beeps;
  const char* Checks;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then print the case's name instead of its bytes.
void PrintTo(const TMaskTypingCase& Case, std::ostream* Out) { *Out << Case.Name; }

const char* const Date = "##/##/####";

// In the first case "1" gives "1" and "2" gives "12/", the slash being filled in. Seven of the
// eight digits leave an incomplete date and the last completes it, hence seven F and one T. A
// letter refused at the end beeps and is not checked, while one typed in the middle goes in and is
// checked as failing. Removing a character is checked too, and an emptied text passes. With a
// malformed mask keys go in as plain text and pass; with an empty mask nothing is checked.
const TMaskTypingCase MaskTypingCases[] = {
    {"date filled digit by digit", Date, true, "", 0, 0, 0, "12252026", "12/25/2026", 10, false,
     "FFFFFFFT"},
    {"without AutoFill the slash is typed", Date, false, "", 0, 0, 0, "12/", "12/", 3, false,
     "FFF"},
    {"letter at the end", Date, true, "12/", 3, 0, 0, "a", "12/", 3, true, ""},
    {"letter in the middle", Date, true, "12/25/2026", 1, 0, 0, "a", "1a2/25/2026", 2, false, "F"},
    {"digit over a selected digit", Date, true, "12/25/2026", 4, 1, 0, "4", "12/24/2026", 5, false,
     "T"},
    {"whole text retyped", Date, true, "12/25/2026", 0, 10, 0, "01", "01/", 3, false, "FF"},
    {"length limit reached", "*#", true, "1234", 4, 0, 4, "5", "1234", 4, false, ""},
    {"empty mask", "", true, "ab", 2, 0, 0, "c", "abc", 3, false, ""},
    {"malformed mask", "##;", true, "ab", 2, 0, 0, "c", "abc", 3, false, "T"},
    {"Backspace leaves an incomplete date", Date, true, "12/25/2026", 10, 0, 0, "\b", "12/25/202",
     9, false, "F"},
    {"Delete leaves a failing date", Date, true, "12/25/2026", 0, 0, 0, "\x7f", "2/25/2026", 0,
     false, "F"},
    {"Backspace to an empty text", Date, true, "1", 1, 0, 0, "\b", "", 0, false, "T"},
};

class InspectorEditMaskTypingTest : public InspectorEditMaskTest,
                                    public ::testing::WithParamInterface<TMaskTypingCase> {};

TEST_P(InspectorEditMaskTypingTest, TheInPlaceEditorTypesThroughTheRowsMask) {
  const TMaskTypingCase& c = GetParam();
  TwwInspectorItem* row = AddRow("Date", c.Mask, c.Start);
  row->Picture()->AutoFill = c.AutoFill;
  ShowFocused();
  ClickValue(row);
  ASSERT_TRUE(Editor()->Focused());
  ASSERT_EQ(Editor()->Text(), c.Start);
  // Set after the click, because placing the editor loads the row's text and the click sets the
  // caret. The start goes before the length, which counts from it.
  Editor()->SetMaxLength(c.MaxLength);
  Editor()->SetSelStart(c.SelStart);
  Editor()->SetSelLength(c.SelLength);
  // The counter is compared with its value before typing, so earlier beeps do not matter.
  const int beeps = BeepCount();
  Type(c.Keys);
  EXPECT_EQ(Editor()->Text(), c.Text);
  // The item follows the editor key by key, before the row is left.
  EXPECT_EQ(row->EditText(), c.Text);
  EXPECT_EQ(Editor()->SelStart(), c.Caret);
  EXPECT_EQ(Editor()->SelLength(), 0);
  EXPECT_EQ(BeepCount() > beeps, c.Beeps);
  EXPECT_EQ(Checks, c.Checks);
}

INSTANTIATE_TEST_SUITE_P(Cases, InspectorEditMaskTypingTest, ::testing::ValuesIn(MaskTypingCases),
                         [](const ::testing::TestParamInfo<TMaskTypingCase>& Info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // the rest is dropped: "empty mask" becomes "emptymask". Two cases must
                           // not differ in spaces or punctuation alone, as their names would then
                           // clash.
                           std::string name;
                           for (char ch : std::string(Info.param.Name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

TEST_F(InspectorEditMaskTest, TheEditorsMaskFollowsTheRowItIsFocusedOn) {
  TwwInspectorItem* date = AddRow("Date", Date);
  TwwInspectorItem* name = AddRow("Name", "");
  ShowFocused();
  ClickValue(date);
  EXPECT_EQ(Editor()->Picture()->PictureMask, Date);
  // The editor moves along with the current row, so its mask is checked after arrow keys and again
  // after a click.
  Press(VK_DOWN);
  ASSERT_EQ(Inspector->ActiveItem(), name);
  ASSERT_TRUE(Editor()->Focused());
  EXPECT_EQ(Editor()->Picture()->PictureMask, "");
  // A date mask would refuse this letter, so its arrival shows that the cleared mask is in force
  // and not just reported.
  TestInput::TypeText(Editor(), "x");
  EXPECT_EQ(name->EditText(), "x");
  Press(VK_UP);
  ASSERT_EQ(Inspector->ActiveItem(), date);
  EXPECT_EQ(Editor()->Picture()->PictureMask, Date);
  ClickValue(name);
  EXPECT_EQ(Editor()->Picture()->PictureMask, "");
}

// Every masked key sets the text as code would; the row must still count as edited.
TEST_F(InspectorEditMaskTest, AnIncompleteMaskedTextIsCommittedOnLeavingTheRow) {
  TwwInspectorItem* date = AddRow("Date", Date);
  TwwInspectorItem* name = AddRow("Name", "");
  ShowFocused();
  ClickValue(date);
  TestInput::TypeText(Editor(), "12");
  ClickValue(name);
  // The value is "12/" because the slash was filled in after the second digit. Failing the mask
  // does not keep the text from being committed.
  EXPECT_EQ(Changes, std::vector<std::string>{"12/"});
}

TEST_F(InspectorEditMaskTest, AnEditPlacedOnAMaskedRowTakesTheRowsMask) {
  TwwInspectorItem* time = AddRow("Time", "##:##");
  // Rows fill in by default, so turning this off shows that the placed edit takes the setting
  // along with the mask.
  time->Picture()->AutoFill = false;
  auto* edit = new TwwDBEdit(Form);
  edit->SetParent(Form);
  time->SetCustomControl(edit);
  ShowFocused();
  ClickValue(time);
  ASSERT_EQ(Inspector->CurrentEditor(), edit);
  EXPECT_EQ(edit->Picture()->PictureMask, "##:##");
  EXPECT_FALSE(edit->Picture()->AutoFill);
  // The mask now comes from the row, so the edit must not fetch one from a dataset.
  EXPECT_FALSE(edit->Picture()->PictureMaskFromDataSet);
}

}  // namespace
