/*
 * Keys and text are sent to a grid's in-place editor and to edit controls lying inside its cells,
 * and the tests then read back the dataset state, the stored field value and the current column.
 * In the editing tests a cell is opened with OpenEditor, text is typed or set, and CommitCellEdit
 * or a key decides what becomes of it. The hook tests instead give the focus to a control whose
 * parent is the grid and look at which keys travel on from it. Grid, Data, Form, Other and the
 * recorded questions in Asked are shared state from the base fixture, so options and masks are
 * mostly set before Show().
 */
#include <algorithm>

#include "framework/Beep.h"
#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBCustomEdit.h"
#include "tests/grid/wwDBGridNavigationFixture.h"

namespace {

class wwCustomDBGridEditingTest : public wwDBGridNavigationFixture {
 protected:
  // Opens the editor on a field column of the current record, its text all selected.
  void OpenEditor(int FieldIndex) {
    // FieldIndex counts fields from 0 and leaves out the indicator column, so 1 is Name. The
    // column has to be current before F2, which opens the editor on the current cell.
    Grid->SetCurrentColumn(FieldIndex);
    Key(VK_F2);
    ASSERT_TRUE(Editor() && Editor()->Visible());
    // The focus is waited for, so that no test starts typing before the editor has it. A failing
    // ASSERT returns from this helper alone, and the calling test goes on.
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Editor()->Focused(); }));
    // With everything selected, the next typed text replaces the field's value: "1" typed over
    // "N1" leaves "1", not "N11".
    Editor()->SelectAll();
  }
  // Text that reaches the editor whole, as a paste does (the record goes into edit first).
  void PutInEditor(int FieldIndex, const std::string& Text) {
    OpenEditor(FieldIndex);
    // Called for its effect as much as for its answer: it takes the dataset into dsEdit and marks
    // the link's EditorModified, which SetText, having no keystroke behind it, is not relied on to
    // do.
    ASSERT_TRUE(Grid->CanEditModify());
    Editor()->SetText(Text);
  }
  TField* Field(const char* Name) const { return Data->FieldByName(Name); }
};

class wwCustomDBGridEmptyEditingTest : public wwCustomDBGridEditingTest {
  // No records here, where the other tests count on 30.
  int Count() const override { return 0; }
};

TEST_F(wwCustomDBGridEmptyEditingTest, AnEmptyDatasetIsEditedOnlyWithAllowInsert) {
  // With no record to edit, the way into editing is a new record. That is why the insert option
  // decides the answer, and why the state ends as dsInsert and not dsEdit.
  Grid->KeyOptions = {};
  Show();
  EXPECT_FALSE(Grid->CanEditModify());
  Grid->KeyOptions = {dgAllowInsert};
  EXPECT_TRUE(Grid->CanEditModify());
  EXPECT_EQ(Data->State(), dsInsert);
}

