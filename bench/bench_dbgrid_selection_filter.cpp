// The data grid's selection kept while a filter hides its records, over a SQLite table of
// 100,000 rows: the text filter "ID <= 10" applied, and one of the ten records it shows
// deleted, each with the whole table selected (selected:100000) beside the same with nothing
// selected (selected:0). A selected record the filter hides stays selected; only a deleted one
// leaves, so both steps ask which selected records still exist.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"

namespace {

constexpr int Rows = 100000;

TBenchDatabaseFile& SelectionBenchFile() {
  static TBenchDatabaseFile file(
      "BENCHSELECT",
      "CREATE TABLE items (ID INTEGER PRIMARY KEY, Name VARCHAR(20));"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
          std::to_string(Rows) + ") INSERT INTO items SELECT i, 'Item ' || i FROM n");
  return file;
}

// A multi-select grid on a form over the table, with its first Selected records selected.
class TSelectionOverTable {
 public:
  explicit TSelectionOverTable(int Selected) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    SelectionBenchFile();
    Items->SetDatabaseName("BENCHSELECT");
    Items->SetTableName("items");
    Source->SetDataSet(Items);
    Form->SetBounds(0, 0, 820, 620);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 800, 600);
    Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgMultiSelect});
    Grid->HandleNeeded();
    Items->Open();
    Grid->SetDataSource(Source);
    if (Selected > 0) SelectFirst(Selected);
  }
  ~TSelectionOverTable() { delete Form; }

  void Filter(const std::string& Text) {
    TStringList lines;
    if (!Text.empty()) lines.Add(Text);
    Items->SetwwFilter(&lines);
  }

  TForm* Form = new TForm(nullptr);
  RovUrevu* Items = new RovUrevu(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);

 private:
  void SelectFirst(int Count) {
    Items->First();
    const TBookmark first = Items->GetBookmark();
    Items->MoveBy(Count - 1);
    Grid->SelectRecordRange(first, Items->GetBookmark());
  }
};

void BM_FilterOverSelection(benchmark::State& state) {
  TSelectionOverTable setup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    setup.Filter("ID <= 10");
    state.PauseTiming();
    setup.Filter("");
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(setup.Grid->SelectedBookmarks().size());
}
BENCHMARK(BM_FilterOverSelection)
    ->ArgName("selected")
    ->Arg(0)
    ->Arg(Rows)
    ->Unit(benchmark::kMillisecond);

// Each round deletes the first record the filter shows and writes it back unselected, so
// that the filter shows ten records again.
void BM_DeleteUnderFilteredSelection(benchmark::State& state) {
  TSelectionOverTable setup(static_cast<int>(state.range(0)));
  setup.Filter("ID <= 10");
  RovUrevu* items = setup.Items;
  for (auto _ : state) {
    items->First();
    const int id = items->FieldByName("ID")->AsInteger();
    const std::string name = items->FieldByName("Name")->AsString();
    items->Delete();
    state.PauseTiming();
    items->Append();
    items->FieldByName("ID")->SetAsInteger(id);
    items->FieldByName("Name")->SetAsString(name);
    items->Post();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(setup.Grid->SelectedBookmarks().size());
}
BENCHMARK(BM_DeleteUnderFilteredSelection)
    ->ArgName("selected")
    ->Arg(0)
    ->Arg(Rows)
    ->Unit(benchmark::kMillisecond);

}  // namespace
