// The data grid's multi-selection: the bookmark list and its veto events, the row flags that
// painting reads, Shift ranges from the anchor, Space in row-select mode, and the sort into
// dataset order.

#include <algorithm>

#include "framework/Grids.h"
#include "tests/grid/wwDBGridNavigationFixture.h"

namespace {

// Tests show the grid, change its selection through method calls, clicks or keys, and compare the
// selected IDs or the row flags with what is expected. A handler installed in SetUp logs each
// question about a single record in Asks and refuses the one whose number is in VetoAsk. Select
// and BookmarkOf leave the dataset on the record they looked up, while SelectedIds returns it to
// where it was. The row flags are refreshed by painting, so tests that select records and then
// read flags repaint first.
class wwDBGridSelectionTest : public wwDBGridNavigationFixture {
 protected:
  void SetUp() override {
    wwDBGridNavigationFixture::SetUp();
    TwwDBGridOptions options = Grid->Options();
    options.Include(dgMultiSelect);
    Grid->SetOptions(options);
    Grid->OnMultiSelectRecord = [this](TwwDBGrid*, bool Selecting, bool& Accept) {
      Asks.push_back(Selecting);
      // The question is logged before this test, so numbers count from 1 since Asks was last
      // cleared, and a VetoAsk of 0 refuses none.
      if (VetoAsk == static_cast<int>(Asks.size())) Accept = false;
    };
  }

  // Id must exist, since the result of Locate isn't looked at. Callers that need another current
  // record must locate it again.
  TBookmark BookmarkOf(int Id) {
    Data->Locate("ID", {Id}, {});
    return Data->GetBookmark();
  }
  void Select(int Id) {
    Data->Locate("ID", {Id}, {});
    Grid->SelectCurrentRecord();
  }
  // The IDs of the selected records, in the list's order.
  std::vector<int> SelectedIds() {
    std::vector<int> ids;
    const TBookmark current = Data->GetBookmark();
    for (const TBookmark& b : Grid->SelectedBookmarks()) {
      Data->GotoBookmark(b);
      ids.push_back(Data->FieldByName("ID")->AsInteger());
    }
    // An empty bookmark means there was no current record to go back to.
    if (!current.empty()) Data->GotoBookmark(current);
    return ids;
  }
  std::vector<int> SortedSelectedIds() {
    std::vector<int> ids = SelectedIds();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // Joins the flags into one letter per row, top row first, so a selection can be compared as
  // text.
  std::string Flags() {
    std::string flags;
    for (int i = 0; i < Grid->RowSelectedFlags()->Count(); ++i)
      flags += Grid->RowSelectedFlags()->Strings(i);
    return flags;
  }
  // A point inside the data cell of the Name column on a data row.
  TPoint NameCell(int DataRow) {
    // Grid rows include the title, so data row 0 lies TitleRows() further down.
    const TRect r = Grid->CellRect(2, DataRow + Grid->TitleRows());
    return {r.Left + 5, r.Top + 3};
  }
  void Click(int DataRow, TShiftState Shift = {}) {
    const TPoint p = NameCell(DataRow);
    TestInput::MouseClick(Grid, p.X, p.Y, mbLeft, Shift);
    Application->ProcessMessages();
  }

  std::vector<bool> Asks;
  int VetoAsk = 0;
};

TEST_F(wwDBGridSelectionTest, AnEmptySelectionFlagsEveryVisibleRowFalse) {
  Show();
  Grid->Repaint();
  const int rows = Grid->VisibleRowCount();
  ASSERT_GT(rows, 3);
  EXPECT_EQ(Flags(), std::string(rows, 'F'));
  // Rows run from 0 to rows - 1; an index just outside either end must read as not selected.
  EXPECT_FALSE(Grid->IsRowSelected(-1));
  EXPECT_FALSE(Grid->IsRowSelected(rows));
}

TEST_F(wwDBGridSelectionTest, PaintFlagsTheRowsOfSelectedRecords) {
  Show();
  Select(2);
  Select(4);
  // Back at the top, IDs 1 to 5 fill rows 0 to 4, so selected IDs 2 and 4 give T in rows 1 and 3.
  Data->First();
  Grid->Repaint();
  EXPECT_EQ(Flags().substr(0, 5), "FTFTF");
  EXPECT_TRUE(Grid->IsRowSelected(1));
  EXPECT_FALSE(Grid->IsRowSelected(2));
}

TEST_F(wwDBGridSelectionTest, SelectingASelectedRecordAgainAsksNothing) {
  Show();
  Select(3);
  ASSERT_EQ(Asks.size(), 1u);
  Grid->SelectCurrentRecord();
  EXPECT_EQ(Asks.size(), 1u);
  EXPECT_EQ(SelectedIds(), std::vector<int>{3});
  EXPECT_TRUE(Grid->IsCurrentRecordSelected());
}

TEST_F(wwDBGridSelectionTest, AVetoLeavesTheListAsItWas) {
  Show();
  Select(3);
  // Selecting 3 was question 1, so selecting 5 is question 2 and is refused.
  VetoAsk = 2;
  Select(5);
  EXPECT_EQ(SelectedIds(), std::vector<int>{3});
  VetoAsk = 3;
  // Record 3 is already selected, so this only moves the dataset back to it and asks nothing; the
  // unselect that follows is question 3.
  Select(3);
  Grid->UnselectCurrentRecord();
  EXPECT_EQ(SelectedIds(), std::vector<int>{3});
}

TEST_F(wwDBGridSelectionTest, ClearingVetoedKeepsEveryBookmarkAndTheFlags) {
  Show();
  Select(1);
  Select(2);
  Data->First();
  Grid->Repaint();
  const std::string before = Flags();
  // Clearing asks through the event for all records, not the one for single records, so VetoAsk
  // plays no part here.
  Grid->OnMultiSelectAllRecords = [](TwwDBGrid*, bool Selecting, bool& Accept) {
    EXPECT_FALSE(Selecting);
    Accept = false;
  };
  Grid->ClearRecordSelection();
  EXPECT_EQ(SortedSelectedIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Flags(), before);
  Grid->OnMultiSelectAllRecords = nullptr;
  Grid->ClearRecordSelection();
  EXPECT_TRUE(Grid->SelectedBookmarks().empty());
  // No repaint comes before this check: clearing has to reset the flags itself.
  EXPECT_EQ(Flags(), std::string(Grid->VisibleRowCount(), 'F'));
}

TEST_F(wwDBGridSelectionTest, ARangeFromARecordToItselfSelectsThatRecord) {
  Show();
  const TBookmark b = BookmarkOf(7);
  Grid->SelectRecordRange(b, b);
  EXPECT_EQ(SelectedIds(), std::vector<int>{7});
}

TEST_F(wwDBGridSelectionTest, ARangeSelectsBothEndsInEitherOrderAndKeepsTheCurrentRecord) {
  Show();
  for (bool backwards : {false, true}) {
    Grid->ClearRecordSelection();
    Data->Locate("ID", {5}, {});
    const int row = Grid->Row();
    const TBookmark from = backwards ? BookmarkOf(9) : BookmarkOf(3);
    const TBookmark to = backwards ? BookmarkOf(3) : BookmarkOf(9);
    // Fetching the bookmarks moved the dataset to an end of the range. It must stand on 5 again
    // for the checks below to show that SelectRecordRange restores the record and its row.
    Data->Locate("ID", {5}, {});
    Grid->SelectRecordRange(from, to);
    EXPECT_EQ(SortedSelectedIds(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9})) << backwards;
    EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 5);
    EXPECT_EQ(Grid->Row(), row);
  }
}

