/*
 * Keystrokes are sent to a grid over thirty records, and the record number, field index and
 * dataset state that result are checked. The first tests cover moving, inserting, deleting and
 * leaving by keyboard; the later ones fix some columns beside the indicator and follow how the
 * current column and LeftCol influence each other. Key() and the questions gathered in Asked come
 * from the shared fixture. Options are mostly set before Show(), while widths and scrolling are
 * arranged after it, when the columns have been laid out.
 */
#include "tests/grid/wwDBGridNavigationFixture.h"

namespace {

using wwCustomDBGridKeysTest = wwDBGridNavigationFixture;

// Three columns, the first read-only ("T"): Tab and editing skip it.
void ShowReadOnlyIdColumns(TwwCustomDBGrid* Grid) {
  Grid->SetUseTFields(false);
  // Add appends, so the list is emptied first. Born gets no entry, which makes Price, field index
  // 2, the last column in the tests that use this.
  Grid->Selected()->Clear();
  Grid->Selected()->Add("ID\t5\tID\tT");
  Grid->Selected()->Add("Name\t10\tName\tF");
  Grid->Selected()->Add("Price\t8\tPrice\tF");
}

TEST_F(wwCustomDBGridKeysTest, DownOnTheLastRecordAppendsAndUpCancelsTheUntouchedInsert) {
  Show();
  Data->Last();
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsInsert);
  // A second Down neither posts the empty record nor starts another one. The count stays at 30
  // because an insert that has not been posted is not a record yet.
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsInsert) << "Down on an untouched insert stays";
  EXPECT_EQ(Data->RecordCount(), 30);
  // Up cancels the insert and returns to record 30, the one it was started from.
  Key(VK_UP);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 30);
  EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 30);
}

TEST_F(wwCustomDBGridKeysTest, DownOnTheLastRecordStaysWithoutAllowInsert) {
  // Allowing deletion alone shows that appending with Down depends on its own option.
  Grid->KeyOptions = {dgAllowDelete};
  Show();
  Data->Last();
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(RecNo(), 30);
}

TEST_F(wwCustomDBGridKeysTest, NavigationKeysMoveThroughTheDataset) {
  Show();
  const int visible = Grid->VisibleRowCount();
  // The cases form one walk, each starting where the one before ended. After records 2 and 3,
  // Ctrl+PgDn stops at the last visible record and Ctrl+PgUp returns to 1; plain PgDn then goes a
  // full page on, to 1 + visible, and PgUp comes back.
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    int RecNo;
  } cases[] = {
      {VK_DOWN, {}, 2},
      {VK_DOWN, {}, 3},
      {VK_NEXT, {ssCtrl}, visible},  // the last visible record
      {VK_PRIOR, {ssCtrl}, 1},       // the first visible record
      {VK_NEXT, {}, 1 + visible},
      {VK_PRIOR, {}, 1},
      {VK_END, {ssCtrl}, 30},
      {VK_HOME, {ssCtrl}, 1},
  };
  for (const TCase& c : cases) {
    Key(c.Key, c.Shift);
    EXPECT_EQ(RecNo(), c.RecNo) << "key " << c.Key;
  }
}

TEST_F(wwCustomDBGridKeysTest, ArrowsHomeAndEndMoveBetweenColumns) {
  Show();
  ASSERT_EQ(FieldIndex(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(FieldIndex(), 1);
  Key(VK_END);
  EXPECT_EQ(FieldIndex(), 3);
  Key(VK_LEFT);
  EXPECT_EQ(FieldIndex(), 2);
  Key(VK_HOME);
  EXPECT_EQ(FieldIndex(), 0);
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(wwCustomDBGridKeysTest, TabOnTheLastColumnGoesToTheFirstTabStopOfTheNextRecord) {
  ShowReadOnlyIdColumns(Grid);
  Show();
  // TabStops takes a grid column, so the ID column is IndicatorCols(), whereas SetCurrentColumn
  // and FieldIndex count fields from 0.
  EXPECT_FALSE(Grid->TabStops(Grid->IndicatorCols()));
  Grid->SetCurrentColumn(2);
  // From Price of record 1, Tab goes to record 2 and passes over the read-only ID to Name.
  // Shift+Tab is the exact way back, to Price of record 1.
  Key(VK_TAB);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(FieldIndex(), 1) << "the read-only ID column is skipped";
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(RecNo(), 1);
  EXPECT_EQ(FieldIndex(), 2);
}

TEST_F(wwCustomDBGridKeysTest, TabOnTheLastColumnLeavesTheGridWithTabExitsOnLastCol) {
  ShowReadOnlyIdColumns(Grid);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgTabExitsOnLastCol});
  Show();
  Grid->SetCurrentColumn(2);
  Key(VK_TAB);
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Other->Focused(); }));
  // The record has not moved on: the key was spent on leaving the grid.
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(wwCustomDBGridKeysTest, CtrlDeleteAsksAndDeletesOnlyWhenAllowed) {
  Show();
  // Asked and Left are running totals. Cancelling gives one question and still 30 records,
  // confirming gives two and 29, and without the option the totals stay at two and 29, so no
  // question was asked at all.
  struct TCase {
    bool AllowDelete;
    int Answer;
    size_t Asked;
    int Left;
  } cases[] = {{true, IDCANCEL, 1, 30}, {true, IDOK, 2, 29}, {false, IDOK, 2, 29}};
  for (const TCase& c : cases) {
    Grid->KeyOptions = c.AllowDelete ? TwwDBGridKeyOptions{dgAllowDelete, dgAllowInsert}
                                     : TwwDBGridKeyOptions{dgAllowInsert};
    Answer = c.Answer;
    // The key goes in as a variable so that its being set to 0 can be seen. It is consumed in the
    // refused cases too.
    uint16_t key = VK_DELETE;
    ASSERT_TRUE(Grid->Focused());
    Grid->HandKeyDown(key, {ssCtrl});
    EXPECT_EQ(key, 0) << "the key is consumed";
    EXPECT_EQ(Asked.size(), c.Asked);
    EXPECT_EQ(Data->RecordCount(), c.Left);
  }
  EXPECT_EQ(Asked[0], "Delete record?");
}

