// The inspector's paint cycle: the two column backgrounds, every visible cell, the
// separator lines in the chosen styles and the current-row marks are drawn into an
// off-screen bitmap, which reaches the screen in one copy.

#include <algorithm>

#include "framework/Form.h"
#include "imaging/fcBitmap.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"

namespace {

// The end point X2 stays unpainted, as usual for LineTo: a line from 0 to w covers the pixels 0 to
// w - 1. Callers that pass w - 1 leave the last pixel of the caption column as it is.
void HLine(TCanvas* Canvas, TColor Color, int X1, int X2, int Y) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y);
  Canvas->LineTo(X2, Y);
}

void VLine(TCanvas* Canvas, TColor Color, int X, int Y1, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X, Y1);
  Canvas->LineTo(X, Y2);
}

void DottedHLine(TCanvas* Canvas, TColor Color, int X1, int X2, int Y) {
  Canvas->Pen()->SetColor(Color);
  DrawDottedLine(Canvas, Point(X1, Y), Point(X2, Y));
}

void DottedVLine(TCanvas* Canvas, TColor Color, int X, int Y1, int Y2) {
  Canvas->Pen()->SetColor(Color);
  DrawDottedLine(Canvas, Point(X, Y1), Point(X, Y2));
}

// clNone means that no color is set, so a fill gets the window color instead.
TColor OrWindow(TColor Color) { return Color == clNone ? clWindow : Color; }

// Restores the canvas's drawing state (clip, origin) when the paint ends, also on failure.
class TSavedCanvas {
 public:
  // The saved level is what RestoreDC needs to return to exactly this state, even if more states
  // were saved on the canvas in between.
  explicit TSavedCanvas(TCanvas* Canvas) : FCanvas(Canvas), FSaved(Canvas->SaveDC()) {}
  ~TSavedCanvas() { FCanvas->RestoreDC(FSaved); }
  // A copy would restore the same saved state a second time, so copying is ruled out.
  TSavedCanvas(const TSavedCanvas&) = delete;
  TSavedCanvas& operator=(const TSavedCanvas&) = delete;

 private:
  TCanvas* FCanvas;
  int FSaved;
};

}  // namespace

// ----- state the painting reads -------------------------------------------------------------

bool TwwDataInspector::ShowsFocus() const {
  // A paint copy is drawn without focus marks even while the inspector holds the focus.
  return FHasFocus && !ControlState.Contains(csPaintCopy);
}

// True only together with ShowsFocus, so the highlight goes away with the focus and never appears
// in a paint copy.
bool TwwDataInspector::HighlightsActiveRow() const {
  return FOptions.Contains(ovHighlightActiveRow) && ShowsFocus();
}

bool TwwDataInspector::HasVisibleItems() const { return GetFirstItem(true) != nullptr; }

// The bitmap is returned only between the setting and clearing of FPainting in Paint. Outside that
// span, and in a paint copy, drawing goes straight to the control's own canvas, so the drawing
// methods ask here instead of using Canvas().
TCanvas* TwwDataInspector::GetInspectorPaintCanvas() {
  if (FPainting && !ControlState.Contains(csPaintCopy)) return FPaintBitmap->Canvas();
  return Canvas();
}

// ----- the cycle ----------------------------------------------------------------------------

void TwwDataInspector::WMPaint(TMessage& Message) {
  // Reset with every message, so that the text color of an earlier paint copy does not carry over
  // into a normal paint.
  FPaintCopyTextColor = clNone;
  if (Message.WParam && IsPaintCopyInGrid(this)) FPaintCopyTextColor = Message.DC()->TextColor();
  TCustomGrid::WMPaint(Message);
}

