// A table of 100,000 rows: compiling a filter text, installing it (the predicate runs on every
// row), and the record finder's exact search on a case-insensitive index (a key seek) against
// the same search on a case-sensitive index and a search anywhere in the text (raw scans); on
// a table of 4 columns (wide:0) and on the 10-column table (wide:1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "bench/BenchWideTable.h"
#include "dataaccess/wwFilter.h"
#include "dataaccess/wwFilterParser.h"
#include "dataaccess/wwRecordFinder.h"
#include "framework/Application.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

constexpr int Rows = 100000;

// The file is made once per program run and removed when the program ends.
class TFinderBenchFile : public TBenchDatabaseFile {
 public:
  TFinderBenchFile()
      : TBenchDatabaseFile(
            "BENCHFINDER",
            "CREATE TABLE orders (ID INTEGER PRIMARY KEY, Name VARCHAR(30), State VARCHAR(2), "
            "Amount INTEGER);"
            "CREATE INDEX byNameNoCase ON orders (Name COLLATE NOCASE);"
            "CREATE INDEX byName ON orders (Name);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) + ") INSERT INTO orders SELECT i, 'Name ' || ((i * 7919) % " +
                std::to_string(Rows) +
                "), CASE i % 4 WHEN 0 THEN 'CA' WHEN 1 THEN 'NY' WHEN 2 THEN 'TX' ELSE 'WA' END, "
                "i % 1000 FROM n") {}
};

// The finder shows the hourglass while it scans, which needs the application's screen.
void OpenOrders(TTable& Table, const std::string& IndexName, const benchmark::State& State) {
  [[maybe_unused]] static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return true;
  }();
  static TFinderBenchFile file;
  const bool wide = State.range(0) == 1;
  if (wide) WideBenchFile();
  Table.SetDatabaseName(wide ? WideAlias : "BENCHFINDER");
  Table.SetTableName(wide ? WideTable : "orders");
  if (wide && !IndexName.empty())
    Table.SetIndexName(IndexName == "byName" ? "wideByNameCase" : "wideByName");
  else
    Table.SetIndexName(IndexName);
  Table.Open();
}

void BM_CompileFilter(benchmark::State& state) {
  const std::vector<TFieldDef> fields = {{"State", ftString, 2}, {"Amount", ftInteger, 0}};
  std::string warning;
  for (auto _ : state)
    benchmark::DoNotOptimize(CompileFilter(R"(State = "CA" AND Amount > 100)", fields, warning));
}
BENCHMARK(BM_CompileFilter);

// Each installation lists the table's rows again through the predicate.
void BM_ApplyFilterExpression(benchmark::State& state) {
  TTable table(nullptr);
  OpenOrders(table, "", state);
  TFilterHandle slot = 0;
  const bool wide = state.range(0) == 1;
  const char* texts[] = {
      wide ? R"(Qty > 250 AND Stock < 5000)" : R"(State = "CA" AND Amount > 100)",
      wide ? R"(Qty < 10 OR Weight > 90)" : R"(State = "NY" OR Amount < 10)"};
  int i = 0;
  for (auto _ : state) ApplyFilterExpression(texts[i++ % 2], &table, slot, false);
  state.counters["kept"] = table.RecordCount();
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Rows,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyFilterExpression)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The searched name stands halfway along the index and halfway along the rowids.
void Find(benchmark::State& state, const char* IndexName, int MatchType, const char* Text) {
  TTable table(nullptr);
  OpenOrders(table, IndexName, state);
  for (auto _ : state) {
    table.First();
    if (!wwFindMatchingRecord(true, &table, "Name", Text, MatchType, false, false))
      state.SkipWithError("not found");
  }
}

void BM_FindExactOnCaseInsensitiveIndex(benchmark::State& state) {
  Find(state, "byNameNoCase", 0, "NAME 50000");
}
BENCHMARK(BM_FindExactOnCaseInsensitiveIndex)
    ->ArgName("wide")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_FindExactOnCaseSensitiveIndex(benchmark::State& state) {
  Find(state, "byName", 0, "NAME 50000");
}
BENCHMARK(BM_FindExactOnCaseSensitiveIndex)
    ->ArgName("wide")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FindAnywhere(benchmark::State& state) { Find(state, "byNameNoCase", 2, "E 50000"); }
BENCHMARK(BM_FindAnywhere)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
