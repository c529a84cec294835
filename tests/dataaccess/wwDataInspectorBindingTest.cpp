// The option inspector bound to a table on SQLite: rows made from the fields, values typed
// into a row written into the record, dates edited in the shared picker, lookup fields in a
// lookup combo made through the class registry, picture masks from the table, and several
// records side by side.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/ClassRegistry.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/RichEdit.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwDataInspectorHintWindow.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwInspectorEdit.h"
#include "inspector/wwRichTextCell.h"
#include "tests/dataaccess/wwTableFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

// Opens up what the tests read of the grid underneath.
class TTestInspector : public TwwDataInspector {
 public:
  using TwwDataInspector::CanEditModify;
  using TwwDataInspector::TwwDataInspector;
  // Returns the horizontal bar itself, not a copy, so a test reads its current state.
  const TWindowScrollBar& RecordBar() { return ScrollBarOf(SB_HORZ); }
};

// Sets up a form with a data source, an inspector and the table "people" with five records, of
// which only the first has a date. SetUp leaves the table closed and the inspector unbound, so a
// test can change options, fields or rows first and then call Bind. Tests that need other columns
// make a table of their own, point both Table and Source at it and go on with the same helpers.
class wwDataInspectorBindingTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Born DATE)");
    Exec(
        "INSERT INTO people VALUES (1, 'Ada', '1815-12-10'), (2, 'Ben', NULL), "
        "(3, 'Cy', NULL), (4, 'Di', NULL), (5, 'Ed', NULL)");
    Table = MakeTable("people");
    Source->SetDataSet(Table);
    Form->SetBounds(40, 30, 460, 300);
    Inspector->SetParent(Form);
    // A width of 300 with captions of 100 leaves at most 200 pixels for the values, which the hint
    // tests rely on for text that does not fit.
    Inspector->SetBounds(10, 10, 300, 200);
    Inspector->SetDefaultRowHeight(20);
    Inspector->SetCaptionWidth(100);
  }
  void TearDown() override {
    // The form owns the source, the inspector and the tables made by MakeTable, so this one delete
    // frees them all. It comes before the base class's TearDown so that the tables are gone before
    // the fixture below them is taken down.
    delete Form;
    wwTableFixture::TearDown();
  }

  // The table comes back closed and belongs to the form, so the caller must not delete it. A table
  // replaced in Table lives on until the form goes.
  RovUrevu* MakeTable(const std::string& Name) {
    auto* table = new RovUrevu(Form);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    return table;
  }
  // A data grid on the form over the inspector's source.
  TwwDBGrid* MakeDBGrid() {
    auto* grid = new TwwDBGrid(Form);
    grid->SetParent(Form);
    grid->SetDataSource(Source);
    return grid;
  }
  // Binds the inspector to the open table and gives it the focus.
  void Bind() {
    // A test may have opened the table already to change its fields; opening is therefore skipped
    // when it is active.
    if (!Table->Active()) Table->Open();
    Inspector->SetDataSource(Source);
    Form->Show();
    // The form has to be on screen before the inspector can take the focus. A failed ASSERT here
    // leaves this helper but not the test that called it.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Inspector->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Inspector->HasFocus(); }));
  }
  // Clicks the value cell of the row showing Field.
  void ClickRow(const std::string& Field) {
    // The row is looked up by field name because the order of rows depends on the table. Column 0
    // holds the captions and column 1 the value of the current record.
    const int row = Inspector->GetRowOfItem(Inspector->FindItemByDataField(Field));
    const TRect cell = Inspector->CellRect(1, row);
    TestInput::AdvanceTime(5000);  // no earlier click pairs with this one into a double click
    TestInput::MouseClick(Inspector, cell.Left + 30, cell.Top + 5);
    // Typing goes where the focus is: the row's editor, once it holds it.
    ASSERT_TRUE(TestInput::WaitUntil([this, row] {
      Application->ProcessMessages();
      TWinControl* editor = Inspector->GetCurrentEditControl();
      return Inspector->Row() == row && editor && editor->Focused();
    }));
  }
  // Rests the mouse on the value cell of the row showing Field, coming from the ID's; the hint
  // shown, nil when none.
  TwwInspectorHintWindow* HoverRow(const std::string& Field) {
    const int row = Inspector->GetRowOfItem(Inspector->FindItemByDataField(Field));
    EXPECT_NE(row, Inspector->Row()) << "a row never entered";
    const TRect cell = Inspector->CellRect(1, row);
    const TRect other =
        Inspector->CellRect(1, Inspector->GetRowOfItem(Inspector->FindItemByDataField("ID")));
    TestInput::MouseMove(Inspector, other.Left + 20, other.Top + 5);
    TestInput::MouseMove(Inspector, cell.Left + 20, cell.Top + 5);
    // The hint window is found among the components the inspector owns, since no method used here
    // returns it.
    for (int i = 0; i < Inspector->ComponentCount(); ++i)
      if (auto* hint = dynamic_cast<TwwInspectorHintWindow*>(Inspector->Components(i))) return hint;
    return nullptr;
  }
  TwwDataInspectorEdit* Editor() { return Inspector->InplaceEditor(); }
  static int DarkPixels(TBitmap* Image, const TRect& R) {
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) {
        const TColor rgb = ColorToRGB(Image->Canvas()->Pixels(x, y));
        // The three colour parts are added up and compared with 200: a grey of 60 makes 180 and
        // counts, a grey of 70 makes 210 and does not. The right and bottom edges of the rectangle
        // are not included.
        count += (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 200 ? 1 : 0;
      }
    return count;
  }
  // Reads by SQL past the table component, so a value still being edited does not show up here,
  // only what has been posted.
  std::string Stored(const std::string& Column, int Id) {
    return Scalar("SELECT " + Column + " FROM people WHERE ID = " + std::to_string(Id));
  }

  // The form must stay the first of these members: they are initialised in the order they are
  // declared, and the source and the inspector take it as their owner.
  TForm* Form = new TForm(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TTestInspector* Inspector = new TTestInspector(Form);
  RovUrevu* Table = nullptr;
};

