// The grid's paint cycle and its cell geometry, at the size of an option inspector: two
// columns of text rows in a 300 x 400 window.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Grids.h"

namespace {

class TTextRowsGrid : public TCustomGrid {
 public:
  // At 20 pixels a row, at most 20 whole rows fit in the height of 400, so the 80 rows used below
  // leave room to scroll.
  explicit TTextRowsGrid(int Rows) : TCustomGrid(nullptr) {
    SetColCount(2);
    SetRowCount(Rows);
    SetFixedRows(0);
    SetColWidths(0, 139);
    SetColWidths(1, 150);
    SetDefaultRowHeight(20);
    SetBounds(0, 0, 300, 400);
  }
  using TCustomGrid::CalcDrawInfo;

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2,
                       (ACol == 0 ? "Caption " : "Value ") + std::to_string(ARow));
  }
};

void BM_GridPaint(benchmark::State& state) {
  TTextRowsGrid grid(80);
  for (auto _ : state) {
    grid.Invalidate();
    grid.Update();
  }
}
BENCHMARK(BM_GridPaint);

void BM_GridScrollByOneRow(benchmark::State& state) {
  TTextRowsGrid grid(80);
  int top = 0;
  for (auto _ : state) {
    // top climbs from 1 to 30 and then returns to 0, so one step in 31 jumps back 30 rows instead
    // of moving by one. Even at 30, the window ends near row 50 of 80.
    top = top == 30 ? 0 : top + 1;
    grid.SetTopRow(top);
    grid.Update();
  }
}
BENCHMARK(BM_GridScrollByOneRow);

void BM_GridCellRectFarDown(benchmark::State& state) {
  TTextRowsGrid grid(10000);
  // Row 9010 lies ten rows below the top one, about 200 pixels down, so the measured cell is
  // inside the window.
  grid.SetTopRow(9000);
  for (auto _ : state) benchmark::DoNotOptimize(grid.CellRect(1, 9010));
}
BENCHMARK(BM_GridCellRectFarDown);

}  // namespace
