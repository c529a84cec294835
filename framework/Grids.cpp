/*
 * Keeps a scrolling table of cells: sizes per column and row, a current cell with a selection
 * anchor, the first scrolled cell, two scroll bars the grid paints itself and an in-place editor.
 * Geometry is worked out on demand: AxisInfo describes one direction, and hit testing, cell
 * rectangles and scrolling read from it. Cells are placed in an unmirrored layout, which LayoutX
 * and LayoutRect convert for right-to-left windows. Changes of size go through UpdateScrollRange,
 * which settles the bars first and then clamps the top-left cell to the new range.
 */
#include "framework/Grids.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/Timer.h"

namespace {

void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count) throw EInvalidGridOperation("Grid index out of range");
}

// Keeps a column or row index in its place when another one moves from From to To.
void MoveAdjust(int& Index, int From, int To) {
  // Moving 1 to 3 takes 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 takes 3 to 1, 1 to 2 and 2 to 3.
  // Indexes outside the two ends stay.
  if (Index == From)
    Index = To;
  else if (From < Index && Index <= To)
    --Index;
  else if (To <= Index && Index < From)
    ++Index;
}

template <class T>
void MoveEntry(std::vector<T>& Entries, int From, int To) {
  // The copy is taken before erase shifts the entries. To then counts in the shortened vector,
  // which puts the entry at its final index in both directions: A B C D with 1 moved to 3 becomes
  // A C D B.
  T moved = Entries[From];
  Entries.erase(Entries.begin() + From);
  Entries.insert(Entries.begin() + To, moved);
}

}  // namespace

int TGridAxisDrawInfo::Span(int Index) const {
  // A negative extent takes no room at all, while an extent of 0 still takes its line.
  int extent = GetExtent(Index);
  return extent < 0 ? 0 : extent + EffectiveLineWidth;
}

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColWidths(FColCount, FDefaultColWidth),
      FRowHeights(FRowCount, FDefaultRowHeight),
      FTabStops(FColCount, true),
      FScrollTimer(std::make_unique<TTimer>(nullptr)) {
  // The grid fires Click itself when a press moves the current cell.
  ControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};
  SetParentColor(false);
  SetColor(clWindow);
  SetBounds(Left(), Top(), 320, 120);
  SetTabStop(true);
  FScrollTimer->SetEnabled(false);
  FScrollTimer->SetInterval(60);
  FScrollTimer->OnTimer = [this](TObject* Sender) { ScrollTimerTick(Sender); };
  ResetCurrentCell();
}

// The editor is the grid's child and goes with the grid's other children.
TCustomGrid::~TCustomGrid() = default;

// --- Table size and extents ----------------------------------------------------------------

void TCustomGrid::SetColCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FColCount) return;
  // At least one column must scroll: with 2 fixed columns, a count of 2 leaves 1 fixed. This has
  // to precede ChangeSize, whose std::clamp needs the fixed count to be no more than the last
  // index.
  if (Value <= FFixedCols) FFixedCols = Value - 1;
  ChangeSize(Value, FRowCount);
}

void TCustomGrid::SetRowCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FRowCount) return;
  if (Value <= FFixedRows) FFixedRows = Value - 1;
  ChangeSize(FColCount, Value);
}

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
  FColWidths.resize(NewColCount, FDefaultColWidth);
  FTabStops.resize(NewColCount, true);
  FRowHeights.resize(NewRowCount, FDefaultRowHeight);
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  // Pulls a cell back into the scrollable part. The counts are already the new ones, and the
  // scroll range below is worked out from the clamped top-left cell.
  auto keep = [this](TGridCoord& Cell) {
    Cell.X = std::clamp(Cell.X, FFixedCols, FColCount - 1);
    Cell.Y = std::clamp(Cell.Y, FFixedRows, FRowCount - 1);
  };
  keep(FCurrent);
  keep(FAnchor);
  keep(FTopLeft);
  // A cell that is gone takes no text back.
  if (FInplaceCol >= FColCount || FInplaceRow >= FRowCount) {
    FInplaceCol = FInplaceRow = -1;
    HideEditor();
  }
  UpdateScrollRange();
  InvalidateGrid();
  UpdateEdit();
}