TEST_F(wwDataInspectorBindingTest, WithoutADataSourceNoItemHasAFieldAndEditingFollowsReadOnly) {
  TwwInspectorItem* name = Inspector->Items()->Add();
  name->SetCaption("Name");
  name->SetDataField("Name");
  TwwInspectorItem* plain = Inspector->Items()->Add();
  plain->SetCaption("Plain");
  // Items were added one by one with no data source to prompt it, so the rows are built by hand
  // before the form shows.
  Inspector->RebuildRows();
  Form->Show();
  for (TwwInspectorItem* item : {name, plain}) {
    EXPECT_EQ(item->GetField(), nullptr);
    EXPECT_EQ(item->DataSource(), nullptr);
  }
  Inspector->SetActiveItem(plain);
  EXPECT_TRUE(Inspector->CanEditModify());
  plain->ReadOnly = true;
  EXPECT_FALSE(Inspector->CanEditModify());
}

TEST_F(wwDataInspectorBindingTest, AnItemGivenTheInspectorsDataSourceFollowsItWithoutOneOfItsOwn) {
  TwwInspectorItem* item = Inspector->Items()->Add();
  Inspector->SetDataSource(Source);
  item->SetDataSource(Source);
  item->SetDataField("Name");
  EXPECT_EQ(item->DataSource(), Source);
  // Given the inspector's own source, the item keeps its private link empty and goes through the
  // inspector's link instead, so that both follow the same record. The item must not be judged by
  // its private link alone.
  EXPECT_EQ(item->FieldDataLink()->DataSource(), nullptr);
  EXPECT_EQ(item->EffectiveDataLink(), Inspector->DataLink());
  // The table is opened after the field name was set, which shows that the item finds its field
  // once the data set has one.
  Table->Open();
  EXPECT_EQ(item->GetField(), Table->FieldByName("Name"));

  // Another source is the item's own.
  auto* other = new TDataSource(Form);
  other->SetDataSet(Table);
  item->SetDataSource(other);
  EXPECT_EQ(item->FieldDataLink()->DataSource(), other);
  EXPECT_EQ(item->EffectiveDataLink(), item->FieldDataLink());
}

