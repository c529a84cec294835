/*
 * Checks how a data grid keeps its rows, scroll bar, painted pixels and events in step with the
 * current record of a dataset. The cases mostly call Show first, then move the dataset or send the
 * grid a scroll message, and read the result back from the grid, its data link or its surface.
 * Painting is checked in a fixed order: Update flushes what is pending, RecordPaints starts the
 * recording, and a second Update after the move yields the rectangles to compare. The expected
 * numbers rest on 30 records whose ID equals their position.
 */
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Messages.h"
#include "tests/grid/wwDBGridNavigationFixture.h"

namespace {

using wwCustomDBGridScrollingTest = wwDBGridNavigationFixture;

// Overrides the record count with 0, so that Show works on a dataset without records.
class wwCustomDBGridEmptyTest : public wwDBGridNavigationFixture {
  int Count() const override { return 0; }
};

TEST_F(wwCustomDBGridEmptyTest, AnEmptyDatasetShowsOneEmptyDataRow) {
  Show();
  // With no record the grid still keeps one data row below the titles, so the count does not drop
  // to the title rows alone.
  EXPECT_EQ(Grid->RowCount(), Grid->TitleRows() + 1);
}

TEST_F(wwCustomDBGridScrollingTest, RowsFollowTheLinksWindow) {
  Show();
  const int visible = Grid->VisibleRowCount();
  EXPECT_EQ(Grid->DataLink()->BufferCount(), visible);
  EXPECT_EQ(Grid->RowCount(), visible + Grid->TitleRows());
  // Three records past a full window forces a scroll. ActiveRecord counts from 0 inside the link's
  // buffers, so the title rows are added to get the grid row.
  Data->MoveBy(visible + 3);
  EXPECT_EQ(Grid->Row(), Grid->DataLink()->ActiveRecord() + Grid->TitleRows());
}

// The bar stands for the dataset, not the grid's rows: RecNo of the records when the dataset
// is sequenced, else first / between / last.
TEST_F(wwCustomDBGridScrollingTest, TheScrollBarShowsTheDatasetPosition) {
  Show();
  const int page = Grid->VisibleRowCount();
  // A reference to the bar's live values: the loop sees each move without fetching them again.
  const TScrollInfo& bar = Grid->ScrollBarOf(SB_VERT).Info();
  struct TCase {
    int MoveTo;
    int Pos;
  } cases[] = {{1, 1}, {7, 7}, {30, 30}};
  for (const TCase& c : cases) {
    Data->SetRecNo(c.MoveTo);
    EXPECT_EQ(bar.Min, 1);
    EXPECT_EQ(bar.Page, page);
    // A scroll bar's thumb reaches at most Max - Page + 1. With a page of 8, Max is 37 and the
    // last reachable position is 37 - 8 + 1 = 30, the last record.
    EXPECT_EQ(bar.Max, 30 + page - 1);
    EXPECT_EQ(bar.Pos, c.Pos) << c.MoveTo;
  }
}

TEST_F(wwCustomDBGridScrollingTest, TheVerticalBarShowsWhileShowVertScrollBarIsOn) {
  Show();
  const int full = Grid->Width();
  EXPECT_EQ(Grid->ClientWidth(), full - TWindowScrollBar::Size);
  Grid->SetShowVertScrollBar(false);
  EXPECT_EQ(Grid->ClientWidth(), full);
  Grid->SetShowVertScrollBar(true);
  EXPECT_EQ(Grid->ClientWidth(), full - TWindowScrollBar::Size);
}

TEST_F(wwCustomDBGridScrollingTest, AnUnsequencedDatasetShowsFirstMiddleOrLast) {
  // Set before Show, so that the bar is unsequenced from its first update on.
  Data->Store().SetSequenced(false);
  Show();
  const TScrollInfo& bar = Grid->ScrollBarOf(SB_VERT).Info();
  EXPECT_EQ(bar.Min, 0);
  EXPECT_EQ(bar.Max, 4);
  EXPECT_EQ(bar.Pos, 0);
  Data->Next();
  // Two steps lead to the third record, which is neither first nor last, so the bar stands in the
  // middle of 0 to 4.
  Data->Next();
  EXPECT_EQ(bar.Pos, 2);
  Data->Last();
  EXPECT_EQ(bar.Pos, 4);
  Data->First();
  Data->MoveBy(5);
  const int id = Data->FieldByName("ID")->AsInteger();
  // The low word of the parameter is the scroll code and the high word the thumb position.
  // Position 2 names no particular record, so the dataset stays where it is; position 4 below
  // means the last record.
  Grid->Perform(WM_VSCROLL, SB_THUMBPOSITION | (2 << 16), 0);
  EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), id) << "a thumb dropped in the middle";
  Grid->Perform(WM_VSCROLL, SB_THUMBPOSITION | (4 << 16), 0);
  EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 30);
}