void TCustomGrid::SetFixedCols(int Value) {
  if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
  if (Value >= FColCount)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (Value == FFixedCols) return;
  FFixedCols = Value;
  // The old current cell may now be a fixed one, so the selection and the scroll position start
  // over.
  ResetCurrentCell();
}

void TCustomGrid::SetFixedRows(int Value) {
  if (Value < 0) throw EInvalidGridOperation("Grid index out of range");
  if (Value >= FRowCount)
    throw EInvalidGridOperation("Fixed row count must be less than row count");
  if (Value == FFixedRows) return;
  FFixedRows = Value;
  ResetCurrentCell();
}

void TCustomGrid::ResetCurrentCell() {
  FCurrent = {FFixedCols, FFixedRows};
  FAnchor = FCurrent;
  FTopLeft = FCurrent;
  UpdateScrollRange();
  InvalidateGrid();
  UpdateEdit();
}

int TCustomGrid::ColWidths(int Index) const {
  // Reading outside the table gives the default width, whereas SetColWidths throws. CellSpan
  // relies on this when asked for the cell one past the last.
  return Index >= 0 && Index < FColCount ? FColWidths[Index] : FDefaultColWidth;
}

void TCustomGrid::SetColWidths(int Index, int Value) {
  CheckIndex(Index, FColCount);
  if (FColWidths[Index] == Value) return;
  FColWidths[Index] = Value;
  ColWidthsChanged();
}

int TCustomGrid::RowHeights(int Index) const {
  return Index >= 0 && Index < FRowCount ? FRowHeights[Index] : FDefaultRowHeight;
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
  CheckIndex(Index, FRowCount);
  if (FRowHeights[Index] == Value) return;
  FRowHeights[Index] = Value;
  RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
  if (Value == FDefaultColWidth) return;
  FDefaultColWidth = Value;
  std::fill(FColWidths.begin(), FColWidths.end(), Value);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  if (Value == FDefaultRowHeight) return;
  FDefaultRowHeight = Value;
  std::fill(FRowHeights.begin(), FRowHeights.end(), Value);
  RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  UpdateScrollRange();
  InvalidateGrid();
}

bool TCustomGrid::TabStops(int Index) const {
  return Index >= 0 && Index < FColCount ? FTabStops[Index] : true;
}

void TCustomGrid::SetTabStops(int Index, bool Value) {
  CheckIndex(Index, FColCount);
  FTabStops[Index] = Value;
}

void TCustomGrid::ColWidthsChanged() {
  UpdateScrollRange();
  InvalidateGrid();
  UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollRange();
  InvalidateGrid();
  UpdateEdit();
}

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  CheckIndex(FromIndex, FColCount);
  CheckIndex(ToIndex, FColCount);
  if (FromIndex == ToIndex) return;
  // Width, tab stop and indexes move with the column, so the current cell stays with its column.
  // FTopLeft is left alone: the view does not scroll along.
  MoveEntry(FColWidths, FromIndex, ToIndex);
  MoveEntry(FTabStops, FromIndex, ToIndex);
  MoveAdjust(FCurrent.X, FromIndex, ToIndex);
  MoveAdjust(FAnchor.X, FromIndex, ToIndex);
  if (FInplaceCol >= 0) MoveAdjust(FInplaceCol, FromIndex, ToIndex);
  // Called once the grid's own state is in the new order, so an override sees the final positions.
  ColumnMoved(FromIndex, ToIndex);
  InvalidateGrid();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  CheckIndex(FromIndex, FRowCount);
  CheckIndex(ToIndex, FRowCount);
  if (FromIndex == ToIndex) return;
  MoveEntry(FRowHeights, FromIndex, ToIndex);
  MoveAdjust(FCurrent.Y, FromIndex, ToIndex);
  MoveAdjust(FAnchor.Y, FromIndex, ToIndex);
  if (FInplaceRow >= 0) MoveAdjust(FInplaceRow, FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  InvalidateGrid();
}

