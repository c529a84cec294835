// The paint pass of the data grid: the area being painted, the background, the cells region
// by region through DrawCell, the pad area right of the last column, the grid lines, the
// focus frame and the footer, painted either straight onto the control canvas or through the
// off-screen buffer; and the cell backgrounds that take the paint options' colours and
// pictures, also under a control placed in the grid.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/InplaceEdit.h"
#include "framework/db/DataSet.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwGridPaintOptions.h"
#include "inspector/wwIntl.h"

// Paints from back to front into whatever GetPaintCanvas returns, so the drawing steps need not
// know whether a buffer is in use. WMPaint records FPaintRect first; Paint then sizes the buffer,
// lays the background, draws cells, pad area, lines, focus frame and footer, and copies the buffer
// out last. Mirroring is switched on after the first fill and off again before the copy. The
// background helpers choose between alternating colour, picture and plain brush, and share that
// choice with the function declared here, which paints on a foreign canvas.
void PaintDBGridBackgroundUnder(TControl* Control, TCanvas* Canvas, const TRect& Rect);

namespace {

// A control placed in a data grid (an inspector) paints the grid's background through this.
[[maybe_unused]] const bool GridBackgroundRegistered = [] {
  // Registration happens during static initialisation, so no start-up call is needed; the lambda
  // returns a value only because the constant needs an initialiser.
  RegisterPaintGridBackgroundUnder(PaintDBGridBackgroundUnder);
  return true;
}();

}  // namespace

// ----- The area being painted -----

bool TwwCustomDBGrid::PaintsUnbuffered() const {
  // A right-to-left layout or the device context style selects direct painting, but a copy painted
  // into another control goes through the buffer regardless.
  return (UseRightToLeftAlignment() || GlobalIntl()->GridPaintStyle() == gpsDynamicDeviceContext) &&
         !PaintsCopy();
}

void TwwCustomDBGrid::SetMirroring(bool On) { SetLayoutMirroring(GetPaintCanvas(), On); }

int TwwCustomDBGrid::OutOfSightLeft() const {
  // Ten pixels past the right edge: a client width of 300 gives 310. A right-to-left grid measures
  // from the full window width instead.
  return (UseRightToLeftAlignment() ? Width() : ClientWidth()) + 10;
}

TCanvas* TwwCustomDBGrid::GetPaintCanvas() {
  return PaintsUnbuffered() ? Canvas() : FBufferBitmap->Canvas();
}

// The window's surface is itself an off-screen bitmap that is presented after the paint, so
// the unbuffered path paints into it directly; a cell control is a window of its own above
// the grid and needs none of its pixels kept.
void TwwCustomDBGrid::WMPaint(TMessage& Message) {
  // Must be set before the inherited handler runs, because the paint steps read FPaintRect. A
  // message that carries a device context is limited to that context's clip, otherwise the
  // window's update area applies.
  FPaintRect = Message.WParam ? Message.DC()->ClipRect() : UpdateRect();
  if (!PaintsUnbuffered()) {
    // Sampled before painting, since Paint gives the buffer a size and the answer would be lost
    // afterwards.
    const bool emptyBuffer = FBufferBitmap->Empty();
    TCustomGrid::WMPaint(Message);
    // A copy painted into another control leaves no buffer behind where there was none.
    if (PaintsCopy() && emptyBuffer) FBufferBitmap->SetSize(0, 0);
    return;
  }
  // Takes in one more pixel row above when fixed row lines show, without going above the window's
  // top.
  if (ShowFixedRowLines()) FPaintRect.Top = std::max(0, FPaintRect.Top - 1);
  if (FPaintRect.Bottom > ClientHeight()) FPaintRect.Bottom = TCustomGrid::GetClientRect().Bottom;
  TCustomGrid::WMPaint(Message);
}

// A result of 1 tells Windows the background is already erased. Paint fills the whole area itself,
// so a separate erase would only add flicker.
void TwwCustomDBGrid::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// ----- Paint -----