TEST_F(wwDBGridSelectionTest, AVetoedUnselectInARangeKeepsOnlyThatBookmark) {
  Show();
  for (int id : {2, 3, 4, 8}) Select(id);
  // Dropping the four questions from selecting makes the range's own questions count from 1.
  Asks.clear();
  VetoAsk = 2;
  Grid->UnselectRecordRange(BookmarkOf(2), BookmarkOf(4));
  // Question 2 concerns record 3. Its refusal doesn't end the walk, as record 4 is still asked
  // about and unselected; record 8 lies outside the range.
  EXPECT_EQ(Asks, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(SortedSelectedIds(), (std::vector<int>{3, 8}));
}

TEST_F(wwDBGridSelectionTest, ShiftClickSelectsARangeOnlyInTheAnchorMode) {
  for (bool anchorMode : {false, true}) {
    Grid->MultiSelectOptions =
        anchorMode ? TwwMultiSelectOptions{msoShiftSelect} : TwwMultiSelectOptions{};
    Show();
    Grid->ClearRecordSelection();
    Data->First();
    // Data row 1 holds ID 2, which becomes the anchor, and row 4 holds ID 5. With msoShiftSelect
    // the Shift click also takes 3 and 4; without it, just the clicked record is added.
    Click(1, {ssCtrl});
    Click(4, {ssShift});
    const std::vector<int> expected =
        anchorMode ? std::vector<int>{2, 3, 4, 5} : std::vector<int>{2, 5};
    EXPECT_EQ(SortedSelectedIds(), expected) << anchorMode;
    EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 5);
    Data->Close();
  }
}

TEST_F(wwDBGridSelectionTest, SpaceAfterPageDownTogglesTheRecordUnderTheCursor) {
  TwwDBGridOptions options = Grid->Options();
  options.Include(dgRowSelect);
  Grid->SetOptions(options);
  Show();
  Select(1);
  Data->First();
  Grid->Repaint();
  Key(VK_NEXT);
  // How far Page Down goes depends on the rows that fit, so the ID reached is read and not
  // assumed.
  const int shown = Data->FieldByName("ID")->AsInteger();
  ASSERT_GT(shown, 1);
  // No paint between the keys: the row flags still describe the rows before the page.
  Key(VK_SPACE);
  EXPECT_EQ(SortedSelectedIds(), (std::vector<int>{1, shown}));
  // The second Space must find the record selected and take it off again, leaving record 1 alone.
  Key(VK_SPACE);
  EXPECT_EQ(SortedSelectedIds(), std::vector<int>{1});
}

TEST_F(wwDBGridSelectionTest, SortingPutsTheBookmarksInDatasetOrder) {
  Show();
  for (int id : {17, 3, 29, 11, 5}) Select(id);
  Grid->SortSelectedBookmarks();
  // Compared without sorting in the test, since the order of the list is the point here.
  EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 5, 11, 17, 29}));
}

TEST_F(wwDBGridSelectionTest, SelectAllSelectsEveryRecord) {
  Show();
  // Starting in the middle of the 30 records shows whether SelectAll comes back to the record it
  // started from.
  Data->Locate("ID", {12}, {});
  Grid->SelectAll();
  EXPECT_EQ(Grid->SelectedBookmarks().size(), 30u);
  EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 12);
}

}  // namespace