TEST_F(wwDataInspectorBindingTest, AnInspectorWithoutItemsShowsARowPerFieldCaptionedWithItsLabel) {
  Table->Open();
  // The label is set before Bind because binding is what makes the items and takes their captions
  // from the fields.
  Table->FieldByName("Born")->SetDisplayLabel("Date of birth");
  Bind();
  ASSERT_EQ(Inspector->Items()->Count(), 3);
  EXPECT_EQ(Inspector->RowCount(), 3);
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) captions.push_back(Inspector->Items()->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"ID", "Name", "Date of birth"}));
  EXPECT_EQ(Inspector->Items()->Items(1)->DataField(), "Name");
  ClickRow("Name");
  EXPECT_EQ(Editor()->Text(), "Ada");
}

TEST_F(wwDataInspectorBindingTest, ATypedValueIsWrittenIntoTheRecordWhenTheRowIsLeft) {
  Bind();
  ClickRow("Name");
  // The typed text takes the place of "Ada" instead of joining it, so entering the row must have
  // selected the old value.
  TestInput::TypeText(Editor(), "Zed");
  Application->ProcessMessages();
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Ada") << "not before the row is left";
  EXPECT_EQ(Table->State(), dsEdit) << "typing started the edit";
  TestInput::KeyPress(Editor(), VK_DOWN);
  Application->ProcessMessages();
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Zed");
  // Leaving the row has only put the value into the record's buffer. CheckBrowseMode posts the
  // record, and after that the SQL query can see it.
  Table->CheckBrowseMode();
  EXPECT_EQ(Stored("Name", 1), "Zed");
}

// With VADOZE_SHOTS naming a folder, the form is saved there as inspector-beside-grid.png.
TEST_F(wwDataInspectorBindingTest, AValueTypedBesideAGridIsPostedWhenTheGridMovesToAnotherRecord) {
  Form->SetBounds(40, 30, 640, 260);
  TwwDBGrid* grid = MakeDBGrid();
  grid->SetBounds(320, 10, 300, 200);
  Bind();
  ClickRow("Name");
  TestInput::TypeText(Editor(), "Zed");
  // Up leaves the Name row for the ID row, which writes "Zed" into the record but does not post
  // it. The post has to come from the grid's move below.
  TestInput::KeyPress(Editor(), VK_UP);
  Application->ProcessMessages();
  EXPECT_EQ(Inspector->ActiveField(), Table->FieldByName("ID"));
  // Row 0 of the grid holds the titles, so row 3 is the third record, as the RecNo check confirms.
  const TRect third = grid->CellRect(2, 3);
  TestInput::MouseClick(grid, third.Left + 5, third.Top + 5);
  Application->ProcessMessages();
  EXPECT_EQ(Stored("Name", 1), "Zed");
  EXPECT_EQ(Table->RecNo(), 3);
  // The inspector is still on its ID row, so the text to expect is the ID of the third record.
  EXPECT_EQ(Editor()->Text(), "3") << "the inspector shows the grid's record";
  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    TestInput::Grab(Form)->SaveToFile(std::string(folder) + "/inspector-beside-grid.png");
}

TEST_F(wwDataInspectorBindingTest, EscapeDropsAPendingChangeAndShowsTheRecordAgain) {
  Bind();
  ClickRow("Name");
  TestInput::TypeText(Editor(), "Zed");
  Application->ProcessMessages();
  ASSERT_TRUE(Inspector->InspectorDataLink()->IsModified());
  TestInput::KeyPress(Editor(), VK_ESCAPE);
  Application->ProcessMessages();
  EXPECT_FALSE(Inspector->InspectorDataLink()->IsModified());
  EXPECT_EQ(Editor()->Text(), "Ada");
  // Leaving the row is what writes a pending value, so this step shows that Escape has really
  // dropped it and not just hidden it.
  TestInput::KeyPress(Editor(), VK_DOWN);
  Application->ProcessMessages();
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Ada");
}

