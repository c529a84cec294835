// The expand button as the cell control of a data grid: the detail grid opened under the
// current row (records shifted up when it does not fit), the Before and After events, the
// collapse on a record change and of nested details, the registered message, a failed
// expansion rolled back, and the glyph's pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExpandButton.h"

// Declared outside the unnamed namespace to keep external linkage; inside it, this would name a
// different function, private to this source.
TWinControl* MakeOneRowInspector(TWinControl* Parent);

namespace {

class TParentGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TwwCustomDBGrid::GetCellRect;
  using TwwDBGrid::TwwDBGrid;
  // The number of rows the records are moved up while a detail is open, 0 when none is or when it
  // fits.
  int RowShift() const { return FRowShift; }
};

// The horizontal bar of any grid, read the way the grid itself sets it.
class TGridBars : public TCustomGrid {
 public:
  static const TScrollInfo& Horz(TCustomGrid* Grid) {
    // Naming the member through the derived class satisfies the access check, while the resulting
    // pointer still belongs to TCustomGrid. It can therefore be applied to any grid, not just to a
    // TGridBars.
    return (Grid->*&TGridBars::ScrollBarOf)(SB_HORZ).Info();
  }
};

// A parent grid of 20 orders with the button as Name's cell control, and a detail grid of 10 lines
// that starts on the form beside it. Tests pick a row with CurrentOnRow, expand, and compare
// positions and heights that the parent, the button and the detail have to agree on.
class wwExpandButtonTest : public ::testing::Test {
 protected:
  // The control types are set before the parent's data source, since the column information is
  // read from them when the source is attached. The grid ends up focused on Name, so that the
  // button belongs to the current cell.
  void SetUp() override {
    MakeTable(Orders, Parents, 20);
    MakeTable(Lines, Details, 10);
    Form->SetBounds(30, 30, 600, 420);
    Form->SetCaption("Expand button");
    Detail->SetName("DetailGrid");
    Detail->SetParent(Form);
    Detail->SetBounds(400, 0, 220, 200);
    Detail->SetDataSource(Details);
    Button->SetName("Expand1");
    Button->SetParent(Form);
    Button->SetBounds(400, 300, 60, 18);
    Button->SetGrid(Detail);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 380, 300);
    SetLines(Grid->ControlType(), {"Name;CustomEdit;Expand1"});
    Grid->SetDataSource(Parents);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
    Grid->SetCurrentFieldIndex(NameField);
  }
  void TearDown() override { delete Form; }

  static void SetLines(TStrings* List, const std::vector<std::string>& Lines) {
    List->Clear();
    for (const std::string& line : Lines) List->Add(line);
  }
  // Kids is "0" in every third row and "2" in the others. Calling it again with a new dataset
  // moves Source over to that one.
  void MakeTable(TMemoryDataSet* Data, TDataSource* Source, int Count) {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 12);
    store.AddFieldDef("Kids", ftString, 4);
    for (int i = 1; i <= Count; ++i)
      store.AppendRow({i, "Row " + std::to_string(i), i % 3 == 0 ? Variant("0") : Variant("2")});
    Source->SetDataSet(Data);
    Data->Open();
  }
  // The parent's current record on data row DataRow of a grid scrolled to the top.
  void CurrentOnRow(int DataRow) {
    // DataRow counts from 0, so 1 means the second record, with ID 2. Starting from First keeps
    // the grid at its top, which the assertion confirms.
    Orders->First();
    Orders->MoveBy(DataRow);
    Application->ProcessMessages();
    ASSERT_EQ(Grid->Row() - Grid->TitleRows(), DataRow);
  }
  // The distance from one row's top to the next: the row height plus one pixel of grid line.
  int Pitch() const { return Grid->DefaultRowHeight() + 1; }
  int Id() const { return Orders->FieldByName("ID")->AsInteger(); }

  // Field number counted from 0; in CellRect, which counts the indicator too, Name is column 2.
  static constexpr int NameField = 1;

  // Declared first, because the members below are constructed with it as owner; deleting it in
  // TearDown frees them.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* Parents = new TDataSource(Form);
  TMemoryDataSet* Lines = new TMemoryDataSet(Form);
  TDataSource* Details = new TDataSource(Form);
  TParentGrid* Grid = new TParentGrid(Form);
  TwwDBGrid* Detail = new TwwDBGrid(Form);
  TwwExpandButton* Button = new TwwExpandButton(Form);
};