TEST_F(wwCustomDBGridKeysTest, CtrlDeleteTypedDeletesWithoutConfirmDelete) {
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgConfirmDelete});
  Show();
  Key(VK_DELETE, {ssCtrl});
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Data->RecordCount(), 29);
}

TEST_F(wwCustomDBGridKeysTest, LeavingTheGridDropsAnUntouchedInsert) {
  Show();
  Key(VK_INSERT);
  ASSERT_EQ(Data->State(), dsInsert);
  // No messages are processed in between: the untouched insert is cancelled while the focus
  // changes.
  Other->SetFocus();
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 30);
  EXPECT_FALSE(Grid->HasFocus());
}

// ----- Editable fixed columns -----

// ID and Name fixed beside the indicator; of Price and Born only one shows whole beside them.
class wwCustomDBGridFixedColumnsTest : public wwDBGridNavigationFixture {
 protected:
  // These are grid columns, one higher than the field indexes: the indicator is 0, ID 1, Name 2,
  // Price 3 and Born 4.
  static constexpr int PriceCol = 3, BornCol = 4;

  void ShowFixed(bool Editable, int FixedFields = 2) {
    if (Editable) Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgFixedEditable});
    Show();
    Grid->SetFixedCols(FixedFields);
    // The client width is made from the columns 0 to 3, each with one pixel for its line, plus
    // half of Born. Price then shows whole and Born is cut, so going to Born has to scroll. The
    // widths are read after Show(), and the two assertions confirm the layout the tests build on.
    int width = 0;
    for (int c = 0; c <= PriceCol; ++c) width += Grid->ColWidths(c) + 1;
    Grid->SetClientWidth(width + Grid->ColWidths(BornCol) / 2);
    ASSERT_TRUE(Grid->IsColumnFullyVisible(PriceCol));
    ASSERT_FALSE(Grid->IsColumnFullyVisible(BornCol));
  }
};

