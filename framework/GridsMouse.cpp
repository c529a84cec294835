// The mouse in TCustomGrid: a left press selects cells, sizes a row or column at its end,
// or moves one by its header; the state it starts (FGridState) lasts until the release.

#include <algorithm>

#include "framework/Grids.h"
#include "framework/Timer.h"

namespace {

// Draws with the pen inverting what is under it, so that drawing twice restores the pixels.
class TInvertingPen {
 public:
  TInvertingPen(TCanvas* Canvas, TPenStyle Style) : FCanvas(Canvas) {
    FSaved.Assign(Canvas->Pen());
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(Style);
    // White in XOR mode flips every colour bit: 0x112233 becomes 0xEEDDCC, and a second pass gives
    // 0x112233 again.
    Canvas->Pen()->SetMode(pmXor);
  }
  ~TInvertingPen() { FCanvas->Pen()->Assign(&FSaved); }

 private:
  TCanvas* FCanvas;
  TPen FSaved;
};

// Lays the canvas out as the grid is for the lifetime of the object.
class TLayoutMirroring {
 public:
  TLayoutMirroring(const TCustomGrid* Grid, TCanvas* Canvas) : FGrid(Grid), FCanvas(Canvas) {
    Grid->SetLayoutMirroring(Canvas, true);
  }
  ~TLayoutMirroring() { FGrid->SetLayoutMirroring(FCanvas, false); }

 private:
  const TCustomGrid* FGrid;
  TCanvas* FCanvas;
};

// Where cell Index starts on the axis (it need not be shown).
int CellStart(const TGridAxisDrawInfo& Axis, int Index) {
  // Fixed cells are summed from 0, scrolled ones from FixedBoundary starting at FirstGridCell.
  // With a boundary of 50, first cell 5 and spans of 21, cell 7 starts at 50 + 21 + 21 = 92. A
  // scrolled cell before FirstGridCell yields FixedBoundary itself, since the loop does not run.
  int pos = 0;
  int first = 0;
  if (Index >= Axis.FixedCellCount) {
    pos = Axis.FixedBoundary;
    first = Axis.FirstGridCell;
  }
  for (int i = first; i < Index; ++i) pos += Axis.Span(i);
  return pos;
}

}  // namespace

// --- Sizing --------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                  int& SizingOfs, TGridDrawInfo& FixedInfo) {
  // State and Index are always set here, but SizingPos and SizingOfs only on a hit, so callers
  // check State before using them.
  State = gsNormal;
  Index = -1;
  // Callers pass the client X as it came; one already put through LayoutX would be converted
  // twice.
  X = LayoutX(X);
  // The zone around a cell's end is 7 pixels (or the line, when wider), reaching a little
  // before the end so that a thin line sits in its middle.
  auto scan = [&](const TGridAxisDrawInfo& Axis, int Pos, TGridState NewState) {
    const int lineWidth = Axis.EffectiveLineWidth;
    const int zone = std::max(7, lineWidth);
    // For a 1-pixel line back is 3, so a line at 100 answers to positions 97 through 104.
    const int back = lineWidth < 7 ? (7 - lineWidth) / 2 : 0;
    auto found = [&](int Line, int Cell) {
      State = NewState;
      SizingPos = Line;
      // The offset keeps the line at the same distance from the pointer during the drag. A press
      // at 98 on a line at 100 stores 2, and moving to 120 then puts the line at 122.
      SizingOfs = Line - Pos;
      Index = Cell;
    };
    int line = Axis.FixedBoundary;
    for (int i = Axis.FirstGridCell; i < Axis.GridCellCount; ++i) {
      // A cell with a negative extent takes up neither room nor a line, so it cannot be hit.
      if (Axis.GetExtent(i) < 0) continue;
      line += Axis.GetExtent(i);
      if (line > Axis.GridBoundary) break;
      if (Pos >= line - back && Pos <= line - back + zone) return found(line, i);
      line += lineWidth;
    }
    // A cell cut off by the client's edge is sized from that edge.
    const int cut = Axis.LastFullVisibleCell + 1;
    // This applies only when the cells reach the client's edge; otherwise the last cell's own end
    // was already tried in the loop.
    if (Axis.GridBoundary == Axis.GridExtent && cut < Axis.GridCellCount &&
        Pos >= Axis.GridExtent - back && Pos <= Axis.GridExtent)
      found(Axis.GridExtent, cut);
  };
  // Columns are sized only from within the fixed rows and rows only from within the fixed columns,
  // so a press among the data cells never starts sizing.
  if (FOptions.Contains(goColSizing) && X > FixedInfo.Horz.FixedBoundary) {
    if (Y < FixedInfo.Vert.FixedBoundary) scan(FixedInfo.Horz, X, gsColSizing);
  } else if (FOptions.Contains(goRowSizing) && Y > FixedInfo.Vert.FixedBoundary) {
    if (X < FixedInfo.Horz.FixedBoundary) scan(FixedInfo.Vert, Y, gsRowSizing);
  }
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
  TGridState state = FGridState;
  // During a drag the running state decides the cursor, so it stays the same when the pointer
  // leaves the narrow zone. Only an idle grid tests the position.
  if (state == gsNormal) {
    const TPoint p = ScreenToClient(GetCursorPos());
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(p.X, p.Y, state, index, pos, ofs, info);
  }
  if (state != gsColSizing && state != gsRowSizing) return;
  SetCursorOver(this, state == gsColSizing ? crHSplit : crVSplit);
  Message.Result = 1;
}