TEST_F(wwDataInspectorBindingTest, ADateRowIsEditedInTheSharedPickerBoundToItsField) {
  Bind();
  ClickRow("Born");
  TwwDBDateTimePicker* picker = Inspector->GetDateTimePicker();
  EXPECT_EQ(Inspector->CurrentEditor(), picker);
  EXPECT_TRUE(picker->Visible());
  EXPECT_EQ(picker->DataSource(), Source);
  EXPECT_EQ(picker->DataField(), "Born");
  EXPECT_TRUE(picker->ShowButton());
  // The in-place editor may not have been made at all on this path, so the pointer is tested
  // before it is asked whether it is visible.
  EXPECT_FALSE(Editor() && Editor()->Visible()) << "no in-place text editor on a date row";
}

TEST_F(wwDataInspectorBindingTest, AnEmptyTableInBrowseCannotBeEditedWithoutAllowInsert) {
  Exec("DELETE FROM people");
  // The option is taken out of the set and the others stay as they were. With it gone, an empty
  // table offers neither a record to edit nor the right to add one.
  Inspector->SetOptions(Inspector->Options() - TwwDataInspectorOptions{ovAllowInsert});
  Bind();
  ClickRow("Name");
  EXPECT_FALSE(Inspector->CanEditModify());
  EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(wwDataInspectorBindingTest, ATextFailingTheTablesPictureMaskKeepsTheRowAndTheTypedText) {
  // The entry is divided by tabs and begins with the field name and its mask. "123" fills only the
  // part before the hyphen of ###-####, so the value fails when the row is left.
  Table->PictureMasks()->Add("Name\t###-####\tF\tT");
  // Without this the inspector would not be told to take its masks from the table.
  Inspector->PictureMaskFromDataSet = true;
  Bind();
  ClickRow("Name");
  const int row = Inspector->Row();
  Editor()->SelectAll();
  TestInput::TypeText(Editor(), "123");
  Application->ProcessMessages();
  TestInput::KeyPress(Editor(), VK_DOWN);
  Application->ProcessMessages();
  ASSERT_FALSE(Dialogs.empty());
  // The message is looked up as the last one the fixture has recorded, so no real box has to be
  // closed.
  EXPECT_EQ(Dialogs.back(), "Invalid input value.  Use escape key to abandon changes");
  EXPECT_EQ(Inspector->Row(), row);
  EXPECT_EQ(Editor()->Text(), "123");
  // The refused text stays in the editor for the user to correct, while the field keeps its old
  // value.
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Ada");
}

TEST_F(wwDataInspectorBindingTest, ThreeDataColumnsShowThreeRecordsAndALineRightStepsOne) {
  Inspector->SetScrollBars(ssBoth);
  Inspector->SetDataColumns(3);
  Bind();
  // One caption column and three record columns make four.
  EXPECT_EQ(Inspector->ColCount(), 4);
  EXPECT_EQ(Inspector->ColWidths(1), Inspector->ColWidths(3));
  EXPECT_EQ(Table->RecNo(), 1);
  Inspector->Perform(WM_HSCROLL, SB_LINERIGHT, 0);
  Application->ProcessMessages();
  EXPECT_EQ(Table->RecNo(), 2);
  // The first record stood in column 1. A step to the second moves the current column to 2 and
  // leaves the three records shown in place.
  EXPECT_EQ(Inspector->Col(), 2) << "the current column follows the record";
  EXPECT_TRUE(Inspector->RecordBar().Scrollable());
}

TEST_F(wwDataInspectorBindingTest, ARecordBarOverOneRecordShowsAFullThumb) {
  // The records go before Bind, so the inspector sees a single record from the start and its bar
  // has no range to move over.
  Exec("DELETE FROM people WHERE ID > 1");
  Inspector->SetScrollBars(ssBoth);
  Inspector->SetDataColumns(3);
  Bind();
  EXPECT_FALSE(Inspector->RecordBar().Scrollable());
}

TEST_F(wwDataInspectorBindingTest, ARichTextNoteShowsItsPlainText) {
  Exec("CREATE TABLE notes (ID INTEGER PRIMARY KEY, Notes MEMO)");
  // The cast makes SQLite store the note as bytes and not as text, although the column is declared
  // MEMO.
  Exec("INSERT INTO notes VALUES (1, CAST('{\\rtf1\\ansi\\pard Hello there\\par}' AS BLOB))");
  Table = MakeTable("notes");
  // The control type is entered on the table, not on the inspector, and before the source is given
  // the table, so it is there when the rows are made.
  GetControlTypeProp(Table)->Add("Notes;RichEdit");
  Source->SetDataSet(Table);
  std::vector<std::string> shown;
  // The event is handed the text about to be painted. Collecting it lets the test check what a
  // cell shows without reading pixels.
  Inspector->OnCalcDataPaintText = [&](TwwDataInspector*, TwwInspectorItem* Item,
                                       std::string& Text) {
    if (Item->DataField() == "Notes") shown.push_back(Text);
  };
  Bind();
  Inspector->Repaint();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().rfind("Hello there", 0), 0u) << shown.back();
}