TEST_F(wwCustomDBGridScrollingTest, ScrollBarActionsMoveTheDataset) {
  Show();
  const int page = Grid->VisibleRowCount();
  struct TCase {
    int Code;
    int Pos;
    int RecNo;
  } cases[] = {
      {SB_LINEDOWN, 0, 2}, {SB_PAGEDOWN, 0, 2 + page}, {SB_LINEUP, 0, 1 + page}, {SB_BOTTOM, 0, 30},
      {SB_TOP, 0, 1},      {SB_THUMBPOSITION, 12, 12}, {SB_THUMBTRACK, 20, 12}};
  // The cases share one cursor, so each result builds on the one before and their order matters.
  // From record 1, line down gives 2, page down 2 + page and line up 1 + page; then come 30, 1 and
  // 12. Tracking the thumb to 20 leaves record 12 current, as just the drop moves the dataset.
  for (const TCase& c : cases) {
    Grid->Perform(WM_VSCROLL, c.Code | (c.Pos << 16), 0);
    EXPECT_EQ(RecNo(), c.RecNo) << "scroll code " << c.Code;
  }
}

TEST_F(wwCustomDBGridScrollingTest, OneRecordFlipsTheRowParityAndTwoKeepIt) {
  Show();
  const int visible = Grid->VisibleRowCount();
  Data->MoveBy(visible - 1);  // the last visible row: the next move scrolls
  const bool parity = Grid->AltRowParity();
  Data->Next();
  EXPECT_NE(Grid->AltRowParity(), parity);
  // Both checks compare with the parity from before the first scroll. One row flips it and two
  // more flip it twice, so it still differs from the saved value.
  Data->MoveBy(2);
  EXPECT_NE(Grid->AltRowParity(), parity);
}

TEST_F(wwCustomDBGridScrollingTest, AScrollBeyondAPageRepaintsAllWithoutTopRowChanged) {
  Show();
  int topChanges = 0;
  Grid->OnTopRowChanged = [&](TObject*) { ++topChanges; };
  Data->Next();
  EXPECT_EQ(topChanges, 0) << "moving inside the window scrolls nothing";
  // From the second row, visible - 1 steps end one row below the window. With 8 visible rows that
  // is record 2 + 7 = 9, which scrolls by one and fires the event once.
  Data->MoveBy(Grid->VisibleRowCount() - 1);
  EXPECT_EQ(topChanges, 1);
  Grid->Update();
  Grid->RecordPaints = true;
  // More than a page away no painted row can be reused, so the whole client area is painted in one
  // piece and the event count stays at 1.
  Data->MoveBy(2 * Grid->VisibleRowCount() + 1);
  Grid->Update();
  EXPECT_EQ(topChanges, 1);
  ASSERT_EQ(Grid->Painted.size(), 1u);
  EXPECT_EQ(Grid->Painted[0], Grid->ClientRect());
}

// A one-record scroll moves the painted rows and paints only the row it uncovered and the
// row the old current record moved to (its focus mark must go).
TEST_F(wwCustomDBGridScrollingTest, AOneRowScrollMovesThePixelsAndRepaintsOnlyTheRowsThatChanged) {
  Show();
  const int visible = Grid->VisibleRowCount();
  Data->MoveBy(visible - 1);
  Grid->Update();
  auto before = std::make_unique<TBitmap>();
  // A copy of the pixels from before the scroll; the surface itself changes with the next Update.
  before->Assign(Grid->Surface());
  const TRect first = Grid->CellRect(1, Grid->TitleRows());
  const TRect last = Grid->CellRect(1, Grid->TitleRows() + visible - 1);
  // The distance between the tops of two neighbouring rows, and so how far a one-record scroll
  // shifts the pixels.
  const int step = Grid->DefaultRowHeight() + Grid->GridLineWidth();

  Grid->RecordPaints = true;
  Data->Next();
  Grid->Update();
  ASSERT_EQ(Grid->Painted.size(), 1u);
  // The last two rows with their grid lines.
  EXPECT_GE(Grid->Painted[0].Top, last.Top - step - Grid->GridLineWidth());
  EXPECT_LE(Grid->Painted[0].Bottom - Grid->Painted[0].Top, 2 * step + Grid->GridLineWidth());
  EXPECT_EQ(Grid->Surface()->Canvas()->Pixels(first.Left + 3, first.Top + 3),
            before->Canvas()->Pixels(first.Left + 3, first.Top + step + 3))
      << "the second row's pixels moved up";
  // The current record was number visible on the bottom row, so the uncovered row shows visible +
  // 1, and the top row now shows record 2.
  EXPECT_EQ(Grid->Surface()->Canvas()->Pixels(last.Left + 3, last.Top + 3),
            TNavigationGrid::RecordColor(visible + 1));
  EXPECT_EQ(Grid->Surface()->Canvas()->Pixels(first.Left + 3, first.Top + 3),
            TNavigationGrid::RecordColor(2));
}