TEST_F(wwExpandButtonTest, ExpandingOpensTheDetailUnderTheCurrentRow) {
  CurrentOnRow(1);
  SetExpanded(Button, true);
  EXPECT_TRUE(Button->Checked());
  ASSERT_EQ(Detail->Parent(), Grid);
  EXPECT_TRUE(Detail->Visible());
  EXPECT_EQ(Grid->RowShift(), 0);
  EXPECT_EQ(Detail->Top(), Button->Top() + Button->Height());
  EXPECT_EQ(Detail->Left(), Button->Left() + 11);
  // The row grows to hold the detail under the button. A default height of 17 and a detail of 150
  // would give 166.
  EXPECT_EQ(Grid->RowHeights(Grid->Row()), Grid->DefaultRowHeight() + Detail->Height() - 1);
  // The detail was fitted to its rows and footer.
  EXPECT_LT(Detail->Height(), 200);
  // The detail itself has shrunk to its contents, while the button keeps the height it had before,
  // 200.
  EXPECT_EQ(Button->DetailHeight, 200);
}

// A detail scrolled sideways when it was last open starts again without a sideways range.
TEST_F(wwExpandButtonTest, ADetailWithAHorizontalBarOpensWithoutASidewaysRange) {
  // Narrow enough for its columns not to fit, then scrolled to the last one, so that there is a
  // sideways range to lose; the assertion makes sure of it.
  Detail->SetWidth(90);
  Detail->SetScrollBars(ssBoth);
  Detail->SetLeftCol(Detail->ColCount() - 1);
  ASSERT_GT(TGridBars::Horz(Detail).Max, 0);
  CurrentOnRow(1);
  SetExpanded(Button, true);
  const TScrollInfo& bar = TGridBars::Horz(Detail);
  EXPECT_EQ(bar.Min, 0);
  EXPECT_EQ(bar.Max, 0);
  EXPECT_EQ(bar.Pos, 0);
}

TEST_F(wwExpandButtonTest, ADetailThatDoesNotFitShiftsTheRecordsUpByWholeRows) {
  struct TCase {
    int DataRow;
    int DetailRecords;
  };
  // The first case lies low in the grid with room to shift. The second lies on data row 1 with a
  // tall detail, so it needs more rows than there are above it.
  for (const TCase c : {TCase{8, 10}, TCase{1, 30}}) {
    MakeTable(new TMemoryDataSet(Form), Details, c.DetailRecords);
    // The button keeps a detail height after an expansion, so the one from the former case is
    // cleared before the detail gets its new height.
    Button->DetailHeight = 0;
    Detail->SetHeight(c.DetailRecords > 10 ? 290 : 200);
    CurrentOnRow(c.DataRow);
    const int id = Id();
    // Taken before the expansion, because the shift moves the row.
    const TRect cell = Grid->GetCellRect(Grid->LeftCol(), Grid->Row());
    SetExpanded(Button, true);
    // The part of the detail that would hang below the client area. With a detail of 150, a client
    // height of 280 and a cell ending at 170, it is 149 - 110 = 39.
    const int overflow = Detail->Height() - 1 - (Grid->ClientHeight() - cell.Bottom);
    ASSERT_GT(overflow, 0) << c.DataRow;
    // Whole rows that free at least that much: 39 at a pitch of 18 gives 2 + 1 = 3. No more rows
    // can move up than lie above the current one, hence the minimum, which is 1 in the second
    // case.
    const int wanted = overflow / Pitch() + 1;
    EXPECT_EQ(Grid->RowShift(), std::min(wanted, c.DataRow)) << c.DataRow;
    if (c.DataRow == 1) {
      EXPECT_GT(wanted, 1);
    }
    // The record stays current and its row, moved up, holds the detail below the button.
    EXPECT_EQ(Id(), id);
    EXPECT_EQ(Grid->Row(), c.DataRow + Grid->TitleRows() - Grid->RowShift());
    EXPECT_EQ(Button->Top(), cell.Top - Grid->RowShift() * Pitch());
    SetExpanded(Button, false);
    EXPECT_EQ(Grid->RowShift(), 0);
    // The check uses the row's number from before the shift, as the collapse brings the records
    // back down.
    EXPECT_EQ(Grid->RowHeights(c.DataRow + Grid->TitleRows()), Grid->DefaultRowHeight());
  }
}