// The order of the steps decides what stays visible: backgrounds lie under the cells, separators
// go over the cells, and the marks of the current row and record go over the separators. The
// editors are updated only after the copy to the screen.
void TwwDataInspector::Paint() {
  // The editor would otherwise go on covering its cell after the inspector stopped being the
  // active one.
  if (!IsActiveInspector() && InplaceEditor() && InplaceEditor()->Visible())
    InplaceEditor()->Hide();
  FDesigning = ComponentState().Contains(csDesigning);
  const bool paintCopy = ControlState.Contains(csPaintCopy);
  // The blend bitmaps must be current before PaintBackgrounds copies from them.
  if (FPaintOptions->RebuildPending) FPaintOptions->InitBlendBitmaps(false);
  // Right to left, the cells lie beside a scroll bar at the left: the bitmap spans the window.
  FPaintBitmap->SetSize(UseRightToLeftAlignment() ? Width() : ClientWidth(), ClientHeight());
  // Set before the canvas is fetched; with FPainting still false, GetInspectorPaintCanvas would
  // return the control's own canvas.
  FPainting = true;
  TCanvas* canvas = GetInspectorPaintCanvas();
  TSavedCanvas saved(canvas);
  try {
    // Only what the screen needs renewed is drawn.
    if (!paintCopy) canvas->IntersectClipRect(Canvas()->ClipRect());
    // Right to left, the inspector draws in its own coordinates on a mirrored canvas.
    SetLayoutMirroring(canvas, true);
    PaintBackgrounds(canvas, paintCopy);
    // What the handler draws lies over the backgrounds and under the cells. It gets the canvas
    // without mirroring, and the mirroring comes back for the inspector's own drawing.
    if (OnBeforePaint) {
      SetLayoutMirroring(canvas, false);
      OnBeforePaint(this);
      SetLayoutMirroring(canvas, true);
    }
    // The row count is settled before CalcDrawInfo, because DrawCells and the separators walk the
    // rows it describes.
    if (FRowsDirty) {
      RowCountChanging();
      SyncRowCount();
    }
    TGridDrawInfo info;
    CalcDrawInfo(info);
    DrawCells(info);
    const int rowsBottom = DrawRowSeparators(canvas);
    DrawVerticalSeparators(canvas, rowsBottom);
    if (TwwInspectorItem* item = ActiveItem(); item && item->CustomControlHighlight) {
      TRect frame = CellRect(Col(), Row());
      // The frame takes in one more pixel at the right, the column where the next cell begins or
      // the closing highlight line lies.
      frame.Right += 1;
      canvas->Brush()->SetColor(clWindowFrame);
      canvas->FrameRect(frame);
    }
    DrawCurrentRowMarks(canvas);
    DrawActiveRecordLines(canvas);
    // With the active row highlighted, these lines are left to DrawCurrentRowMarks.
    if (FIndicatorRow->Enabled() && !HighlightsActiveRow()) DrawIndicatorRowLines(canvas);
    // CopyToScreen converts its rectangles with LayoutRect itself, so the mirroring must be off by
    // then.
    SetLayoutMirroring(canvas, false);
    CopyToScreen();
    UpdatePlacedEditors();
    TwwInspectorItem* active = ActiveItem();
    // The event reports a change of the active item, not each paint. The item is stored before the
    // handler runs, so a paint that the handler causes does not report it again.
    if (active != FLastReportedItem) {
      FLastReportedItem = active;
      if (OnAfterSelectCell) OnAfterSelectCell(this, active);
    }
  } catch (...) {
    // Clearing FPainting sends later drawing to the control's canvas again. Validating the window
    // keeps Windows from asking for the same failing paint over and over.
    FPainting = false;
    ValidateRect(nullptr);
    throw;
  }
  FPainting = false;
  ValidateRect(nullptr);
}

void TwwDataInspector::FillFromBlend(TCanvas* Canvas, const TRect& R, TGraphic* Blend,
                                     TColor Color) {
  if (auto* bitmap = dynamic_cast<TfcBitmap*>(Blend)) {
    Canvas->CopyRect(R, bitmap->Canvas(), R);
  } else if (auto* plain = dynamic_cast<TBitmap*>(Blend)) {
    Canvas->CopyRect(R, plain->Canvas(), R);
  } else {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
  }
}

