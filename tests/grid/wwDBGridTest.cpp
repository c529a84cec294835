/*
 * Drives a data grid on a real form with simulated mouse and key input and checks what it shows,
 * edits, selects and scrolls. The fixture builds the form, an unfilled table, the grid and a check
 * box; a test then loads rows and attaches the grid with Open, and calls Show when it needs focus
 * or painted cells. Two probe subclasses count dialogs, record selections and force a failing
 * exit, so that the tests see requests the grid makes internally. Columns are numbered in two
 * ways: grid columns include the indicator, data columns do not, so many calls pass ColOf(...) -
 * 1.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/Keyboard.h"
#include "framework/KeyboardState.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"

namespace {

// Replaces the whole list, so a loop can call it once per case without lines of the former case
// staying behind. An empty vector leaves an empty list, which stands for a grid with no control
// types.
void SetLines(TStrings* List, const std::vector<std::string>& Lines) {
  List->Clear();
  for (const std::string& line : Lines) List->Add(line);
}

// Swaps the memo dialog for a counter and the record selection for a set of record numbers, so
// that no modal window stops a test. The using lines make the named members callable from the
// tests.
class TMemoProbeGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TCustomGrid::Sizing;
  using TwwDBGrid::HideCellControls;
  using TwwDBGrid::TwwDBGrid;

  int MemoDialogs = 0;
  std::set<int> SelectedRecords;

 protected:
  void ExecuteMemoDialog() override { ++MemoDialogs; }
  // Goes by the dataset's current record, so the dataset must be linked and already moved to the
  // record in question.
  bool IsCurrentRecordSelected() override {
    return SelectedRecords.count(DataLink()->DataSet()->RecNo()) > 0;
  }
  // Selecting a record twice keeps one entry, and unselecting one that is not in the set changes
  // nothing.
  void SelectCurrentRecord() override { SelectedRecords.insert(DataLink()->DataSet()->RecNo()); }
  void UnselectCurrentRecord() override { SelectedRecords.erase(DataLink()->DataSet()->RecNo()); }
};

// A check box whose exit step fails, as a control whose value cannot be stored does.
class TStubbornBox : public TwwCheckBox {
 public:
  using TwwCheckBox::TwwCheckBox;
  // Turned on only while the box has the focus and off again before the focus moves on, since
  // every exit throws while it is set.
  bool FailExit = false;

 protected:
  // Throws before the inherited step, so none of the inherited exit work is done when the flag is
  // set.
  void DoExit() override {
    if (FailExit) throw Exception("the value cannot be stored");
    TwwCheckBox::DoExit();
  }
};

// A published data grid on a form over ID, Name, Flag ("Y"/"N"), Notes (a memo) and Born (a
// date/time); a check box on the form may serve as Name's cell control.
class wwDBGridTest : public ::testing::Test {
 protected:
  // Leaves the table closed and the grid without a data source; Open does both. The handle is
  // created here because some tests use the grid without ever showing the form. The name Box1 is
  // what the control type lines look the box up by.
  void SetUp() override {
    NewTable();
    Form->SetBounds(40, 30, 560, 300);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 520, 200);
    Grid->HandleNeeded();
    Box->SetName("Box1");
    Box->SetParent(Form);
    Box->SetBounds(0, 210, 100, 22);
  }
  // The tables, the source, the grid and the box are all owned by the form and go with it,
  // including tables that NewTable has since replaced.
  void TearDown() override { delete Form; }

  // Points Source at a new, closed table. The order of the definitions gives the data column
  // numbers: ID is 0, Name 1, Flag 2, Notes 3 and Born 4.
  void NewTable() {
    Data = new TMemoryDataSet(Form);
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Flag", ftString, 1);
    store.AddFieldDef("Notes", ftMemo);
    store.AddFieldDef("Born", ftDateTime);
    Source->SetDataSet(Data);
  }
  // Record 1 alone gets a lower-case "y", the others "N". Record 2, for example, is 2, "N2", "N",
  // "memo 2", 40002.0. Rows are appended, so a second call on the same table would add to the
  // first.
  void Fill(int Records) {
    for (int i = 1; i <= Records; ++i)
      Data->Store().AppendRow({i, "N" + std::to_string(i), i == 1 ? "y" : "N",
                               "memo " + std::to_string(i), 40000.0 + i});
  }
  // The grid is attached last, when the dataset is open and its fields exist.
  void Open(int Records = 3) {
    Fill(Records);
    Data->Open();
    Grid->SetDataSource(Source);
  }
  // Returns void because the ASSERT macros can only be used in such functions; a failure here ends
  // this helper, not the calling test.
  void Show() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Focus(Grid);
  }
  // Waits for the focus to arrive, so that keys sent afterwards find the control ready.
  static void Focus(TWinControl* Control) {
    Control->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([Control] { return Control->Focused(); }));
  }
  // Sends the key to the grid even when another control has the focus, then drains the queue so
  // that the next line sees the effect.
  void Key(uint16_t VirtualKey, TShiftState Shift = {}) {
    TestInput::KeyPress(Grid, VirtualKey, Shift);
    Application->ProcessMessages();
  }
  // Gives the grid column, indicator included, or -1 when no mapped field has the name. With one
  // indicator column, Name (field 1) gives 2, and ColOf("Name") - 1 is its data column 1.
  int ColOf(const char* FieldName) const {
    for (int i = 0; i < Grid->GetMappedFieldCount(); ++i)
      if (Grid->GetMappedField(i)->FieldName() == FieldName) return i + Grid->IndicatorCols();
    return -1;
  }

  // Must stay the first member: members are initialised in order of declaration, and those below
  // take the form as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = nullptr;
  TDataSource* Source = new TDataSource(Form);
  TMemoProbeGrid* Grid = new TMemoProbeGrid(Form);
  TStubbornBox* Box = new TStubbornBox(Form);
};

TEST_F(wwDBGridTest, AMemoCellShowsItsTextOnlyWithGridShowAndNothingForAnEmptyDataset) {
  struct Case {
    int Records;
    bool GridShow;
    std::string Expected;
  };
  for (const Case& c : std::vector<Case>{
           {0, false, ""}, {0, true, ""}, {2, false, "(Memo)"}, {2, true, "memo 1"}}) {
    // Each case needs a table of its own, as Fill would append to the rows of the case before.
    NewTable();
    Open(c.Records);
    TwwMemoAttributes attributes = {mSizeable, mWordWrap};
    if (c.GridShow) attributes.Include(mGridShow);
    Grid->SetMemoAttributes(attributes);
    EXPECT_EQ(Grid->GetColumnDisplayText(ColOf("Notes") - 1), c.Expected)
        << c.Records << " records, mGridShow " << c.GridShow;
  }
}

TEST_F(wwDBGridTest, NegativeFixedColsAreKeptButFixNothingAndFixedColumnsTakeTheTitleColour) {
  Open();
  Show();
  // The grid's own count covers data columns, while the inherited one adds the indicator: -1 is
  // kept as set but gives 1 below, and 2 gives 3.
  Grid->SetFixedCols(-1);
  EXPECT_EQ(Grid->FixedCols(), -1);
  EXPECT_EQ(Grid->TCustomGrid::FixedCols(), 1) << "only the indicator stays fixed";
  Grid->SetFixedCols(2);
  EXPECT_EQ(Grid->TCustomGrid::FixedCols(), 3);
  Grid->SetTitleColor(clYellow);
  Grid->SetColor(clWhite);
  // With three columns fixed, indexes 0, 1 and 2 take the title colour, while 3 and 4 keep the
  // grid's colour.
  for (int col = 0; col < 5; ++col)
    EXPECT_EQ(Grid->GetColumnColor(col), col <= 2 ? clYellow : clWhite) << col;
}

TEST_F(wwDBGridTest, SpaceTogglesACheckBoxCellUnlessItsFieldIsReadOnly) {
  SetLines(Grid->ControlType(), {"Flag;CheckBox;Y;N"});
  Open();
  Show();
  struct Case {
    int RecNo;
    bool ReadOnly;
    std::string Expected;
  };
  // "y" counts as checked whatever its case, and its unchecked value is written.
  for (const Case& c : std::vector<Case>{{2, true, "N"}, {1, false, "N"}, {2, false, "Y"}}) {
    // Record 2 is tried read-only first and writable last, so the two results differ by that flag
    // alone: "N" stays "N", then becomes "Y".
    Data->SetRecNo(c.RecNo);
    Data->FieldByName("Flag")->SetReadOnly(c.ReadOnly);
    Grid->SetCurrentColumn(ColOf("Flag") - 1);
    Key(VK_SPACE);
    EXPECT_EQ(Data->FieldByName("Flag")->AsString(), c.Expected)
        << "record " << c.RecNo << ", read-only " << c.ReadOnly;
    // Drops the pending edit, so that moving to the next case's record does not store the toggled
    // value.
    Data->Cancel();
  }
}

TEST_F(wwDBGridTest, ACheckBoxCellTogglesOnADoubleClickOrWithSingleClickOnAClick) {
  SetLines(Grid->ControlType(), {"Flag;CheckBox;Y;N"});
  Open();
  Show();
  // The first record's cell: "y" counts as checked.
  const TRect cell = Grid->CellRect(ColOf("Flag"), 1);
  // Reads the current record, which stays the first one here; its value goes from "y" to "N" on
  // the double click and to "Y" on the later single click.
  TField* flag = Data->FieldByName("Flag");
  TestInput::MouseClick(Grid, cell.Left + 5, cell.Top + 5);
  Application->ProcessMessages();
  EXPECT_EQ(flag->AsString(), "y") << "a single click only moves there";
  TestInput::MouseDblClick(Grid, cell.Left + 5, cell.Top + 5);
  Application->ProcessMessages();
  EXPECT_EQ(flag->AsString(), "N");
  Grid->EditControlOptions.Include(ecoCheckboxSingleClick);
  TestInput::AdvanceTime(2000);  // past the double-click time
  TestInput::MouseClick(Grid, cell.Left + 5, cell.Top + 5);
  Application->ProcessMessages();
  EXPECT_EQ(flag->AsString(), "Y");
}

TEST_F(wwDBGridTest, SpaceOnACalculatedSelectedFieldTogglesTheRecordsSelection) {
  // The fixture's table has no calculated field, so it is replaced by one whose fields are made by
  // hand. They must be attached before Open.
  Data = new TMemoryDataSet(Form);
  Data->Store().AddFieldDef("ID", ftInteger);
  Source->SetDataSet(Data);
  for (const char* name : {"ID", "Selected"}) {
    TField* field = CreateField(Data, name[0] == 'I' ? ftInteger : ftString);
    field->SetFieldName(name);
    if (name[0] == 'S') {
      field->SetSize(1);
      field->SetFieldKind(fkCalculated);
    }
    field->SetDataSet(Data);
  }
  SetLines(Grid->ControlType(), {"Selected;CheckBox;T;F"});
  // Rows hold the ID alone, since a calculated field has no stored column.
  Data->Store().AppendRow({1});
  Data->Store().AppendRow({2});
  Data->Open();
  Grid->SetDataSource(Source);
  Show();
  // Data column 1 is Selected, the second field created.
  Grid->SetCurrentColumn(1);
  Data->SetRecNo(2);
  Key(VK_SPACE);
  EXPECT_EQ(Grid->SelectedRecords, std::set<int>{2});
  Key(VK_SPACE);
  EXPECT_TRUE(Grid->SelectedRecords.empty());
  EXPECT_EQ(Data->State(), dsBrowse) << "no field is written";
}

TEST_F(wwDBGridTest, F2AndDoubleClicksOpenTheMemoDialogUnlessDisabled) {
  Open();
  Show();
  for (bool disabled : {true, false}) {
    // Reset in each pass, as the count is compared with what one F2 and one double click give: 2
    // when enabled, 0 when disabled.
    Grid->MemoDialogs = 0;
    TwwMemoAttributes attributes = Grid->MemoAttributes();
    if (disabled)
      attributes.Include(mDisableDialog);
    else
      attributes.Exclude(mDisableDialog);
    Grid->SetMemoAttributes(attributes);
    Grid->SetCurrentColumn(ColOf("Notes") - 1);
    Key(VK_F2);
    // Row 2 is the second record, so the double click also has to move there from the record F2
    // was pressed on.
    const TRect cell = Grid->CellRect(ColOf("Notes"), 2);
    TestInput::MouseDblClick(Grid, cell.Left + 5, cell.Top + 5);
    Application->ProcessMessages();
    EXPECT_EQ(Grid->MemoDialogs, disabled ? 0 : 2) << "disabled " << disabled;
  }
}

TEST_F(wwDBGridTest, HasCellControlAnswersByTheColumnsControlType) {
  struct Case {
    std::vector<std::string> ControlType;
    const char* Field;
    bool NoDatePicker;
    bool Expected;
  };
  // A CustomEdit line counts only if the named control is found, so Missing gives false. A
  // date/time field needs no line at all: it has a control unless the date picker is disabled.
  const std::vector<Case> cases = {
      {{"Flag;Bitmap"}, "Flag", false, true},
      {{"Flag;ImageIndex"}, "Flag", false, true},
      {{"Flag;CheckBox;Y;N"}, "Flag", false, true},
      {{"Name;CustomEdit;Box1"}, "Name", false, true},
      {{"Name;CustomEdit;Missing"}, "Name", false, false},
      {{}, "Name", false, false},
      {{}, "Born", false, true},
      {{}, "Born", true, false},
  };
  Open();
  for (const Case& c : cases) {
    SetLines(Grid->ControlType(), c.ControlType);
    // Assigned whole rather than extended, so that a disabled date picker does not carry over to
    // the next case.
    Grid->EditControlOptions = {ecoSearchOwnerForm};
    if (c.NoDatePicker) Grid->EditControlOptions.Include(ecoDisableDateTimePicker);
    EXPECT_EQ(Grid->HasCellControl(ColOf(c.Field), 1), c.Expected)
        << c.Field << " " << (c.ControlType.empty() ? "" : c.ControlType[0]);
  }
}

TEST_F(wwDBGridTest, AltDownFocusesTheCellControlWhichReceivesItWithAltDown) {
  SetLines(Grid->ControlType(), {"Name;CustomEdit;Box1"});
  Open();
  Show();
  std::vector<std::pair<uint16_t, bool>> received;
  Box->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState Shift) {
    received.emplace_back(Key, Shift.Contains(ssAlt));
  };
  Grid->SetCurrentColumn(ColOf("Name") - 1);
  // The grid shows the box once its column is current. From then on the grid is its parent, which
  // is why its bounds can be compared with a cell rectangle directly.
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Box->Visible(); }));
  EXPECT_EQ(Box->Parent(), Grid);
  EXPECT_EQ(Box->BoundsRect(), Grid->CellRect(Grid->Col(), Grid->Row()));
  Key(VK_DOWN, {ssAlt});
  // The key was sent to the grid, so anything recorded here was passed on by it.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !received.empty(); }));
  EXPECT_TRUE(Box->Focused());
  EXPECT_EQ(received.front(), std::make_pair(uint16_t{VK_DOWN}, true));
}

TEST_F(wwDBGridTest, ACellControlThatKeepsTheFocusIsHiddenAndTheGridStaysUsable) {
  SetLines(Grid->ControlType(), {"Name;CustomEdit;Box1"});
  Open();
  Show();
  Grid->SetCurrentColumn(ColOf("Name") - 1);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Box->Visible(); }));
  Key(VK_F2);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Box->Focused(); }));
  Box->FailExit = true;
  // The exit step throws a plain Exception, yet the caller gets EAbort, and the box must be hidden
  // all the same.
  EXPECT_THROW(Grid->HideCellControls(), EAbort);
  EXPECT_FALSE(Box->Visible());
  Box->FailExit = false;
  Focus(Grid);
  Key(VK_DOWN);
  EXPECT_EQ(Data->RecNo(), 2) << "the grid still moves through its records";
}

TEST_F(wwDBGridTest, AFixedColumnIsSizedFromSevenPixelsAroundItsEndOnlyWhenResizable) {
  Open();
  Show();
  Grid->SetFixedCols(1);
  const int line = 1;
  // The right edge of the first data column: indicator width, one pixel of grid line, column
  // width. Widths of 12 and 60 would give 73.
  const int end = Grid->ColWidths(0) + line + Grid->ColWidths(1);
  const int width = Grid->ColWidths(1);
  EXPECT_FALSE(Grid->Sizing(end, 5)) << "not without dgFixedResizable";
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgFixedResizable});
  // Both limits are tried from each side: -3 and 4 still size the column, -4 and 5 do not.
  for (int offset : {-4, -3, 0, 4, 5})
    EXPECT_EQ(Grid->Sizing(end + offset, 5), offset >= -3 && offset <= 4) << offset;
  EXPECT_FALSE(Grid->Sizing(end, Grid->RowHeights(0) + 5)) << "only from the title row";

  // Drags the edge 20 pixels to the right within the title row, where sizing is allowed.
  TestInput::MousePress(Grid, mbLeft, end, 5);
  TestInput::MouseMove(Grid, end + 20, 5, {ssLeft});
  TestInput::MouseRelease(Grid, mbLeft, end + 20, 5);
  Application->ProcessMessages();
  // The width is kept in characters, so it lands within one of the pointer.
  EXPECT_NEAR(Grid->ColWidths(1), width + 20, Grid->Canvas()->TextWidth("0"));
  EXPECT_EQ(Grid->TCustomGrid::FixedCols(), 2) << "the column stays fixed";
}

TEST_F(wwDBGridTest, WithRowSelectTheRowsNeverScrollAwayFromTheFirstDataRow) {
  struct Case {
    TwwDBGridOptions Extra;
    int ExpectedTop;
  };
  const Case cases[] = {{{dgRowSelect, dgTitles}, 1}, {{dgRowSelect}, 0}, {{dgTitles}, 5}};
  Open(30);
  Show();
  for (const Case& c : cases) {
    // Both options are removed before the case's own are added, so no case inherits them from the
    // one before.
    Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgRowSelect, dgTitles} + c.Extra);
    // More rows than the grid shows, so that it could scroll them.
    Grid->SetRowCount(40);
    // Asks for row 5 and gets the first data row under row select: 1 below a title row, 0 without
    // one. Without row select the 5 stands.
    Grid->SetTopRow(5);
    EXPECT_EQ(Grid->TopRow(), c.ExpectedTop) << "row select " << c.Extra.Contains(dgRowSelect)
                                             << ", titles " << c.Extra.Contains(dgTitles);
  }
}

TEST_F(wwDBGridTest, APressOnAnEditableFixedCellEditsItAndCountsAsAClick) {
  Open();
  Show();
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgFixedEditable, dgAlwaysShowEditor});
  Grid->SetFixedCols(1);
  // Starts on another column, so that the press on ID has to change the column as well as the
  // record.
  Grid->SetCurrentColumn(ColOf("Name") - 1);
  Application->ProcessMessages();
  int clicks = 0;
  Grid->OnClick = [&clicks](TObject*) { ++clicks; };

  const TRect id = Grid->CellRect(ColOf("ID"), 2);
  // No messages are processed between this press and the checks, so they hold only if the press
  // itself does the work.
  TestInput::MousePress(Grid, mbLeft, id.Left + 5, id.Top + 5);
  // The pressed cell is current and edited before the grid paints again.
  EXPECT_EQ(Grid->Col(), ColOf("ID"));
  EXPECT_EQ(Data->RecNo(), 2);
  ASSERT_NE(Grid->InplaceEditor(), nullptr);
  EXPECT_TRUE(Grid->InplaceEditor()->Visible());
  EXPECT_EQ(Grid->InplaceEditor()->Text(), "2");
  EXPECT_EQ(clicks, 1);
  TestInput::MouseRelease(Grid, mbLeft, id.Left + 5, id.Top + 5);
  Application->ProcessMessages();

  // A memo cell is not edited in place, but the press still counts as a click.
  const TRect notes = Grid->CellRect(ColOf("Notes"), 3);
  TestInput::MouseClick(Grid, notes.Left + 5, notes.Top + 5);
  EXPECT_EQ(Grid->Col(), ColOf("Notes"));
  EXPECT_FALSE(Grid->InplaceEditor()->Visible());
  EXPECT_EQ(clicks, 2);
}

}  // namespace
