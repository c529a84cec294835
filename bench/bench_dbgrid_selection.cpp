// The data grid's multi-selection at scale: a full paint of a 1280 x 800 grid over 20,000
// records of which 10,000 are selected (the row flags are rebuilt at every paint), and the
// sort of 100,000 selected bookmarks, picked out of order, into dataset order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"

namespace {

class TSelectionGrid : public TwwDBGrid {
 public:
  using TwwDBGrid::TwwDBGrid;
  void Shuffle() {
    std::mt19937 random(7);
    std::shuffle(FSelectedBookmarks.begin(), FSelectedBookmarks.end(), random);
  }
};

class TSelectedGridOnForm {
 public:
  explicit TSelectedGridOnForm(int Records) {
    TMemoryCursor& store = FData->Store();
    store.AddFieldDef("ID", ftInteger);
    for (int f = 0; f < 8; ++f) store.AddFieldDef("F" + std::to_string(f), ftString, 10);
    for (int r = 0; r < Records; ++r) {
      TRecordValues row{Variant(r)};
      for (int f = 0; f < 8; ++f) row.emplace_back(Variant("r" + std::to_string(r)));
      store.AppendRow(row);
    }
    FSource->SetDataSet(FData);
    FForm->SetBounds(0, 0, 1300, 820);
    Grid->SetParent(FForm);
    Grid->SetBounds(0, 0, 1280, 800);
    Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgMultiSelect});
    Grid->HandleNeeded();
    FData->Open();
    Grid->SetDataSource(FSource);
  }
  ~TSelectedGridOnForm() { delete FForm; }

  // Selects the records from the first to number Count.
  void SelectFirst(int Count) {
    FData->First();
    const TBookmark first = FData->GetBookmark();
    FData->MoveBy(Count - 1);
    Grid->SelectRecordRange(FData->GetBookmark(), first);
  }

  TForm* FForm = new TForm(nullptr);
  TMemoryDataSet* FData = new TMemoryDataSet(FForm);
  TDataSource* FSource = new TDataSource(FForm);
  TSelectionGrid* Grid = new TSelectionGrid(FForm);
};

void BM_DBGridPaintWithSelection(benchmark::State& state) {
  TSelectedGridOnForm setup(20000);
  setup.SelectFirst(static_cast<int>(state.range(0)));
  // Half of the rows shown are selected: the window stands where the selection ends.
  setup.FData->First();
  setup.FData->MoveBy(static_cast<int>(state.range(0)) - 10);
  TSelectionGrid* grid = setup.Grid;
  for (auto _ : state) {
    grid->Invalidate();
    grid->Update();
  }
  state.counters["selected"] = static_cast<double>(grid->SelectedBookmarks().size());
}
BENCHMARK(BM_DBGridPaintWithSelection)
    ->Arg(10000)
    ->ArgName("selected")
    ->Unit(benchmark::kMillisecond);

void BM_SortSelectedBookmarks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TSelectedGridOnForm setup(count);
  setup.SelectFirst(count);
  TSelectionGrid* grid = setup.Grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid->Shuffle();
    state.ResumeTiming();
    grid->SortSelectedBookmarks();
  }
  state.counters["bookmarks"] = static_cast<double>(grid->SelectedBookmarks().size());
}
BENCHMARK(BM_SortSelectedBookmarks)
    ->Arg(100000)
    ->ArgName("bookmarks")
    ->Unit(benchmark::kMillisecond);

}  // namespace