// A paint copy leaves out the value fill unless the inspector uses its own background colors, so
// what the canvas already holds stays visible.
void TwwDataInspector::PaintBackgrounds(TCanvas* Canvas, bool PaintCopy) {
  const int captionRight = ColWidths(0);
  TwwGridPaintOptions* options = FPaintOptions.get();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(OrWindow(Color()));
  if (!PaintCopy || FOptions.Contains(ovUseOwnBackgroundColors))
    Canvas->FillRect(Rect(captionRight, 0, ClientWidth(), ClientHeight()));
  TGridDrawInfo info;
  CalcDrawInfo(info);
  // Space below the rows exists only when the last row is fully visible.
  if (!PaintCopy && info.Vert.LastFullVisibleCell == RowCount() - 1) {
    TRect below = Rect(0, info.Vert.FullVisBoundary, ClientWidth(), ClientHeight());
    // With this option the caption look fills the whole width below the rows. Without it only the
    // part right of the captions is filled here, and the caption strip gets its look from the last
    // fill of this method.
    if (FOptions.Contains(ovFillNonCellArea)) {
      FillFromBlend(Canvas, below, options->FixedColumnBlend(), OrWindow(FCaptionColor));
    } else {
      below.Left = captionRight;
      FillFromBlend(Canvas, below, options->FillsDataCells() ? options->BackgroundCopy() : nullptr,
                    OrWindow(Color()));
    }
  }
  // The parent grid's background goes over the whole client area and so replaces the fills made
  // above; it has to come after them and before the caption column.
  const bool inDataGrid = Parent() && Parent()->InheritsFrom("TwwDBGrid");
  if (inDataGrid && !PaintCopy && !FOptions.Contains(ovUseOwnBackgroundColors))
    PaintGridBackgroundUnder(Parent(), Canvas, ClientRect());
  // Without a caption color, an inspector in a data grid or a paint copy keeps under its captions
  // whatever was drawn before.
  if (FCaptionColor == clNone && (PaintCopy || inDataGrid)) return;
  FillFromBlend(Canvas, Rect(0, 0, captionRight, ClientHeight()), options->FixedColumnBlend(),
                OrWindow(FCaptionColor));
}

// The first look that applies wins: the alternating color on odd rows (1, 3, 5), then the blend,
// then the solid color. A negative ARow never counts as alternating. If OnBeforePaint is assigned,
// the solid fill is skipped, as it would cover what the handler drew.
void TwwDataInspector::PaintCaptionBackground(const TRect& ARect, int ARow) {
  TwwGridPaintOptions* options = FPaintOptions.get();
  TCanvas* canvas = GetInspectorPaintCanvas();
  if (options->AlternatingRowColor() != clNone &&
      options->AlternatingRowRegions().Contains(arrFixedColumns) && ARow >= 0 && ARow % 2 == 1) {
    PaintAlternatingBackground(ARect);
  } else if (options->FixedColumnBlend()) {
    FillFromBlend(canvas, ARect, options->FixedColumnBlend(), FCaptionColor);
  } else if (!OnBeforePaint && FCaptionColor != clNone) {
    FillFromBlend(canvas, ARect, nullptr, options->FixedColumnColor);
  }
}

void TwwDataInspector::PaintAlternatingBackground(const TRect& ARect) {
  FillFromBlend(GetInspectorPaintCanvas(), ARect, FPaintOptions->AlternatingBlend(),
                FPaintOptions->AlternatingRowColor());
}

// ----- cells --------------------------------------------------------------------------------

void TwwDataInspector::DrawCells(const TGridDrawInfo& Info) {
  const TGridAxisDrawInfo& h = Info.Horz;
  const TGridAxisDrawInfo& v = Info.Vert;
  TCanvas* canvas = GetInspectorPaintCanvas();
  canvas->Brush()->SetColor(FIndicatorRow->Color());
  // The grid is drawn as four areas: the corner, the rest of the fixed rows, the caption column
  // and the value cells. The second argument is the first cell no longer in the area. Without
  // fixed rows the first two areas have no rows to walk and draw nothing.
  DrawCellArea({0, 0}, {FixedCols(), FixedRows()}, {0, 0}, {h.FixedBoundary, v.FixedBoundary},
               {gdFixed});
  canvas->Brush()->SetColor(FCaptionColor);
  DrawCellArea({LeftCol(), 0}, {ColCount(), FixedRows()}, {h.FixedBoundary, 0},
               {h.GridBoundary, v.FixedBoundary}, {gdFixed});
  DrawCellArea({0, TopRow()}, {FixedCols(), RowCount()}, {0, v.FixedBoundary},
               {h.FixedBoundary, v.GridBoundary}, {gdFixed});
  canvas->Brush()->SetColor(OrWindow(Color()));
  DrawCellArea({LeftCol(), TopRow()}, {ColCount(), RowCount()}, {h.FixedBoundary, v.FixedBoundary},
               {h.GridBoundary, v.GridBoundary}, {});
}