// --- Options and looks -----------------------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions Value) {
  // A whole-row selection never edits in place.
  if (Value.Contains(goRowSelect)) Value.Exclude(goAlwaysShowEditor);
  if (Value == FOptions) return;
  FOptions = Value;
  if (!FOptions.Contains(goEditing))
    HideEditor();
  else if (!FEditorMode && FOptions.Contains(goAlwaysShowEditor))
    ShowEditor();
  UpdateScrollRange();
  InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  // The scroll styles are set in CreateParams, so an existing window has to be made anew;
  // CreateWnd then updates the scroll range.
  if (HandleAllocated())
    RecreateWnd();
  else
    UpdateScrollRange();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  InvalidateGrid();
}

// --- Geometry ------------------------------------------------------------------------------

TGridAxisDrawInfo TCustomGrid::AxisInfo(bool Horizontal, int Extent) const {
  // Extent is passed in rather than read, because UpdateScrollRange tries sizes the client area
  // does not have yet.
  TGridAxisDrawInfo axis;
  const TGridOptions lines = Horizontal ? TGridOptions{goFixedVertLine, goVertLine}
                                        : TGridOptions{goFixedHorzLine, goHorzLine};
  // One of the two line options is enough to reserve the line after every cell of the axis, fixed
  // or not.
  axis.EffectiveLineWidth = (FOptions * lines).Empty() ? 0 : FGridLineWidth;
  axis.GridExtent = Extent;
  axis.FixedCellCount = Horizontal ? FFixedCols : FFixedRows;
  axis.FirstGridCell = Horizontal ? FTopLeft.X : FTopLeft.Y;
  axis.GridCellCount = Horizontal ? FColCount : FRowCount;
  if (Horizontal)
    axis.GetExtent = [this](int Index) { return ColWidths(Index); };
  else
    axis.GetExtent = [this](int Index) { return RowHeights(Index); };
  CalcAxis(axis);
  return axis;
}

