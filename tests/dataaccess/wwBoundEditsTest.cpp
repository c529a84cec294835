// The library's edit controls bound to the fields of a table on SQLite: typing puts the record
// into edit (or waits for it), the field's type filters characters, numbers go through the
// field's display format, combos map stored values, pickers show and clear null dates, and
// picture masks come from the table's "PictureMasks" list.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MaskEdit.h"
#include "framework/Messages.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

// Gives each test its own form and a table with one row, whose columns cover the cases: a null
// date, a code already fitting the ###-#### mask, a size to map, and a date with a time.
class wwBoundEditsTest : public wwTableFixture {
 protected:
  // Leaves the table closed, so a test can still change its name or fill its mask list before the
  // first open; Bound opens it when needed.
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec(
        "CREATE TABLE parts (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER, "
        "Amount FLOAT, Born DATE, Code VARCHAR(8), Size VARCHAR(2), Seen DATETIME)");
    Exec(
        "INSERT INTO parts VALUES (1, 'Bolt', 4, 12.5, NULL, '123-4567', 'M', "
        "'2024-03-05 14:30:00')");
    Table = new RovUrevu(Form);
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName("parts");
    Source->SetDataSet(Table);
    Form->SetBounds(40, 30, 420, 200);
    // A second edit bound to nothing. It is there to take the focus, because a bound edit writes
    // its text to the field when it is left.
    Other->SetParent(Form);
    Other->SetBounds(10, 150, 100, 24);
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }

  // Opens the table, binds Edit to Field and gives it the focus.
  template <class T>
  T* Bound(const std::string& Field) {
    auto* edit = new T(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 160, 24);
    // A test that needs the field objects before binding opens the table itself. Opening is
    // skipped then, and the formats and masks it has set on them stay in force.
    if (!Table->Active()) Table->Open();
    edit->SetDataSource(Source);
    edit->SetDataField(Field);
    Form->Show();
    Application->ProcessMessages();
    edit->SetFocus();
    EXPECT_TRUE(TestInput::WaitUntil([edit] { return edit->Focused(); }));
    return edit;
  }
  void Type(TWinControl* Control, const std::string& Text) {
    TestInput::TypeText(Control, Text);
    Application->ProcessMessages();
  }
  // Moving the focus runs the exit of the control being left, which checks its text and writes it
  // to the field. When that fails the exception comes out of this call, and tests rely on it.
  void LeaveTo(TWinControl* Control) {
    Control->SetFocus();
    Application->ProcessMessages();
  }
  // Asks the database directly and not the dataset, so it shows a value only once it has been
  // posted.
  std::string Stored(const std::string& Column) {
    return Scalar("SELECT " + Column + " FROM parts WHERE ID = 1");
  }

  // Declared before Source and Other, as both take it as owner in their initialisers.
  TForm* Form = new TForm(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TwwDBEdit* Other = new TwwDBEdit(Form);
  RovUrevu* Table = nullptr;
};

TEST_F(wwBoundEditsTest, WithoutAutoEditKeysWaitForTheDatasetToEdit) {
  // Turned off before the edit is bound, so the edit never works under the default.
  Source->AutoEdit = false;
  TwwDBEdit* edit = Bound<TwwDBEdit>("Name");
  EXPECT_EQ(edit->Text(), "Bolt");
  // Puts the caret behind the four letters of Bolt, so an accepted s would give Bolts.
  edit->SetSelStart(4);
  Type(edit, "s");
  EXPECT_EQ(edit->Text(), "Bolt") << "consumed while browsing";
  EXPECT_EQ(Table->State(), dsBrowse);

  Table->Edit();
  edit->SetSelStart(4);
  Type(edit, "s");
  EXPECT_EQ(edit->Text(), "Bolts");
  // The text is still only in the edit; leaving it writes the field, so this has to come before
  // Post.
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Name"), "Bolts");
}

TEST_F(wwBoundEditsTest, WithAutoEditTheFirstKeyEditsTheRecord) {
  TwwDBEdit* edit = Bound<TwwDBEdit>("Name");
  EXPECT_EQ(Table->State(), dsBrowse);
  // The qualified name asks the base edit for its own flag, whatever ReadOnly the bound edit may
  // declare.
  EXPECT_TRUE(edit->TCustomEdit::ReadOnly()) << "the window waits for the dataset";
  edit->SetSelStart(4);
  Type(edit, "!");
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_EQ(edit->Text(), "Bolt!");
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bolt") << "written when the edit is left";
  LeaveTo(Other);
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bolt!");
}