TEST_F(wwExpandButtonTest, ABeforeHandlerThatSetsCheckedReplacesTheAutomaticChange) {
  std::vector<std::string> events;
  int clicks = 0;
  Button->OnClick = [&clicks](TObject*) { ++clicks; };
  // Left to the automatic change, checked would then move on to unchecked.
  Button->OnBeforeExpand = [&](TObject*) {
    events.push_back("before expand");
    Button->SetChecked(true);
  };
  Button->OnAfterExpand = [&](TObject*) { events.push_back("after expand"); };
  // Recorded to show that it does not happen: a second change after the handler's own would add an
  // entry here and a second click.
  Button->OnAfterCollapse = [&](TObject*) { events.push_back("after collapse"); };
  CurrentOnRow(2);
  SetExpanded(Button, true);
  EXPECT_TRUE(Button->Checked());
  EXPECT_TRUE(Detail->Visible());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"before expand", "after expand"}));
}

TEST_F(wwExpandButtonTest, MovingTheParentToAnotherRecordCollapses) {
  CurrentOnRow(3);
  SetExpanded(Button, true);
  ASSERT_TRUE(Detail->Visible());
  // Kept because the current row is another one after the move, and it is the old row whose height
  // must be restored.
  const int expandedRow = Grid->Row();
  Orders->Next();
  Application->ProcessMessages();
  EXPECT_FALSE(Button->Checked());
  EXPECT_FALSE(Detail->Visible());
  EXPECT_EQ(Grid->RowShift(), 0);
  EXPECT_EQ(Grid->RowHeights(expandedRow), Grid->DefaultRowHeight());
}

