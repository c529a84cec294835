// A table of 100,000 rows ordered by an index of a date column: opening it in that order, key
// searches and Locate on it, with every date stored as ISO text (mixed:0), as the layer writes
// them, and with every tenth stored as a day number by another program (mixed:1), which SQLite's
// index sorts before all the texts.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchDatabaseFile.h"
#include "framework/SysUtils.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

constexpr int Rows = 100000;
constexpr int Days = 10000;

// The day of row i, some 27 years from 2000-01-01 on, as SQL: ISO text, or in a tenth of the
// rows of the mixed table the day number (days since 1899-12-30).
std::string DaySql(bool Mixed) {
  const std::string day =
      "date('2000-01-01', '+' || ((i * 7919) % " + std::to_string(Days) + ") || ' days')";
  if (!Mixed) return day;
  return "CASE WHEN i % 10 = 0 THEN CAST(julianday(" + day + ") - 2415018.5 AS INTEGER) ELSE " +
         day + " END";
}

class TDateBenchFile : public TBenchDatabaseFile {
 public:
  TDateBenchFile(const std::string& Alias, bool Mixed)
      : TBenchDatabaseFile(
            Alias,
            "CREATE TABLE days (ID INTEGER PRIMARY KEY, Day DATE, Note VARCHAR(20));"
            "CREATE INDEX byDay ON days (Day);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) + ") INSERT INTO days SELECT i, " + DaySql(Mixed) +
                ", 'Note ' || i FROM n") {}
};

void OpenByDay(TTable& Table, const benchmark::State& State) {
  static TDateBenchFile texts("BENCHDAYTEXT", false);
  static TDateBenchFile mixed("BENCHDAYMIXED", true);
  Table.SetDatabaseName(State.range(0) == 1 ? "BENCHDAYMIXED" : "BENCHDAYTEXT");
  Table.SetTableName("days");
  Table.SetIndexName("byDay");
  Table.Open();
}

void BM_OpenByDate(benchmark::State& state) {
  TTable table(nullptr);
  OpenByDay(table, state);
  table.Close();
  for (auto _ : state) {
    table.Open();
    table.Close();
  }
}
BENCHMARK(BM_OpenByDate)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Seeks the key of a day far from the last one sought, each time, with Seek.
template <typename TSeek>
void SeekDays(benchmark::State& State, TSeek Seek) {
  TTable table(nullptr);
  OpenByDay(table, State);
  const double first = EncodeDate(2000, 1, 1);
  int n = 0;
  for (auto _ : State) {
    n = (n + 4099) % Days;
    benchmark::DoNotOptimize(Seek(table, Variant(first + n)));
  }
}

void BM_FindDateKey(benchmark::State& state) {
  SeekDays(state, [](TTable& Table, const Variant& Day) { return Table.FindKey({Day}); });
}
BENCHMARK(BM_FindDateKey)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LocateDate(benchmark::State& state) {
  SeekDays(state, [](TTable& Table, const Variant& Day) { return Table.Locate("Day", {Day}, {}); });
}
BENCHMARK(BM_LocateDate)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
