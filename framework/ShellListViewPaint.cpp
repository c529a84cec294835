// The file list's layout and painting. Rows fall into lines: a line is one row in the report,
// a row of cells in the two icon views, a column of cells in the list view; the list scrolls
// by lines, across in the list view and down in the others.

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "framework/Canvas.h"
#include "framework/ControlLayout.h"
#include "framework/FontEngine.h"
#include "framework/ShellCtrls.h"
#include "framework/ShellIcons.h"
#include "framework/WindowBorder.h"

namespace {

struct TColumn {
  const char* Caption;
  int Width;
  bool Right;
};
constexpr TColumn Columns[TShellListView::ColumnCount] = {
    {"Name", 180, false}, {"Size", 70, true}, {"Type", 90, false}, {"Modified", 130, false}};
// Blank on either side of a header caption and of a value in its column.
constexpr int CellPadding = 6;
// The Name column gives way to the others down to this: the icon and a short file name.
constexpr int MinNameWidth = 90;
constexpr int SmallIcon = 16;
constexpr int LargeIcon = 32;
constexpr int IconCellWidth = 84;
constexpr int SmallCellWidth = 160;
constexpr int ListCellWidth = 180;

}  // namespace

// --- Layout ------------------------------------------------------------------------------------

// The window's styles, or those it will be created with.
TCreateParams TShellListView::CurrentParams() const {
  TCreateParams params;
  if (HandleAllocated()) {
    params.Style = WindowStyle();
    params.ExStyle = WindowExStyle();
  } else {
    const_cast<TShellListView*>(this)->CreateParams(params);
  }
  return params;
}

int TShellListView::BorderWidth() const {
  const TCreateParams params = CurrentParams();
  return BorderWidthOf(params.Style, params.ExStyle);
}

void TShellListView::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

int TShellListView::RowHeight() const {
  return std::max(FontMetrics(*Font()).Height + 3, SmallIcon + 2);
}

int TShellListView::HeaderHeight() const {
  return FViewStyle == vsReport ? FontMetrics(*Font()).Height + 6 : 0;
}

TSize TShellListView::CellSize() const {
  switch (FViewStyle) {
    case vsIcon: return {IconCellWidth, LargeIcon + 6 + 2 * FontMetrics(*Font()).Height};
    case vsSmallIcon: return {SmallCellWidth, RowHeight()};
    case vsList: return {ListCellWidth, RowHeight()};
    case vsReport: break;
  }
  return {ColumnLeft(ColumnCount), RowHeight()};
}

// The icon views leave room for their bar, so that the cells of a line do not change with it.
int TShellListView::PerLine() const {
  const int inner = std::max(Width() - 2 * BorderWidth(), 0);
  const TSize cell = CellSize();
  switch (FViewStyle) {
    case vsIcon:
    case vsSmallIcon: return std::max((inner - TWindowScrollBar::Size) / cell.cx, 1);
    case vsList:
      return std::max(
          (std::max(Height() - 2 * BorderWidth(), 0) - TWindowScrollBar::Size) / cell.cy, 1);
    case vsReport: break;
  }
  return 1;
}

int TShellListView::LineCount() const { return (Count() + PerLine() - 1) / PerLine(); }

int TShellListView::LinesInView() const {
  const TRect client = ClientRect();
  const TSize cell = CellSize();
  const int room =
      Horizontal() ? client.Right / cell.cx : (client.Bottom - HeaderHeight()) / cell.cy;
  return std::max(room, 1);
}

int TShellListView::MaxTopLine() const { return std::max(LineCount() - LinesInView(), 0); }

void TShellListView::SetTopLine(int Line) {
  Line = std::clamp(Line, 0, MaxTopLine());
  if (Line == FTopLine) return;
  FTopLine = Line;
  UpdateScrollBar();
  Invalidate();
}

void TShellListView::ScrollIntoView(int Index) {
  const int line = Index / PerLine();
  if (line < FTopLine)
    SetTopLine(line);
  else if (line >= FTopLine + LinesInView())
    SetTopLine(line - LinesInView() + 1);
}

bool TShellListView::ScrollBarShown() const {
  const int b = BorderWidth();
  const TSize cell = CellSize();
  const int room = Horizontal() ? std::max(Width() - 2 * b, 0) / cell.cx
                                : std::max(Height() - 2 * b - HeaderHeight(), 0) / cell.cy;
  return LineCount() > std::max(room, 1);
}