TEST_F(wwExpandButtonTest, TheRegisteredMessageExpands) {
  CurrentOnRow(1);
  // Registering the same string again gives the same number within a session, so code that knows
  // the string can reach the button without its class.
  const unsigned message = RegisterWindowMessage("VESKEXPANDBUTTONDROPDOWN");
  EXPECT_EQ(message, TwwExpandButton::DropDownMessage());
  // Posted rather than sent, so nothing happens until the queue is processed.
  PostMessage(Button, message, 0, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(Button->Checked());
  EXPECT_TRUE(Detail->Visible());
}

TEST_F(wwExpandButtonTest, AFailedExpansionLeavesTheButtonCollapsed) {
  // Orders is pointed at the new table because CurrentOnRow and Id read through it; the old one
  // stays owned by the form.
  Orders = new TMemoryDataSet(Form);
  MakeTable(Orders, Parents, 3);
  CurrentOnRow(0);
  bool after = false;
  Button->OnAfterExpand = [&after](TObject*) { after = true; };
  Grid->PlaceCellControl();
  // Only three records exist, so there is no row 8 to open and the expansion has to fail part of
  // the way.
  Button->DesiredRow = 8;
  try {
    SetExpanded(Button, true);
    FAIL() << "no error";
  } catch (const EwwExpandError& e) {
    // A search backwards from position 0 can match only at the start, so this checks that the
    // message begins with a negative shift amount.
    EXPECT_EQ(e.Message.rfind("Shift Amount: -", 0), 0u) << e.Message;
    EXPECT_NE(e.Message.find("\rDesiredRow: 8\r"), std::string::npos);
  }
  EXPECT_FALSE(after);
  EXPECT_FALSE(Button->Checked());
  EXPECT_FALSE(Detail->Visible());
  EXPECT_EQ(Grid->RowShift(), 0);
  EXPECT_EQ(Grid->RowHeights(Grid->Row()), Grid->DefaultRowHeight());
  // The rollback also clears the requested row and the busy flag, so the failed attempt leaves no
  // state for the next expansion.
  EXPECT_EQ(Button->DesiredRow, -1);
  EXPECT_FALSE(Button->Expanding);
}

TEST_F(wwExpandButtonTest, AutoHideExpandShowsNoGlyphInCopiesOfNullOrZeroRows) {
  SetLines(Grid->ControlType(), {"Kids;CustomEdit;Expand1"});
  // The column information is read again from the new list.
  Grid->SetDataSource(nullptr);
  Grid->SetDataSource(Parents);
  Button->AutoHideExpand = true;
  // Makes record 2 the null case; records 3, 6 and 9 already hold "0".
  Orders->MoveBy(1);
  Orders->Edit();
  Orders->FieldByName("Kids")->Clear();
  Orders->Post();
  Orders->First();
  // Field 2 is Kids, which is grid column 3 below.
  Grid->SetCurrentFieldIndex(2);
  Grid->PlaceCellControl();
  Application->ProcessMessages();
  const std::unique_ptr<TBitmap> shot = TestInput::Grab(Grid);
  const TRect g = Button->GetGlyphRect();
  // Row 0 is left out because the button itself stands there and not a copy. Of records 2 to 9,
  // the glyph is expected in 4, 5, 7 and 8.
  for (int dataRow = 1; dataRow < 9; ++dataRow) {
    const int id = dataRow + 1;
    const bool shown = id != 2 && id % 3 != 0;
    const TRect cell = Grid->CellRect(3, dataRow + Grid->TitleRows());
    // The glyph rectangle is relative to the button, so it is added to the cell's corner. One
    // pixel to its left is the box's frame, black if the glyph was drawn.
    const TColor frame = shot->Canvas()->Pixels(cell.Left + g.Left - 1, cell.Top + g.Top + 3);
    EXPECT_EQ(frame == clBlack, shown) << "record " << id;
  }
}

TEST_F(wwExpandButtonTest, NestedDetailsGrowTheirParentAndCollapseInsideOut) {
  auto* innerData = new TMemoryDataSet(Form);
  auto* innerSource = new TDataSource(Form);
  MakeTable(innerData, innerSource, 6);
  auto* innerDetail = new TwwDBGrid(Form);
  innerDetail->SetParent(Form);
  innerDetail->SetBounds(400, 220, 180, 90);
  innerDetail->SetDataSource(innerSource);
  auto* inner = new TwwExpandButton(Form);
  inner->SetName("Expand2");
  inner->SetParent(Form);
  inner->SetBounds(400, 330, 60, 18);
  inner->SetGrid(innerDetail);
  SetLines(Detail->ControlType(), {"Name;CustomEdit;Expand2"});
  std::vector<std::string> collapses;
  inner->OnAfterCollapse = [&collapses](TObject*) { collapses.push_back("inner"); };
  Button->OnAfterCollapse = [&collapses](TObject*) { collapses.push_back("outer"); };

  CurrentOnRow(1);
  SetExpanded(Button, true);
  // Read after the opening, which fits the detail to its rows; this is the height that the inner
  // collapse must bring back.
  const int detailHeight = Detail->Height();
  const int outerRow = Grid->Row();
  // Makes the inner button's column current in the detail, as SetUp does for the outer one.
  Detail->SetCurrentFieldIndex(NameField);
  SetExpanded(inner, true);
  ASSERT_TRUE(innerDetail->Visible());
  EXPECT_EQ(innerDetail->Parent(), Detail);
  EXPECT_EQ(inner->SavedParentHeight, detailHeight);
  // The detail grows by the height of the inner one, but not beyond the height the outer button
  // keeps. For instance, 180 + 90 is 270, cut to 200. The parent's row then follows the detail's
  // new height.
  EXPECT_EQ(Detail->Height(), std::min(Button->DetailHeight, detailHeight + innerDetail->Height()));
  EXPECT_EQ(Grid->RowHeights(outerRow), Detail->Height() + Grid->DefaultRowHeight() - 1);

  // Only the outer button is told to collapse; the inner one must close first, so that the detail
  // has its own height again before it is put away.
  SetExpanded(Button, false);
  EXPECT_EQ(collapses, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_FALSE(inner->Checked());
  EXPECT_FALSE(innerDetail->Visible());
  EXPECT_EQ(Detail->Height(), detailHeight);
  EXPECT_FALSE(Detail->Visible());
  EXPECT_EQ(Grid->RowHeights(outerRow), Grid->DefaultRowHeight());
}

TEST_F(wwExpandButtonTest, CtrlRightExpandsAndCtrlLeftCollapsesFromEitherGrid) {
  CurrentOnRow(2);
  Grid->PlaceCellControl();
  TestInput::KeyPress(Grid, VK_RIGHT, {ssCtrl});
  Application->ProcessMessages();
  ASSERT_TRUE(Button->Checked());
  EXPECT_TRUE(Detail->Visible());
  // The key is used up by the expansion and must not move the grid to another column as well.
  EXPECT_EQ(Grid->GetCurrentFieldIndex(), NameField);
  // The detail has the focus: Ctrl+Left there closes it.
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Detail->Focused(); }));
  TestInput::KeyPress(Detail, VK_LEFT, {ssCtrl});
  Application->ProcessMessages();
  EXPECT_FALSE(Button->Checked());
  EXPECT_FALSE(Detail->Visible());
  // Opened again with the focus put back on the parent, to try the same key from the other side.
  SetExpanded(Button, true);
  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  TestInput::KeyPress(Grid, VK_LEFT, {ssCtrl});
  Application->ProcessMessages();
  EXPECT_FALSE(Button->Checked());
  EXPECT_EQ(Grid->GetCurrentFieldIndex(), NameField);
}