TEST_F(wwCustomDBGridEditingTest, CanEditModifyAsksGridColumnAndField) {
  // The fields are made by hand before the dataset opens, because a calculated field has to be
  // declared. Total joins the dataset last, after the four stored fields.
  auto* total = new TFloatField(Data);
  total->SetFieldName("Total");
  total->SetFieldKind(fkCalculated);
  for (const char* name : {"ID", "Name", "Price", "Born"}) {
    TField* field = CreateField(Data, name[0] == 'I'   ? ftInteger
                                      : name[0] == 'N' ? ftString
                                      : name[0] == 'P' ? ftFloat
                                                       : ftDateTime);
    field->SetFieldName(name);
    if (name[0] == 'N') field->SetSize(20);
    field->SetDataSet(Data);
  }
  total->SetDataSet(Data);
  // With UseTFields off the columns come from Selected, whose entries hold field name, width,
  // title and a read-only flag, parted by tabs. ID is therefore column 0 and read-only, Name
  // column 1 and Total column 2; Price and Born get no column.
  Grid->SetUseTFields(false);
  for (const char* entry : {"ID\t5\tID\tT", "Name\t10\tName\tF", "Total\t8\tTotal\tF"})
    Grid->Selected()->Add(entry);
  Show();
  struct TCase {
    const char* What;
    int Column;
    bool ReadOnly;
    bool EditCalculated;
    bool Editable;
  } cases[] = {
      {"a plain column", 1, false, false, true},
      {"a read-only grid", 1, true, false, false},
      {"a \"T\" column", 0, false, false, false},
      {"a calculated field", 2, false, false, false},
      {"a calculated field with EditCalculated", 2, false, true, true},
  };
  for (const TCase& c : cases) {
    // An editable case leaves the dataset in dsEdit. Cancelling first, and clearing EditorModified
    // below, makes sure that what is checked afterwards was done by this case's own CanEditModify
    // call.
    Data->Cancel();
    Grid->SetCurrentColumn(c.Column);
    Grid->ReadOnly = c.ReadOnly;
    Grid->EditCalculated = c.EditCalculated;
    Grid->DataLink()->EditorModified = false;
    EXPECT_EQ(Grid->CanEditModify(), c.Editable) << c.What;
    if (c.Editable) {
      EXPECT_EQ(Data->State(), dsEdit) << c.What;
      EXPECT_TRUE(Grid->DataLink()->EditorModified) << c.What;
    }
  }
}

TEST_F(wwCustomDBGridEditingTest, TheEditorsTextIsStoredAsTheFieldReadsIt) {
  // Opened ahead of Show() so that the fields can be looked up and given their display formats
  // before the grid appears.
  Data->Open();
  static_cast<TNumericField*>(Field("ID"))->SetDisplayFormat("#,##0");
  static_cast<TNumericField*>(Field("Price"))->SetDisplayFormat("#,##0.00;(#,##0.00)");
  Show();
  std::vector<std::string> changed;
  Grid->OnFieldChanged = [&](TObject*, TField* F) { changed.push_back(F->FieldName()); };
  // Typed text is read back through the field's own format. "(1,234.50)" matches the bracketed
  // negative section of Price and is stored as -1234.5, with the thousands separator dropped. A
  // two-digit year may fall in either century, 99 giving 1999 and 49 giving 2049, and a date
  // without a time is stored as midnight.
  struct TCase {
    int Column;
    const char* Typed;
    const char* Field;
    std::string Stored;
  } cases[] = {
      {3, "12/31/99 10:30", "Born", "1999-12-31 10:30"},
      {3, "12/31/49", "Born", "2049-12-31 00:00"},
      {0, "1,234", "ID", "1234"},
      {2, "(1,234.50)", "Price", "-1234.5"},
      {1, "plain text", "Name", "plain text"},
  };
  for (const TCase& c : cases) {
    changed.clear();
    PutInEditor(c.Column, c.Typed);
    Grid->CommitCellEdit();
    TField* field = Field(c.Field);
    // Dates are compared through a fixed pattern, which keeps the expected text free of the local
    // date format; "nn" is minutes, as "mm" means months.
    const std::string stored = field->DataType() == ftDateTime
                                   ? FormatDateTime("yyyy-mm-dd hh:nn", field->AsDateTime())
                                   : field->AsString();
    EXPECT_EQ(stored, c.Stored) << c.Typed;
    EXPECT_EQ(changed, std::vector<std::string>{c.Field}) << c.Typed;
    // Nothing was typed since the first commit, so a second one must not report the field again:
    // the list stays at one entry.
    Grid->CommitCellEdit();
    EXPECT_EQ(changed.size(), 1u) << "committed again: " << c.Typed;
  }
}

