// A table of 100,000 rows ordered by a NOCASE index: opening it in that order, key searches
// on the order, a range applied again after being forgotten, and a filter that keeps a tenth
// of the records, run as a record handler and as an expression; on a table of 3 columns
// (wide:0) and on the 10-column table ordered by its NOCASE index of the name (wide:1).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchDatabaseFile.h"
#include "bench/BenchWideTable.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

constexpr int Rows = 100000;

// The file is made once per program run and removed when the program ends.
class TIndexBenchFile : public TBenchDatabaseFile {
 public:
  TIndexBenchFile()
      : TBenchDatabaseFile(
            "BENCHINDEX",
            "CREATE TABLE big (ID INTEGER PRIMARY KEY, Name VARCHAR(30), Price FLOAT);"
            "CREATE INDEX byName ON big (Name COLLATE NOCASE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) + ") INSERT INTO big SELECT i, 'Name ' || ((i * 7919) % " +
                std::to_string(Rows) + "), i * 1.5 FROM n") {}
};

void OpenByName(TTable& Table, const benchmark::State& State) {
  static TIndexBenchFile file;
  const bool wide = State.range(0) == 1;
  if (wide) WideBenchFile();
  Table.SetDatabaseName(wide ? WideAlias : "BENCHINDEX");
  Table.SetTableName(wide ? WideTable : "big.db");
  Table.SetIndexName(wide ? "wideByName" : "byName");
  Table.Open();
}

void BM_OpenByIndex(benchmark::State& state) {
  TTable table(nullptr);
  OpenByName(table, state);
  table.Close();
  for (auto _ : state) {
    table.Open();
    table.Close();
  }
}
BENCHMARK(BM_OpenByIndex)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindKey(benchmark::State& state) {
  TTable table(nullptr);
  OpenByName(table, state);
  int n = 0;
  for (auto _ : state) {
    n = (n + 4099) % Rows;
    benchmark::DoNotOptimize(table.FindKey({"NAME " + std::to_string(n)}));
  }
}
BENCHMARK(BM_FindKey)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RangeReapplied(benchmark::State& state) {
  TTable table(nullptr);
  OpenByName(table, state);
  for (auto _ : state) {
    table.ForgetAppliedRange();
    table.SetRange({"Name 2"}, {"Name 3"});
  }
}
BENCHMARK(BM_RangeReapplied)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each iteration lists the records through the filter and then without it.
void RunFilter(benchmark::State& State, TTable& Table, TFilterHandle Filter) {
  for (auto _ : State) {
    Table.ActivateFilter(Filter);
    benchmark::DoNotOptimize(Table.RecordCount());
    Table.DeactivateFilter(Filter);
  }
}

// The price above which a tenth of the records stand.
double TenthPrice(const benchmark::State& State) {
  return State.range(0) == 1 ? WideRows * 1.25 * 0.9 : Rows * 1.5 * 0.9;
}

void BM_FilterHandler(benchmark::State& state) {
  TTable table(nullptr);
  OpenByName(table, state);
  const double above = TenthPrice(state);
  TFilterHandle filter = table.AddFilter([above](TDataSet* DataSet, bool& Accept) {
    Accept = DataSet->FieldByName("Price")->AsFloat() > above;
  });
  RunFilter(state, table, filter);
}
BENCHMARK(BM_FilterHandler)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FilterExpression(benchmark::State& state) {
  TTable table(nullptr);
  OpenByName(table, state);
  TFilterHandle filter = table.AddFilter(TFilterNode::Operator(
      foGreater, TFilterNode::Field("Price"), TFilterNode::Constant(TenthPrice(state))));
  RunFilter(state, table, filter);
}
BENCHMARK(BM_FilterExpression)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