TEST_F(wwExpandButtonTest, APressOnTheGlyphOfAnotherRowExpandsThatRow) {
  CurrentOnRow(1);
  Grid->PlaceCellControl();
  Application->ProcessMessages();
  // Data row 4 holds the fifth record, three rows below the current one, so the glyph pressed is a
  // painted copy and not the button.
  const TRect cell = Grid->CellRect(2, 4 + Grid->TitleRows());
  const TRect glyph = Button->GetGlyphRect();
  // Adding 3 to both edges of the 7 x 7 glyph hits its centre.
  TestInput::MouseClick(Grid, cell.Left + glyph.Left + 3, cell.Top + glyph.Top + 3);
  Application->ProcessMessages();
  EXPECT_EQ(Id(), 5);
  EXPECT_TRUE(Button->Checked());
  EXPECT_TRUE(Detail->Visible());
  EXPECT_EQ(Button->DesiredRow, -1);
}

// Right to left the glyph is drawn at the cell's right end: a press there on another row
// expands that row and a click there on the button expands its own; the left end, where the
// glyph stands left to right, only moves to the row.
TEST_F(wwExpandButtonTest, InARightToLeftGridThePressAndTheClickFindTheDrawnGlyph) {
  Grid->SetBiDiMode(bdRightToLeft);
  CurrentOnRow(1);
  Grid->PlaceCellControl();
  Application->ProcessMessages();
  ASSERT_TRUE(Button->UseRightToLeftAlignment());
  const TRect glyph = Button->GetGlyphRect();
  // Mirrors the glyph within the button's width: with a width of 40 and a right edge of 13, it is
  // drawn from 27.
  const int drawnLeft = Button->Width() - glyph.Right, y = glyph.Top + 3;
  // A row's cell as the screen shows it, with the glyph at its right end.
  auto cellLeft = [this](int DataRow) {
    // CellRect gives left-to-right coordinates, so the cell's right edge measured from the grid's
    // width is its left edge on the screen.
    return Grid->Width() - Grid->CellRect(2, DataRow + Grid->TitleRows()).Right;
  };
  auto cellTop = [this](int DataRow) { return Grid->CellRect(2, DataRow + Grid->TitleRows()).Top; };
  const std::unique_ptr<TBitmap> shot = TestInput::Grab(Grid);
  EXPECT_EQ(shot->Canvas()->Pixels(cellLeft(3) + drawnLeft - 1, cellTop(3) + y), clBlack)
      << "the box's left side in a copy";
  TestInput::MouseClick(Grid, cellLeft(3) + drawnLeft + 3, cellTop(3) + y);
  Application->ProcessMessages();
  EXPECT_EQ(Id(), 4);
  EXPECT_TRUE(Button->Checked()) << "another row's drawn glyph";
  EXPECT_TRUE(Detail->Visible());
  SetExpanded(Button, false);
  // Moves the clock on, so that the next click is not paired with the last one into a double
  // click.
  TestInput::AdvanceTime(5000);
  // Uses the unmirrored position, where nothing is drawn; the click selects record 6 and must not
  // expand it.
  TestInput::MouseClick(Grid, cellLeft(5) + glyph.Left + 3, cellTop(5) + y);
  Application->ProcessMessages();
  EXPECT_EQ(Id(), 6);
  EXPECT_FALSE(Button->Checked()) << "the blank left end";
  TestInput::MouseClick(Button, drawnLeft + 3, y);
  Application->ProcessMessages();
  EXPECT_TRUE(Button->Checked()) << "the button's drawn glyph";
}