TRect TShellListView::GetClientRect() const {
  const int b = BorderWidth();
  const int bar = ScrollBarShown() ? TWindowScrollBar::Size : 0;
  const int w = std::max(Width() - 2 * b - (Horizontal() ? 0 : bar), 0);
  const int h = std::max(Height() - 2 * b - (Horizontal() ? bar : 0), 0);
  return Rect(0, 0, w, h);
}

TPoint TShellListView::ClientOrigin() const {
  const TPoint origin = TCustomControl::ClientOrigin();
  return {origin.X + BorderWidth(), origin.Y + BorderWidth()};
}

TRect TShellListView::ScrollBarRect() const {
  const int b = BorderWidth();
  TRect client = ClientRect();
  if (Horizontal())
    return Rect(b, b + client.Bottom, b + client.Right, b + client.Bottom + TWindowScrollBar::Size);
  OffsetRect(client, b, b);
  return VertScrollBarBeside(this, client);
}

void TShellListView::UpdateScrollBar() {
  SetNonClientLeft(VertScrollBarStrip(this, ScrollBarShown() && !Horizontal()));
  Bar().SetInfo(0, std::max(LineCount() - 1, 0), LinesInView(), FTopLine);
}

void TShellListView::CMBiDiModeChanged(TMessage& Message) {
  UpdateScrollBar();
  TCustomControl::CMBiDiModeChanged(Message);
}

void TShellListView::WMSize(TMessage& Message) {
  TCustomControl::WMSize(Message);
  SetTopLine(FTopLine);
  UpdateScrollBar();
}

// Values that differ only in their digits (dates, sizes) are measured once, every digit the
// font's widest, so that a folder of thousands of pictures costs a handful of measurements and
// no value is cut whatever its digits.
void TShellListView::MeasureColumns() {
  char widestDigit = '0';
  for (char digit = '1'; digit <= '9'; ++digit)
    if (TextAdvance(*Font(), std::string(1, digit)) >
        TextAdvance(*Font(), std::string(1, widestDigit)))
      widestDigit = digit;
  FValueWidths.fill(0);
  std::array<std::unordered_set<std::string>, ColumnCount> measured;
  for (const auto& row : FItems)
    for (size_t c = 1; c < ColumnCount && c <= row->SubItems.size(); ++c) {
      std::string shape = row->SubItems[c - 1];
      std::replace_if(
          shape.begin(), shape.end(), [](char Ch) { return Ch >= '0' && Ch <= '9'; }, widestDigit);
      if (measured[c].insert(shape).second)
        FValueWidths[c] = std::max(FValueWidths[c], TextAdvance(*Font(), shape));
    }
}

// Size, Type and Modified are as wide as their widest value needs (a date with a two-digit
// hour is wider than one with one digit). The report view has no sideways scroll bar, so where
// the list is narrow the Name column gives way to them and the date at the far end shows whole.
int TShellListView::ColumnWidth(int Column) const {
  if (Column > 0) return std::max(Columns[Column].Width, FValueWidths[Column] + 2 * CellPadding);
  int others = 0;
  for (int c = 1; c < ColumnCount; ++c) others += ColumnWidth(c);
  const int room = Width() - 2 * BorderWidth() - TWindowScrollBar::Size - others;
  return std::clamp(room, MinNameWidth, Columns[0].Width);
}

int TShellListView::ColumnLeft(int Column) const {
  int left = 0;
  for (int c = 0; c < Column && c < ColumnCount; ++c) left += ColumnWidth(c);
  return left;
}

int TShellListView::ColumnAt(int X) const {
  for (int c = 0; c < ColumnCount; ++c)
    if (X >= ColumnLeft(c) && X < ColumnLeft(c + 1)) return c;
  return -1;
}

TRect TShellListView::ItemRect(int Index) const {
  if (Index < 0 || Index >= Count()) return Rect(0, 0, 0, 0);
  const TSize cell = CellSize();
  const int line = Index / PerLine() - FTopLine, place = Index % PerLine();
  if (Horizontal()) return Bounds(line * cell.cx, place * cell.cy, cell.cx, cell.cy);
  if (FViewStyle == vsReport)
    return Bounds(0, HeaderHeight() + line * cell.cy, std::max(cell.cx, ClientWidth()), cell.cy);
  return Bounds(place * cell.cx, line * cell.cy, cell.cx, cell.cy);
}