// A cell counts as shown whole when its line may be cut off but the cell itself is not.
void TCustomGrid::CalcAxis(TGridAxisDrawInfo& Axis) {
  // With an extent of 98, a line of 1, one fixed cell of 20 and others of 25, the edges fall at
  // 21, 47, 73, 99 and 125. The third scrolled cell still counts as whole, since 99 is within 98 +
  // 1; the fourth does not, and GridBoundary becomes 98. When the cells run out earlier, it is the
  // edge of the last one.
  int pos = 0;
  for (int i = 0; i < Axis.FixedCellCount; ++i) pos += Axis.Span(i);
  Axis.FixedBoundary = pos;
  Axis.FullVisBoundary = pos;
  // Holds even for a first cell larger than the window, so VisibleRowCount and VisibleColCount
  // come to at least 1 and a page scroll moves on.
  Axis.LastFullVisibleCell = Axis.FirstGridCell;
  for (int i = Axis.FirstGridCell; i < Axis.GridCellCount; ++i) {
    pos += Axis.Span(i);
    if (pos > Axis.GridExtent + Axis.EffectiveLineWidth) {
      pos = Axis.GridExtent;
      break;
    }
    Axis.LastFullVisibleCell = i;
    Axis.FullVisBoundary = pos;
  }
  Axis.GridBoundary = std::min(pos, Axis.GridExtent);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const {
  DrawInfo.Horz = AxisInfo(true, ClientWidth());
  DrawInfo.Vert = AxisInfo(false, ClientHeight());
}

int TCustomGrid::MaxFirstCell(const TGridAxisDrawInfo& Axis) {
  // The furthest useful first cell is the one that just brings the last cell into view whole. With
  // nothing to scroll it is the first cell after the fixed ones.
  if (Axis.GridCellCount <= Axis.FixedCellCount) return Axis.FixedCellCount;
  return FirstCellShowing(Axis, Axis.GridCellCount - 1);
}

int TCustomGrid::FirstCellShowing(const TGridAxisDrawInfo& Axis, int Index) {
  // Walks back from Index while whole cells fit. The line of the last one may be cut off, hence
  // the added line width: with a room of 78 and spans of 26, Index 9 gives 7. A cell too large for
  // the room is its own first cell.
  const int room = Axis.GridExtent - Axis.FixedBoundary + Axis.EffectiveLineWidth;
  int first = Index;
  int used = Axis.Span(first);
  while (first > Axis.FixedCellCount && used + Axis.Span(first - 1) <= room) {
    --first;
    used += Axis.Span(first);
  }
  return std::max(first, Axis.FixedCellCount);
}

bool TCustomGrid::CellSpan(const TGridAxisDrawInfo& Axis, int Index, int& Start, int& End) {
  // Start and End are set only when true is returned. Index may equal the cell count, which gives
  // the place after the last cell.
  if (Index < 0 || Index > Axis.GridCellCount) return false;
  int pos = 0;
  if (Index < Axis.FixedCellCount) {
    for (int i = 0; i < Index; ++i) pos += Axis.Span(i);
  } else {
    if (Index < Axis.FirstGridCell) return false;
    pos = Axis.FixedBoundary;
    for (int i = Axis.FirstGridCell; i < Index && pos < Axis.GridExtent; ++i) pos += Axis.Span(i);
  }
  if (pos >= Axis.GridExtent) return false;
  Start = pos;
  End = std::min(pos + std::max(Axis.GetExtent(Index), 0), Axis.GridExtent);
  return true;
}

int TCustomGrid::CellAt(const TGridAxisDrawInfo& Axis, int Pos) {
  if (Pos < 0 || Pos >= Axis.GridExtent) return -1;
  // A position in the fixed part is searched from cell 0, one beyond it from the first scrolled
  // cell. As Span includes the line, a point on a line belongs to the cell before it; past the
  // last cell the answer is -1.
  int first = Pos < Axis.FixedBoundary ? 0 : Axis.FirstGridCell;
  int end = Pos < Axis.FixedBoundary ? 0 : Axis.FixedBoundary;
  for (int i = first; i < Axis.GridCellCount; ++i) {
    end += Axis.Span(i);
    if (Pos < end) return i;
  }
  return -1;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const { return BoxRect({ACol, ARow, ACol, ARow}); }

TRect TCustomGrid::BoxRect(const TGridRect& ARect) const {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TRect r;
  // A block may start or end outside the shown part; its edges are those of the shown cells.
  auto edge = [](const TGridAxisDrawInfo& Axis, int From, int To, int& Start, int& End) {
    bool found = false;
    for (int i = From; i <= To; ++i) {
      int s = 0, e = 0;
      if (!CellSpan(Axis, i, s, e)) continue;
      if (!found) Start = s;
      End = e;
      found = true;
    }
    return found;
  };
  if (!edge(info.Horz, ARect.Left, ARect.Right, r.Left, r.Right) ||
      !edge(info.Vert, ARect.Top, ARect.Bottom, r.Top, r.Bottom))
    return {};
  return r;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord cell{CellAt(info.Horz, LayoutX(X)), CellAt(info.Vert, Y)};
  if (cell.X < 0 || cell.Y < 0) return {-1, -1};
  return cell;
}

// Pixel column X of the window is column Width - 1 - X of the mirrored layout.
int TCustomGrid::LayoutX(int X) const { return UseRightToLeftAlignment() ? Width() - 1 - X : X; }

TRect TCustomGrid::LayoutRect(const TRect& R) const {
  if (!UseRightToLeftAlignment()) return R;
  // Edges, unlike pixel columns, mirror without the 1, and left and right trade places: in a width
  // of 320, 10 to 60 becomes 260 to 310.
  return {Width() - R.Right, R.Top, Width() - R.Left, R.Bottom};
}

// A shown editor moves with its cell to the other side.
void TCustomGrid::CMBiDiModeChanged(TMessage& Message) {
  FHorzBar.SetReversed(UseRightToLeftAlignment());
  PlaceClientArea();
  TCustomControl::CMBiDiModeChanged(Message);
  PlaceEditor();
}

// Read right to left in a layout left unmirrored, the vertical bar stands at the window's
// left edge and the cells keep their order. The bar lies outside the client area there as it
// does at the right: the client area, and every client coordinate, starts past it.
void TCustomGrid::PlaceClientArea() { SetNonClientLeft(VertScrollBarStrip(this, FVertBarShown)); }

void TCustomGrid::SetLayoutMirroring(TCanvas* Canvas, bool On) const {
  if (UseRightToLeftAlignment()) Canvas->SetMirroring(On, Width());
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  TGridCoord cell = MouseCoord(X, Y);
  ACol = cell.X;
  ARow = cell.Y;
}

int TCustomGrid::VisibleRowCount() const {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

int TCustomGrid::VisibleColCount() const {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

// --- Current cell and selection ------------------------------------------------------------

void TCustomGrid::SetCol(int Value) {
  if (Value == FCurrent.X) return;
  MoveColRow(Value, FCurrent.Y, true, true);
  UpdateEdit();
}

void TCustomGrid::SetRow(int Value) {
  if (Value == FCurrent.Y) return;
  MoveColRow(FCurrent.X, Value, true, true);
  UpdateEdit();
}

TGridRect TCustomGrid::Selection() const {
  // The anchor may lie on either side of the current cell, so the corners are put in order here.
  // Whole-row selection covers all scrollable columns, whatever the two columns are.
  TGridRect r{std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y),
              std::max(FCurrent.X, FAnchor.X), std::max(FCurrent.Y, FAnchor.Y)};
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = FColCount - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  CheckIndex(Value.Left, FColCount);
  CheckIndex(Value.Right, FColCount);
  CheckIndex(Value.Top, FRowCount);
  CheckIndex(Value.Bottom, FRowCount);
  // The old area is taken before the fields change, so that both it and the new one are repainted.
  // SelectCell is not asked and the grid does not scroll.
  TGridRect old = Selection();
  FCurrent = {Value.Left, Value.Top};
  FAnchor = {Value.Right, Value.Bottom};
  InvalidateGridRect(old);
  InvalidateGridRect(Selection());
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
  CheckIndex(ACol, FColCount);
  CheckIndex(ARow, FRowCount);
  if (SelectCell(ACol, ARow)) MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
  MoveColRow(ACol, ARow, MoveAnchor, true);
  UpdateEdit();
  Click();
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
  TGridRect old = Selection();
  FCurrent = {ACol, ARow};
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  // Without goRangeSelect the anchor follows every move, which keeps the selection at one cell or
  // row.
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
  // Scrolls before the areas below are invalidated, as their rectangles depend on the top-left
  // cell.
  if (Show) ClampInView(FCurrent);
  InvalidateGridRect(old);
  InvalidateGridRect(Selection());
}

void TCustomGrid::ClampInView(TGridCoord Cell) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord topLeft = FTopLeft;
  auto clamp = [](const TGridAxisDrawInfo& Axis, int Index, int& First) {
    // Fixed cells are in view already. A cell before the shown ones becomes the first; one after
    // them becomes the last whole one: with room for three equal rows, going to row 9 makes row 7
    // the first.
    if (Index < Axis.FixedCellCount) return;
    if (Index < First)
      First = Index;
    else if (Index > Axis.LastFullVisibleCell)
      First = FirstCellShowing(Axis, Index);
  };
  if (!FOptions.Contains(goRowSelect)) clamp(info.Horz, Cell.X, topLeft.X);
  clamp(info.Vert, Cell.Y, topLeft.Y);
  MoveTopLeft(topLeft.X, topLeft.Y);
}

// --- Scrolling -----------------------------------------------------------------------------

int TCustomGrid::LeftColShowing(int ACol) const {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return FirstCellShowing(info.Horz, ACol);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  // Callers may ask for a cell beyond either end, as the scroll handlers do; it comes out as the
  // nearest valid one.
  ALeft = std::clamp(ALeft, FFixedCols, std::max(FFixedCols, MaxFirstCell(info.Horz)));
  ATop = std::clamp(ATop, FFixedRows, std::max(FFixedRows, MaxFirstCell(info.Vert)));
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  // FTopLeft is already new here: the repaint and the bar positions come first, then the editor is
  // placed at its cell's new rectangle.
  TopLeftMoved();
  TopLeftChanged();
}

void TCustomGrid::TopLeftMoved() {
  InvalidateGrid();
  UpdateScrollPos();
}

void TCustomGrid::TopLeftChanged() { PlaceEditor(); }

void TCustomGrid::PlaceEditor() {
  if (FEditorMode && FInplaceEdit)
    FInplaceEdit->UpdateLoc(LayoutRect(CellRect(FCurrent.X, FCurrent.Y)));
}

bool TCustomGrid::WantsBar(TScrollStyle Needed, uint32_t Style) const {
  if (FScrollBars != Needed && FScrollBars != ssBoth) return false;
  // Before there is a window the scroll bar setting decides alone; afterwards the window's style
  // must have the bit as well.
  return !HandleAllocated() || (WindowStyle() & Style) != 0;
}

void TCustomGrid::UpdateScrollRange() {
  const bool wantVert = WantsBar(ssVertical, WS_VSCROLL);
  const bool wantHorz = WantsBar(ssHorizontal, WS_HSCROLL);
  // Showing one bar narrows the client area, which may call for the other.
  bool vert = false, horz = false;
  // The flags can change one after the other: the first pass may find only the horizontal bar
  // needed, the second has less height and adds the vertical one, the third checks the columns
  // against the narrower width. The full Width and Height are used because the client size depends
  // on the flags being decided.
  for (int pass = 0; pass < 3; ++pass) {
    int width = std::max(Width() - (vert ? TWindowScrollBar::Size : 0), 0);
    int height = std::max(Height() - (horz ? TWindowScrollBar::Size : 0), 0);
    // A bar the descendant keeps shows when it says, as setting a window's scroll range
    // shows the bar whatever its style.
    vert = FVertBarOwned ? FVertBarOwnedShown
                         : wantVert && MaxFirstCell(AxisInfo(false, height)) > FFixedRows;
    horz = FHorzBarOwned ? FHorzBarOwnedShown
                         : wantHorz && MaxFirstCell(AxisInfo(true, width)) > FFixedCols;
  }
  if (vert != FVertBarShown || horz != FHorzBarShown) {
    FVertBarShown = vert;
    FHorzBarShown = horz;
    PlaceClientArea();
    Invalidate();
  }
  // Asking for the present position clamps it to the new range. It returns early when nothing
  // moved, so the bars are updated separately.
  MoveTopLeft(FTopLeft.X, FTopLeft.Y);
  UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const int maxTop = MaxFirstCell(info.Vert);
  const int maxLeft = MaxFirstCell(info.Horz);
  // The page is chosen so that Max - Page + 1 is the furthest top row: 101 rows with 1 fixed and a
  // maxTop of 91 give 1 to 100 with a page of 10. SetInfo runs before the test for a shown bar, so
  // a hidden one keeps current numbers.
  if (!FVertBarOwned &&
      FVertBar.SetInfo(FFixedRows, FRowCount - 1, FRowCount - maxTop, FTopLeft.Y) &&
      FVertBarShown) {
    TRect r = VertBarRect();
    InvalidateRect(&r, false);
  }
  if (!FHorzBarOwned &&
      FHorzBar.SetInfo(FFixedCols, FColCount - 1, FColCount - maxLeft, FTopLeft.X) &&
      FHorzBarShown) {
    TRect r = HorzBarRect();
    InvalidateRect(&r, false);
  }
}

void TCustomGrid::SetVertScrollInfo(int Min, int Max, int Page, int Pos, bool Shown) {
  // From the first call on the caller owns the bar: UpdateScrollPos leaves its numbers alone and
  // UpdateScrollRange takes Shown as it is. That is why the flag is set before UpdateScrollRange
  // runs.
  const bool first = !FVertBarOwned;
  FVertBarOwned = true;
  const bool changed = FVertBar.SetInfo(Min, Max, Page, Pos);
  if (first || Shown != FVertBarOwnedShown) {
    FVertBarOwnedShown = Shown;
    UpdateScrollRange();
  }
  if (!changed || !FVertBarShown) return;
  // The bar lies outside the client area: drawn at once, it leaves the client's pending
  // part as it was (a one-row scroll still repaints one row).
  TRect r = VertBarRect();
  if (HandleAllocated() && RedrawEnabled() && !Surface()->Empty()) {
    // The bar's rectangle is in client coordinates, while the surface starts at the window's edge.
    OffsetRect(r, NonClientLeft(), 0);
    FVertBar.Paint(Surface()->Canvas(), r);
    PresentArea(r);
  } else {
    InvalidateRect(&r, false);
  }
}

void TCustomGrid::SetHorzScrollInfo(int Min, int Max, int Page, int Pos, bool Shown) {
  // Works as SetVertScrollInfo does, except that the bar is repainted with the next paint instead
  // of at once.
  const bool first = !FHorzBarOwned;
  FHorzBarOwned = true;
  const bool changed = FHorzBar.SetInfo(Min, Max, Page, Pos);
  if (first || Shown != FHorzBarOwnedShown) {
    FHorzBarOwnedShown = Shown;
    UpdateScrollRange();
  }
  if (!changed || !FHorzBarShown) return;
  TRect r = HorzBarRect();
  InvalidateRect(&r, false);
}

void TCustomGrid::WMVScroll(TMessage& Message) {
  int top = FTopLeft.Y;
  switch (ScrollCode(Message.WParam)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= VisibleRowCount(); break;
    case SB_PAGEDOWN: top += VisibleRowCount(); break;
    case SB_THUMBTRACK:
      // Without goThumbTracking the grid stays put during the drag and moves when SB_THUMBPOSITION
      // arrives.
      if (FOptions.Contains(goThumbTracking)) top = ScrollPos(Message.WParam);
      break;
    case SB_THUMBPOSITION: top = ScrollPos(Message.WParam); break;
    case SB_TOP: top = FFixedRows; break;
    case SB_BOTTOM: top = FRowCount - 1; break;
    default: break;
  }
  MoveTopLeft(FTopLeft.X, top);
}

void TCustomGrid::WMHScroll(TMessage& Message) {
  int left = FTopLeft.X;
  switch (ScrollCode(Message.WParam)) {
    case SB_LINELEFT: --left; break;
    case SB_LINERIGHT: ++left; break;
    case SB_PAGELEFT: left -= VisibleColCount(); break;
    case SB_PAGERIGHT: left += VisibleColCount(); break;
    case SB_THUMBTRACK:
      if (FOptions.Contains(goThumbTracking)) left = ScrollPos(Message.WParam);
      break;
    case SB_THUMBPOSITION: left = ScrollPos(Message.WParam); break;
    case SB_LEFT: left = FFixedCols; break;
    case SB_RIGHT: left = FColCount - 1; break;
    default: break;
  }
  MoveTopLeft(left, FTopLeft.Y);
}

// --- Window ---------------------------------------------------------------------------------

TRect TCustomGrid::GetClientRect() const {
  return Rect(0, 0, std::max(Width() - (FVertBarShown ? TWindowScrollBar::Size : 0), 0),
              std::max(Height() - (FHorzBarShown ? TWindowScrollBar::Size : 0), 0));
}

// The bars lie outside the client area, mirrored with the cells in right-to-left layout; a
// vertical bar at the left lies left of the client origin.
TRect TCustomGrid::VertBarRect() const {
  // The qualified call keeps the bar at the grid's own edge when a descendant reports a smaller
  // client area.
  return LayoutRect(VertScrollBarBeside(this, TCustomGrid::GetClientRect()));
}

TRect TCustomGrid::HorzBarRect() const {
  TRect client = TCustomGrid::GetClientRect();
  return LayoutRect(Rect(0, client.Bottom, client.Right, Height()));
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Only asks for the bars; whether they show is decided in UpdateScrollRange, which reads these
  // style bits through WantsBar.
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollRange();
}

void TCustomGrid::WMSize(TMessage& Message) {
  TCustomControl::WMSize(Message);
  UpdateScrollRange();
}

void TCustomGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL: WMVScroll(Message); break;
    case WM_HSCROLL: WMHScroll(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    default: TCustomControl::Dispatch(Message); break;
  }
}

void TCustomGrid::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      RouteToScrollBar(Message))
    return;
  TCustomControl::WndProc(Message);
}