// Right to left the glyph stands at the cell's right end: the detail opens 11 pixels in from
// there and runs leftwards, whole inside the parent's client area, as left to right it opens
// from the cell's left end.
TEST_F(wwExpandButtonTest, RightToLeftTheDetailOpensMirroredInsideTheParent) {
  Grid->SetBiDiMode(bdRightToLeft);
  CurrentOnRow(1);
  SetExpanded(Button, true);
  ASSERT_TRUE(Detail->Visible());
  const TRect cell = Grid->CellRect(2, Grid->Row());
  // In mirrored coordinates the cell's left edge becomes its right end on the screen, which the
  // button's right edge must meet.
  EXPECT_EQ(Button->Left() + Button->Width(), Grid->Width() - cell.Left) << "over its cell";
  EXPECT_EQ(Detail->Left() + Detail->Width(), Button->Left() + Button->Width() - 11);
  // The scroll bar takes the left side here, so the client area starts at the width less the
  // client width.
  EXPECT_GE(Detail->Left(), Grid->Width() - Grid->ClientWidth()) << "right of the scroll bar";
  EXPECT_LE(Detail->Left() + Detail->Width(), Grid->Width());
  EXPECT_EQ(Detail->Top(), Button->Top() + Button->Height());
}

TEST_F(wwExpandButtonTest, KeysTypedInTheOpenDetailMoveTheDetailOnly) {
  CurrentOnRow(2);
  Grid->PlaceCellControl();
  TestInput::KeyPress(Grid, VK_RIGHT, {ssCtrl});
  Application->ProcessMessages();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Detail->Focused(); }));
  // Tab should move the detail one field on from here, while Down takes it to its second record.
  const int detailField = Detail->GetCurrentFieldIndex();
  TestInput::KeyPress(Detail, VK_DOWN);
  TestInput::KeyPress(Detail, VK_TAB);
  Application->ProcessMessages();
  EXPECT_EQ(Lines->FieldByName("ID")->AsInteger(), 2);
  EXPECT_EQ(Detail->GetCurrentFieldIndex(), detailField + 1);
  EXPECT_EQ(Id(), 3);
  EXPECT_TRUE(Button->Checked());
  // A key that reaches the parent all the same leaves its record where it is.
  PostMessage(Grid, WM_KEYDOWN, VK_DOWN, 0);
  Application->ProcessMessages();
  EXPECT_EQ(Id(), 3);
  EXPECT_TRUE(Detail->Visible());
}