TEST_F(wwCustomDBGridEditingTest, AValueFailingItsMaskIsRefusedOnCommit) {
  // The mask has three places. "1" fills one of them and is incomplete, whereas "789" passes in a
  // later test.
  Data->PictureMasks.Add("Name\t###\tF\tT");
  Show();
  OpenEditor(1);
  TestInput::TypeText(Editor(), "1");
  ASSERT_EQ(Editor()->Text(), "1");
  const int beeps = BeepCount();
  // Caught by hand and not with EXPECT_THROW, because the message is checked too; ADD_FAILURE
  // covers the path where nothing is thrown.
  try {
    Grid->CommitCellEdit();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Invalid input value.  Use escape key to abandon changes");
  }
  EXPECT_EQ(BeepCount(), beeps + 1);
  // A refused commit leaves the record in edit and the field with its old value. The rejected "1"
  // stays in the editor, which is what the second commit below works on.
  EXPECT_EQ(Data->State(), dsEdit);
  EXPECT_EQ(Field("Name")->AsString(), "N1");

  TField* told = nullptr;
  // Once a handler is assigned, the same failing value is reported to it with its field, and the
  // commit no longer throws.
  Data->OnInvalidValue = [&](TDataSet*, TField* F) { told = F; };
  EXPECT_NO_THROW(Grid->CommitCellEdit());
  EXPECT_EQ(told, Field("Name"));
}

TEST_F(wwCustomDBGridEditingTest, LeavingTheGridWithAFailingValueKeepsTheFocus) {
  Data->PictureMasks.Add("Name\t###\tF\tT");
  Show();
  OpenEditor(1);
  TestInput::TypeText(Editor(), "1");
  Other->SetFocus();
  // The queue is emptied before the focus is read, so the checks see where it settles and not a
  // passing state.
  Application->ProcessMessages();
  EXPECT_FALSE(Other->Focused());
  EXPECT_TRUE(Grid->HasFocus());
  EXPECT_EQ(Editor()->Text(), "1");
}

TEST_F(wwCustomDBGridEditingTest, EscRestoresTheFieldTextThenAsksToDiscardTheRecord) {
  Show();
  OpenEditor(1);
  TestInput::TypeText(Editor(), "zz");
  // The first Escape undoes just the editor's text: no question is asked and the dataset remains
  // in dsEdit.
  Key(VK_ESCAPE);
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Data->State(), dsEdit) << "only the editor's text went back";

  OpenEditor(1);
  TestInput::TypeText(Editor(), "kept");
  // Committing moves "kept" into the field, so the editor has nothing of its own to undo and the
  // next Escape is about the whole record. Answering no keeps the value; answering yes cancels the
  // edit and brings "N1" back.
  Grid->CommitCellEdit();
  Answer = IDNO;
  Key(VK_ESCAPE);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], "Discard changes to this record?");
  EXPECT_EQ(Field("Name")->AsString(), "kept");
  Answer = IDYES;
  Key(VK_ESCAPE);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Field("Name")->AsString(), "N1");
}

TEST_F(wwCustomDBGridEditingTest, TheMaskRefusesAKeyAtTheEndAndReportsOneInTheMiddle) {
  Data->PictureMasks.Add("Name\t###\tF\tT");
  std::vector<bool> checks;
  Grid->OnCheckValue = [&](TObject* Sender, bool Passes) {
    EXPECT_EQ(Sender, Editor());
    checks.push_back(Passes);
  };
  Show();
  OpenEditor(1);
  // Checks reported while the editor was opening are dropped, which lets the counts below stand
  // for typed keys alone.
  checks.clear();
  TestInput::TypeText(Editor(), "12");
  // "1" and "12" are accepted as beginnings of a three-digit value, but each is reported as not
  // yet passing.
  EXPECT_EQ(checks, (std::vector<bool>{false, false}));
  const int beeps = BeepCount();
  TestInput::TypeText(Editor(), "a");
  EXPECT_EQ(Editor()->Text(), "12");
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(checks.size(), 2u) << "no check for the refused key";
  // The same letter is now typed between "1" and "2". In the middle of the text it is let in, and
  // the failing check is the sole sign of it; at the end it was refused with a beep and no check.
  Editor()->SetSelStart(1);
  Editor()->SetSelLength(0);
  TestInput::TypeText(Editor(), "a");
  EXPECT_EQ(Editor()->Text(), "1a2");
  EXPECT_EQ(checks.back(), false);
  Editor()->SelectAll();
  TestInput::TypeText(Editor(), "789");
  EXPECT_EQ(checks.back(), true);
}