int TShellListView::ItemAt(int X, int Y) const {
  if (Y < HeaderHeight() || X < 0 || Y < 0) return -1;
  const TSize cell = CellSize();
  int line, place;
  if (Horizontal()) {
    line = X / cell.cx, place = Y / cell.cy;
  } else {
    line = (Y - HeaderHeight()) / cell.cy;
    place = FViewStyle == vsReport ? 0 : X / cell.cx;
    if (FViewStyle == vsReport && X >= std::max(cell.cx, ClientWidth())) return -1;
  }
  if (place >= PerLine()) return -1;
  const int index = (FTopLine + line) * PerLine() + place;
  return index < Count() ? index : -1;
}

// --- Painting ----------------------------------------------------------------------------------

void TShellListView::PaintWindow(TCanvas* DC) {
  const TCreateParams params = CurrentParams();
  PaintBorder(DC, WindowOnCanvas(this), params.Style, params.ExStyle);
  if (ScrollBarShown()) Bar().Paint(DC, ScrollBarRect());
  PaintInsideBorder(DC, BorderWidth(), ClientRect(), [&] { TCustomControl::PaintWindow(DC); });
}

void TShellListView::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  c->Font()->Assign(Font());
  const int first = FTopLine * PerLine();
  const int last = std::min(Count(), (FTopLine + LinesInView() + 1) * PerLine());
  for (int i = first; i < last; ++i) PaintItem(c, i, ItemRect(i));
  if (FViewStyle == vsReport) PaintHeader(c);
}

void TShellListView::PaintHeader(TCanvas* C) {
  const int h = HeaderHeight();
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(Rect(0, 0, ClientWidth(), h));
  C->Font()->SetColor(clBtnText);
  for (int col = 0; col < ColumnCount; ++col) {
    TRect r = Rect(ColumnLeft(col), 0, ColumnLeft(col + 1), h);
    C->DrawEdge(r, EDGE_RAISED, BF_RECT);
    TRect text = Rect(r.Left + CellPadding, r.Top, r.Right - CellPadding, r.Bottom);
    C->DrawText(Columns[col].Caption, text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                    (Columns[col].Right ? DT_RIGHT : DT_LEFT));
  }
}

void TShellListView::PaintItem(TCanvas* C, int Index, const TRect& Cell) {
  const TShellFolder& row = *FItems[static_cast<size_t>(Index)];
  const bool selected = Index == FItemIndex;
  const bool large = FViewStyle == vsIcon;
  const int icon = large ? LargeIcon : SmallIcon;
  TRect label;
  if (large) {
    DrawShellIcon(C, ShellIconKind(row), icon, Cell.Left + (Cell.Width() - icon) / 2, Cell.Top + 2);
    label = Rect(Cell.Left + 2, Cell.Top + icon + 4, Cell.Right - 2, Cell.Bottom);
  } else {
    DrawShellIcon(C, ShellIconKind(row), icon, Cell.Left + 2,
                  Cell.Top + (Cell.Height() - icon) / 2);
    const int right = FViewStyle == vsReport ? ColumnLeft(1) : Cell.Right;
    label = Rect(Cell.Left + icon + 4, Cell.Top, right - 2, Cell.Bottom);
  }
  const uint32_t format = DT_NOPREFIX | DT_END_ELLIPSIS |
                          (large ? DT_CENTER | DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  // The label's own width, so that the highlight hugs the name.
  TRect fit = label;
  C->DrawText(row.DisplayName, fit, format | DT_CALCRECT);
  TRect mark = label;
  if (!large) mark.Right = std::min(label.Right, fit.Right + 4);
  C->Brush()->SetColor(selected ? clHighlight : Color());
  C->FillRect(mark);
  C->Font()->SetColor(selected ? clHighlightText : Font()->Color());
  TRect text = Rect(mark.Left + (large ? 0 : 2), mark.Top, mark.Right, mark.Bottom);
  C->DrawText(row.DisplayName, text, format);
  if (selected && Focused()) C->DrawFocusRect(mark);
  if (FViewStyle != vsReport) return;
  C->Brush()->SetColor(Color());
  C->Font()->SetColor(Font()->Color());
  for (int col = 1; col < ColumnCount; ++col) {
    if (static_cast<size_t>(col - 1) >= row.SubItems.size()) break;
    TRect r = Rect(ColumnLeft(col) + CellPadding, Cell.Top, ColumnLeft(col + 1) - CellPadding,
                   Cell.Bottom);
    C->DrawText(row.SubItems[static_cast<size_t>(col - 1)], r,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                    (Columns[col].Right ? DT_RIGHT : DT_LEFT));
  }
}
