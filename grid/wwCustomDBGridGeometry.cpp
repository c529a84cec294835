// Cell geometry of the data grid, shared by painting and the mouse: cell, title, group
// header and title-hit rectangles, the cell under a point, the client area less the footer
// strip, and the footer's rectangle and height.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "grid/wwCustomDBGrid.h"

void TwwCustomDBGrid::CalcGridDrawInfo(TGridDrawInfo& DrawInfo) const { CalcDrawInfo(DrawInfo); }

TGridCoord TwwCustomDBGrid::CellAtPoint(int X, int Y) const { return MouseCoord(X, Y); }

TGridCoord TwwCustomDBGrid::CellBeforeBoundary(int X, int Y, int Inside) const {
  // Steps back from a column boundary into the cell before it. That cell lies to the left, or to
  // the right in a right-to-left grid: X = 100 with Inside = 4 looks at 96 or at 104.
  return CellAtPoint(UseRightToLeftAlignment() ? X + Inside : X - Inside, Y);
}

TRect TwwCustomDBGrid::GetCellRect(int ACol, int ARow) const {
  TRect r = CellRect(ACol, ARow);
  // An empty rectangle means the cell is not visible. It is returned untouched, because callers
  // such as DrawFooterCell test for it and a width added here would hide that.
  if (r == TRect()) return r;
  r.Right = r.Left + ColWidths(ACol);
  if (ARow >= FTitleRows) r.Bottom = r.Top + DefaultRowHeight();
  return r;
}

TRect TwwCustomDBGrid::GetTitleCellRect(int ACol, int ARow) const {
  TRect r = GetCellRect(ACol, ARow);
  r.Right = r.Left + ColWidths(ACol);
  // A grouped column's own title takes the lower half of the title row, 20 to 40 in a row 40 high.
  // This counts on the row starting at 0.
  if (DataCol(ACol) >= 0 && !ColumnByIndex(DataCol(ACol))->GroupHeaderName().empty())
    r.Top = (r.Bottom - r.Top) / 2;
  return r;
}

void TwwCustomDBGrid::GetGroupHeaderRect(int ACol, int ARow, int& First, int& Last,
                                         bool VisibleOnly, TRect& R) const {
  First = ACol;
  Last = ACol;
  const std::string group = ColumnByIndex(DataCol(ACol))->GroupHeaderName();
  if (DataCol(ACol) >= 0 && !group.empty()) {
    // With VisibleOnly the search stops at the columns on screen; otherwise it covers the whole
    // group, scrolled-out columns included.
    const int low = VisibleOnly ? LeftCol() : FIndicatorCols;
    const int high =
        VisibleOnly ? std::min(LeftCol() + VisibleColCount(), ColCount() - 1) : ColCount() - 1;
    // A group is an unbroken run of columns with the same name; the same name further on, past a
    // different column, forms a separate group.
    auto inGroup = [&](int c) { return ColumnByIndex(DataCol(c))->GroupHeaderName() == group; };
    while (First - 1 >= low && inGroup(First - 1)) --First;
    while (Last + 1 <= high && inGroup(Last + 1)) ++Last;
  }
  // Column edges from the widths, also for columns scrolled out on the left.
  const int line = FOptions.Contains(dgColLines) ? 1 : 0;
  // With one fixed column 10 wide, others 50 wide, lines of 1 and LeftCol at 3, column 3 starts at
  // 11 and column 4 at 62. Column 2, scrolled out, starts at 11 - 51 = -40.
  auto leftOf = [&](int c) {
    int x = 0;
    for (int i = 0; i < std::min(c, FixedCols()); ++i) x += ColWidths(i) + line;
    if (c < FixedCols()) return x;
    for (int i = LeftCol(); i < c; ++i) x += ColWidths(i) + line;
    for (int i = c; i < LeftCol(); ++i) x -= ColWidths(i) + line;
    return x;
  };
  R.Left = leftOf(First);
  R.Right = leftOf(Last) + ColWidths(Last);
  R.Top = 0;
  // The header takes the upper half of the title row, above the titles placed by GetTitleCellRect.
  R.Bottom = RowHeights(0) / 2;
}