// Stop and Boundary both end the walk, and a cell that begins before Boundary is still drawn when
// it is cut off. With rows 20 high, Origin.Y 0 and Boundary.Y 50, the rows at 0, 20 and 40 are
// drawn and the one at 60 is not.
void TwwDataInspector::DrawCellArea(TGridCoord First, TGridCoord Stop, TPoint Origin,
                                    TPoint Boundary, TGridDrawState BaseState) {
  TCanvas* canvas = GetInspectorPaintCanvas();
  const TRect clip = canvas->ClipRect();
  const TGridRect selection = Selection();
  const bool paintCopy = ControlState.Contains(csPaintCopy);
  // The in-place editor covers the current cell while it edits.
  const bool editorCovers =
      EditorMode() && TCustomGrid::Options().Contains(goEditing) && !FDesigning && !paintCopy;
  int y = Origin.Y;
  for (int row = First.Y; row < Stop.Y && y < Boundary.Y; ++row) {
    const int height = RowHeights(row);
    int x = Origin.X;
    for (int col = First.X; col < Stop.X && x < Boundary.X; ++col) {
      const int width = ColWidths(col);
      const TRect cell = Rect(x, y, x + width, y + height);
      TRect shown;
      // A cell with no width or outside the clip is skipped, but x still advances below, so the
      // cells after it keep their places.
      if (width > 0 && IntersectRect(shown, cell, clip)) {
        TGridDrawState state = BaseState;
        // gdFocused marks the whole current row, its caption cell included; gdSelected follows the
        // grid's selection rectangle.
        if (ShowsFocus() && row == Row()) state.Include(gdFocused);
        if (col >= selection.Left && col <= selection.Right && row >= selection.Top &&
            row <= selection.Bottom)
          state.Include(gdSelected);
        // Only the cell in the current column is left to the editor. The caption and the other
        // value cells of that row are still drawn.
        const bool covered = editorCovers && state.Contains(gdFocused) && col == Col();
        if (!covered) DrawCell(col, row, cell, state);
      }
      x += width;
    }
    y += height;
  }
}

// ----- separators ---------------------------------------------------------------------------

// A row whose top separator is drawn: its index (RowCount for the line below the last row)
// and top, and what the drawing of every row depends on.
struct TwwDataInspector::TSeparatorRow {
  int Index;
  int Y;
  bool Last;
  // Set for the top row when the indicator row lies directly above it.
  bool UnderIndicator;
  // Highlight implies Focus, since it needs the focus and the highlight option; Focus alone can be
  // set without it.
  bool Highlight;
  bool Focus;
  int CaptionWidth;
};

// The separators at the top of each row from the top row on, and below the last row; the
// bottom they reached is returned.
int TwwDataInspector::DrawRowSeparators(TCanvas* Canvas) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool indicator = FIndicatorRow->Enabled();
  const int rows = RowCount();
  // The first separator lies at the top of the client area or, with the indicator row enabled, at
  // that row's bottom.
  TSeparatorRow line{0,           indicator ? RowHeights(0) : 0, false,
                     false,       HighlightsActiveRow(),         ShowsFocus(),
                     ColWidths(0)};
  // The line helpers set only the pen's color, so its width and style have to be set before they
  // are used.
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  // The extra pass with i equal to rows draws the line below the last row. Three rows of 20 from
  // the top, without an indicator row, give separators at 0, 20, 40 and 60, and 60 is returned.
  for (int i = TopRow(); i <= rows; ++i) {
    line.Index = i;
    line.Last = i == rows;
    line.UnderIndicator = indicator && i == TopRow();
    DrawCaptionSeparator(Canvas, line);
    DrawValueSeparators(Canvas, line);
    if (FLineStyleData == ovButtonLine && !line.Last) DrawButtonRowSides(Canvas, line);
    if (!line.Last) line.Y += RowHeights(i);
    // The test is for greater, not equal, so a last row that ends exactly on the boundary still
    // gets its closing line.
    if (line.Y > info.Vert.GridBoundary) break;
  }
  return line.Y;
}

