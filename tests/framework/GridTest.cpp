/*
 * Drives a TCustomGrid through a probe subclass inside a real form and checks geometry, scrolling,
 * selection, sizing, painting and keyboard handling. The fixture builds a five-by-five grid with
 * known extents, so expected pixels can be worked out by hand: column n starts at n * 41 and row n
 * at n * 21 until a test changes sizes or scrolls. Tests either call the grid's methods directly
 * or send simulated input, then read the grid's properties, its grabbed pixels or what the probe's
 * overrides recorded. Tests that need input or pixels call Show() first, usually after setting up
 * counts and options.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A colour of its own for every cell, so that grabbed pixels tell which cell is where.
TColor CellColor(int ACol, int ARow) {
  // The casts wrap above 255, which starts at index 8: 20 + 8 * 30 = 260 becomes 4. The cells
  // whose pixels are compared stay within column 4 and row 5, well below that.
  return RGB(static_cast<uint8_t>(20 + ACol * 30), static_cast<uint8_t>(20 + ARow * 30), 90);
}

// A grid that paints each cell in its colour and records what the base asks of it.
class TProbeGrid : public TCustomGrid {
 public:
  using TCustomGrid::CalcDrawInfo;
  using TCustomGrid::MoveColRow;
  using TCustomGrid::MoveColumn;
  using TCustomGrid::TCustomGrid;

  // Decides what SelectCell answers. While it is empty, every cell is accepted.
  std::function<bool(int ACol, int ARow)> Allow;
  // Cells passed to SelectCell, in call order and including refused ones.
  std::vector<TGridCoord> Asked;
  int TopLeftChanges = 0;
  int ColWidthChanges = 0;
  int RowHeightChanges = 0;
  // When set, CalcSizingState reports gsNormal whatever the base found, so a press on a line sizes
  // nothing.
  bool SizingRefused = false;
  int Clicks = 0;
  // From and to index of each finished column move.
  std::vector<std::pair<int, int>> ColumnMoves;
  std::map<std::pair<int, int>, TGridDrawState> States;  // as last drawn

 protected:
  // Does not call the base, so the cell's inside shows nothing but the probe's colour. A repaint
  // overwrites the recorded state of the cell, so States holds the latest drawing and not a
  // history.
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    Canvas()->Brush()->SetColor(CellColor(ACol, ARow));
    Canvas()->FillRect(ARect);
    States[{ACol, ARow}] = AState;
  }
  // The request is logged before Allow is consulted. Allow is tested first because calling an
  // empty std::function throws.
  bool SelectCell(int ACol, int ARow) override {
    Asked.push_back({ACol, ARow});
    return Allow ? Allow(ACol, ARow) : true;
  }
  void TopLeftChanged() override {
    ++TopLeftChanges;
    TCustomGrid::TopLeftChanged();
  }
  void ColWidthsChanged() override {
    ++ColWidthChanges;
    TCustomGrid::ColWidthsChanged();
  }
  void RowHeightsChanged() override {
    ++RowHeightChanges;
    TCustomGrid::RowHeightsChanged();
  }
  // The base works out the sizing first and only State is overridden afterwards; the index and
  // positions it filled in are left as they are.
  void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                       TGridDrawInfo& FixedInfo) override {
    TCustomGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
    if (SizingRefused) State = gsNormal;
  }
  void Click() override {
    ++Clicks;
    TCustomGrid::Click();
  }
  void ColumnMoved(int FromIndex, int ToIndex) override {
    ColumnMoves.push_back({FromIndex, ToIndex});
  }
};

class GridTest : public ::testing::Test {
 protected:
  // The grid has the form as owner and parent, so TearDown deletes only the form and the grid goes
  // with it. The form is not shown here, which lets a test change counts, options and scrolling
  // before a window appears.
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 300, 200);
    Grid = new TProbeGrid(Form);
    Grid->SetParent(Form);
    // Five columns of 40 and five rows of 20 with 1-pixel lines: 205 x 105 pixels.
    Grid->SetDefaultColWidth(40);
    Grid->SetDefaultRowHeight(20);
    Grid->SetBounds(0, 0, 250, 150);
  }
  void TearDown() override { delete Form; }

  // Waits until the form is really on screen, since simulated input and grabbed pixels depend on
  // that.
  void Show() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }

  // Drags with the left button from one client point to another.
  void Drag(int X1, int Y1, int X2, int Y2) {
    TestInput::MousePress(Grid, mbLeft, X1, Y1);
    TestInput::MouseMove(Grid, (X1 + X2) / 2, (Y1 + Y2) / 2);
    TestInput::MouseMove(Grid, X2, Y2);
    TestInput::MouseRelease(Grid, mbLeft, X2, Y2);
  }

  TForm* Form = nullptr;
  TProbeGrid* Grid = nullptr;
};

// With column 1 at 30 wide, column 2 starts at 40 + 1 + 30 + 1 = 72. Row 2 is 25 high, so row 3
// starts at 42 + 25 + 1 = 68 and the position after the last row is 68 + 2 * 21 = 110. One index
// past the end still has a rectangle; anything further out, or negative, gives an empty one.
TEST_F(GridTest, CellRectsFollowExtentsLinesAndScrolling) {
  Grid->SetColWidths(1, 30);
  Grid->SetRowHeights(2, 25);
  struct Case {
    int Col, Row;
    TRect Expected;
  } cases[] = {
      {0, 0, Rect(0, 0, 40, 20)},
      {1, 0, Rect(41, 0, 71, 20)},
      {2, 1, Rect(72, 21, 112, 41)},
      {4, 2, Rect(154, 42, 194, 67)},
      {1, 5, Rect(41, 110, 71, 130)},  // the row just past the last one
      {5, 5, Rect(195, 110, 235, 130)},
      {-1, 0, TRect{}},
      {0, 6, TRect{}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Grid->CellRect(k.Col, k.Row), k.Expected) << k.Col << "," << k.Row;

  // Scrolled: the fixed row and column stay, the cells above TopRow are not shown.
  Grid->SetRowCount(20);
  // Row 3 now follows directly after fixed row 0 and its line, so its top is 21. The taller row 2
  // is scrolled away and no longer counts.
  Grid->SetTopRow(3);
  EXPECT_EQ(Grid->TopRow(), 3);
  EXPECT_EQ(Grid->CellRect(1, 1), TRect{});
  EXPECT_EQ(Grid->CellRect(1, 0), Rect(41, 0, 71, 20));
  EXPECT_EQ(Grid->CellRect(1, 3), Rect(41, 21, 71, 41));
  // A cell cut by the client's edge is cut too.
  EXPECT_EQ(Grid->CellRect(2, 9).Bottom, Grid->ClientHeight());
}

// Cell (2, 1) has two column lines to its left and one row line above it. With width 3 that gives
// 2 * 40 + 2 * 3 = 86 and 20 + 3 = 23. MouseCoord must agree with CellRect at the cell's first
// pixel for each width.
TEST_F(GridTest, TheGridLineWidthSpacesTheCells) {
  struct Case {
    int LineWidth;
    TRect Expected;  // of cell (2, 1)
  } cases[] = {{0, Rect(80, 20, 120, 40)}, {1, Rect(82, 21, 122, 41)}, {3, Rect(86, 23, 126, 43)}};
  for (const Case& k : cases) {
    Grid->SetGridLineWidth(k.LineWidth);
    EXPECT_EQ(Grid->CellRect(2, 1), k.Expected) << "line width " << k.LineWidth;
    EXPECT_EQ(Grid->MouseCoord(k.Expected.Left, k.Expected.Top), (TGridCoord{2, 1}));
  }
}

TEST_F(GridTest, ExtentChangesReachTheirVirtualsOnlyWhenSomethingChanged) {
  // Cleared because the default sizes set in SetUp may already have counted.
  Grid->ColWidthChanges = Grid->RowHeightChanges = 0;
  Grid->SetColWidths(1, 30);
  // Setting the same width again must not call ColWidthsChanged, so the count stays at 1.
  Grid->SetColWidths(1, 30);
  Grid->SetRowHeights(2, 25);
  Grid->SetDefaultRowHeight(18);
  EXPECT_EQ(Grid->ColWidthChanges, 1);
  EXPECT_EQ(Grid->RowHeightChanges, 2);
  EXPECT_EQ(Grid->RowHeights(2), 18) << "a new default resets every row";
}

// With TopRow at 4, y = 21 is the top of row 4 and y = 50 falls into row 5, which spans 42 to 62.
// The table is 205 pixels wide, so x = 204 is still the line of column 4 while x = 206 hits
// nothing and gives (-1, -1).
TEST_F(GridTest, MouseCoordFindsTheCellUnderAPoint) {
  Grid->SetRowCount(20);
  Grid->SetTopRow(4);
  struct Case {
    int X, Y;
    TGridCoord Expected;
  } cases[] = {
      // 40,20 lies on the lines after cell 0,0: a line belongs to the cell before it.
      {0, 0, {0, 0}},      {39, 19, {0, 0}},  {40, 20, {0, 0}},
      {41, 21, {1, 4}},    {100, 50, {2, 5}}, {204, 21, {4, 4}},
      {206, 21, {-1, -1}}, {-1, 5, {-1, -1}}, {5, 1000, {-1, -1}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Grid->MouseCoord(k.X, k.Y), k.Expected) << k.X << "," << k.Y;
}

// The counts start at five, so five fixed rows would leave none to scroll, and column index 5 is
// one past the last. Reducing the row count does not throw: the fixed count gives way, from 1 to
// 0, and the current row moves to 0 with it.
TEST_F(GridTest, FixedCountsStayBelowTheCounts) {
  EXPECT_THROW(Grid->SetFixedRows(5), EInvalidGridOperation);
  EXPECT_THROW(Grid->SetFixedCols(-1), EInvalidGridOperation);
  EXPECT_THROW(Grid->SetColWidths(5, 10), EInvalidGridOperation);
  Grid->SetRowCount(1);
  EXPECT_EQ(Grid->FixedRows(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  Grid->SetFixedCols(0);
  EXPECT_EQ(Grid->Col(), 0);
}

// A refusal on the column also holds back the row: asking for (3, 4) leaves the cell at (2, 3)
// rather than moving it halfway to (2, 4).
TEST_F(GridTest, MoveColRowAsksSelectCellAndStaysWhenRefused) {
  Grid->Allow = [](int ACol, int ARow) { return ACol != 3; };
  Grid->MoveColRow(2, 3, true, true);
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 3);
  Grid->MoveColRow(3, 4, true, true);
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 3);
  ASSERT_EQ(Grid->Asked.size(), 2u);
  EXPECT_EQ(Grid->Asked[1], (TGridCoord{3, 4}));
  // Column 5 is out of range and throws before SelectCell is asked, so the log keeps its two
  // entries.
  EXPECT_THROW(Grid->MoveColRow(5, 1, true, true), EInvalidGridOperation);
  EXPECT_EQ(Grid->Asked.size(), 2u);
}

// The third argument says whether the anchor moves along. Kept at (1, 1) while the current cell
// goes to (3, 2), it spans a block given as left, top, right, bottom.
TEST_F(GridTest, MovingWithoutTheAnchorSelectsABlock) {
  Grid->MoveColRow(1, 1, true, true);
  Grid->MoveColRow(3, 2, false, true);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 2}));
  // Row selection widens the block to the last column, 4, but leaves its rows alone.
  Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 4, 2}));
}

TEST_F(GridTest, MovingTheCurrentCellScrollsItIntoView) {
  Grid->SetRowCount(30);
  Show();
  // Read after showing, when the client size is settled.
  const int visible = Grid->VisibleRowCount();
  Grid->SetRow(20);
  // The grid scrolls no further than needed, so row 20 becomes the last fully visible row. With
  // six visible rows, TopRow would be 15.
  EXPECT_EQ(Grid->TopRow(), 20 - visible + 1);
  EXPECT_EQ(Grid->TopLeftChanges, 1);
  // Going up, the target becomes the top row instead. Each of the two scrolls fires TopLeftChanged
  // just once.
  Grid->SetRow(2);
  EXPECT_EQ(Grid->TopRow(), 2);
  EXPECT_EQ(Grid->TopLeftChanges, 2);
}

// At first 205 x 105 pixels fit into 250 x 150. Thirty rows need 630 pixels and bring the vertical
// bar, which takes width from the client area; ten columns need 410 and bring the horizontal one,
// which takes height. Without bars the client area is whole again, even though the table still
// does not fit.
TEST_F(GridTest, ScrollBarsShowOnlyWhenTheTableDoesNotFit) {
  Show();
  EXPECT_EQ(Grid->ClientRect(), Rect(0, 0, 250, 150));
  Grid->SetRowCount(30);
  EXPECT_EQ(Grid->ClientRect(), Rect(0, 0, 250 - TWindowScrollBar::Size, 150));
  Grid->SetColCount(10);
  EXPECT_EQ(Grid->ClientRect(),
            Rect(0, 0, 250 - TWindowScrollBar::Size, 150 - TWindowScrollBar::Size));
  Grid->SetScrollBars(ssNone);
  EXPECT_EQ(Grid->ClientRect(), Rect(0, 0, 250, 150));
}

// The bars lie inside the grid's own bounds, so the clicks go to the grid near its right edge, 4
// pixels from the bottom and top for the two arrows. Scrolling leaves the current row at 1 even
// when that row is out of view, and a press on the bar does not count as a Click.
TEST_F(GridTest, TheScrollBarArrowScrollsAndTopLeftChangedFires) {
  Grid->SetRowCount(30);
  Show();
  const int barX = Grid->Width() - TWindowScrollBar::Size / 2;
  TestInput::MouseClick(Grid, barX, Grid->Height() - 4);
  EXPECT_EQ(Grid->TopRow(), 2);
  EXPECT_EQ(Grid->TopLeftChanges, 1);
  EXPECT_EQ(Grid->Row(), 1);
  TestInput::MouseClick(Grid, barX, 4);
  EXPECT_EQ(Grid->TopRow(), 1);
  EXPECT_EQ(Grid->TopLeftChanges, 2);
  EXPECT_EQ(Grid->Clicks, 0);
}

TEST_F(GridTest, ThumbTrackingMovesOnlyTopRowWhileDragging) {
  Grid->SetRowCount(100);
  Show();
  const int barX = Grid->Width() - TWindowScrollBar::Size / 2;
  const int thumbY = TWindowScrollBar::Size + 3;  // the thumb starts at the top of the track
  // Starts each run from TopRow 1 and returns the top row seen before the button is released,
  // which is where the two modes differ.
  auto dragThumb = [&](bool Tracking) {
    Grid->SetTopRow(1);
    Grid->SetOptions(Tracking ? Grid->Options() + TGridOptions{goThumbTracking}
                              : Grid->Options() - TGridOptions{goThumbTracking});
    TestInput::MousePress(Grid, mbLeft, barX, thumbY);
    TestInput::MouseMove(Grid, barX, thumbY + 40);
    int whileDragging = Grid->TopRow();
    TestInput::MouseRelease(Grid, mbLeft, barX, thumbY + 40);
    return whileDragging;
  };

  EXPECT_GT(dragThumb(true), 1);
  const int tracked = Grid->TopRow();
  EXPECT_GT(tracked, 1);
  EXPECT_EQ(Grid->Row(), 1);

  // Without tracking the top row waits for the release, then lands on the same row as the tracked
  // drag of equal length.
  EXPECT_EQ(dragThumb(false), 1);
  EXPECT_EQ(Grid->TopRow(), tracked);
  EXPECT_EQ(Grid->Row(), 1);
}

// With no fixed columns, column 0 ends at x = 40, and y = 10 lies in the fixed header row where
// sizing is allowed. Releasing at 63 makes the column 63 wide, which puts the end of column 1 at
// 64 + 40 = 104 for the drags that follow.
TEST_F(GridTest, DraggingAColumnEndSizesTheColumn) {
  Grid->SetFixedCols(0);
  Grid->SetOptions(Grid->Options() + TGridOptions{goColSizing});
  Show();
  Drag(40, 10, 63, 10);
  EXPECT_EQ(Grid->ColWidths(0), 63);
  // Within the scrolled rows the press selects instead.
  Drag(104, 50, 130, 50);
  EXPECT_EQ(Grid->ColWidths(1), 40);
  EXPECT_EQ(Grid->GridState(), gsNormal);
  // A descendant's CalcSizingState decides whether a press sizes at all.
  Grid->SizingRefused = true;
  Drag(104, 10, 130, 10);
  EXPECT_EQ(Grid->ColWidths(1), 40);
  EXPECT_EQ(Grid->GridState(), gsNormal);
}

// Row 0 grows from 20 to 34, so row 1 spans 35 to 55. The second drag ends at 36, only 1 pixel
// below the row's top.
TEST_F(GridTest, DraggingARowEndSizesTheRow) {
  Grid->SetFixedRows(0);
  Grid->SetOptions(Grid->Options() + TGridOptions{goRowSizing});
  Show();
  Drag(10, 20, 10, 34);
  EXPECT_EQ(Grid->RowHeights(0), 34);
  // Dragging a row end up to one pixel leaves the row as it was.
  Drag(10, 55, 10, 36);
  EXPECT_EQ(Grid->RowHeights(1), 20);
}

// With column 1 at 30 wide, x = 55 lies in column 1 and x = 180 in column 4, which spans 154 to
// 194. The width travels with the column, and the former column 2 with its 40 pixels slides down
// to index 1.
TEST_F(GridTest, DraggingAColumnHeaderMovesTheColumn) {
  Grid->SetColWidths(1, 30);
  Grid->SetOptions(Grid->Options() + TGridOptions{goColMoving});
  Show();
  Drag(55, 10, 180, 10);
  ASSERT_EQ(Grid->ColumnMoves.size(), 1u);
  EXPECT_EQ(Grid->ColumnMoves[0], std::make_pair(1, 4));
  EXPECT_EQ(Grid->ColWidths(4), 30);
  EXPECT_EQ(Grid->ColWidths(1), 40);
}

// The drag runs from cell (1, 1) to cell (3, 3), and the whole gesture gives one Click. The Shift
// click on (4, 4) then keeps the anchor at (1, 1) and only moves the far corner.
TEST_F(GridTest, DraggingOverCellsSelectsARange) {
  Show();
  Drag(50, 30, 130, 70);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 3}));
  EXPECT_EQ(Grid->Col(), 3);
  EXPECT_EQ(Grid->Clicks, 1);
  TestInput::MouseClick(Grid, 180, 90, mbLeft, {ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 4, 4}));
}

TEST_F(GridTest, ASelectionDraggedPastTheBottomScrollsOn) {
  Grid->SetRowCount(30);
  Show();
  TestInput::MousePress(Grid, mbLeft, 50, 30);
  TestInput::MouseMove(Grid, 50, Grid->Height() + 10);
  // The pointer stays still below the grid, so the further scrolling comes from the grid itself
  // and not from new mouse moves.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return Grid->TopRow() > 3; }));
  TestInput::MouseRelease(Grid, mbLeft, 50, Grid->Height() + 10);
  const int top = Grid->TopRow();
  EXPECT_EQ(Grid->Selection().Top, 1);
  EXPECT_EQ(Grid->Selection().Bottom, Grid->Row());
  // This condition never holds, so the call just lets time pass. A grid that went on scrolling
  // after the release would show a different top row afterwards.
  TestInput::WaitUntil([] { return false; }, 150);
  EXPECT_EQ(Grid->TopRow(), top);
}

// One notch moves the current row by one: two notches down lead from row 1 to row 3, one notch up
// back to row 2.
TEST_F(GridTest, TheWheelMovesTheCurrentRow) {
  Grid->SetRowCount(30);
  Show();
  TestInput::MouseWheel(Grid, 60, 60, -2 * WHEEL_DELTA);
  EXPECT_EQ(Grid->Row(), 3);
  TestInput::MouseWheel(Grid, 60, 60, WHEEL_DELTA);
  EXPECT_EQ(Grid->Row(), 2);
}

// Row 1 is left out of the loop because it is scrolled away with TopRow at 2 and its rectangle
// would be empty. Probing two opposite corners of each cell also catches a wrong extent, not just
// a wrong origin.
TEST_F(GridTest, CellsArePaintedAtTheirCellRects) {
  Grid->SetColWidths(2, 25);
  Grid->SetRowCount(12);
  Grid->SetTopRow(2);
  Show();
  auto pixels = TestInput::Grab(Grid);
  TCanvas* c = pixels->Canvas();
  for (int col = 0; col < 5; ++col)
    for (int row : {0, 2, 3, 5}) {
      TRect r = Grid->CellRect(col, row);
      ASSERT_FALSE(IsRectEmpty(r)) << col << "," << row;
      // Fixed cells carry a raised inner edge; look inside it.
      TColor expected = CellColor(col, row);
      EXPECT_EQ(c->Pixels(r.Left + 2, r.Top + 2), expected) << col << "," << row;
      EXPECT_EQ(c->Pixels(r.Right - 3, r.Bottom - 3), expected) << col << "," << row;
    }
  // Lines after the cells: black in the fixed area, silver between the scrolled cells.
  TRect fixed = Grid->CellRect(0, 2);
  // Right and Bottom of a cell rectangle are exclusive, so these coordinates name the first pixel
  // of the line after the cell.
  EXPECT_EQ(c->Pixels(fixed.Right, fixed.Top + 5), clBlack);
  TRect cell = Grid->CellRect(2, 3);
  EXPECT_EQ(c->Pixels(cell.Right, cell.Top + 5), clSilver);
  EXPECT_EQ(c->Pixels(cell.Left + 5, cell.Bottom), clSilver);
  // Right of the last column the grid shows its colour.
  EXPECT_EQ(c->Pixels(Grid->CellRect(4, 3).Right + 3, cell.Top + 5), ColorToRGB(clWindow));
}

// The focused cell (2, 2) belongs to the selection too, but is told so only with
// goDrawFocusSelected. The option changes nothing for the other cells.
TEST_F(GridTest, DrawCellIsToldWhichCellsAreFixedSelectedAndFocused) {
  Show();
  Grid->SetFocus();
  Grid->MoveColRow(1, 1, true, true);
  Grid->MoveColRow(2, 2, false, true);  // the selection runs from (1, 1) to the current (2, 2)
  struct Case {
    int Col, Row;
    TGridDrawState Plain, FocusSelected;  // without and with goDrawFocusSelected
  } cases[] = {
      {0, 0, {gdFixed}, {gdFixed}},
      {1, 0, {gdFixed}, {gdFixed}},
      {0, 2, {gdFixed}, {gdFixed}},
      {1, 1, {gdSelected}, {gdSelected}},
      {2, 2, {gdFocused}, {gdFocused, gdSelected}},
      {3, 3, {}, {}},
  };
  // Grabbing makes the grid paint, which fills States; the second grab replaces those entries
  // after the option has changed.
  TestInput::Grab(Grid);
  for (const Case& k : cases)
    EXPECT_EQ(Grid->States[std::make_pair(k.Col, k.Row)], k.Plain) << k.Col << "," << k.Row;
  Grid->SetOptions(Grid->Options() + TGridOptions{goDrawFocusSelected});
  TestInput::Grab(Grid);
  for (const Case& k : cases)
    EXPECT_EQ(Grid->States[std::make_pair(k.Col, k.Row)], k.FocusSelected) << k.Col << "," << k.Row;
}

// The local class leaves DrawCell alone, so the colours seen here come from the base's default
// drawing. System colours go through ColorToRGB because a grabbed pixel holds a plain RGB value.
TEST_F(GridTest, DefaultDrawingFillsTheSelectionWhenDrawCellDrawsNothing) {
  class TBlankGrid : public TCustomGrid {
   public:
    using TCustomGrid::TCustomGrid;
  };
  auto* blank = new TBlankGrid(Form);
  blank->SetParent(Form);
  blank->SetBounds(0, 0, 250, 150);
  blank->SetSelection({1, 1, 2, 2});
  Show();

  auto pixels = TestInput::Grab(blank);
  TRect selected = blank->CellRect(2, 2);
  TRect plain = blank->CellRect(3, 3);
  TRect fixed = blank->CellRect(0, 3);
  EXPECT_EQ(pixels->Canvas()->Pixels(selected.Left + 5, selected.Top + 5), ColorToRGB(clHighlight));
  EXPECT_EQ(pixels->Canvas()->Pixels(plain.Left + 5, plain.Top + 5), ColorToRGB(clWindow));
  EXPECT_EQ(pixels->Canvas()->Pixels(fixed.Left + 5, fixed.Top + 5), ColorToRGB(clBtnFace));
  // Only the colour changes, so the rectangles taken before remain valid for the new grab.
  blank->SetFixedColor(clTeal);
  pixels = TestInput::Grab(blank);
  EXPECT_EQ(pixels->Canvas()->Pixels(fixed.Left + 5, fixed.Top + 5), clTeal);
}

TEST_F(GridTest, KeysMoveTheCurrentCell) {
  Grid->SetRowCount(30);
  Show();
  Grid->SetFocus();
  const int page = Grid->VisibleRowCount();
  // The cases build on each other: each key starts from the cell the previous one reached. At an
  // edge the cell stays put, as with Up in row 1 or Right in column 4, and Home goes to column 1
  // because column 0 is fixed.
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    TGridCoord Expected;
  } cases[] = {
      {VK_RIGHT, {}, {2, 1}}, {VK_DOWN, {}, {2, 2}},       {VK_UP, {}, {2, 1}},
      {VK_UP, {}, {2, 1}},    {VK_END, {}, {4, 1}},        {VK_RIGHT, {}, {4, 1}},
      {VK_HOME, {}, {1, 1}},  {VK_LEFT, {}, {1, 1}},       {VK_NEXT, {}, {1, 1 + page}},
      {VK_PRIOR, {}, {1, 1}}, {VK_END, {ssCtrl}, {4, 29}}, {VK_HOME, {ssCtrl}, {1, 1}},
  };
  for (const Case& k : cases) {
    TestInput::KeyPress(Grid, k.Key, k.Shift);
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), k.Expected) << "key " << k.Key;
  }
  // Page Down scrolls as well as moving the cell: from top row 1 the view advances by one page, so
  // six visible rows would give 7.
  TestInput::KeyPress(Grid, VK_NEXT);
  EXPECT_EQ(Grid->TopRow(), 1 + page);
  EXPECT_TRUE(Grid->Focused());
}

// The anchor stays at (1, 1) while Shift is held. The plain arrow afterwards moves on from the
// current cell (2, 2), not from the anchor, and shrinks the selection to that one cell.
TEST_F(GridTest, ShiftWithArrowsExtendsTheSelection) {
  Show();
  Grid->SetFocus();
  TestInput::KeyPress(Grid, VK_DOWN, {ssShift});
  TestInput::KeyPress(Grid, VK_RIGHT, {ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2}));
  TestInput::KeyPress(Grid, VK_RIGHT);
  EXPECT_EQ(Grid->Selection(), (TGridRect{3, 2, 3, 2}));
}

// Column 3 is no tab stop, so two tabs go from column 1 over 2 to 4. The next one wraps to the
// first scrolled column of the following row, and Shift+Tab undoes that wrap.
TEST_F(GridTest, TabStepsThroughTabStopColumnsWithGoTabs) {
  auto* next = new TProbeGrid(Form);
  next->SetParent(Form);
  next->SetBounds(0, 160, 50, 30);
  Grid->SetTabStops(3, false);
  Grid->SetOptions(Grid->Options() + TGridOptions{goTabs});
  Show();
  Grid->SetFocus();
  TestInput::KeyPress(Grid, VK_TAB);
  TestInput::KeyPress(Grid, VK_TAB);
  EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{4, 1}));
  TestInput::KeyPress(Grid, VK_TAB);
  EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{1, 2}));
  TestInput::KeyPress(Grid, VK_TAB, {ssShift});
  EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{4, 1}));
  EXPECT_TRUE(Grid->Focused());
  // Without goTabs, Tab belongs to the form and moves the focus on.
  Grid->SetOptions(Grid->Options() - TGridOptions{goTabs});
  TestInput::KeyPress(Grid, VK_TAB);
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(Grid->Col(), 4);
}

TEST_F(GridTest, APressTakesTheFocus) {
  auto* other = new TProbeGrid(Form);
  other->SetParent(Form);
  // Placed below the grid, which ends at y = 150, so the click at (100, 50) cannot land on it.
  other->SetBounds(0, 160, 50, 30);
  Show();
  other->SetFocus();
  TestInput::MouseClick(Grid, 100, 50);
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 2}));
}

}  // namespace