TEST_F(wwBoundEditsTest, AnIntegerFieldRefusesLetters) {
  TwwDBEdit* edit = Bound<TwwDBEdit>("Qty");
  // With everything selected, a letter let through would replace the 4 and be seen at once.
  edit->SelectAll();
  Type(edit, "a");
  EXPECT_EQ(edit->Text(), "4");
  EXPECT_EQ(Table->State(), dsBrowse) << "a refused key changes nothing";
  // The selection has outlived the refused key, so 17 replaces the 4 and is not added to it.
  Type(edit, "17");
  EXPECT_EQ(edit->Text(), "17");
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Qty"), "17");
}

TEST_F(wwBoundEditsTest, ASpinEditReadsAndWritesThroughTheDisplayFormat) {
  // Opened before binding because the field object has to exist to be given its format.
  Table->Open();
  auto* amount = dynamic_cast<TFloatField*>(Table->FieldByName("Amount"));
  ASSERT_NE(amount, nullptr);
  // The part after the semicolon is for negative numbers, which are shown in parentheses and
  // without a minus sign.
  amount->SetDisplayFormat("#,##0.00;(#,##0.00)");
  auto* spin = Bound<TwwDBSpinEdit>("Amount");
  EXPECT_DOUBLE_EQ(spin->Value(), 12.5);
  Table->Edit();
  // Read back through the format: the parentheses make the number negative and the comma is
  // dropped, which gives -1234.5.
  spin->SetText("(1,234.50)");
  EXPECT_DOUBLE_EQ(spin->Value(), -1234.5);
  spin->SetValue(-1234.5);
  EXPECT_EQ(spin->Text(), "(1,234.50)");
  LeaveTo(Other);
  EXPECT_DOUBLE_EQ(amount->AsFloat(), -1234.5);
  Table->Post();
  // The database holds the plain number; the format shapes only what is shown.
  EXPECT_EQ(Stored("Amount"), "-1234.5");
}

TEST_F(wwBoundEditsTest, AMapListComboShowsTheDisplayTextAndStoresTheValue) {
  Table->Open();
  auto* combo = new TwwDBComboBox(Form);
  // Set up by hand and not through Bound, so that the list is in place before the field is
  // attached and the stored M can be shown as Medium at once.
  combo->MapList = true;
  // The tab parts the text shown from the value stored. The order matters too: one step down from
  // Medium is Large.
  combo->Items()->Add("Small\tS");
  combo->Items()->Add("Medium\tM");
  combo->Items()->Add("Large\tL");
  combo->SetParent(Form);
  combo->SetBounds(10, 10, 160, 24);
  combo->SetDataSource(Source);
  combo->SetDataField("Size");
  EXPECT_EQ(combo->Text(), "Medium");
  Form->Show();
  combo->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([combo] { return combo->Focused(); }));
  // The key both picks the next item and puts the record into edit, as the state check below
  // shows.
  TestInput::KeyPress(combo, VK_DOWN);
  Application->ProcessMessages();
  EXPECT_EQ(combo->Text(), "Large");
  EXPECT_EQ(Table->State(), dsEdit);
  LeaveTo(Other);
  EXPECT_EQ(Table->FieldByName("Size")->AsString(), "L");
  Table->Post();
  EXPECT_EQ(Stored("Size"), "L");
}

TEST_F(wwBoundEditsTest, ADatePickerShowsANullFieldEmptyAndClearsTheFieldWhenEmptied) {
  auto* picker = Bound<TwwDBDateTimePicker>("Born");
  EXPECT_TRUE(picker->IsDateKind()) << "the field's type decides";
  EXPECT_EQ(picker->Text(), "");

  Table->Edit();
  picker->SetDate(EncodeDate(2001, 2, 4));
  // The date was set from code, so the picker is told that it holds a change; leaving it then
  // writes the date to the field.
  picker->MarkModified(true);
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Born"), "2001-02-04");

  picker->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker->Focused(); }));
  Table->Edit();
  picker->SelectAll();
  // Cuts the whole selected text, emptying the picker by way of a message and not a key.
  picker->Perform(WM_CUT, 0, 0);
  EXPECT_EQ(picker->Text(), "");
  LeaveTo(Other);
  EXPECT_TRUE(Table->FieldByName("Born")->IsNull());
  Table->Post();
  // Asks for IS NULL, since an empty string in the column would not count as a cleared date.
  EXPECT_EQ(Scalar("SELECT Born IS NULL FROM parts WHERE ID = 1"), "1");
}