// Y is the first pixel line of the row below the separator: y - 1 and y - 2 belong to the row
// above, and y to the row itself.
void TwwDataInspector::DrawCaptionSeparator(TCanvas* Canvas, const TSeparatorRow& Line) {
  const int i = Line.Index, y = Line.Y, w = Line.CaptionWidth;
  const bool highlight = Line.Highlight;
  TwwDataInspectorLineStyle style = FLineStyleCaption;
  // The last row is closed with a line even when the style asks for none.
  if (style == ovNoLines && Line.Last) style = ovLight3DLine;
  switch (style) {
    case ovNoLines: break;
    case ovDottedLine:
      // Below a highlighted row the dotted line is left out, because DrawCurrentRowMarks draws a
      // silver line in the same place.
      if (!(highlight && i == Row() + 1)) DottedHLine(Canvas, FDottedLineColor, 0, w, y - 1);
      break;
    case ovLight3DLine:
    case ovDark3DLine:
      // The top edge of a highlighted row is left to DrawCurrentRowMarks.
      if (Line.UnderIndicator || (highlight && i == Row())) break;
      HLine(Canvas, style == ovLight3DLine ? clBtnShadow : clBlack, 0, w - 1, y - 1);
      HLine(Canvas, clBtnHighlight, 0, w, y);
      break;
    case ovButtonLine:
      if (Line.UnderIndicator) break;
      // A shadow line at y in place of the highlight makes the current row look pressed in.
      if (highlight && i == Row()) {
        HLine(Canvas, clBlack, 0, w - 1, y - 1);
        HLine(Canvas, clBtnShadow, 0, w - 1, y - 2);
        HLine(Canvas, clBtnShadow, 0, w - 1, y);
      } else {
        HLine(Canvas, clBtnShadow, 0, w - 1, y - 2);
        HLine(Canvas, clBlack, 0, w - 1, y - 1);
        HLine(Canvas, clBtnHighlight, 0, w, y);
      }
      break;
  }
}

void TwwDataInspector::DrawValueSeparators(TCanvas* Canvas, const TSeparatorRow& Line) {
  const int i = Line.Index, y = Line.Y;
  for (int col = 1; col < ColCount(); ++col) {
    // The left and right edges are the same for all rows, so the top row, which is in view,
    // supplies them.
    const TRect column = CellRect(col, TopRow());
    const int l = column.Left, r = column.Right;
    const bool current = col == Col();
    TwwDataInspectorLineStyle data = FLineStyleData;
    if (data == ovNoLines && Line.Last) data = ovLight3DLine;
    switch (data) {
      case ovNoLines:
        // Even without lines, the current cell is set off in silver above and below. The positions
        // come from the cell itself, not from Line.Y.
        if (!Line.UnderIndicator && current) {
          const TRect cell = CellRect(Col(), Row());
          HLine(Canvas, clSilver, l, r, cell.Top - 1);
          HLine(Canvas, clSilver, l, r, cell.Bottom - 1);
        }
        break;
      case ovDottedLine:
        // No dotted line is drawn below the current cell while the focus shows; the other value
        // columns keep theirs.
        if (i == Row() + 1 && current && Line.Focus) break;
        if (Line.UnderIndicator)
          HLine(Canvas,
                current && FOptions.Contains(ovActiveRecord3DLines) ? clBtnShadow : clBtnHighlight,
                l, r, y - 1);
        else
          DottedHLine(Canvas, FDottedLineColor, l, r, y - 1);
        break;
      case ovLight3DLine:
      case ovDark3DLine:
        if (Line.UnderIndicator) {
          HLine(Canvas, clBtnHighlight, l, r, y - 1);
        } else {
          HLine(Canvas, data == ovLight3DLine ? clBtnShadow : clBlack, l, r, y - 1);
          if (!(Line.Highlight && i == Row())) HLine(Canvas, clBtnHighlight, l, r, y);
        }
        break;
      case ovButtonLine:
        // The value cells look pressed in as soon as the focus shows, while the caption needs the
        // highlight option as well.
        if (Line.Focus && i == Row()) {
          HLine(Canvas, clBlack, l, r, y - 1);
          HLine(Canvas, clBtnShadow, l, r, y - 2);
          HLine(Canvas, clBtnShadow, l, r, y);
        } else {
          HLine(Canvas, clBtnShadow, l, r, y - 2);
          HLine(Canvas, clBlack, l, r, y - 1);
          HLine(Canvas, clBtnHighlight, l, r, y);
        }
        break;
    }
  }
}

