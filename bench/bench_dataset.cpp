// The dataset's record window over 100 000 rows in memory, as a grid of 30 rows uses it:
// switching the active buffer to paint each row, and walking the records one by one or a page
// at a time. Each step should cost the same wherever the dataset stands (no scans).
#include <benchmark/benchmark.h>

#include <string>

#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"

namespace {

constexpr int Rows = 100000;
constexpr int GridRows = 30;

class TGridLink : public TDataLink {};

// A table of Rows records (ID, Name, Price) open under a link of GridRows buffers.
struct TOpenTable {
  TOpenTable() {
    TMemoryCursor& store = Table.Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Price", ftFloat);
    for (int n = 1; n <= Rows; ++n) store.AppendRow({n, "Name " + std::to_string(n), n * 0.5});
    Source.SetDataSet(&Table);
    Link.SetBufferCount(GridRows);
    Link.SetDataSource(&Source);
    Table.Open();
  }
  TMemoryDataSet Table{nullptr};
  TDataSource Source{nullptr};
  TGridLink Link;
};

// One grid repaint: every row's buffer made active in turn and one field read from it.
void BM_ActiveRecordSwitch(benchmark::State& state) {
  TOpenTable open;
  open.Table.SetRecNo(Rows / 2);
  TField* name = open.Table.FieldByName("Name");
  int active = open.Link.ActiveRecord();
  for (auto _ : state) {
    for (int row = 0; row < open.Link.RecordCount(); ++row) {
      open.Link.SetActiveRecord(row);
      benchmark::DoNotOptimize(name->Value());
    }
    open.Link.SetActiveRecord(active);
  }
  state.SetItemsProcessed(state.iterations() * GridRows);
}
BENCHMARK(BM_ActiveRecordSwitch);

// Next through all the records (past the window's edge from the 30th on), back to the first
// at the end.
void BM_Next(benchmark::State& state) {
  TOpenTable open;
  for (auto _ : state) {
    open.Table.Next();
    if (open.Table.Eof()) open.Table.First();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Next);

// A page down, as the grid's scroll bar moves the dataset.
void BM_MoveByPage(benchmark::State& state) {
  TOpenTable open;
  for (auto _ : state) {
    if (open.Table.MoveBy(GridRows) == 0) open.Table.First();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveByPage);

// A jump to a remembered record at the other end of the table.
void BM_GotoBookmark(benchmark::State& state) {
  TOpenTable open;
  open.Table.First();
  TBookmark first = open.Table.GetBookmark();
  open.Table.Last();
  TBookmark last = open.Table.GetBookmark();
  bool toFirst = true;
  for (auto _ : state) {
    open.Table.GotoBookmark(toFirst ? first : last);
    toFirst = !toFirst;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GotoBookmark);

}  // namespace
