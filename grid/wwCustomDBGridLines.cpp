// The grid lines of the data grid, drawn over the painted cells: vertical data lines, the
// current cell's underline, the lines of the fixed area and the title row, the edge of the
// last column, the area below the last record, the pressed look of a title button, and the
// row line under each painted cell. glsSingle draws DataColor lines, gls3D shadow and
// highlight pairs, glsDynamic single lines on white cells and 3D lines elsewhere.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "framework/db/DataSet.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// Lines of one pixel: the end point is not drawn.
void HLine(TCanvas* Canvas, int X1, int X2, int Y, TColor Color) {
  // An empty or reversed span draws nothing, so callers can pass computed ends unchecked. The pen
  // keeps the new colour: restoring it is the caller's job.
  if (X2 <= X1) return;
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y);
  Canvas->LineTo(X2, Y);
}

void VLine(TCanvas* Canvas, int X, int Y1, int Y2, TColor Color) {
  // The same rule as in HLine: Y2 is the first pixel not drawn, so a caller that wants the last
  // one passes it plus 1.
  if (Y2 <= Y1) return;
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X, Y1);
  Canvas->LineTo(X, Y2);
}

}  // namespace

// Cells filled by the paint options count as white here whatever the grid's own colour is, which
// makes glsDynamic choose single lines.
bool TwwCustomDBGrid::BackgroundIsWhite() const {
  return ColorToRGB(Color()) == clWhite || FPaintOptions->FillsDataCells();
}

// Gives the colour of a single line, or the dark half of a 3D pair; the caller draws the highlight
// half itself. White matters only for glsDynamic.
TColor TwwCustomDBGrid::DataPenColor(bool White) const {
  const bool single = LineStyle == glsSingle || (LineStyle == glsDynamic && White);
  return single ? FLineColors->DataColor : FLineColors->ShadowColor;
}

int TwwCustomDBGrid::TitleBottom(const TGridDrawInfo& Info) const {
  // A Bottom of 0 means the cell gave no rectangle, and the title's end is then taken from the
  // fixed boundary in the draw info.
  const int bottom = GetCellRect(0, 0).Bottom;
  return bottom != 0 ? bottom : Info.Vert.FixedBoundary - 1;
}

// The lines run to the window's edge when the last column is cut off or the header is padded;
// otherwise they stop at the last column.
int TwwCustomDBGrid::RightEdge(const TGridDrawInfo& Info) const {
  if (!LastColFullyVisible(Info) || PadColumnStyle == pcsPadHeader) return ClientWidth();
  return GetCellRect(ColCount() - 1, 0).Right;
}

// Falls back to the grid boundary when the last fully visible row gives no rectangle.
int TwwCustomDBGrid::LastRowBottom(const TGridDrawInfo& Info) const {
  const int bottom = GetCellRect(LeftCol(), Info.Vert.LastFullVisibleCell).Bottom;
  return bottom != 0 ? bottom : Info.Vert.GridBoundary;
}

// Returns -1 when no scrolled column shows. A column counts as visible if either its last-row or
// its top cell has a rectangle, and the search ends at the first one with neither.
int TwwCustomDBGrid::RightmostVisibleCol() const {
  int rightmost = -1;
  for (int c = LeftCol(); c < ColCount(); ++c) {
    if (IsRectEmpty(GetCellRect(c, RowCount() - 1)) && IsRectEmpty(CellRect(c, 0))) break;
    rightmost = c;
  }
  return rightmost;
}