void TwwCustomDBGrid::Paint() {
  // The buffer is as large as the control, so a point has the same coordinates in both. With a
  // footer it takes the full window size instead of the client size.
  if (!PaintsUnbuffered()) {
    if (FOptions.Contains(dgShowFooter))
      FBufferBitmap->SetSize(Width(), Height());
    else
      FBufferBitmap->SetSize(ClientWidth(), ClientHeight());
  }
  // Pending blended pictures are rebuilt before the first fill copies from them, and only once the
  // background bitmap has a width.
  if (FPaintOptions->RebuildPending && FPaintOptions->BackgroundBitmap()->Width() > 0)
    FPaintOptions->InitBlendBitmaps(false);
  TCanvas* canvas = GetPaintCanvas();
  if (FPaintOptions->FillsDataCells()) {
    // Row -1 never counts as alternating, so this call lays down the background picture.
    PaintDataCellBackground(FPaintRect, -1, clNone);
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(FPaintRect);
  }
  SetMirroring(true);
  // Without an active data link DrawCells stops after the title row, so the fixed and data areas
  // get their backgrounds here.
  if (!FLink->Active()) {
    PaintFixedCellBackground(ClientRect(), -1, FTitleColor);
    TGridDrawInfo info;
    CalcGridDrawInfo(info);
    PaintDataCellBackground(
        Rect(info.Horz.FixedBoundary, info.Vert.FixedBoundary, ClientWidth(), ClientHeight()), -1,
        Color());
  }
  // The handler draws on an unmirrored canvas, above the background and below the cells.
  // PaintDataCellBackground then skips its plain fill so that the handler's drawing stays visible.
  if (OnBeforePaint) {
    SetMirroring(false);
    OnBeforePaint(this);
    SetMirroring(true);
  }
  DrawCells();
  PaintPadColumn();
  DrawGridLines();
  DrawFocusFrameIfDue();
  if (FOptions.Contains(dgShowFooter)) PaintFooter();
  // The copy below works in unmirrored window coordinates, so mirroring has to end first.
  SetMirroring(false);
  CopyBufferToScreen();
}

void TwwCustomDBGrid::DrawFocusFrameIfDue() {
  if (ComponentState().Contains(csDesigning) || !IsActiveControl() || !Focused() ||
      !FLink->Active() || (FActiveCellControl && FActiveCellControl->Visible()) ||
      FOptions.Contains(dgAlwaysShowEditor) || FOptions.Contains(dgRowSelect))
    return;
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  // A partly visible column gets no frame: with LeftCol 3 and last full column 6, column 7 fails.
  const bool scrolled = Col() >= LeftCol() && Col() <= info.Horz.LastFullVisibleCell;
  // Editable fixed columns lie outside the scrolled range and need their own test. With one
  // indicator column and three fixed columns, columns 1 and 2 qualify.
  const bool fixedData =
      FOptions.Contains(dgFixedEditable) && Col() >= FIndicatorCols && Col() < FixedCols();
  if (scrolled || fixedData) DrawFocusFrame(GetPaintCanvas(), GetCellRect(Col(), Row()));
}

void TwwCustomDBGrid::CopyBufferToScreen() {
  if (PaintsUnbuffered()) return;
  TRect target = FPaintRect;
  // An empty paint area falls back to the canvas clip, so a paint that recorded no area still
  // reaches the screen.
  if (IsRectEmpty(target)) target = Canvas()->ClipRect();
  target.Right = std::min(target.Right, ClientWidth());
  target.Bottom = std::min(target.Bottom, TCustomGrid::GetClientRect().Bottom);
  Canvas()->CopyRect(target, FBufferBitmap->Canvas(), target);
}

// ----- The cells -----