TEST_F(wwDataInspectorBindingTest, ABoundCheckRowReadsAndWritesItsFieldsText) {
  Exec("CREATE TABLE flags (ID INTEGER PRIMARY KEY, Active VARCHAR(5))");
  Exec("INSERT INTO flags VALUES (1, 'True'), (2, 'False')");
  Table = MakeTable("flags");
  Source->SetDataSet(Table);
  Bind();
  TwwInspectorItem* active = Inspector->FindItemByDataField("Active");
  ASSERT_TRUE(active);
  // The first entry stands for checked and the second for unchecked: a field reading "True" is
  // checked, and SetChecked(true) writes "True" back.
  for (const char* entry : {"True", "False"}) active->PickList()->Items()->Add(entry);
  EXPECT_TRUE(active->IsChecked());
  Table->Next();
  EXPECT_FALSE(active->IsChecked()) << "the second record's, not a text kept from the first";
  active->SetChecked(true);
  EXPECT_EQ(Table->State(), dsEdit);
  EXPECT_TRUE(active->IsChecked());
  Table->Post();
  EXPECT_EQ(Scalar("SELECT Active FROM flags WHERE ID = 2"), "True");
  Inspector->ReadOnly = true;
  active->SetChecked(false);
  // The table was posted above and is in browse, so a refused change shows in two ways: no edit is
  // started, and the row is still checked.
  EXPECT_EQ(Table->State(), dsBrowse) << "a read-only inspector writes nothing";
  EXPECT_TRUE(active->IsChecked());
}

// A Boolean another program stored as a text in any case shows its check-box row checked when
// it reads True, as the grid and the check box show it.
TEST_F(wwDataInspectorBindingTest, ABooleanStoredAsATextShowsItsCheckBoxRowAsItReads) {
  Exec("CREATE TABLE flags (ID INTEGER PRIMARY KEY, Active BOOLEAN)");
  Exec("INSERT INTO flags VALUES (1, 'true'), (2, 'false'), (3, 'TRUE')");
  Table = MakeTable("flags");
  Source->SetDataSet(Table);
  Bind();
  TwwInspectorItem* active = Inspector->FindItemByDataField("Active");
  ASSERT_TRUE(active);
  active->PickList()->DisplayAsCheckbox = true;
  for (const char* entry : {"True", "False"}) active->PickList()->Items()->Add(entry);
  // The box is worked out once and used for all three records, since moving through the table
  // changes the value but not the place of the row.
  const TRect box =
      Inspector->GetCheckBoxRect(Inspector->CellRect(1, Inspector->GetRowOfItem(active)));
  std::vector<int> ink;
  // The first pass looks at the first record before any move. MoveBy returns how many records it
  // really moved, so it gives 0 after the third one and the loop ends with three measurements.
  for (bool more = true; more; more = Table->MoveBy(1) == 1) {
    Inspector->Invalidate();
    ink.push_back(DarkPixels(TestInput::Grab(Inspector).get(), box));
  }
  ASSERT_EQ(ink.size(), 3u);
  // The difference of 10 pixels asks for a whole check mark and lets slight differences in drawing
  // pass.
  EXPECT_GT(ink[0], ink[1] + 10) << "'true' shows checked beside 'false'";
  EXPECT_GT(ink[2], ink[1] + 10) << "'TRUE' shows checked beside 'false'";
}

