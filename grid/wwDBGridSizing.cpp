// Sizing columns of TwwDBGrid with the mouse: with dgFixedResizable the fixed data columns
// are sized like the scrolled ones, from the title row.

#include "grid/wwDBGrid.h"

// The column whose end lies within the sizing zone around X: the fixed columns first, then
// the scrolled ones from LeftCol, until the shown columns end.
bool TwwDBGrid::FindColumnEnd(int X, const TGridDrawInfo& Info, int& Index, int& Position) const {
  const int line = Info.Horz.EffectiveLineWidth;
  const int zone = line > 6 ? line : 7;
  const int back = line > 6 ? 0 : (7 - line) / 2;
  int sum = 0;
  auto hits = [&](int c) {
    sum += ColWidths(c);
    if (c >= FIndicatorCols && X >= sum - back && X <= sum + zone - back) {
      Index = c;
      Position = sum;
      return true;
    }
    sum += line;
    return false;
  };
  const int fixedCount = TCustomGrid::FixedCols();
  for (int c = 0; c < fixedCount && c < ColCount(); ++c)
    if (hits(c)) return true;
  for (int c = LeftCol(); c < ColCount() && sum <= Info.Horz.GridBoundary; ++c)
    if (hits(c)) return true;
  return false;
}

void TwwDBGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                int& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  // The columns are summed in the grid's own coordinates (from the right edge when mirrored).
  const int x = LayoutX(X);
  if (Options().Contains(dgColumnResize) &&
      (Options().Contains(dgFixedResizable) || x > FixedInfo.Horz.FixedBoundary + 3)) {
    if (Y >= FixedInfo.Vert.FixedBoundary) return;
    int index = -1;
    int position = 0;
    if (FindColumnEnd(x, FixedInfo, index, position)) {
      State = gsColSizing;
      Index = index;
      SizingPos = position;
      SizingOfs = position - x;
      return;
    }
  }
  TwwCustomDBGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
}
