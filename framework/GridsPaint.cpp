// Painting of TCustomGrid: background, grid lines, then the cells region by region (the
// fixed corner, the fixed rows, the fixed columns, the scrolled cells).

#include "framework/Grids.h"

namespace {

constexpr TColor FixedLineColor = clBlack;
constexpr TColor DataLineColor = clSilver;

}  // namespace

void TCustomGrid::Paint() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  SetLayoutMirroring(canvas, true);
  DrawLines(info);
  DrawCells(info);
  // The row's focus frame goes on last, over the finished cells. DrawCellDefaults leaves out the
  // single cell's frame under goRowSelect, so the two do not both appear.
  if (FDefaultDrawing && FOptions.Contains(goRowSelect) && IsActiveControl()) {
    TRect row = BoxRect({FFixedCols, FCurrent.Y, FColCount - 1, FCurrent.Y});
    if (!IsRectEmpty(row)) canvas->DrawFocusRect(row);
  }
  SetLayoutMirroring(canvas, false);
}

void TCustomGrid::DrawLines(const TGridDrawInfo& Info) {
  TCanvas* canvas = Canvas();
  const TGridAxisDrawInfo& h = Info.Horz;
  const TGridAxisDrawInfo& v = Info.Vert;
  // The line after each cell of Axis from First on, laid from Start until Stop, across the
  // band [From, To) of the other axis.
  auto lines = [canvas](const TGridAxisDrawInfo& Axis, bool Vertical, int First, int Count,
                        int Start, int Stop, int From, int To, TColor Color) {
    const int width = Axis.EffectiveLineWidth;
    // A zero line width or an empty band leaves nothing to fill.
    if (width == 0 || From >= To) return;
    canvas->Brush()->SetColor(Color);
    int pos = Start;
    for (int i = First; i < Count && pos < Stop; ++i) {
      if (Axis.GetExtent(i) < 0) continue;
      // Each line follows its cell's extent: from a start of 50, extents of 20 and 30 with a
      // 1-pixel line put lines at 70 and 101. Cells with a negative extent are skipped and leave
      // the position unchanged.
      pos += Axis.GetExtent(i);
      canvas->FillRect(Vertical ? Rect(pos, From, pos + width, To)
                                : Rect(From, pos, To, pos + width));
      pos += width;
    }
  };
  if (FOptions.Contains(goFixedVertLine)) {
    // Lines of the fixed columns run the full height of the grid. Those of the scrolled columns
    // are split: the part across the fixed rows is drawn here, and the part across the data cells
    // depends on goVertLine and has its own colour.
    lines(h, true, 0, h.FixedCellCount, 0, h.FixedBoundary, 0, v.GridBoundary, FixedLineColor);
    lines(h, true, h.FirstGridCell, h.GridCellCount, h.FixedBoundary, h.GridBoundary, 0,
          v.FixedBoundary, FixedLineColor);
  }
  if (FOptions.Contains(goVertLine))
    lines(h, true, h.FirstGridCell, h.GridCellCount, h.FixedBoundary, h.GridBoundary,
          v.FixedBoundary, v.GridBoundary, DataLineColor);
  if (FOptions.Contains(goFixedHorzLine)) {
    lines(v, false, 0, v.FixedCellCount, 0, v.FixedBoundary, 0, h.GridBoundary, FixedLineColor);
    lines(v, false, v.FirstGridCell, v.GridCellCount, v.FixedBoundary, v.GridBoundary, 0,
          h.FixedBoundary, FixedLineColor);
  }
  if (FOptions.Contains(goHorzLine))
    lines(v, false, v.FirstGridCell, v.GridCellCount, v.FixedBoundary, v.GridBoundary,
          h.FixedBoundary, h.GridBoundary, DataLineColor);
}