TEST_F(wwDataInspectorBindingTest, ABoundValueTooLongForItsCellShowsItsFieldTextAsAHint) {
  // SQLite does not enforce the length in VARCHAR(20), so all 38 characters are stored. The update
  // runs before Bind so that the inspector reads the long name at once.
  Exec("UPDATE people SET Name = 'Augusta Ada King, Countess of Lovelace' WHERE ID = 1");
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovShowCellHints});
  TField* handed = nullptr;
  // The handler notes the field it is given and leaves the reference parameters as they are, so
  // the hint appears with its own settings.
  Inspector->OnCreateHintWindow = [&](TwwDataInspector*, TwwInspectorHintWindow*, TField* AField,
                                      TRect&, bool&, int&, int&, bool&) { handed = AField; };
  Bind();
  TwwInspectorHintWindow* hint = HoverRow("Name");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->Caption(), "Augusta Ada King, Countess of Lovelace");
  EXPECT_EQ(handed, Table->FieldByName("Name")) << "the event is told the row's field";
}

// A rich note's hint shows the text its cell shows, whether a memo or a BLOB holds it.
TEST_F(wwDataInspectorBindingTest, ARichNotesHintShowsItsTextNotItsSource) {
  const std::string note =
      "{\\rtf1\\ansi\\pard Call back tomorrow morning about the second invoice\\par}";
  Exec("CREATE TABLE notes (ID INTEGER PRIMARY KEY, Memo MEMO, Blob BLOB)");
  Exec("INSERT INTO notes VALUES (1, CAST('" + note + "' AS BLOB), CAST('" + note + "' AS BLOB))");
  Table = MakeTable("notes");
  Source->SetDataSet(Table);
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovShowCellHints});
  Bind();
  // HoverRow goes by way of the ID cell each time, so the second field is entered anew and does
  // not simply keep the first one's hint.
  for (const char* field : {"Memo", "Blob"}) {
    TwwInspectorHintWindow* hint = HoverRow(field);
    ASSERT_TRUE(hint) << field;
    EXPECT_EQ(hint->Caption().rfind("Call back tomorrow morning about the second invoice", 0), 0u)
        << field << ": " << hint->Caption();
  }
}

TEST_F(wwDataInspectorBindingTest, TheInspectorAnswersForItsDataLink) {
  Bind();
  EXPECT_EQ(Inspector->Perform(CM_GETDATALINK), PointerParam(Inspector->DataLink()));
}

// A client's note: rich text in a BLOB, with a bold part.
class wwDataInspectorRichNoteTest : public wwDataInspectorBindingTest {
 protected:
  // Runs the base SetUp first, since that makes the form settings and the source, and then swaps
  // its table for one with a note.
  void SetUp() override {
    wwDataInspectorBindingTest::SetUp();
    Exec("CREATE TABLE clients (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Note BLOB)");
    Exec("INSERT INTO clients VALUES (1, 'Ada', CAST('" + std::string(Note) + "' AS BLOB))");
    Table = MakeTable("clients");
    Source->SetDataSet(Table);
  }
  std::string StoredNote() { return Scalar("SELECT Note FROM clients WHERE ID = 1"); }
  // The stored note read back as rich text: its text and whether Word is bold in it.
  void ReadNote(std::string& Text, const std::string& Word, bool& Bold) {
    // Closing and opening makes the table fetch the record from the database again, so the check
    // is on what was stored.
    Table->Close();
    Table->Open();
    // The control is made by its class name through the registry, as the inspector makes it, and
    // used through its base class. It needs a parent before it can hold text.
    auto* reader = static_cast<TCustomRichEdit*>(GetClass("TwwDBRichEdit").Create(Form));
    reader->SetParent(Form);
    reader->Perform(RichTextCellMessage(), PointerParam(Table->FieldByName("Note")), 0);
    Text = reader->Text();
    const size_t at = Text.find(Word);
    // If the word is missing, this returns early and the reader is left to the form, which owns
    // it.
    ASSERT_NE(at, std::string::npos) << Text;
    // SelAttributes speaks for the selected text, so the word is selected first and its style
    // asked for after that.
    reader->SetSelStart(static_cast<int>(at));
    reader->SetSelLength(static_cast<int>(Word.size()));
    Bold = reader->SelAttributes()->Style().Contains(fsBold);
    delete reader;
  }

