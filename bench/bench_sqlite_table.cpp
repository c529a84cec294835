// A table of 100,000 rows in a SQLite file: opening it (the rowid list), walking it record by
// record as a grid scrolls, and jumping to records by bookmark; on a table of 4 columns
// (wide:0) and on the 10-column table (wide:1).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/BenchDatabaseFile.h"
#include "bench/BenchWideTable.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

constexpr int Rows = 100000;

// The file is made once per program run and removed when the program ends.
class TBenchFile : public TBenchDatabaseFile {
 public:
  TBenchFile()
      : TBenchDatabaseFile(
            "BENCH",
            "CREATE TABLE big (ID INTEGER PRIMARY KEY, Name VARCHAR(30), Price CURRENCY, "
            "Born DATE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) +
                ") INSERT INTO big SELECT i, 'Name ' || i, i * 1.5, date('2000-01-01', '+' || (i % "
                "9000) "
                "|| ' days') FROM n") {}
};

TBenchFile& BenchFile() {
  static TBenchFile file;
  return file;
}

void OpenBig(TTable& Table, const benchmark::State& State) {
  const bool wide = State.range(0) == 1;
  if (wide)
    WideBenchFile();
  else
    BenchFile();
  Table.SetDatabaseName(wide ? WideAlias : "BENCH");
  Table.SetTableName(wide ? WideTable : "big.db");
  Table.Open();
}

void BM_OpenTable(benchmark::State& state) {
  TTable table(nullptr);
  OpenBig(table, state);
  for (auto _ : state) {
    table.Close();
    table.Open();
  }
  state.counters["records"] = table.RecordCount();
}
BENCHMARK(BM_OpenTable)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WalkTable(benchmark::State& state) {
  TTable table(nullptr);
  OpenBig(table, state);
  TField* name = table.FieldByName("Name");
  for (auto _ : state) {
    size_t length = 0;
    for (table.First(); !table.Eof(); table.Next()) length += name->AsString().size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_WalkTable)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SeekByBookmark(benchmark::State& state) {
  TTable table(nullptr);
  OpenBig(table, state);
  std::vector<TBookmark> bookmarks;
  std::mt19937 random(57);
  for (int i = 0; i < 1000; ++i) {
    table.SetRecNo(static_cast<int>(random() % Rows) + 1);
    bookmarks.push_back(table.GetBookmark());
  }
  size_t next = 0;
  for (auto _ : state) {
    table.GotoBookmark(bookmarks[next++ % bookmarks.size()]);
    benchmark::DoNotOptimize(table.FieldByName("Price")->AsFloat());
  }
}
BENCHMARK(BM_SeekByBookmark)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