// Rows other than the current one look raised, light at the left and shadowed at the right; a
// highlighted current row swaps the two. With a caption 100 wide and a first value column of 150,
// right is 249, the last pixel of that column.
void TwwDataInspector::DrawButtonRowSides(TCanvas* Canvas, const TSeparatorRow& Line) {
  const int i = Line.Index, y = Line.Y, w = Line.CaptionWidth;
  const int bottom = y + RowHeights(i);
  const int right = w + ColWidths(1) - 1;
  if (i != Row()) {
    VLine(Canvas, clBtnShadow, w - 2, y, bottom);
    VLine(Canvas, clBtnHighlight, 0, y, bottom);
    VLine(Canvas, clBtnShadow, right, y, bottom);
  } else {
    if (!Line.Highlight) {
      VLine(Canvas, clBtnShadow, w, y, bottom);
      VLine(Canvas, clBtnShadow, w - 2, y, bottom);
    }
    VLine(Canvas, Line.Highlight ? clBtnShadow : clBtnHighlight, 0, y, bottom);
    VLine(Canvas, clBtnHighlight, right, y, bottom);
  }
}

void TwwDataInspector::DrawVerticalSeparators(TCanvas* Canvas, int RowsBottom) {
  const bool indicator = FIndicatorRow->Enabled();
  const int indicatorBottom = indicator ? RowHeights(0) - 1 : 0;
  const bool hideData = FOptions.Contains(ovHideVertDataLines);
  const bool hideFixed = FOptions.Contains(ovHideVertFixedLines);
  const bool inGrid = Parent() && Parent()->InheritsFrom("TCustomGrid");
  for (int c = 1; c < ColCount(); ++c) {
    const TRect r = CellRect(c, TopRow());
    // With several value columns, the line beside the captions always runs the full height. The
    // others do so only while data lines are shown; otherwise they end within the indicator row.
    // With three value columns and data lines hidden, c = 1 is full and c = 2 and 3 are short.
    const bool full = (c == 1 && ColCount() != 2) || (!hideData && c <= FDataColumns);
    const int y2 = full ? RowsBottom - 1 : indicatorBottom;
    if (hideFixed && hideData) continue;
    if (inGrid && FLineStyleData == ovDottedLine) {
      DottedVLine(Canvas, FDottedLineColor, r.Left - 1, 1, y2);
      continue;
    }
    // With the fixed lines hidden, the line starts at the bottom of the indicator row instead of
    // crossing it.
    const int y1 = hideFixed ? indicatorBottom : 0;
    VLine(Canvas, inGrid ? clBtnShadow : clBlack, r.Left - 1, y1, y2);
    if (FLineStyleData != ovButtonLine) VLine(Canvas, clBtnHighlight, r.Left, y1, y2);
  }
  // The right edge is closed only outside another grid, and only while there are no more columns
  // than FDataColumns and the caption need.
  if (ColCount() > FDataColumns + 1 || inGrid) return;
  const TRect last = CellRect(ColCount() - 1, TopRow());
  VLine(Canvas, clBtnShadow, last.Right - 1, 0, RowsBottom - 1);
  VLine(Canvas, clBtnHighlight, last.Right, 0, RowsBottom - 1);
}

void TwwDataInspector::DrawCurrentRowMarks(TCanvas* Canvas) {
  if (!ShowsFocus()) return;
  const TRect row = CellRect(0, Row());
  // The rectangle is empty when the current row is scrolled out of view, and then there is nothing
  // to mark.
  if (IsRectEmpty(row)) return;
  const int y = row.Top;
  if (HighlightsActiveRow()) {
    if (FIndicatorRow->Enabled()) DrawIndicatorRowLines(Canvas);
    // The band runs across all columns. For a row from 40 to 60 the lines lie at 38 and 39 above
    // it, and at 59 and 60 at its bottom.
    const int right = CellRect(ColCount() - 1, Row()).Right;
    HLine(Canvas, clBtnShadow, 0, right, y - 2);
    HLine(Canvas, clBlack, 0, right, y - 1);
    HLine(Canvas, clSilver, 0, right - 1, row.Bottom - 1);
    HLine(Canvas, clBtnHighlight, 0, right, row.Bottom);
  } else if (Row() != TopRow()) {
    const TRect cell = CellRect(Col(), Row());
    HLine(Canvas, clBtnShadow, cell.Left, cell.Right, y - 1);
  }
}