// The bars are outside the client area: a press on one belongs to it until the release, and
// the pointer passing over them means nothing to the cells.
bool TCustomGrid::RouteToScrollBar(TMessage& Message) {
  TPoint p{Message.XPos(), Message.YPos()};
  // Until the button is released every mouse message is swallowed, and only moves and the release
  // reach the bar.
  if (FPressedBar) {
    if (Message.Msg == WM_MOUSEMOVE) {
      FPressedBar->MouseMove(p);
    } else if (Message.Msg == WM_LBUTTONUP) {
      TWindowScrollBar* bar = FPressedBar;
      // Cleared before the bar handles the release, so code run from there finds no press pending.
      FPressedBar = nullptr;
      SetMouseCapture(false);
      bar->MouseUp(p);
    }
    return true;
  }
  // A capture held for the cells keeps their drag alive when the pointer strays over a bar.
  if (MouseCapture() || PtInRect(LayoutRect(TCustomGrid::GetClientRect()), p)) return false;
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
    TRect vert = VertBarRect(), horz = HorzBarRect();
    TWindowScrollBar* bar = FVertBarShown && PtInRect(vert, p)   ? &FVertBar
                            : FHorzBarShown && PtInRect(horz, p) ? &FHorzBar
                                                                 : nullptr;
    if (bar) {
      FPressedBar = bar;
      SetMouseCapture(true);
      bar->MouseDown(p, bar == &FVertBar ? vert : horz);
      if (!bar->Pressed()) {
        FPressedBar = nullptr;
        SetMouseCapture(false);
      }
    }
  }
  return true;
}