  static constexpr const char* Note =
      "{\\rtf1\\ansi\\pard Call back \\b Prefers mornings\\b0\\par}";
};

TEST_F(wwDataInspectorRichNoteTest, ARichNoteEditedInItsRowKeepsWhatTheUserDidNotChange) {
  Bind();
  ClickRow("Note");
  TWinControl* editor = Inspector->GetCurrentEditControl();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->InheritsFrom("TwwDBRichEdit")) << "made through the registry";
  if (auto* richEdit = dynamic_cast<TCustomRichEdit*>(editor)) {
    EXPECT_EQ(richEdit->Text().rfind("Call back Prefers mornings", 0), 0u) << richEdit->Text();
    // With the caret at 0 and nothing selected, "Please " goes in front of the note instead of
    // replacing part of it.
    richEdit->SetSelStart(0);
  } else if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) {
    edit->SetSelStart(0);
  }
  TestInput::TypeText(editor, "Please ");
  Application->ProcessMessages();
  TestInput::KeyPress(editor, VK_UP);
  Application->ProcessMessages();
  EXPECT_EQ(Inspector->ActiveField(), Table->FieldByName("Name"));
  Table->CheckBrowseMode();
  std::string text;
  bool bold = false;
  // The bold words lie outside the typed part. If the row had written plain text back, they would
  // still be found but would no longer be bold.
  ReadNote(text, "Prefers mornings", bold);
  EXPECT_EQ(text.rfind("Please Call back Prefers mornings", 0), 0u) << text;
  EXPECT_TRUE(bold) << "the note keeps its formatting";
}

TEST_F(wwDataInspectorRichNoteTest, ARichNoteOnlyLookedAtStaysAsItWas) {
  Bind();
  ClickRow("Note");
  TestInput::KeyPress(Inspector->GetCurrentEditControl(), VK_UP);
  Application->ProcessMessages();
  ClickRow("Name");
  // Another field is changed on purpose so that the record really is posted. Without it there
  // would be no write in which an untouched note could be altered.
  Editor()->SelectAll();
  TestInput::TypeText(Editor(), "Zed");
  TestInput::KeyPress(Editor(), VK_DOWN);
  Application->ProcessMessages();
  Table->CheckBrowseMode();
  EXPECT_EQ(Scalar("SELECT Name FROM clients WHERE ID = 1"), "Zed");
  EXPECT_EQ(StoredNote(), Note) << "not a byte of the note changed";
}