TEST_F(wwExpandButtonTest, CtrlLeftClosesADetailThatIsNoDataGrid) {
  auto* inspector = dynamic_cast<TCustomGrid*>(MakeOneRowInspector(Grid));
  ASSERT_NE(inspector, nullptr);
  Button->SetGrid(inspector);
  CurrentOnRow(2);
  SetExpanded(Button, true);
  ASSERT_TRUE(inspector->Visible());
  // The focus may sit on the inspector or on a control inside it, such as an editor, so both are
  // accepted, and the key below goes to whichever has it.
  auto focusInside = [inspector] {
    TWinControl* focus = GetFocus();
    return focus && (focus == inspector || inspector->ContainsControl(focus));
  };
  ASSERT_TRUE(TestInput::WaitUntil(focusInside));
  TestInput::KeyPress(GetFocus(), VK_LEFT, {ssCtrl});
  Application->ProcessMessages();
  EXPECT_FALSE(Button->Checked());
  EXPECT_FALSE(inspector->Visible());
  EXPECT_EQ(Id(), 3);
}

TEST_F(wwExpandButtonTest, ResizingTheParentClosesTheDetail) {
  CurrentOnRow(8);
  // Saved before the expansion, because the shift gives the current record a lower row number.
  const int row = Grid->Row();
  SetExpanded(Button, true);
  // Without a shift, the later check that it is back to 0 would prove nothing.
  ASSERT_GT(Grid->RowShift(), 0);
  Grid->SetWidth(Grid->Width() - 30);
  Application->ProcessMessages();
  EXPECT_FALSE(Button->Checked());
  EXPECT_FALSE(Detail->Visible());
  EXPECT_EQ(Grid->RowShift(), 0);
  EXPECT_EQ(Grid->RowHeights(row), Grid->DefaultRowHeight());
  EXPECT_EQ(Id(), 9);
}

// The current cell's copy stands in for the button while the button is out of its cell.
TEST_F(wwExpandButtonTest, TheCopyInTheCurrentCellOfAnOpenDetailShowsItOpen) {
  // Serves as a place outside the grid that can take the focus.
  auto* elsewhere = new TwwExpandButton(Form);
  elsewhere->SetParent(Form);
  elsewhere->SetBounds(420, 340, 40, 21);
  CurrentOnRow(1);
  SetExpanded(Button, true);
  // With the focus outside the grid, the grid does not show its cell control again.
  elsewhere->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([elsewhere] { return elsewhere->Focused(); }));
  Button->Hide();
  Grid->Invalidate();
  Application->ProcessMessages();
  ASSERT_FALSE(Button->Visible());
  const std::unique_ptr<TBitmap> shot = TestInput::Grab(Grid);
  const TRect g = Button->GetGlyphRect();
  // The current row must show the open sign and the next row the closed one, so a copy that
  // ignores the state fails on one of them.
  for (const int row : {Grid->Row(), Grid->Row() + 1}) {
    const TRect cell = Grid->CellRect(2, row);
    // The centre column just under the glyph's top, which only the upright stroke of a plus
    // covers: black for a plus, white for a minus.
    const TColor upright = shot->Canvas()->Pixels(cell.Left + g.Left + 3, cell.Top + g.Top + 1);
    EXPECT_EQ(upright, row == Grid->Row() ? clWhite : clBlack) << "row " << row;
  }
}