// Draws the lines in layers, where later ones cover earlier ones: data lines first, then the fixed
// area, the titles and the right edge, and the pressed title over the title lines. Without an
// active dataset only the title lines remain.
void TwwCustomDBGrid::DrawGridLines() {
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  TCanvas* canvas = GetPaintCanvas();
  // The helpers below change the pen's colour, so it is kept here and put back at the end.
  const TColor pen = canvas->Pen()->Color();
  const bool active = FLink->Active();
  if (!HideAllLines && active) {
    DrawVerticalDataLines(info);
    // The current cell's underline is redrawn over the vertical lines. Its white flag is the one
    // DrawCellRowLine stored for the column.
    if (FOptions.Contains(dgRowLines) && !FOptions.Contains(dgRowSelect)) {
      const TRect cell = GetCellRect(Col(), Row());
      const int field = Col();
      const bool white = field < ColInfoCount() && ColInfo(field)->WhiteBackground;
      if (!IsRectEmpty(cell))
        HLine(canvas, cell.Left, cell.Right, cell.Bottom, DataPenColor(white));
    }
    if (FixedCols() > 0) DrawFixedAreaLines(info);
  }
  if (FOptions.Contains(dgTitles) && !HideAllLines) DrawTitleLines(info);
  if (active) {
    if (!HideAllLines) DrawRightEdgeLines(info);
    DrawPressedTitle();
    if (PadColumnStyle == pcsPadHeaderAndData || FPaintOptions->FillsDataCells())
      DrawBelowLastRecord(info);
  }
  canvas->Pen()->SetColor(pen);
}

// The shadow and highlight of the 3D column lines trade places in a mirrored grid, so that
// the light still falls from the left as everywhere else on the screen.
int TwwCustomDBGrid::LitEdgeShift() const { return UseRightToLeftAlignment() ? 1 : 0; }

// Draws the line at the right of each scrolled column, from below the title to the last row. For a
// cell ending at x = 100 the 3D pair is shadow at 100 and highlight at 101, and the reverse when
// mirrored.
void TwwCustomDBGrid::DrawVerticalDataLines(const TGridDrawInfo& Info) {
  if (!FOptions.Contains(dgColLines)) return;
  TCanvas* canvas = GetPaintCanvas();
  const int top = FOptions.Contains(dgTitles) ? TitleBottom(Info) : 0;
  // One more than the last row's bottom, because VLine leaves out its end point.
  const int bottom = LastRowBottom(Info) + 1;
  const bool white = BackgroundIsWhite();
  const bool single = LineStyle == glsSingle || (LineStyle == glsDynamic && white);
  const int shift = LitEdgeShift();
  for (int c = LeftCol(); c < ColCount(); ++c) {
    const TRect cell = GetCellRect(c, 0);
    // Columns past the first one without a rectangle are out of view, so the loop can stop.
    if (IsRectEmpty(cell) && IsRectEmpty(CellRect(c, 0))) break;
    const int x = cell.Right;
    if (single) {
      VLine(canvas, x, top, bottom, FLineColors->DataColor);
    } else {
      VLine(canvas, x + shift, top, bottom, FLineColors->ShadowColor);
      VLine(canvas, x - shift + 1, top, bottom, FLineColors->HighlightColor);
    }
    if (x >= ClientWidth()) break;
  }
}