void TCustomGrid::DrawCells(const TGridDrawInfo& Info) {
  const TGridAxisDrawInfo& h = Info.Horz;
  const TGridAxisDrawInfo& v = Info.Vert;
  // The regions meet at the fixed boundaries. The corner starts at cell 0 on both axes, the
  // headers follow FTopLeft on one axis only, and the data cells follow it on both, so headers
  // stay lined up with their data.
  DrawCellArea(Info, {0, 0}, {FFixedCols, FFixedRows}, {0, 0}, {h.FixedBoundary, v.FixedBoundary},
               {gdFixed});
  DrawCellArea(Info, {FTopLeft.X, 0}, {FColCount, FFixedRows}, {h.FixedBoundary, 0},
               {h.GridBoundary, v.FixedBoundary}, {gdFixed});
  DrawCellArea(Info, {0, FTopLeft.Y}, {FFixedCols, FRowCount}, {0, v.FixedBoundary},
               {h.FixedBoundary, v.GridBoundary}, {gdFixed});
  DrawCellArea(Info, FTopLeft, {FColCount, FRowCount}, {h.FixedBoundary, v.FixedBoundary},
               {h.GridBoundary, v.GridBoundary}, {});
}

// Cells from First (up to, not including, Stop) laid out from Origin while they start
// before Boundary; only those the canvas clip reaches are drawn.
void TCustomGrid::DrawCellArea(const TGridDrawInfo& Info, TGridCoord First, TGridCoord Stop,
                               TPoint Origin, TPoint Boundary, TGridDrawState BaseState) {
  const TRect clip = Canvas()->ClipRect();
  int y = Origin.Y;
  for (int row = First.Y; row < Stop.Y && y < Boundary.Y; ++row) {
    const int height = RowHeights(row);
    int x = Origin.X;
    for (int col = First.X; col < Stop.X && x < Boundary.X; ++col) {
      const int width = ColWidths(col);
      TRect cell = Rect(x, y, x + width, y + height);
      TRect shown;
      // The cell under the visible editor is left out, since the editor shows its text. Cells
      // without width or height, or outside the clip, are skipped too.
      if (width > 0 && height > 0 && IntersectRect(shown, cell, clip) && !EditorCovers(col, row))
        DrawCellDefaults(col, row, cell, CellState(col, row, BaseState));
      // The position advances for skipped cells as well, so the ones after them keep their places.
      x += Info.Horz.Span(col);
    }
    y += Info.Vert.Span(row);
  }
}

TGridDrawState TCustomGrid::CellState(int ACol, int ARow, TGridDrawState BaseState) const {
  // Fixed cells take neither focus nor selection, whatever the selection's bounds are.
  if (BaseState.Contains(gdFixed)) return BaseState;
  TGridDrawState state = BaseState;
  const bool focused = ACol == FCurrent.X && ARow == FCurrent.Y && IsActiveControl();
  if (focused) state.Include(gdFocused);
  const TGridRect sel = Selection();
  // Both ends of the selection belong to it: Left 2 and Right 4 cover columns 2, 3 and 4.
  const bool inSelection =
      ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
  // The focused cell keeps its own colours (it shows the focus frame) unless asked otherwise.
  if (inSelection &&
      (!focused || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect)))
    state.Include(gdSelected);
  return state;
}

void TCustomGrid::DrawCellDefaults(int ACol, int ARow, const TRect& ARect, TGridDrawState State) {
  TCanvas* canvas = Canvas();
  const bool fixed = State.Contains(gdFixed);
  const bool selected = State.Contains(gdSelected);
  // Each cell starts again from the grid's font, so the highlight colour set for a selected cell
  // does not carry over to the next.
  canvas->SetFont(Font());
  if (selected) canvas->Font()->SetColor(clHighlightText);
  // Fixed wins over selected, and selected over the plain colour.
  canvas->Brush()->SetColor(fixed ? FFixedColor : selected ? clHighlight : Color());
  if (FDefaultDrawing) canvas->FillRect(ARect);
  DrawCell(ACol, ARow, ARect, State);
  // Without default drawing, DrawCell still finds the font and brush prepared, but the background
  // before it and the edges and focus frame after it are left out.
  if (!FDefaultDrawing) return;
  // The raised edge needs both kinds of fixed line; with only one of them the cell stays flat.
  if (fixed && FOptions.Contains(goFixedVertLine) && FOptions.Contains(goFixedHorzLine)) {
    TRect edge = ARect;
    canvas->DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (State.Contains(gdFocused) && !FOptions.Contains(goRowSelect)) canvas->DrawFocusRect(ARect);
}