// The glyph: a white 9 x 9 box framed black around a 7 x 7 black plus, or minus when open.
TEST_F(wwExpandButtonTest, TheGlyphIsAPlusOrMinusInAWhiteBox) {
  auto* alone = new TwwExpandButton(Form);
  alone->SetParent(Form);
  alone->SetBounds(420, 340, 40, 21);
  alone->SetColor(clBtnFace);
  for (bool open : {false, true}) {
    alone->SetChecked(open);
    Application->ProcessMessages();
    const std::unique_ptr<TBitmap> shot = TestInput::Grab(alone);
    TCanvas* c = shot->Canvas();
    const TRect g = alone->GetGlyphRect();
    ASSERT_EQ(g.Width(), 7);
    ASSERT_EQ(g.Height(), 7);
    const int cx = g.Left + 3;
    const int cy = g.Top + 3;
    // Runs from -1 to 7, which covers the nine pixels of each side of the frame, corners included.
    for (int i = -1; i <= 7; ++i) {
      EXPECT_EQ(c->Pixels(g.Left - 1, g.Top + i), clBlack) << "left frame " << i;
      EXPECT_EQ(c->Pixels(g.Left + 7, g.Top + i), clBlack) << "right frame " << i;
      EXPECT_EQ(c->Pixels(g.Left + i, g.Top - 1), clBlack) << "top frame " << i;
      EXPECT_EQ(c->Pixels(g.Left + i, g.Top + 7), clBlack) << "bottom frame " << i;
    }
    EXPECT_EQ(c->Pixels(g.Left, g.Top), clWhite);
    EXPECT_EQ(c->Pixels(g.Left + 6, g.Top + 6), clWhite);
    EXPECT_EQ(c->Pixels(g.Left + 1, cy), clBlack);
    EXPECT_EQ(c->Pixels(g.Left + 5, cy), clBlack);
    // The upright is checked above and below the bar, as the bar itself is black in both states.
    EXPECT_EQ(c->Pixels(cx, g.Top + 1), open ? clWhite : clBlack) << open;
    EXPECT_EQ(c->Pixels(cx, g.Top + 5), open ? clWhite : clBlack) << open;
    // One pixel outside the frame the button's own colour must show, so the box is no wider than
    // it should be.
    EXPECT_EQ(c->Pixels(g.Left - 2, cy), ColorToRGB(clBtnFace));
  }
}

// Right to left the box stands mirrored at the button's right end, the same 9 x 9 box around
// the 7 x 7 picture: what the user sees is the left-to-right glyph reflected.
TEST_F(wwExpandButtonTest, RightToLeftTheGlyphIsTheSameBoxReflected) {
  auto* alone = new TwwExpandButton(Form);
  alone->SetParent(Form);
  alone->SetBounds(420, 340, 40, 21);
  alone->SetColor(clBtnFace);
  const TRect g = alone->GetGlyphRect();
  for (bool open : {false, true}) {
    alone->SetChecked(open);
    // Set in each pass, because the one before left the button right to left.
    alone->SetBiDiMode(bdLeftToRight);
    Application->ProcessMessages();
    const std::unique_ptr<TBitmap> plain = TestInput::Grab(alone);
    alone->SetBiDiMode(bdRightToLeft);
    Application->ProcessMessages();
    const std::unique_ptr<TBitmap> mirrored = TestInput::Grab(alone);
    // Covers the picture, its frame and one pixel beyond. The button is 40 wide, so column x is
    // reflected to 39 - x: 10 is compared with 29.
    for (int y = g.Top - 2; y <= g.Bottom + 1; ++y)
      for (int x = g.Left - 2; x <= g.Right + 1; ++x)
        EXPECT_EQ(mirrored->Canvas()->Pixels(39 - x, y), plain->Canvas()->Pixels(x, y))
            << open << " at " << x << "," << y;
  }
}

}  // namespace