TEST_F(wwCustomDBGridFixedColumnsTest, RightLeavesTheLastFixedColumnForTheFirstColumnInView) {
  ShowFixed(true);
  Grid->SetCurrentColumn(0);
  ASSERT_EQ(FieldIndex(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(FieldIndex(), 1);
  // Price is now scrolled away behind the fixed columns, so leaving Name to the right must land on
  // Born, field 3, without scrolling back.
  Grid->SetLeftCol(BornCol);
  Key(VK_RIGHT);
  EXPECT_EQ(FieldIndex(), 3) << "Born is the first column in view, not Price";
  EXPECT_EQ(Grid->LeftCol(), BornCol);
}

TEST_F(wwCustomDBGridFixedColumnsTest, WithoutFixedEditableTheFixedColumnsCannotBeEntered) {
  ShowFixed(false);
  // The request for ID ends on field 2, the first column after the two fixed ones, and Left cannot
  // go below it.
  Grid->SetCurrentColumn(0);
  EXPECT_EQ(FieldIndex(), 2);
  Key(VK_LEFT);
  EXPECT_EQ(FieldIndex(), 2);
}

TEST_F(wwCustomDBGridFixedColumnsTest, AColumnIsScrolledIntoViewOnlyWhenItIsAScrolledOne) {
  ShowFixed(true);
  struct TCase {
    int LeftCol;
    int Field;
    int NewLeftCol;
  } cases[] = {
      {PriceCol, 3, BornCol},   // beyond the last column shown whole: it becomes that column
      {BornCol, 2, PriceCol},   // left of LeftCol: it becomes LeftCol
      {BornCol, 0, BornCol},    // a fixed column: no scrolling
      {PriceCol, 2, PriceCol},  // in view already
  };
  for (const TCase& c : cases) {
    // Parking on Name, a fixed column, lets LeftCol be set freely afterwards. The handler is
    // attached only after that, so it counts what the move under test does and nothing of the
    // preparation.
    Grid->SetCurrentColumn(1);
    Grid->SetLeftCol(c.LeftCol);
    std::vector<int> leftCols;
    Grid->OnLeftColChanged = [&](TObject*, int NewLeftCol) { leftCols.push_back(NewLeftCol); };
    Grid->SetCurrentColumn(c.Field);
    // Detached because it refers to leftCols, which ends with this pass of the loop.
    Grid->OnLeftColChanged = nullptr;
    EXPECT_EQ(FieldIndex(), c.Field);
    EXPECT_EQ(Grid->LeftCol(), c.NewLeftCol) << "field " << c.Field;
    EXPECT_EQ(leftCols.size(), c.NewLeftCol == c.LeftCol ? 0u : 1u) << "field " << c.Field;
    // The depth is back at 0, so each lock taken during the move has been released, whether or not
    // it scrolled.
    EXPECT_EQ(Grid->RedrawLockDepth(), 0);
  }
}

TEST_F(wwCustomDBGridFixedColumnsTest,
       TabEntersTheFixedColumnsAndLeavesThemWhereTheGridIsScrolled) {
  ShowFixed(true);
  // Born does not fit beside Price, so making it current scrolls the grid until it is the first
  // column in view.
  Grid->SetCurrentColumn(3);
  ASSERT_EQ(Grid->LeftCol(), BornCol);
  Key(VK_TAB);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(FieldIndex(), 0);
  EXPECT_EQ(Grid->LeftCol(), PriceCol) << "entering a fixed column scrolls back";
  Key(VK_TAB);
  EXPECT_EQ(FieldIndex(), 1);
  // Scrolled away again by hand, so that Tab out of Name has to choose between the next field,
  // Price, and the first column in view, Born.
  Grid->SetLeftCol(BornCol);
  Key(VK_TAB);
  EXPECT_EQ(FieldIndex(), 3) << "out of the fixed columns onto the first column in view";
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(FieldIndex(), 2);
  EXPECT_EQ(Grid->LeftCol(), PriceCol);
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(FieldIndex(), 1);
  EXPECT_EQ(RecNo(), 2);
}

TEST_F(wwCustomDBGridFixedColumnsTest, TabOnTheLastColumnStartsTheNextRecordAtItsFirstColumn) {
  ShowFixed(true, 0);
  Grid->SetCurrentColumn(3);
  // The grid must be scrolled beforehand, or reaching ID would not prove that Tab goes to the
  // record's first column and not to the first one in view.
  ASSERT_GT(Grid->LeftCol(), Grid->IndicatorCols());
  Key(VK_TAB);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(FieldIndex(), 0);
}

TEST_F(wwCustomDBGridFixedColumnsTest, TabIntoAFixedColumnStoresTheTextTypedBefore) {
  ShowFixed(true);
  Grid->SetCurrentColumn(2);
  Key(VK_F2);
  ASSERT_TRUE(Editor() && Editor()->Visible());
  Editor()->SelectAll();
  TestInput::TypeText(Editor(), "77");
  // Shift held while the editor hands the Tab to the grid.
  TestInput::KeyDown(Editor(), VK_TAB, {ssShift});
  Application->ProcessMessages();
  TestInput::KeyUp(Editor(), VK_TAB, {ssShift});
  // Shift+Tab goes from Price back to the fixed Name. The "77" belongs to Price, and Name keeping
  // "N1" shows that the text was not written into the column just entered.
  EXPECT_EQ(FieldIndex(), 1);
  EXPECT_EQ(Data->FieldByName("Price")->AsFloat(), 77.0);
  EXPECT_EQ(Data->FieldByName("Name")->AsString(), "N1");
}

TEST_F(wwCustomDBGridFixedColumnsTest, TheEditorKeepsClearOfAFixedColumnsLeftLine) {
  ShowFixed(true);
  // Where the editor lies in its cell: left edge and width against the cell's.
  auto placed = [this](int Field) {
    Grid->SetCurrentColumn(Field);
    Key(VK_F2);
    EXPECT_TRUE(Editor() && Editor()->Visible());
    // CellRect wants a grid column, so the indicator columns are added to the field index. The
    // returned point is a pair and no position: X is the editor's offset from the cell's left
    // edge, Y the difference in width.
    const TRect cell = Grid->CellRect(Field + Grid->IndicatorCols(), Grid->Row());
    return TPoint{Editor()->Left() - cell.Left, Editor()->Width() - cell.Width()};
  };
  const TPoint scrolled = placed(2);
  const TPoint fixed = placed(1);
  // The editor starts one pixel further right and is one pixel narrower, so its right edge stays
  // where it would be in a scrolled column.
  EXPECT_EQ(fixed.X, scrolled.X + 1);
  EXPECT_EQ(fixed.Y, scrolled.Y - 1) << "narrowed by the pixel it moved";
}

}  // namespace