TEST_F(wwCustomDBGridScrollingTest, SlowScrollingRepaintsTheDataArea) {
  Show();
  Grid->PaintOptions()->FastRecordScrolling = false;
  Data->MoveBy(Grid->VisibleRowCount() - 1);
  Grid->Update();
  Grid->RecordPaints = true;
  Data->Next();
  Grid->Update();
  ASSERT_EQ(Grid->Painted.size(), 1u);
  // With fast scrolling off the data rows are painted afresh from the first one down; the title
  // row above them is left alone.
  EXPECT_EQ(Grid->Painted[0].Top, Grid->CellRect(1, Grid->TitleRows()).Top);
  EXPECT_EQ(Grid->Surface()->Canvas()->Pixels(5 + Grid->CellRect(1, 1).Left,
                                              Grid->CellRect(1, 1).Top + 3),
            TNavigationGrid::RecordColor(2));
}

TEST_F(wwCustomDBGridScrollingTest, ARecordMoveFiresRowChangedThenCellChangedOnce) {
  Show();
  std::vector<std::string> events;
  Grid->OnRowChanged = [&](TObject*) { events.push_back("row"); };
  Grid->OnCellChanged = [&](TObject*) { events.push_back("cell"); };
  Data->Next();
  // Comparing the whole list checks the order and that neither event fires twice.
  EXPECT_EQ(events, (std::vector<std::string>{"row", "cell"}));
  events.clear();
  Data->Edit();
  Data->FieldByName("Name")->SetText("changed");
  Data->Post();
  EXPECT_TRUE(events.empty()) << "posting the same record";
  Data->Refresh();
  EXPECT_TRUE(events.empty());
  Data->MoveBy(Grid->VisibleRowCount() + 2);
  EXPECT_EQ(events, (std::vector<std::string>{"row", "cell"}));
}

TEST_F(wwCustomDBGridScrollingTest, AGridWithoutAWindowEntersItsColumnOnceItHasOne) {
  auto* late = new TNavigationGrid(Form);
  int entered = 0, footers = 0;
  late->OnColEnter = [&](TObject*) { ++entered; };
  late->OnUpdateFooter = [&](TObject*) { ++footers; };
  Data->Open();
  // The grid has no parent yet and so no window, which is why entering the column has to wait.
  late->SetDataSource(Source);
  EXPECT_EQ(entered, 0);
  late->SetParent(Form);
  late->SetBounds(0, 210, 300, 100);
  late->HandleNeeded();
  Data->Next();
  EXPECT_EQ(entered, 1);
  EXPECT_GE(footers, 1);
}

TEST_F(wwCustomDBGridScrollingTest, TheFooterIsUpdatedWhenItsRecordWasDeleted) {
  Show();
  int footers = 0;
  Grid->OnUpdateFooter = [&](TObject*) { ++footers; };
  Data->Next();
  // The count after one move is the baseline, so footer updates up to here do not matter.
  const int seen = footers;
  Data->Next();
  EXPECT_EQ(footers, seen) << "nothing made the footer stale";
  Data->Delete();
  EXPECT_GT(footers, seen);
}

TEST_F(wwCustomDBGridScrollingTest, KeepRowPositionPutsTheRecordBackOnItsRow) {
  Show();
  const int visible = Grid->VisibleRowCount();
  auto id = [this] { return Data->FieldByName("ID")->AsInteger(); };
  struct TCase {
    int RecNo;
    int MoveBack;  // records moved up after going there: the record's row from the bottom
    int SavedRow;
    int Row;
  } cases[] = {
      {20, visible - 1, 3, 3},  // on the top row, put back lower
      {20, 0, 3, 3},            // on the bottom row, put back higher
      {2, 0, 3, 1},             // near the start no records are above to fill the rows
  };
  for (const TCase& c : cases) {
    // Starting from the top makes the jump to record 20 scroll down and leave it on the bottom
    // row. Without this the row would depend on the case before.
    Data->First();
    Data->SetRecNo(c.RecNo);
    Data->MoveBy(-c.MoveBack);
    const int record = id();
    Grid->KeepRowPosition(c.SavedRow);
    EXPECT_EQ(id(), record) << c.RecNo << " " << c.MoveBack;
    // Rows count from 0 here. Record 2 has a single record above it, so a saved row of 3 can give
    // no more than row 1.
    EXPECT_EQ(Grid->CurrentDataRow(), c.Row) << c.RecNo << " " << c.MoveBack;
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), c.Row);
  }
}

}  // namespace