void TwwCustomDBGrid::DrawCells() {
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  const TGridAxisDrawInfo& h = info.Horz;
  const TGridAxisDrawInfo& v = info.Vert;
  const TGridCoord topLeft{LeftCol(), TopRow()};
  // Four regions follow: the corner, the scrolling titles, the fixed columns and the data cells.
  // The first three start with gdFixed; the last two need an active data link.
  DrawCellRegion(info, {0, 0}, {FixedCols(), FixedRows()}, {0, 0},
                 {h.FixedBoundary, v.FixedBoundary}, {gdFixed});
  DrawCellRegion(info, {topLeft.X, 0}, {ColCount(), FixedRows()}, {h.FixedBoundary, 0},
                 {h.GridBoundary, v.FixedBoundary}, {gdFixed});
  if (!FLink->Active()) return;
  DrawCellRegion(info, {0, topLeft.Y}, {FixedCols(), RowCount()}, {0, v.FixedBoundary},
                 {h.FixedBoundary, v.GridBoundary}, {gdFixed});
  DrawCellRegion(info, topLeft, {ColCount(), RowCount()}, {h.FixedBoundary, v.FixedBoundary},
                 {h.GridBoundary, v.GridBoundary}, {});
}

void TwwCustomDBGrid::DrawCellRegion(const TGridDrawInfo& Info, TGridCoord First, TGridCoord Stop,
                                     TPoint Origin, TPoint Boundary, TGridDrawState BaseState) {
  const TRect clip = Canvas()->ClipRect();
  const bool unbuffered = PaintsUnbuffered();
  const TRect paintRect = LayoutRect(FPaintRect);
  int y = Origin.Y;
  for (int row = First.Y; row < Stop.Y && y < Boundary.Y; ++row) {
    int x = Origin.X;
    for (int col = First.X; col < Stop.X && x < Boundary.X; ++col) {
      const TRect cell = Rect(x, y, x + ColWidths(col), y + RowHeights(row));
      TRect shown;
      // Advances before the skips below, so a hidden or clipped column does not shift the ones
      // after it.
      x += Info.Horz.Span(col);
      if (IsRectEmpty(cell) || !IntersectRect(shown, cell, clip)) continue;
      if (unbuffered && !IntersectRect(shown, cell, paintRect)) continue;
      const TGridDrawState state = CellDrawState(col, row, BaseState);
      // The visible editor covers this cell, so it is not drawn underneath.
      if (state.Contains(gdFocused) && EditorShowsIn(col, row)) continue;
      const int field = DataCol(col);
      if (row == 0 && FOptions.Contains(dgTitles) && field >= 0 &&
          !ColumnByIndex(field)->GroupHeaderName().empty()) {
        // The group band is drawn first and the column's own title over it. Each column of a group
        // draws the band again, so a repaint that reaches only one of them still shows it.
        int first = 0, last = 0;
        TRect band;
        GetGroupHeaderRect(col, row, first, last, false, band);
        DrawCell(col, row, band, state);
        DrawCell(col, row, GetTitleCellRect(col, row), state);
      } else {
        DrawCell(col, row, cell, state);
      }
    }
    y += Info.Vert.Span(row);
  }
}

TGridDrawState TwwCustomDBGrid::CellDrawState(int ACol, int ARow, TGridDrawState BaseState) const {
  TGridDrawState state = BaseState;
  if (ACol == Col() && ARow == Row() && Focused()) state.Include(gdFocused);
  const TGridRect sel = Selection();
  // Both edges of the selection are inclusive.
  if (ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom)
    state.Include(gdSelected);
  return state;
}

bool TwwCustomDBGrid::EditorShowsIn(int ACol, int ARow) const {
  return !ComponentState().Contains(csDesigning) && EditorMode() && InplaceEditor() &&
         InplaceEditor()->Visible() && Options().Contains(dgEditing) && ACol == Col() &&
         ARow == Row();
}

// ----- Backgrounds -----