TEST_F(wwBoundEditsTest, DeleteInATimePickerOverADateAndTimeKeepsTheDate) {
  Table->Open();
  auto* seen = dynamic_cast<TDateTimeField*>(Table->FieldByName("Seen"));
  ASSERT_NE(seen, nullptr);
  // A format with only a time in it makes this a time picker although the field also holds a date.
  // It is set before binding, when the picker looks at the field.
  seen->SetDisplayFormat("hh:nn:ss");
  auto* picker = Bound<TwwDBDateTimePicker>("Seen");
  ASSERT_TRUE(picker->IsTimeKind());
  EXPECT_EQ(picker->Text(), "14:30:00");
  TestInput::KeyPress(picker, VK_DELETE);
  Application->ProcessMessages();
  EXPECT_EQ(picker->Text(), "");
  // Only the text is gone. The value falls from 14:30 on 5 March 2024 to midnight of the same day,
  // and that is what gets stored.
  EXPECT_EQ(picker->CurrentValue, EncodeDate(2024, 3, 5));
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(seen->AsDateTime(), EncodeDate(2024, 3, 5));
  EXPECT_EQ(Stored("Seen"), "2024-03-05 00:00:00");
}

// A required date and time is never emptied: Delete and Backspace are swallowed, except that
// Delete on a field of the time of day of a whole short date-time text takes the time away.
TEST_F(wwBoundEditsTest, DeleteOnARequiredDateAndTimeOnlyEverTakesItsTimeOfDay) {
  Table->Open();
  Table->FieldByName("Seen")->SetRequired(true);
  auto* picker = Bound<TwwDBDateTimePicker>("Seen");
  ASSERT_TRUE(picker->IsShortDateTimeFormat());
  // Kept from the picker itself, so the later comparison does not depend on how the date and time
  // are written.
  const std::string shown = picker->Text();
  picker->SelectAll();
  // With the whole text selected either key would empty the picker, which a required field does
  // not allow, so both must do nothing.
  for (uint16_t key : {VK_DELETE, VK_BACK}) TestInput::KeyPress(picker, key);
  // Now a single part of the date is selected; Delete is swallowed there too.
  picker->FieldIndex = 1;
  picker->SelectField();
  TestInput::KeyPress(picker, VK_DELETE);
  Application->ProcessMessages();
  EXPECT_EQ(picker->Text(), shown);
  // A date-time counts days, with the time as a fraction, so the two add up: 14:30 is 870 of 1440
  // minutes, about 0.604 of a day.
  EXPECT_EQ(picker->CurrentValue, EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));

  // Moves to the end of the text, where the time of day stands. Here Delete works and leaves the
  // date at midnight.
  picker->FieldIndex = picker->VisibleFieldCount();
  picker->SelectField();
  TestInput::KeyPress(picker, VK_DELETE);
  Application->ProcessMessages();
  EXPECT_EQ(picker->CurrentValue, EncodeDate(2024, 3, 5));
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Seen"), "2024-03-05 00:00:00");
}

TEST_F(wwBoundEditsTest, TheComboDialogEditsTheRecordBeforeItsHandlerRuns) {
  auto* combo = Bound<TwwDBComboDlg>("Code");
  // Setting a field needs a dataset in edit state, so this handler succeeds only because the combo
  // starts the edit before calling it.
  combo->OnCustomDlg = [this](TObject*) { Table->FieldByName("Code")->SetAsString("999-0000"); };
  TestInput::KeyPress(combo, VK_F4);
  Application->ProcessMessages();
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_EQ(combo->Text(), "999-0000");
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Code"), "999-0000");

  // Without AutoEnableEdit the handler finds the record as it was.
  combo->AutoEnableEdit = false;
  combo->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([combo] { return combo->Focused(); }));
  // Starts with a state an open table cannot have, so the check also fails if the handler is never
  // called.
  TDataSetState during = dsInactive;
  combo->OnCustomDlg = [&](TObject*) { during = Table->State(); };
  TestInput::KeyPress(combo, VK_F4);
  Application->ProcessMessages();
  EXPECT_EQ(during, dsBrowse);
}