bool TCustomGrid::Sizing(int X, int Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  int index = -1, pos = 0, ofs = 0;
  CalcSizingState(X, Y, state, index, pos, ofs, info);
  return state != gsNormal;
}

void TCustomGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
  // The line inverts pixels, so calls go in pairs at one FSizingPos: the first shows it, the
  // second removes it. BeginSizing draws it, MouseMove removes and redraws it, and EndSizing
  // removes it.
  TCanvas* canvas = Canvas();
  TInvertingPen pen(canvas, psDot);
  TLayoutMirroring mirroring(this, canvas);
  if (FGridState == gsColSizing) {
    canvas->MoveTo(FSizingPos, 0);
    canvas->LineTo(FSizingPos, DrawInfo.Vert.GridBoundary);
  } else {
    canvas->MoveTo(0, FSizingPos);
    canvas->LineTo(DrawInfo.Horz.GridBoundary, FSizingPos);
  }
}

void TCustomGrid::BeginSizing(TGridState State, const TGridDrawInfo& Info) {
  FGridState = State;
  // Pending paints first, so that none overpaints the line between its two drawings.
  Update();
  DrawSizingLine(Info);
}

void TCustomGrid::EndSizing() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  // The line is removed before the size changes, while the pixels under it are still those it was
  // drawn on.
  DrawSizingLine(info);
  const bool columns = FGridState == gsColSizing;
  // The new size is the distance from the cell's start to the line: a start of 92 and a line at
  // 132 give 40. A result of 1 or less keeps the old size.
  const int size = FSizingPos - CellStart(columns ? info.Horz : info.Vert, FSizingIndex);
  if (size <= 1) return;
  if (columns)
    SetColWidths(FSizingIndex, size);
  else
    SetRowHeights(FSizingIndex, size);
}

// --- Moving rows and columns ---------------------------------------------------------------

void TCustomGrid::BeginMoving(TGridState State, int Index) {
  FGridState = State;
  FMoveIndex = Index;
  // Equal positions mean "no move yet": DrawMove draws nothing and MouseUp moves nothing until
  // TrackMove finds another target.
  FMovePos = Index;
  Update();
}

void TCustomGrid::TrackMove(int X, int Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool columns = FGridState == gsColMoving;
  const TGridAxisDrawInfo& axis = columns ? info.Horz : info.Vert;
  // The pointer is held within the axis, so dragging past an edge picks the cell there. The inner
  // max keeps the upper limit from falling below 0, which std::clamp does not allow.
  int target = CellAt(axis, std::clamp(columns ? X : Y, 0, std::max(axis.GridExtent - 1, 0)));
  // A position on no cell counts as the last one, and the next step keeps the target out of the
  // fixed cells.
  if (target < 0) target = axis.GridCellCount - 1;
  target = std::max(target, axis.FixedCellCount);
  if (target == FMovePos) return;
  // The old mark is removed while FMovePos still says where it is; only then does the position
  // change and the new mark appear.
  DrawMove();
  FMovePos = target;
  DrawMove();
}

// The mark where the moved row or column would go: a three-pixel bar at the target's near
// edge (its far edge when moving forward).
void TCustomGrid::DrawMove() {
  if (FMovePos == FMoveIndex) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool columns = FGridState == gsColMoving;
  const TGridAxisDrawInfo& axis = columns ? info.Horz : info.Vert;
  int start = 0, end = 0;
  // A target without a span on the axis gets no mark, though FMovePos still names it as the
  // destination.
  if (!CellSpan(axis, FMovePos, start, end)) return;
  const int at = FMovePos > FMoveIndex ? end : start;
  const int across = columns ? info.Vert.GridBoundary : info.Horz.GridBoundary;
  TCanvas* canvas = Canvas();
  TInvertingPen pen(canvas, psSolid);
  TLayoutMirroring mirroring(this, canvas);
  for (int offset = -1; offset <= 1; ++offset) {
    if (columns) {
      canvas->MoveTo(at + offset, 0);
      canvas->LineTo(at + offset, across);
    } else {
      canvas->MoveTo(0, at + offset);
      canvas->LineTo(across, at + offset);
    }
  }
}

// --- Selecting -----------------------------------------------------------------------------

void TCustomGrid::TrackSelection(int X, int Y) {
  // MouseCoord gets the client X, so it is called before X is replaced by its layout value.
  const TGridCoord cell = MouseCoord(X, Y);
  X = LayoutX(X);
  FLastMouse = {X, Y};
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool inside = X >= info.Horz.FixedBoundary && X < info.Horz.GridBoundary &&
                      Y >= info.Vert.FixedBoundary && Y < info.Vert.GridBoundary;
  // The timer runs only while the pointer is outside the scrolled cells. FLastMouse tells its
  // ticks which side that is, since a still mouse sends no further moves.
  FScrollTimer->SetEnabled(!inside);
  if (!inside || cell.X < FFixedCols || cell.Y < FFixedRows || cell == FCurrent) return;
  MoveColRow(cell.X, cell.Y, false, false);
}