bool TwwCustomDBGrid::TakesAlternatingColor(int DataRow, bool FixedColumn) const {
  const TColor color = FPaintOptions->AlternatingRowColor();
  const auto regions = FPaintOptions->AlternatingRowRegions();
  // With FAltRowParity false, data rows 1, 3 and 5 take the colour; with true, 0, 2 and 4. The
  // test for negative rows matters because -1 has its low bit set and would pass as odd.
  return color != clNone && DataRow >= 0 && ((DataRow & 1) != 0) != FAltRowParity &&
         regions.Contains(FixedColumn ? arrFixedColumns : arrDataColumns);
}

void TwwCustomDBGrid::PaintAlternatingRowBackground(const TRect& R) {
  TCanvas* canvas = GetPaintCanvas();
  if (TwwBitmap* blend = FPaintOptions->AlternatingBlend()) {
    // Source and target are the same rectangle, so the picture runs on unbroken from cell to cell.
    canvas->CopyRect(R, blend->Canvas(), R);
    return;
  }
  // The brush colour is put back because callers passing clNone fill with whatever colour the
  // brush holds.
  const TColor saved = canvas->Brush()->Color();
  canvas->Brush()->SetColor(FPaintOptions->AlternatingRowColor());
  canvas->FillRect(R);
  canvas->Brush()->SetColor(saved);
}

// Alternating colour wins over the picture, and the picture over the plain fill. R is a copy, so
// widening it leaves the caller's rectangle alone. With clNone the plain fill keeps the current
// brush colour.
void TwwCustomDBGrid::PaintDataCellBackground(TRect R, int DataRow, TColor AColor) {
  TCanvas* canvas = GetPaintCanvas();
  auto extendDown = [&] {
    // With both options off, the fill also covers the pixel row below the cell: a bottom of 40
    // becomes 41.
    if (!FOptions.Contains(dgRowLines) && !FOptions.Contains(dgHideBottomDataLine)) R.Bottom += 1;
  };
  if (TakesAlternatingColor(DataRow, false)) {
    if (!FOptions.Contains(dgColLinesDisableFixed)) R.Left -= 1;
    extendDown();
    PaintAlternatingRowBackground(R);
  } else if (FPaintOptions->FillsDataCells()) {
    extendDown();
    canvas->CopyRect(R, FPaintOptions->BackgroundCopy()->Canvas(), R);
  } else if (!OnBeforePaint) {
    if (AColor != clNone) canvas->Brush()->SetColor(AColor);
    canvas->FillRect(R);
  }
}

// Unlike data cells, fixed cells get their plain fill even when an OnBeforePaint handler is
// assigned.
void TwwCustomDBGrid::PaintFixedCellBackground(TRect R, int DataRow, TColor AColor) {
  TCanvas* canvas = GetPaintCanvas();
  if (TakesAlternatingColor(DataRow, true)) {
    PaintAlternatingRowBackground(R);
  } else if (TwwBitmap* picture = FPaintOptions->FixedColumnBlend()) {
    canvas->CopyRect(R, picture->Canvas(), R);
  } else {
    if (AColor != clNone) canvas->Brush()->SetColor(AColor);
    canvas->FillRect(R);
  }
}

TColor TwwCustomDBGrid::GetActiveRecordColor() const {
  const TColor color = FPaintOptions->ActiveRecordColor();
  return color == clNone ? clHighlight : color;
}