// Inside a data grid's cell the inspector hands the grid the moves that leave its rows.
TEST_F(wwDataInspectorBindingTest, DownOnTheLastRowInsideADataGridMovesTheGridToTheNextRecord) {
  TwwDBGrid* grid = MakeDBGrid();
  grid->SetBounds(10, 10, 420, 250);
  // The grid becomes the inspector's parent, while both still share one source and so one current
  // record.
  Inspector->SetParent(grid);
  Inspector->SetBounds(40, 40, 300, 80);
  Bind();
  const int last = Inspector->RowCount() - 1;
  // The fields are ID, Name and Born, so last is 2 and the item before it is Name. One Down from
  // there reaches the last row without leaving the record.
  Inspector->SetActiveItem(Inspector->Items()->Items(last - 1));
  ClickRow("Name");
  ASSERT_EQ(Inspector->Row(), last - 1);
  TestInput::KeyPress(Editor(), VK_DOWN);
  Application->ProcessMessages();
  ASSERT_EQ(Inspector->Row(), last);
  EXPECT_EQ(Table->RecNo(), 1);
  // The last row is a date row, edited in the picker and not in the in-place editor, so the key
  // goes to the inspector itself.
  TestInput::KeyPress(Inspector, VK_DOWN);
  ASSERT_TRUE(TestInput::WaitUntil([this] {
    Application->ProcessMessages();
    return Table->RecNo() == 2;
  }));
  EXPECT_EQ(Inspector->Row(), 0) << "back on its first row";
}

// A lookup field of the people: the name of their town, from a table of towns.
class wwDataInspectorLookupTest : public wwDataInspectorBindingTest {
 protected:
  void SetUp() override {
    wwDataInspectorBindingTest::SetUp();
    Exec("CREATE TABLE towns (ID INTEGER PRIMARY KEY, Town VARCHAR(20))");
    Exec("INSERT INTO towns VALUES (1, 'Oslo'), (2, 'Rome')");
    Exec("CREATE TABLE homes (ID INTEGER PRIMARY KEY, TownNo INTEGER)");
    Exec("INSERT INTO homes VALUES (1, 2)");
    Towns = MakeTable("towns");
    Towns->Open();
    Homes = MakeTable("homes");
    for (const char* name : {"ID", "TownNo"}) AddPersistentField(Homes, name, ftInteger);
    // The lookup goes from TownNo in homes to ID in towns and brings back Town: the one home has
    // TownNo 2, which gives "Rome". Both the fields and the open towns table are ready before Bind
    // opens homes.
    TownName = AddLookupField(Homes, "TownName", "TownNo", Towns, "ID", "Town");
    Source->SetDataSet(Homes);
    // Bind and the helpers work on Table, so it has to name the same table as the source.
    Table = Homes;
  }
  RovUrevu* Towns = nullptr;
  RovUrevu* Homes = nullptr;
  TField* TownName = nullptr;
};

TEST_F(wwDataInspectorLookupTest, ALookupRowIsEditedInALookupComboOverTheLookupTable) {
  Bind();
  TwwInspectorItem* item = Inspector->FindItemByDataField("TownName");
  ASSERT_TRUE(item);
  // The item exists only once Bind has made the rows, and the option must be set before the row is
  // entered, because that is when the combo is called for.
  item->Options.Include(iioAutoLookupCombo);
  ClickRow("TownName");
  TWinControl* combo = item->CustomControl();
  ASSERT_TRUE(combo && combo->InheritsFrom("TwwDBLookupCombo")) << "made through the registry";
  EXPECT_EQ(Inspector->CurrentEditor(), combo);
  // The combo's properties are read by name, which spares the test from knowing its class.
  EXPECT_EQ(GetObjectPropByName(combo, "LookupTable"), Towns);
  EXPECT_EQ(GetPropInfo(combo, "LookupField")->GetStr(combo), "ID");
  EXPECT_EQ(GetOrdPropByName(combo, "ShowMatchText"), 1);
  auto* selected = dynamic_cast<TStrings*>(GetObjectPropByName(combo, "Selected"));
  ASSERT_TRUE(selected);
  ASSERT_EQ(selected->Count(), 1);
  // The line holds field, width and title, divided by tabs. If the display width were 20, it would
  // read Town, 20, TownName.
  EXPECT_EQ(selected->Strings(0),
            "Town\t" + std::to_string(TownName->DisplayWidth()) + "\tTownName");
  EXPECT_EQ(GetDataSourceProp(combo), Source);
  EXPECT_EQ(GetDataFieldProp(combo), "TownName");
  // As its owner, the inspector frees the combo when it goes itself.
  EXPECT_EQ(combo->Owner(), Inspector);
}

}  // namespace