TRect TwwCustomDBGrid::GetTitleHitRect(int ACol, int X, int Y) const {
  if (!FOptions.Contains(dgTitles)) return {};
  TRect r = GetCellRect(ACol, 0);
  const int field = DataCol(ACol);
  if (field < 0 || !GetMappedField(field) || ColumnByIndex(field)->GroupHeaderName().empty())
    return r;
  // Over a grouped column the title row has two targets: the upper half stands for the whole
  // group, the lower half for this column alone.
  const int half = (r.Bottom - r.Top) / 2;
  if (Y < r.Top + half) {
    int first = 0, last = 0;
    TRect band;
    GetGroupHeaderRect(ACol, 0, first, last, false, band);
    // The band is stretched to the full height of the title row, so it covers the titles of the
    // group's columns too.
    band.Bottom = r.Bottom;
    return band;
  }
  r.Top += half;
  return r;
}

void TwwCustomDBGrid::SplitTitleText(const std::string& Text, std::string& First,
                                     std::string& Second) const {
  // Only the first '#' divides: "Total#Sum" gives "Total" and "Sum", "A#B#C" gives "A" and "B#C".
  // With nothing after the mark, or no mark, both parts are the same text.
  const size_t mark = Text.find('#');
  First = Text.substr(0, mark);
  Second = mark == std::string::npos ? std::string() : Text.substr(mark + 1);
  if (Second.empty()) Second = First;
}

int TwwCustomDBGrid::GetLastRowBottom(const TGridDrawInfo& DrawInfo) const {
  return GetCellRect(LeftCol(), DrawInfo.Vert.LastFullVisibleCell).Bottom + 1;
}

// ----- The footer strip -----

int TwwCustomDBGrid::FooterTextHeight() const {
  // Measured on a canvas of its own, so it works outside painting and leaves the grid's canvas
  // alone.
  TCanvas canvas;
  canvas.Font()->Assign(Font());
  return canvas.TextHeight("W");
}

int TwwCustomDBGrid::FooterStripHeight() const {
  // A height of 0 means automatic: text 13 pixels high gives a strip of 19, or 21 with 3D cells.
  const int height = FFooterHeight > 0 ? FFooterHeight : FooterTextHeight() + 6;
  return height + (FOptions.Contains(dgFooter3DCells) ? 2 : 0);
}

TRect TwwCustomDBGrid::GetClientRect() const {
  TRect client = TCustomGrid::GetClientRect();
  // The strip is taken off the client area here, so what is laid out by that area stays clear of
  // the footer. In a very low window the area shrinks to nothing but never turns negative.
  if (FOptions.Contains(dgShowFooter))
    client.Bottom = std::max(client.Top, client.Bottom - FooterStripHeight());
  return client;
}

// The strip's rectangle spans exactly the height taken off the client area, so its lines and
// cells lie on the strip whether its height is automatic or set.
TRect TwwCustomDBGrid::GetFooterRect() const {
  const TRect client = ClientRect();
  // Without a footer the rectangle lies wholly below the client area.
  if (!FOptions.Contains(dgShowFooter))
    return Rect(0, client.Bottom + 3, client.Right, client.Bottom + 3 + FooterStripHeight());
  return Rect(0, client.Bottom, client.Right, client.Bottom + FooterStripHeight());
}

int TwwCustomDBGrid::FooterSpace() const {
  if (!FOptions.Contains(dgShowFooter)) return 0;
  // Slightly more than the strip itself: one pixel extra for a set height, two for an automatic
  // one. Text 13 pixels high needs 21 here against a strip of 19.
  const int space = FFooterHeight > 0 ? FFooterHeight + 1 : FooterTextHeight() + 8;
  return space + (FOptions.Contains(dgFooter3DCells) ? 2 : 0);
}