TEST_F(wwBoundEditsTest, APickerWithAFieldNameButNoFieldShowsNothingAndTakesNoKeys) {
  // The table is open and has no column of this name, so the picker has a source and a field name
  // but no field.
  auto* picker = Bound<TwwDBDateTimePicker>("NoSuchField");
  EXPECT_TRUE(picker->IsBoundUnlinked());
  Type(picker, " ");
  EXPECT_EQ(picker->Text(), "");
  // Asked for directly from code, the calendar must stay shut as well, not just the keys be
  // ignored.
  picker->DropDown();
  EXPECT_FALSE(picker->IsDroppedDown());
}

TEST_F(wwBoundEditsTest, TheTablesPictureMaskAppliesUnlessTheEditTakesItsOwn) {
  // Tab-separated parts, with the field's name first and the mask second. The last two come back
  // unchanged when the mask is rewritten below.
  Table->PictureMasks()->Add("Code\t###-####\tT\tT");
  auto* own = new TwwDBEdit(Form);
  // Switched off before source and field are set, so the table's mask is not picked up when the
  // edit is bound.
  own->Picture()->PictureMaskFromDataSet = false;
  own->SetDataSource(Source);
  own->SetDataField("Code");
  TwwDBEdit* edit = Bound<TwwDBEdit>("Code");
  EXPECT_EQ(edit->Picture()->PictureMask, "###-####");
  EXPECT_TRUE(edit->HasPictureMask());
  EXPECT_EQ(own->Picture()->PictureMask, "") << "its own mask, none";
  EXPECT_FALSE(own->HasPictureMask());

  // The change goes from the edit back to the table's list, where it replaces the mask in the
  // existing entry.
  edit->Picture()->SetPictureMask("##-##");
  EXPECT_EQ(Table->PictureMasks()->Strings(0), "Code\t##-##\tT\tT") << "written back";
}

TEST_F(wwBoundEditsTest, TextFailingTheMaskOnExitKeepsTheFocusAndTheText) {
  Table->PictureMasks()->Add("Code\t###-####\tT\tT");
  TwwDBEdit* edit = Bound<TwwDBEdit>("Code");
  edit->SelectAll();
  // Two digits of the seven the mask asks for, so the text cannot be stored yet.
  Type(edit, "98");
  EXPECT_EQ(edit->Text(), "98");
  // The refusal is raised out of the focus change itself. The checks below show that the edit
  // keeps focus, text and modified mark, while the field still has its old value.
  EXPECT_THROW(LeaveTo(Other), EInvalidOperation);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->Text(), "98");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(Table->FieldByName("Code")->AsString(), "123-4567");

  // The table's handler hears of it instead of the library's error; the edit still keeps
  // the text it cannot store.
  std::string heard;
  Table->OnInvalidValue = [&](TDataSet*, TField* Field) { heard = Field->FieldName(); };
  // With a handler attached the exit still has to be stopped, now by EAbort, the exception that by
  // convention shows no message.
  EXPECT_THROW(LeaveTo(Other), EAbort);
  EXPECT_EQ(heard, "Code");
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->Text(), "98");

  // Goes on behind 98. The five digits typed make 9876543, and the mask puts in the dash after the
  // third: 987-6543.
  edit->SetSelStart(2);
  Type(edit, "76543");
  EXPECT_EQ(edit->Text(), "987-6543");
  LeaveTo(Other);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(Table->FieldByName("Code")->AsString(), "987-6543");
}

TEST_F(wwBoundEditsTest, AFieldsEditMaskShapesTheTextAndMustBeFinishedToStore) {
  Table->Open();
  // Seven required digits with a dash between them. The 1 keeps the dash in the stored text, and
  // the underscore stands for a place not yet filled.
  Table->FieldByName("Code")->EditMask = "000-0000;1;_";
  TwwDBEdit* edit = Bound<TwwDBEdit>("Code");
  EXPECT_EQ(edit->EditMask(), "000-0000;1;_");
  EXPECT_EQ(edit->Text(), "123-4567");
  // Typing into a mask overwrites: 9 and 8 take the places of 1 and 2, and the 3 stays.
  edit->SetSelStart(0);
  Type(edit, "98");
  EXPECT_EQ(edit->Text(), "983-4567");
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Stored("Code"), "983-4567");

  // A text begun but not finished keeps the focus; one emptied clears the field.
  edit->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([edit] { return edit->Focused(); }));
  // Position 5 is just behind the 4, so the three characters selected are 5, 6 and 7. Deleting
  // them leaves blanks and does not shorten the text.
  edit->SetSelStart(5);
  edit->SetSelLength(3);
  TestInput::KeyPress(edit, VK_DELETE);
  EXPECT_EQ(edit->Text(), "983-4___");
  // Three required places are blank, so the text counts as unfinished and the exit is refused.
  EXPECT_THROW(LeaveTo(Other), EDBEditError);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->Text(), "983-4___");
  edit->SelectAll();
  TestInput::KeyPress(edit, VK_DELETE);
  // The dash belongs to the mask and stays. With all the digits blank the text counts as empty,
  // not unfinished, so the edit can be left and the field becomes null.
  EXPECT_EQ(edit->Text(), "___-____");
  LeaveTo(Other);
  Table->Post();
  EXPECT_EQ(Scalar("SELECT Code IS NULL FROM parts WHERE ID = 1"), "1");
}