// Draws the row lines and then the column lines of the fixed area, each as a dark line with a
// light one beside it.
void TwwCustomDBGrid::DrawFixedAreaLines(const TGridDrawInfo& Info) {
  TCanvas* canvas = GetPaintCanvas();
  const TColor fixed = FLineColors->FixedColor;
  const TColor highlight = FLineColors->HighlightColor;
  const bool disableFixed = FOptions.Contains(dgRowLinesDisableFixed);
  const TRect lastFixed = GetCellRect(FixedCols() - 1, 0);
  // With dgRowLinesDisableFixed only the last line is drawn, but across to the right edge, and
  // only if there are titles. Otherwise each row gets its lines within the fixed columns.
  if (!disableFixed || FOptions.Contains(dgTitles)) {
    const int right = disableFixed ? RightEdge(Info) : lastFixed.Right + 1;
    const int shown = VisibleRowCount();
    int y = 0;
    for (int k = 0; k <= shown; ++k) {
      // Turns the position on screen into a grid row: with one fixed row and TopRow 5, positions
      // 0, 1 and 2 are rows 0, 5 and 6.
      const int row = k < FixedRows() ? k : TopRow() + k - FixedRows();
      // Without a title row the loop runs one step past the visible rows; that extra step gets no
      // dark line.
      const bool extra = k == shown && FTitleRows == 0;
      // Positions are added up rather than read from cell rectangles. With one title row 20 high,
      // data rows of 17 and lines of 1, the lines fall at 20, 38 and 56.
      y += row < FTitleRows ? RowHeights(row) : DefaultRowHeight();
      const int lineY = y;
      y += Info.Vert.EffectiveLineWidth;
      if (disableFixed && k != shown) continue;
      const bool dataRow = row >= FTitleRows;
      // The title row gets no dark line here; DrawTitleLines draws the one at its bottom.
      if (dataRow && !extra && !FOptions.Contains(dgHideBottomDataLine))
        HLine(canvas, 0, right, lineY, fixed);
      if (!extra || PadColumnStyle == pcsPadHeaderAndData)
        HLine(canvas, 0, right, lineY + 1, highlight);
    }
  }
  if (FOptions.Contains(dgColLinesDisableFixed)) return;
  const int bottom = GetLastRowBottom(Info) - (FOptions.Contains(dgRowLines) ? 1 : 0);
  for (int c = 0; c < FixedCols(); ++c) {
    const TRect cell = GetCellRect(c, 0);
    // Without column lines there is no gap between cells, so the line moves one pixel left, into
    // the cell.
    const int x = cell.Right - (FOptions.Contains(dgColLines) ? 0 : 1);
    VLine(canvas, x + LitEdgeShift(), 0, bottom, fixed);
    VLine(canvas, x - LitEdgeShift() + 1, 0, bottom, highlight);
    if (c == 0 && HasIndicator()) VLine(canvas, cell.Left, 0, bottom, highlight);
  }
}

// Draws each title cell's edges and, over columns that share a group name, one common band above
// their titles.
void TwwCustomDBGrid::DrawTitleLines(const TGridDrawInfo& Info) {
  TCanvas* canvas = GetPaintCanvas();
  const TColor fixed = FLineColors->FixedColor;
  const TColor highlight = FLineColors->HighlightColor;
  // Without fixed row lines the bottom line has no gap of its own and moves up into the title.
  const int bottom = TitleBottom(Info) - (ShowFixedRowLines() ? 0 : 1);
  const int last = Info.Horz.LastFullVisibleCell;
  const int rightmost = RightmostVisibleCol();
  // Columns outside the data range give an empty name, so the first and last data columns can ask
  // for their neighbours without a check.
  auto group = [&](int c) {
    return c >= FIndicatorCols && c < ColCount() ? ColumnByIndex(DataCol(c))->GroupHeaderName()
                                                 : std::string();
  };
  auto drawColumn = [&](int c) {
    const TRect r = GetTitleCellRect(c, 0);
    if (IsRectEmpty(GetCellRect(c, 0))) return;
    const int right = r.Right - (FOptions.Contains(dgColLines) ? 0 : 1);
    const std::string name = group(c);
    // Two neighbours with the same group name belong to one band. The edge between them then
    // starts at the title's top instead of 0, so it does not cut through the band.
    const bool sameAsPrev = !name.empty() && group(c - 1) == name;
    const bool sameAsNext = !name.empty() && group(c + 1) == name;
    HLine(canvas, r.Left, right, r.Top, highlight);
    VLine(canvas, r.Left, sameAsPrev ? r.Top : 0, bottom, highlight);
    if (!name.empty()) {
      // One pixel more closes the gap to the next column of the same group.
      const int reach = right + (sameAsNext ? 1 : 0);
      HLine(canvas, r.Left, reach, 0, highlight);
      HLine(canvas, r.Left, reach, r.Top, highlight);
      HLine(canvas, r.Left, reach, r.Top - 1, fixed);
    }
    VLine(canvas, right, sameAsNext ? r.Top : 0, bottom + 1, fixed);
    // Past the last column the header lines go on to the window's edge if the header is padded.
    if (c == ColCount() - 1) {
      if (PadColumnStyle != pcsPlain || FPaintOptions->FillsDataCells())
        HLine(canvas, right, ClientWidth(), 0, highlight);
      if (PadColumnStyle == pcsPadHeader) HLine(canvas, right, ClientWidth(), bottom, fixed);
    }
    HLine(canvas, r.Left, right + 1, bottom, fixed);
    // The inner shadow makes the title look like a raised button. The pressed column goes without
    // its right-hand shadow.
    if (FTitleButtons) {
      if (c <= last && c != FPressedTitleCol)
        VLine(canvas, right - 1, r.Top, bottom, FLineColors->ShadowColor);
      HLine(canvas, r.Left, right, bottom - 1, FLineColors->ShadowColor);
    }
  };
  // Fixed columns are drawn apart from the scrolled ones, since the columns between them may be
  // scrolled out of view. With no visible scrolled column rightmost is -1 and the second loop does
  // not run.
  for (int c = 0; c < FixedCols(); ++c) drawColumn(c);
  for (int c = LeftCol(); c <= rightmost; ++c) drawColumn(c);
}