void TCustomGrid::PaintWindow(TCanvas* DC) {
  int saved = DC->SaveDC();
  // Inside the scroll bars: a descendant may paint below its cells (a footer) there.
  DC->IntersectClipRect(LayoutRect(TCustomGrid::GetClientRect()));
  // The clip must be restored on both ways out, and before the bars are drawn, since they lie
  // outside it.
  try {
    TCustomControl::PaintWindow(DC);
  } catch (...) {
    DC->RestoreDC(saved);
    throw;
  }
  DC->RestoreDC(saved);
  if (FVertBarShown) FVertBar.Paint(DC, VertBarRect());
  if (FHorzBarShown) FHorzBar.Paint(DC, HorzBarRect());
  if (FVertBarShown && FHorzBarShown) {
    DC->Brush()->SetColor(clBtnFace);
    DC->FillRect(Rect(VertBarRect().Left, HorzBarRect().Top, VertBarRect().Right, Height()));
  }
}

bool TCustomGrid::IsActiveControl() const {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  TWinControl* active = form->ActiveControl();
  // When the in-place editor is the active control, the grid counts as active too.
  return active && (active == this || active == FInplaceEdit);
}

// --- Invalidation --------------------------------------------------------------------------

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
  InvalidateGridRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol) { InvalidateGridRect({ACol, 0, ACol, FRowCount - 1}); }

void TCustomGrid::InvalidateRow(int ARow) { InvalidateGridRect({0, ARow, FColCount - 1, ARow}); }

void TCustomGrid::InvalidateGridRect(const TGridRect& ARect) {
  if (!HandleAllocated()) return;
  TRect r = BoxRect(ARect);
  if (IsRectEmpty(r)) return;
  // The lines after the cells belong to them.
  r.Right += FGridLineWidth;
  r.Bottom += FGridLineWidth;
  // Mirrored last, because the lines were added after the cells in the unmirrored layout; in the
  // mirrored one they lie to the left.
  r = LayoutRect(r);
  InvalidateRect(&r, false);
}