void TCustomGrid::ScrollTimerTick(TObject* Sender) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridScrollDirection direction;
  // Both axes are tested separately, so a pointer beyond a corner scrolls in two directions at
  // once.
  if (FLastMouse.X < info.Horz.FixedBoundary) direction.Include(sdLeft);
  if (FLastMouse.X >= info.Horz.GridBoundary) direction.Include(sdRight);
  if (FLastMouse.Y < info.Vert.FixedBoundary) direction.Include(sdUp);
  if (FLastMouse.Y >= info.Vert.GridBoundary) direction.Include(sdDown);
  // The timer turns itself off once the selecting has ended or the pointer is back inside.
  if (FGridState != gsSelecting || direction.Empty()) {
    FScrollTimer->SetEnabled(false);
    return;
  }
  TimedScroll(direction);
}

void TCustomGrid::TimedScroll(TGridScrollDirection Direction) {
  // Each tick moves the current cell by at most one column and one row, and at the last cell of a
  // direction it stays put.
  TGridCoord target = FCurrent;
  if (Direction.Contains(sdLeft) && target.X > FFixedCols) --target.X;
  if (Direction.Contains(sdRight) && target.X < FColCount - 1) ++target.X;
  if (Direction.Contains(sdUp) && target.Y > FFixedRows) --target.Y;
  if (Direction.Contains(sdDown) && target.Y < FRowCount - 1) ++target.Y;
  if (target != FCurrent) MoveColRow(target.X, target.Y, false, true);
}

// --- Mouse handlers ------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    try {
      PressLeft(Shift, X, Y);
    } catch (...) {
      // PressLeft may already have entered a drag state when something throws. Resetting it keeps
      // later mouse moves from continuing a drag that never properly began.
      FGridState = gsNormal;
      throw;
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::PressLeft(TShiftState Shift, int X, int Y) {
  // A press takes the focus; when an exit handler elsewhere keeps it, the press is dropped.
  if (CanFocus()) {
    SetFocus();
    if (!IsActiveControl()) {
      SetMouseCapture(false);
      return;
    }
  }
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  // The sizing fields are filled directly, ready for BeginSizing and the moves that follow. Sizing
  // is tested before moving because both start in the header cells, and the zone at a cell's end
  // would otherwise start a move.
  CalcSizingState(X, Y, state, FSizingIndex, FSizingPos, FSizingOfs, info);
  if (state != gsNormal) return BeginSizing(state, info);
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0) return;
  if (FOptions.Contains(goColMoving) && cell.Y < FFixedRows && cell.X >= FFixedCols)
    return BeginMoving(gsColMoving, cell.X);
  if (FOptions.Contains(goRowMoving) && cell.X < FFixedCols && cell.Y >= FFixedRows)
    return BeginMoving(gsRowMoving, cell.Y);
  if (cell.X < FFixedCols || cell.Y < FFixedRows) return;
  // A press on the current cell starts editing it.
  if (FOptions.Contains(goEditing) && !FOptions.Contains(goAlwaysShowEditor) && cell == FCurrent)
    return ShowEditor();
  FGridState = gsSelecting;
  FLastMouse = {LayoutX(X), Y};
  // Shift with goRangeSelect leaves the anchor where it is, so the press extends the selection;
  // any other press starts a new one.
  FocusCell(cell.X, cell.Y, !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect)));
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  switch (FGridState) {
    case gsSelecting: TrackSelection(X, Y); break;
    case gsRowSizing:
    case gsColSizing: {
      TGridDrawInfo info;
      CalcDrawInfo(info);
      // The line is removed at its old position before FSizingPos changes, then drawn at the new
      // one.
      DrawSizingLine(info);
      FSizingPos = (FGridState == gsColSizing ? LayoutX(X) : Y) + FSizingOfs;
      DrawSizingLine(info);
      break;
    }
    case gsRowMoving:
    case gsColMoving: TrackMove(LayoutX(X), Y); break;
    case gsNormal: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TGridState state = FGridState;
  FScrollTimer->SetEnabled(false);
  try {
    switch (state) {
      case gsRowSizing:
      case gsColSizing: EndSizing(); break;
      case gsRowMoving:
      case gsColMoving:
        // The mark is removed first, while the layout it was drawn on still holds; MoveColumn or
        // MoveRow may change it.
        DrawMove();
        if (FMovePos != FMoveIndex) {
          if (state == gsColMoving)
            MoveColumn(FMoveIndex, FMovePos);
          else
            MoveRow(FMoveIndex, FMovePos);
        }
        break;
      default: break;
    }
  } catch (...) {
    // The drag ends even when the resize or move throws, so the grid does not stay in a drag state
    // without a pressed button.
    FGridState = gsNormal;
    throw;
  }
  FGridState = gsNormal;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  // One call moves the current row by one. At the last row nothing moves, yet the wheel still
  // counts as handled.
  if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
  return true;
}