void TwwCustomDBGrid::DrawRightEdgeLines(const TGridDrawInfo& Info) {
  // A last column that is cut off has no right edge to draw.
  if (!LastColFullyVisible(Info)) return;
  TCanvas* canvas = GetPaintCanvas();
  const int x = RightEdge(Info);
  const int titleBottom = FOptions.Contains(dgTitles) ? TitleBottom(Info) : 0;
  const int rowsBottom = LastRowBottom(Info);
  const bool bothLines = FOptions.Contains(dgRowLines) && FOptions.Contains(dgColLines);
  // With both row and column lines on, the closing edge is left to the other line methods.
  if (bothLines) return;
  VLine(canvas, x, 0, titleBottom, FLineColors->FixedColor);
  // Without padding only the title part of the edge is drawn.
  if (PadColumnStyle == pcsPlain) return;
  const TColor edge = PadColumnStyle == pcsPadHeaderAndData ? FLineColors->FixedColor
                                                            : DataPenColor(BackgroundIsWhite());
  VLine(canvas, x, titleBottom + 1, rowsBottom, edge);
  VLine(canvas, x + 1, 0, rowsBottom, FLineColors->HighlightColor);
}

// Closes the grid under its last record and, with pcsPadHeaderAndData, paints the space below in
// the title colour.
void TwwCustomDBGrid::DrawBelowLastRecord(const TGridDrawInfo& Info) {
  TCanvas* canvas = GetPaintCanvas();
  int y = GetLastRowBottom(Info);
  if (IsDataSetActive()) {
    // The first grid row without a record: one title row, 3 records and no shift give row 4, so y
    // comes from the bottom of row 3. If that row is out of view, y stays at the last row's
    // bottom.
    const int pastLast = FTitleRows + FLink->RecordCount() - FRowShift;
    if (pastLast <= Info.Vert.LastFullVisibleCell && pastLast >= TopRow())
      y = GetCellRect(LeftCol(), pastLast - 1).Bottom + Info.Vert.EffectiveLineWidth;
  }
  const int right = RightEdge(Info);
  if (!HideAllLines) {
    HLine(canvas, 0, Info.Horz.FixedBoundary, y - 1, FLineColors->FixedColor);
    const TColor below = BackgroundIsWhite() ? FLineColors->DataColor : FLineColors->ShadowColor;
    HLine(canvas, GetCellRect(LeftCol(), 0).Left, right, y - 1, below);
    VLine(canvas, 0, y, ClientHeight(), FLineColors->HighlightColor);
    HLine(canvas, 0, right, y, FLineColors->HighlightColor);
  }
  // The fill starts at x = 1 and, when lines are shown, one pixel below y, so it does not cover
  // the two highlight lines just drawn.
  if (PadColumnStyle == pcsPadHeaderAndData)
    PaintFixedCellBackground(Rect(1, y + (HideAllLines ? 0 : 1), ClientWidth(), ClientHeight()), -1,
                             FTitleColor);
}