void TwwDataInspector::DrawActiveRecordLines(TCanvas* Canvas) {
  if (!FOptions.Contains(ovActiveRecord3DLines)) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const TRect column = CellRect(Col(), TopRow());
  const int y1 = FIndicatorRow->Enabled() ? RowHeights(0) : 0;
  // The lines end with the last row if it is fully visible, and otherwise run to the bottom of the
  // client area.
  const int y2 =
      info.Vert.LastFullVisibleCell == RowCount() - 1 ? info.Vert.FullVisBoundary : ClientHeight();
  auto run = [&](int From, int To) {
    VLine(Canvas, clBtnShadow, column.Left - 1, From, To);
    VLine(Canvas, clBlack, column.Left, From - 1, To);
    VLine(Canvas, clSilver, column.Right - 1, From, To);
    VLine(Canvas, clWhite, column.Right, From, To);
  };
  const TRect current = CellRect(Col(), Row());
  // The column's edges stop at a highlighted row, so that its band is not cut. With y1 0, y2 200
  // and the row from 40 to 60, the runs are 0 to 40 and 60 to 200.
  if (HighlightsActiveRow() && !IsRectEmpty(current)) {
    run(y1, current.Top);
    run(current.Bottom, y2);
  } else {
    run(y1, y2);
  }
}

void TwwDataInspector::DrawIndicatorRowLines(TCanvas* Canvas) {
  const int h = RowHeights(0);
  const bool hideFixed = FOptions.Contains(ovHideVertFixedLines);
  int right = 0;
  for (int c = 0; c < ColCount(); ++c) {
    const TRect r = CellRect(c, 0);
    // In the value columns the light lines stop one pixel short, leaving room for the vertical
    // separator at Right - 1, unless those separators are hidden in the fixed area.
    const int end = !hideFixed && c >= 1 ? r.Right - 1 : r.Right;
    HLine(Canvas, clBtnHighlight, r.Left, end, 0);
    HLine(Canvas, clBtnHighlight, r.Left, end, h - 1);
    right = std::max(right, r.Right);
  }
  HLine(Canvas, clBlack, 0, right, h - 2);
}

// ----- presenting ---------------------------------------------------------------------------

void TwwDataInspector::CopyToScreen() {
  TCanvas* canvas = GetInspectorPaintCanvas();
  // In a paint copy everything was drawn on the target canvas directly, so there is nothing to
  // copy.
  if (canvas == Canvas()) return;
  canvas->SetCopyMode(SRCCOPY);
  const TRect client = LayoutRect(Rect(0, 0, ClientWidth(), ClientHeight()));
  // The pixels under a placed editor keep their look while the rest is copied.
  if (!FDesigning && ShowsFocus() && HasVisibleItems() && FCurrentEditor && !IsCheckBoxRow(Row()) &&
      !IsControlTransparent(FCurrentEditor)) {
    // The editor's pixels go from the screen into the bitmap first and come back with the full
    // copy below. The rectangle is trimmed so that freshly drawn separators at the cell's edges
    // are not overwritten with old ones: a cell from 100, 40 to 250, 60 keeps only 101, 40 to 249,
    // 58.
    TRect cell = LayoutRect(CellRect(Col() <= 1 ? 1 : Col(), Row()));
    cell.Left += 1;
    cell.Right -= 1;
    cell.Bottom -= 2;
    canvas->CopyRect(cell, Canvas(), cell);
  }
  Canvas()->CopyRect(client, canvas, client);
}

// The editors repaint at once, after the copy has reached the screen. Update acts on one control's
// own window, so the controls placed directly in the editor are updated one by one.
void TwwDataInspector::UpdatePlacedEditors() {
  if (UsesDefaultEditor() && InplaceEditor()) {
    InplaceEditor()->Invalidate();
    InplaceEditor()->Update();
  } else if (FCurrentEditor) {
    FCurrentEditor->Update();
    for (int i = 0; i < FCurrentEditor->ControlCount(); ++i) FCurrentEditor->Controls(i)->Update();
  }
}
