// The footer strip of the data grid (dgShowFooter): its background and edges, and one cell
// per column showing the column's FooterText in a sunken frame, or whatever OnDrawFooterCell
// draws instead.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwCommon.h"

namespace {

// LineTo leaves out the end point, so a line along the inner right or bottom edge is drawn at
// Right - 1 or Bottom - 1. The pen keeps the last colour, so callers save it and put it back.
void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

void TwwCustomDBGrid::PaintFooter() {
  // Works from back to front: the strip's background, its edges, then the cells on top.
  TCanvas* canvas = GetPaintCanvas();
  TRect r = GetFooterRect();
  if (PadColumnStyle == pcsPlain) {
    // Without padding, the strip ends at the last visible column, and shrinks to no width if there
    // is none.
    const int rightmost = RightmostVisibleCol();
    r.Right = rightmost >= 0 ? GetCellRect(rightmost, 0).Right : r.Left;
  }
  PaintFixedCellBackground(r, -1, FFooterColor);
  const TColor pen = canvas->Pen()->Color();
  const TColor highlight = FLineColors->HighlightColor;
  Line(canvas, r.Left, r.Top - 1, r.Left, r.Bottom, highlight);
  const bool bordered = GetOrdPropByName(this, "BorderStyle") != 0;
  if (PadColumnStyle == pcsPlain || (PadColumnStyle == pcsPadHeader && bordered)) {
    // These lines start one pixel above the strip, so the black edge lies on the last pixel row of
    // the area over it.
    Line(canvas, r.Left, r.Top - 1, r.Right, r.Top - 1, clBlack);
    Line(canvas, r.Right, r.Top - 1, r.Right, r.Bottom + 1, clBlack);
    Line(canvas, r.Left, r.Top, r.Right, r.Top, highlight);
    Line(canvas, r.Left, r.Top, r.Left, r.Bottom, highlight);
  }
  Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, clBlack);
  canvas->Pen()->SetColor(pen);
  // Without an open data set the strip stays empty. The pen has already been restored by this
  // point.
  if (!FLink->Active()) return;
  // Fixed columns come first, then those from LeftCol on, which skips the ones scrolled out
  // between them. The second loop runs to the last column and relies on DrawFooterCell to return
  // for those with no visible rectangle.
  for (int c = FIndicatorCols; c < FixedCols(); ++c) DrawFooterCell(c);
  for (int c = LeftCol(); c < ColCount(); ++c) DrawFooterCell(c);
}

void TwwCustomDBGrid::DrawFooterCell(int ACol) {
  // Row 0 serves only for the left and right edges; top and bottom come from the strip.
  const TRect column = GetCellRect(ACol, 0);
  if (IsRectEmpty(column)) return;
  TCanvas* canvas = GetPaintCanvas();
  const int field = DataCol(ACol);
  std::string text = ColumnByIndex(field)->FooterText();
  // Brush and font are set before the event, so a handler starts out with the footer's colours and
  // the grid's font.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FFooterCellColor);
  canvas->SetFont(Font());
  const TRect strip = GetFooterRect();
  const TRect cell = Rect(column.Left, strip.Top + 2, column.Right, strip.Bottom - 2);
  bool defaultDrawing = true;
  TField* mapped = GetMappedField(field);
  if (OnDrawFooterCell) OnDrawFooterCell(this, canvas, cell, mapped, text, defaultDrawing);
  // A column without text gets no frame either, so the bare strip shows there.
  if (!defaultDrawing || text.empty()) return;
  PaintFixedCellBackground(cell, -1, clNone);
  TRect frame = Rect(cell.Left - 1, strip.Top + 1, cell.Right, strip.Bottom - 1);
  // In a padded grid the last column's frame is one pixel wider, provided there is room to its
  // right.
  if (ACol == ColCount() - 1 && PadColumnStyle != pcsPlain && frame.Right < ClientWidth())
    frame.Right += 1;
  const TColor pen = canvas->Pen()->Color();
  const TColor shadow = FLineColors->ShadowColor;
  const TColor highlight = FLineColors->HighlightColor;
  // Shadow at the left and top with highlight at the right and bottom makes the cell look sunken.
  Line(canvas, frame.Left, frame.Top, frame.Left, frame.Bottom, shadow);
  Line(canvas, frame.Left, frame.Top, frame.Right, frame.Top, shadow);
  Line(canvas, frame.Left, frame.Bottom - 1, frame.Right, frame.Bottom - 1, highlight);
  Line(canvas, frame.Right - 1, frame.Top, frame.Right - 1, frame.Bottom, highlight);
  // A second frame one pixel further in deepens the effect. FooterStripHeight adds two pixels for
  // this option.
  if (FOptions.Contains(dgFooter3DCells)) {
    const TRect inner = Rect(frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1);
    Line(canvas, inner.Left, inner.Top, inner.Left, inner.Bottom, clBlack);
    Line(canvas, inner.Left, inner.Top, inner.Right, inner.Top, clBlack);
    Line(canvas, inner.Left, inner.Bottom - 1, inner.Right, inner.Bottom - 1, highlight);
    Line(canvas, inner.Right - 1, inner.Top, inner.Right - 1, inner.Bottom, highlight);
    Line(canvas, inner.Left + 1, inner.Bottom - 2, inner.Right - 1, inner.Bottom - 2, clBtnFace);
    Line(canvas, inner.Right - 2, inner.Top + 1, inner.Right - 2, inner.Bottom - 1, clBtnFace);
  }
  canvas->Pen()->SetColor(pen);
  // Centred by the height of a fixed letter, so texts in all columns line up: 13 pixels of text in
  // a 20-pixel cell start 3 pixels down.
  const int textTop = cell.Top + (cell.Height() - canvas->TextHeight("A")) / 2;
  // Leaves 4 pixels at the left and 3 at the right, so a column 80 wide has 73 for its text.
  TRect textRect = Rect(cell.Left + 4, textTop, cell.Left + ColWidths(ACol) - 3, cell.Bottom);
  const TAlignment alignment = mapped ? mapped->Alignment() : taLeftJustify;
  const uint32_t format = alignment == taRightJustify ? DT_RIGHT
                          : alignment == taCenter     ? DT_CENTER
                                                      : DT_LEFT;
  canvas->SetBkMode(TRANSPARENT);
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  canvas->DrawText(text, textRect, format | DT_SINGLELINE | DT_NOPREFIX);
}

void TwwCustomDBGrid::InvalidateFooter() {
  // Without a window there is nothing to repaint, and asking for the handle would create one.
  if (!HandleAllocated()) return;
  // The footer is computed in unmirrored coordinates, while the window needs the place where it
  // really appears.
  const TRect r = LayoutRect(GetFooterRect());
  InvalidateRect(&r, false);
}