// Does two jobs for a painted cell: it decides whether the cell counts as white, which glsDynamic
// needs, and draws the row line beneath it.
void TwwCustomDBGrid::DrawCellRowLine(TRect Rect, int ACol, int ARow, TGridDrawState State) {
  Rect.Bottom = Rect.Top + (ARow < FTitleRows ? RowHeights(ARow) : DefaultRowHeight());
  const bool fixed = State.Contains(gdFixed);
  const bool dataRow = ARow >= FTitleRows;
  // The flag marks a cell as done, so a second call while it is set does not draw the line again.
  if (FHighlightFramed) return;
  if (fixed && dataRow && FOptions.Contains(dgRowLinesDisableFixed)) return;
  if (!fixed && !FOptions.Contains(dgRowLines)) return;
  FHighlightFramed = true;
  TCanvas* canvas = GetPaintCanvas();
  // For glsDynamic the colour the cell was painted with decides, so this must run while the brush
  // still holds it.
  const TColor brush = LineStyle == glsDynamic ? canvas->Brush()->Color() : Color();
  FWhiteBackground = ColorToRGB(brush) == clWhite;
  // The first data row speaks for its column; DrawGridLines reads the stored flag for the current
  // cell's underline.
  auto storeColumnFlag = [&] {
    if (ARow == FTitleRows && ACol < ColInfoCount())
      ColInfo(ACol)->WhiteBackground = FWhiteBackground;
  };
  storeColumnFlag();
  if (FPaintOptions->FillsDataCells()) FWhiteBackground = true;
  if (!dataRow || DataCol(ACol) < 0) return;
  // On a white grid a highlighted cell still counts as white. Otherwise glsDynamic would give the
  // current row 3D lines amid the single lines of its neighbours.
  if (ColorToRGB(Color()) == clWhite && !fixed &&
      IsHighlightCell(ACol, DataRow(ARow), State, std::string())) {
    const TColor now = canvas->Brush()->Color();
    if (now == clHighlight || now == FPaintOptions->ActiveRecordColor()) {
      FWhiteBackground = true;
      storeColumnFlag();
    }
  }
  // Fixed cells get this far without dgRowLines, so the option is tested again before anything is
  // drawn.
  if (!FOptions.Contains(dgRowLines) || HideAllLines) return;
  const TColor pen = canvas->Pen()->Color();
  const bool single = LineStyle == glsSingle || (LineStyle == glsDynamic && FWhiteBackground);
  if (single) {
    HLine(canvas, Rect.Left, Rect.Right + 1, Rect.Bottom, FLineColors->DataColor);
  } else {
    HLine(canvas, Rect.Left, Rect.Right + 1, Rect.Bottom, FLineColors->ShadowColor);
    const bool currentRow = ARow == Row();
    // The top highlight is left out on a current row that is marked as a whole, where it would cut
    // a light line into the row's colour.
    const bool marked =
        (Focused() || FOptions.Contains(dgAlwaysShowSelection)) &&
        (FOptions.Contains(dgRowSelect) || FPaintOptions->ActiveRecordColor() != clNone);
    if (!(currentRow && marked))
      HLine(canvas, Rect.Left, Rect.Right + 1, Rect.Top, FLineColors->HighlightColor);
  }
  canvas->Pen()->SetColor(pen);
}

// Dark lines at the left and top make the title look pushed in. A drag image is drawn without
// them.
void TwwCustomDBGrid::DrawPressedTitle() {
  if (FPressedTitleCol < 0 || !FTitleButtons || !FOptions.Contains(dgTitles) || FDrawingDragImage)
    return;
  TRect r;
  // A pressed group header is framed over all its columns, not just the one under the mouse.
  if (FPressedGroupTitle) {
    int first = 0, last = 0;
    GetGroupHeaderRect(FPressedTitleCol, 0, first, last, true, r);
    r.Bottom -= 1;
  } else {
    r = GetTitleCellRect(FPressedTitleCol, 0);
  }
  const int bottom = r.Bottom - (ShowFixedRowLines() ? 0 : 2);
  TCanvas* canvas = GetPaintCanvas();
  const TColor pen = canvas->Pen()->Color();
  VLine(canvas, r.Left, r.Top, bottom, clBlack);
  HLine(canvas, r.Left, r.Right, r.Top, clBlack);
  VLine(canvas, r.Left + 1, r.Top + 1, bottom, TColor(0x808080));
  if (!FPressedGroupTitle) HLine(canvas, r.Left + 1, r.Right, bottom - 1, TColor(0x808080));
  canvas->Pen()->SetColor(pen);
}
