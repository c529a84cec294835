// The data grid's paint pass on a 1280 x 800 grid showing 30 records of 15 text fields: a
// full paint and the paint after one cell is invalidated, on both paint paths (straight to
// the control canvas, and through the off-screen buffer). "DrawCell" counts the cells each
// paint hands to the cell painter: cells outside the painted area are skipped.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwIntl.h"

namespace {

constexpr int Fields = 15;
constexpr int Records = 30;

// Counts the cells handed to the grid's own cell painter.
class TCountingGrid : public TwwDBGrid {
 public:
  using TwwCustomDBGrid::GetCellRect;
  using TwwDBGrid::TwwDBGrid;
  int DrawnCells = 0;

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    ++DrawnCells;
    TwwDBGrid::DrawCell(ACol, ARow, ARect, AState);
  }
};

class TGridOnForm {
 public:
  explicit TGridOnForm(TwwGridPaintStyle Style) {
    GlobalIntl()->SetGridPaintStyle(Style);
    TMemoryCursor& store = FData->Store();
    for (int f = 0; f < Fields; ++f) store.AddFieldDef("F" + std::to_string(f), ftString, 10);
    for (int r = 0; r < Records; ++r) {
      TRecordValues row;
      for (int f = 0; f < Fields; ++f) row.emplace_back(Variant("r" + std::to_string(r)));
      store.AppendRow(row);
    }
    FSource->SetDataSet(FData);
    FForm->SetBounds(0, 0, 1300, 820);
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, 1280, 800);
    Grid->HandleNeeded();
    FData->Open();
    Grid->SetDataSource(FSource);
  }
  ~TGridOnForm() {
    delete FForm;
    GlobalIntl()->SetGridPaintStyle(gpsDynamicDeviceContext);
  }

  TForm* FForm = new TForm(nullptr);
  TMemoryDataSet* FData = new TMemoryDataSet(FForm);
  TDataSource* FSource = new TDataSource(FForm);
  TCountingGrid* Grid = new TCountingGrid(FForm);
};

TwwGridPaintStyle StyleOf(const benchmark::State& state) {
  return state.range(0) == 0 ? gpsDynamicDeviceContext : gpsBitmapCanvas;
}

void BM_DBGridFullPaint(benchmark::State& state) {
  TGridOnForm setup(StyleOf(state));
  TCountingGrid* grid = setup.Grid;
  for (auto _ : state) {
    grid->DrawnCells = 0;
    grid->Invalidate();
    grid->Update();
  }
  state.counters["DrawCell"] = grid->DrawnCells;
}
BENCHMARK(BM_DBGridFullPaint)->Arg(0)->Arg(1)->ArgName("buffered");

void BM_DBGridOneCellPaint(benchmark::State& state) {
  TGridOnForm setup(StyleOf(state));
  TCountingGrid* grid = setup.Grid;
  grid->Update();
  const TRect cell = grid->GetCellRect(7, 15);
  for (auto _ : state) {
    grid->DrawnCells = 0;
    grid->InvalidateRect(&cell, false);
    grid->Update();
  }
  state.counters["DrawCell"] = grid->DrawnCells;
}
BENCHMARK(BM_DBGridOneCellPaint)->Arg(0)->Arg(1)->ArgName("buffered");

}  // namespace