// The background under the current cell, for a control placed there: the alternating colour
// (or its blended picture) on an alternating row, else the background picture when it fills
// the data cells.
void PaintDBGridBackgroundUnder(TControl* Control, TCanvas* Canvas, const TRect& Rect) {
  auto* grid = dynamic_cast<TwwCustomDBGrid*>(Control);
  if (!grid) return;
  TwwGridPaintOptions* options = grid->PaintOptions();
  const TRect cell = grid->GetCellRect(grid->Col(), grid->Row());
  // The source has the control's size but the current cell's position, so the picture lines up
  // with the grid around it. A cell at 100,60 and an 80 by 20 Rect read from 100,60 to 180,80.
  const TRect source = Bounds(cell.Left, cell.Top, Rect.Width(), Rect.Height());
  // Title rows are not data rows: with one title row, grid row 3 is data row 2.
  const int dataRow = grid->Row() - grid->FTitleRows;
  if (grid->TakesAlternatingColor(dataRow, grid->Col() < grid->FixedCols())) {
    if (TwwBitmap* blend = options->AlternatingBlend()) {
      Canvas->CopyRect(Rect, blend->Canvas(), source);
    } else {
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->Brush()->SetColor(options->AlternatingRowColor());
      Canvas->FillRect(Rect);
    }
  } else if (options->FillsDataCells()) {
    Canvas->CopyRect(Rect, options->BackgroundCopy()->Canvas(), source);
  }
}

// ----- The pad area right of the last column -----

bool TwwCustomDBGrid::LastColFullyVisible(const TGridDrawInfo& Info) const {
  return Info.Horz.LastFullVisibleCell >= ColCount() - 1;
}

void TwwCustomDBGrid::PaintPadColumn() {
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  // While the last column is cut off or scrolled out, there is no free space to its right to fill.
  if (!LastColFullyVisible(info)) return;
  const bool fills = FPaintOptions->FillsDataCells();
  const TRect title = GetTitleCellRect(ColCount() - 1, 0);
  const int titleBottom = GetCellRect(ColCount() - 1, 0).Bottom;
  TRect area = Rect(title.Right + (FOptions.Contains(dgColLines) ? 1 : 0), 0, ClientWidth(), 0);
  // A background picture makes the pad area run the full height whatever the style. Without one,
  // pcsPadHeader covers just the title height, and other styles leave early.
  if (PadColumnStyle == pcsPadHeaderAndData || fills) {
    area.Bottom = ClientHeight();
  } else if (PadColumnStyle == pcsPadHeader && FOptions.Contains(dgTitles)) {
    area.Bottom = titleBottom + (ShowFixedRowLines() ? 1 : 0);
  } else {
    return;
  }
  // With all lines hidden, the fixed fill starts one pixel further left, over the place a column
  // line would take.
  const int hide = HideAllLines ? 1 : 0;
  if (PadColumnStyle == pcsPadHeaderAndData) {
    PaintFixedCellBackground(Rect(area.Left - hide, area.Top, area.Right, area.Bottom), -1,
                             FTitleColor);
  } else if (PadColumnStyle == pcsPadHeader) {
    PaintFixedCellBackground(Rect(area.Left - hide, 0, area.Right, titleBottom + 1 - hide), -1,
                             FTitleColor);
    // True only when a picture extended the area. With a title bottom of 20 and no picture, the
    // area ends at 20 or 21, which is not above 21.
    if (area.Bottom > titleBottom + 1)
      PaintDataCellBackground(Rect(area.Left, titleBottom + 1, area.Right, area.Bottom), -1,
                              Color());
  } else {
    PaintDataCellBackground(
        Rect(area.Left, area.Top, area.Right, TCustomGrid::GetClientRect().Bottom), -1, Color());
  }
  if (HideAllLines) return;
  TCanvas* canvas = GetPaintCanvas();
  canvas->Pen()->SetColor(FLineColors->HighlightColor);
  if (PadColumnStyle == pcsPadHeaderAndData) {
    canvas->MoveTo(area.Left, area.Top);
    canvas->LineTo(area.Left, area.Bottom);
  } else if (FOptions.Contains(dgColLines)) {
    canvas->MoveTo(area.Left, area.Top);
    // The line ends with the last row or the client area, whichever comes first: a grid boundary
    // of 200 in a height of 300 gives 201.
    canvas->LineTo(area.Left, std::min(info.Vert.GridBoundary, ClientHeight()) + 1);
  }
}
