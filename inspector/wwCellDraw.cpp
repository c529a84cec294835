/*
 * Paints cell text, lines, frames and button faces straight onto the caller's canvas. DrawCellText
 * works out the text rectangle and flags, fills the cell, and asks IsSingleLineCell whether
 * wrapping is possible before it draws. The button faces turn the button's state into edge or
 * frame-control flags. DrawFocusFrame puts back the settings it changes, while DrawCellText leaves
 * its text colour, brush style and background mode on the canvas.
 */
#include "inspector/wwCellDraw.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Height of a system border line.
constexpr int BorderHeight = 1;

// The rectangle is laid out from 0, 0 and then moved to Rect's corner. Centred text uses DX only
// as a switch: in a cell 100 wide, a DX of 4 gives 2 to 100, and a DX of 3 gives 0 to 100.
TRect TextRectOf(const TRect& Rect, int DX, int DY, TAlignment Alignment) {
  const int w = Rect.Width(), h = Rect.Height();
  TRect r;
  switch (Alignment) {
    case taRightJustify: r = {DX, DY, w - 2, h - 1}; break;
    case taCenter: r = {DX > 3 ? 2 : 0, DY, w, h - 1}; break;
    default: r = {DX, DY, w, h - 1}; break;
  }
  OffsetRect(r, Rect.Left, Rect.Top);
  return r;
}

uint32_t CellTextFlags(TAlignment Alignment, int Options) {
  uint32_t flags = DT_NOPREFIX | DT_EXPANDTABS;
  if (Alignment == taRightJustify)
    flags |= DT_RIGHT;
  else if (Alignment == taCenter)
    flags |= DT_CENTER;
  else
    flags |= DT_LEFT;
  if (Options & dcShowPrefix) flags &= ~DT_NOPREFIX;
  if (Options & dcWordWrap) flags |= DT_WORDBREAK;
  // DT_VCENTER works only together with DT_SINGLELINE.
  if (Options & dcVCenter) flags |= DT_VCENTER | DT_SINGLELINE;
  return flags;
}

}  // namespace

void DrawCellText(TCanvas* Canvas, const TRect& Rect, int DX, int DY, const std::string& Text,
                  TAlignment Alignment, int Options) {
  TRect textRect = TextRectOf(Rect, DX, DY, Alignment);
  Canvas->SetTextColor(Canvas->Font()->Color());
  Canvas->Brush()->SetStyle(bsSolid);
  if (!(Options & dcNoFill)) Canvas->FillRect(Rect);
  Canvas->SetBkMode(TRANSPARENT);
  uint32_t flags = CellTextFlags(Alignment, Options);
  if (IsSingleLineCell(Canvas, textRect, flags) || (Options & dcEndEllipsis))
    flags &= ~DT_WORDBREAK;
  if (Options & dcEndEllipsis) flags |= DT_END_ELLIPSIS;
  Canvas->DrawText(Text, textRect, flags);
}

void DrawDottedLine(TCanvas* Canvas, TPoint P1, TPoint P2) {
  const int dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  // At least 1, so that a line of no length does not divide by zero. A horizontal line of 10 gets
  // 5 steps of 2 pixels, with dots at offsets 0, 2, 4, 6, 8 and 10.
  const int steps = std::max(1, n / 2);
  TPoint p = P1;
  for (int i = 0; i <= n; i += 2) {
    const std::array<TPoint, 2> dot{p, TPoint{p.X + 1, p.Y + 1}};
    Canvas->Polyline(dot);
    p.X += dx / steps;
    p.Y += dy / steps;
  }
}

void DrawEllipsisButtonFace(TCanvas* Canvas, const TRect& Rect, TButtonState State, bool Enabled,
                            bool NoEdge, bool Transparent, TControlState ControlState) {
  const bool paintCopy = ControlState.Contains(csPaintCopy);
  if (!NoEdge) {
    uint32_t flags = BF_RECT;
    if (State == bsDown && !paintCopy) flags |= BF_FLAT;
    if (!Transparent) flags |= BF_MIDDLE;
    TRect edge = Rect;
    Canvas->DrawEdge(edge, EDGE_RAISED, flags);
  }
  const int w = Rect.Width(), h = Rect.Height();
  // For a raised face 17 wide at left 0, side is 2 and x is 7, so the squares start at 3, 7 and
  // 11.
  const int side = std::max(1, (w + 1) >> 3);
  const int shift = State == bsDown ? 1 : 0;
  const int x = Rect.Left + shift + (w >> 1) - 1;
  const int y = Rect.Top + shift + ((h + 1) >> 1) - 1;
  TBrush saved;
  saved.Assign(Canvas->Brush());
  Canvas->Brush()->SetColor(clBlack);
  for (int left : {x - 2 * side, x, x + 2 * side}) Canvas->FillRect(Bounds(left, y, side, side));
  Canvas->Brush()->Assign(&saved);
}

void DrawDropDownButtonFace(TCanvas* Canvas, const TRect& Rect, TButtonState State,
                            TControlState ControlState, bool Enabled) {
  uint32_t state = DFCS_SCROLLCOMBOBOX;
  if (!Enabled)
    state |= DFCS_INACTIVE;
  else if (State != bsUp && !ControlState.Contains(csPaintCopy))
    state |= DFCS_FLAT | DFCS_PUSHED;
  TRect face = Rect;
  Canvas->DrawFrameControl(face, DFC_SCROLL, state);
}

void DrawFocusFrame(TCanvas* Canvas, const TRect& Rect) {
  const TBrushStyle brushStyle = Canvas->Brush()->Style();
  const TColor penColor = Canvas->Pen()->Color();
  const TColor textColor = Canvas->TextColor();
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(clHighlight);
  Canvas->Rectangle(Rect);
  // Stays set until the focus rectangle below has been drawn; the old text colour is put back
  // last.
  Canvas->SetTextColor(clHighlight);
  Canvas->Brush()->SetStyle(brushStyle);
  Canvas->Pen()->SetColor(penColor);
  Canvas->DrawFocusRect(Rect);
  Canvas->SetTextColor(textColor);
}

bool IsSingleLineCell(TCanvas* Canvas, const TRect& Rect, uint32_t Flags) {
  TRect line = Rect;
  Canvas->DrawText(" ", line, Flags | DT_CALCRECT);
  return line.Height() + 2 * BorderHeight + 3 >= Rect.Height();
}