TEST_F(wwBoundEditsTest, AMaskTheTableDefinesItselfIsNotReplaced) {
  Exec("CREATE TABLE _vchk (tbl TEXT, fieldno INTEGER, picture TEXT)");
  // Columns are counted from 1 here: ID, Name, Qty, Amount, Born and then Code as the sixth.
  Exec("INSERT INTO _vchk VALUES ('parts', 6, '###-####')");
  // The name now ends in .db as Paradox table names do, while the _vchk row and the SQL table say
  // parts; the two have to be matched without the ending.
  Table->SetTableName("parts.db");
  Table->PictureMasks()->Add("Code\t###-####\tT\tT");
  TwwDBEdit* edit = Bound<TwwDBEdit>("Code");
  EXPECT_EQ(edit->Picture()->PictureMask, "###-####");
  // Refused with a message, whose text the fixture collects in Dialogs, and the mask stays as it
  // was.
  edit->Picture()->SetPictureMask("##");
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0], "Picture mask already defined in Paradox table. ");
  EXPECT_EQ(edit->Picture()->PictureMask, "###-####");
}

// The data grid's row line takes the top pixel of its cell: an edit's text rectangle starts
// one pixel higher (a picker's one pixel lower) when the grid draws them.
TEST_F(wwBoundEditsTest, AnEditOrAPickerInADataGridFollowsItsRowLines) {
  auto* grid = new TwwDBGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(10, 40, 380, 100);
  Table->Open();
  grid->SetDataSource(Source);
  auto* edit = new TwwDBEdit(Form);
  auto* picker = new TwwDBDateTimePicker(Form);
  // The casts give the list one element type; with two different pointer types the loop would not
  // compile.
  for (TWinControl* control : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(picker)})
    control->SetParent(grid);
  // Borders are taken off both controls, so they add nothing to the tops measured below.
  edit->SetBorderStyle(bsNone);
  picker->SetBorderStyle(bsNone);
  Form->Show();
  Application->ProcessMessages();
  // Each case names both row-line options, one to add and one to remove, so the outcome depends
  // neither on the grid's defaults nor on the case before it.
  struct Case {
    TwwDBGridOptions Add, Remove;
    int EditTop, PickerTop;
  };
  const Case cases[] = {{{dgRowLines}, {dgRowLinesDisableFixed}, 1, 2},
                        {{dgRowLinesDisableFixed}, {dgRowLines}, 2, 1}};
  int width = 100;
  for (const Case& c : cases) {
    grid->SetOptions(grid->Options() + c.Add - c.Remove);
    // Makes each SetBounds a real change of size, 101 and then 102 pixels, so the controls work
    // out their text rectangles again under the new options; the same bounds a second time could
    // leave the old ones in place.
    ++width;
    edit->SetBounds(20, 30, width, 20);
    picker->SetBounds(20, 60, width, 20);
    TRect r;
    // Fills r with the rectangle the text is laid out in, measured from the control's own top.
    // With row lines it starts at 1 for the edit and 2 for the picker, and without them the other
    // way round.
    edit->Perform(EM_GETRECT, 0, PointerParam(&r));
    EXPECT_EQ(r.Top, c.EditTop) << "edit, row lines " << c.Add.Contains(dgRowLines);
    picker->Perform(EM_GETRECT, 0, PointerParam(&r));
    EXPECT_EQ(r.Top, c.PickerTop) << "picker, row lines " << c.Add.Contains(dgRowLines);
  }
}

}  // namespace