TEST_F(wwCustomDBGridEditingTest, CtrlEnterInAFloatColumnInsertsNothing) {
  Show();
  OpenEditor(2);
  // This column's editor wraps words, so Ctrl+Enter could break the line at the caret. Comparing
  // the whole text would show a single inserted character.
  Editor()->SetSelStart(1);
  const std::string before = Editor()->Text();
  TestInput::KeyPress(Editor(), VK_RETURN, {ssCtrl});
  EXPECT_EQ(Editor()->Text(), before);
}

TEST_F(wwCustomDBGridEditingTest, EnterToTabInTheEditorMovesLikeTab) {
  Grid->KeyOptions = {dgEnterToTab, dgAllowInsert};
  Show();
  OpenEditor(1);
  TestInput::KeyPress(Editor(), VK_RETURN);
  // The key may reach the grid through the message queue, so the queue is run before the position
  // is read.
  Application->ProcessMessages();
  EXPECT_EQ(FieldIndex(), 2);
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(wwCustomDBGridEditingTest, TheEditorWrapsWordsButNotInALinkColumn) {
  Grid->ControlType()->Add("Name;URL-Link");
  Show();
  // The link column comes second to show that the setting is worked out anew when the editor
  // moves, and not carried over from the wrapping column.
  OpenEditor(2);
  EXPECT_TRUE(Editor()->WrapText());
  OpenEditor(1);
  EXPECT_FALSE(Editor()->WrapText());
}

// ----- The keyboard hook: keys typed in a control inside a cell -----

class wwGridKeyboardHookTest : public wwDBGridNavigationFixture {
 protected:
  void SetUp() override {
    wwDBGridNavigationFixture::SetUp();
    Cell->SetParent(Grid);
    Cell->SetBounds(60, 40, 80, 20);
    // Keys that arrive at the grid are noted here. The lambda's Key parameter hides the fixture's
    // Key method.
    Grid->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { Reached.push_back(Key); };
  }
  // Whether Key typed in the cell control, with its caret and selection so, reaches the grid.
  bool Reaches(uint16_t Key, const std::string& Text, int SelStart, int SelLength) {
    return ReachesFrom(Cell, Key, Text, SelStart, SelLength);
  }
  // The modifiers are held while the key handed on is taken.
  bool ReachesFrom(TCustomEdit* Control, uint16_t Key, const std::string& Text, int SelStart,
                   int SelLength, TShiftState Shift = {}) {
    Control->SetFocus();
    EXPECT_TRUE(Control->Focused());
    // The text goes in before the caret and selection, since setting a text may move both. Reached
    // is cleared last, just before the key under test.
    Control->SetText(Text);
    Control->SetSelStart(SelStart);
    Control->SetSelLength(SelLength);
    Reached.clear();
    TestInput::KeyDown(Control, Key, Shift);
    // A key handed on is posted to the grid while the key is typed: it is queued by now.
    Application->ProcessMessages();
    TestInput::KeyUp(Control, Key, Shift);
    return std::find(Reached.begin(), Reached.end(), Key) != Reached.end();
  }
  // Base class members are initialised before this one, so Form can already serve as the owner.
  // The parent, which places the control inside the grid, follows in SetUp.
  TCustomEdit* Cell = new TCustomEdit(Form);
  std::vector<uint16_t> Reached;
};

TEST_F(wwGridKeyboardHookTest, NavigationKeysReachTheGridWhereTheCaretHasNoRoomLeft) {
  Show();
  // A key goes on to the grid when the control has no use for it. Left with the caret at 2 still
  // has two characters to pass and stays; at 0, or with all three characters selected, it moves
  // on. Tab goes on from anywhere, Enter does not, and in an empty text Down has nowhere to go.
  struct TCase {
    uint16_t Key;
    const char* Text;
    int SelStart;
    int SelLength;
    bool Reaches;
  } cases[] = {
      {VK_TAB, "abc", 1, 0, true},    {VK_RETURN, "abc", 1, 0, false},
      {VK_LEFT, "abc", 0, 0, true},   {VK_LEFT, "abc", 2, 0, false},
      {VK_LEFT, "abc", 0, 3, true},   {VK_RIGHT, "abc", 3, 0, true},
      {VK_RIGHT, "abc", 1, 0, false}, {VK_UP, "abc", 1, 0, false},
      {VK_UP, "abc", 0, 3, true},     {VK_DOWN, "", 0, 0, true},
      {VK_HOME, "abc", 1, 0, false},  {VK_HOME, "abc", 0, 0, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Reaches(c.Key, c.Text, c.SelStart, c.SelLength), c.Reaches)
        << "key " << c.Key << " caret " << c.SelStart << " selection " << c.SelLength;
  // The option turns the Enter case of the table round: the same text and caret now let the key
  // through.
  Grid->KeyOptions = {dgEnterToTab};
  EXPECT_TRUE(Reaches(VK_RETURN, "abc", 1, 0));
}

// A masked edit shows its caret at the start as the first character selected. The edit
// tells the grid's OnKeyDown of its keys itself, so the grid's move shows what reached it.
TEST_F(wwGridKeyboardHookTest, AMaskedEditHandsLeftOnWithItsFirstCharacterSelected) {
  auto* edit = new TwwDBCustomEdit(Form);
  edit->SetParent(Grid);
  edit->SetBounds(60, 70, 80, 20);
  Show();
  // With a mask, one selected character at position 0 counts as the caret at the start. A
  // selection of two, or one at position 1, does not, and without a mask the same 0+1 is an
  // ordinary selection that keeps the key.
  struct TCase {
    const char* Mask;
    uint16_t Key;
    int SelStart;
    int SelLength;
    bool Reaches;
  } cases[] = {
      {"999;0;_", VK_LEFT, 0, 1, true},  {"999;0;_", VK_HOME, 0, 1, true},
      {"999;0;_", VK_LEFT, 0, 2, false}, {"999;0;_", VK_LEFT, 1, 1, false},
      {"", VK_LEFT, 0, 1, false},        {"", VK_HOME, 0, 1, false},
  };
  for (const TCase& c : cases) {
    // Column 2 has columns on its left, so a Left or Home that reaches the grid must change
    // FieldIndex. It is set again for each case because the case before may have moved it.
    Grid->SetCurrentColumn(2);
    edit->SetEditMask(c.Mask);
    ReachesFrom(edit, c.Key, "123", c.SelStart, c.SelLength);
    EXPECT_EQ(FieldIndex() != 2, c.Reaches) << "mask \"" << c.Mask << "\" key " << c.Key
                                            << " selection " << c.SelStart << "+" << c.SelLength;
  }
}

TEST_F(wwGridKeyboardHookTest, ModifiersHeldGoWithTheKeyHandedToTheGrid) {
  Show();
  Grid->SetCurrentColumn(2);
  ReachesFrom(Cell, VK_TAB, "abc", 1, 0, {ssShift});
  EXPECT_EQ(FieldIndex(), 1) << "Shift+Tab walks back";
  // Plain End would go to the last column; landing on record 30 with the column unchanged proves
  // that Ctrl was still seen as held.
  ReachesFrom(Cell, VK_END, "abc", 1, 0, {ssCtrl});
  EXPECT_EQ(RecNo(), 30) << "Ctrl+End goes to the last record";
  EXPECT_EQ(FieldIndex(), 1);
}

TEST_F(wwGridKeyboardHookTest, FreeingAnotherGridLeavesTheHookToTheGridsLeft) {
  auto* second = new TNavigationGrid(Form);
  second->SetParent(Form);
  second->SetBounds(0, 210, 300, 80);
  Show();
  second->SetDataSource(Source);
  // Both grids have had the focus by the time one of them is freed, with the surviving grid the
  // last to take it.
  second->SetFocus();
  Grid->SetFocus();
  delete second;
  EXPECT_TRUE(Reaches(VK_TAB, "abc", 1, 0));
  EXPECT_EQ(FieldIndex(), 1) << "Tab moved the grid to its next column";
}

}  // namespace
