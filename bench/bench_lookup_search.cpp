// The lookup combo's incremental search over a lookup table of 100,000 rows, as typing runs it
// (the beginning of a name, ignoring case): on a RovUrevu ordered by a NOCASE index of the
// display field (an index search, which moves by a locate of the text on the index field, or,
// with the library's locate method switched off, by a seek on the index) and on a plain table
// without an order (a locate on the display field). Each iteration is one search, for a
// different name. Each runs on a table of 2 columns (wide:0) and on the 10-column table
// (wide:1); the indexed search over the 10-column table also beside SQLite's own seek of the
// same text along the same index.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "bench/BenchWideTable.h"
#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/db/DBTables.h"
#include "inspector/wwIntl.h"

namespace {

constexpr int Rows = 100000;

// The file is made once per program run and removed when the program ends.
class TLookupBenchFile : public TBenchDatabaseFile {
 public:
  TLookupBenchFile()
      : TBenchDatabaseFile(
            "BENCHLOOKUP",
            "CREATE TABLE fruit (ID INTEGER PRIMARY KEY, Name VARCHAR(30));"
            "CREATE INDEX byName ON fruit (Name COLLATE NOCASE);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) + ") INSERT INTO fruit SELECT i, 'Name ' || ((i * 7919) % " +
                std::to_string(Rows) + ") FROM n") {}
};

// A closed combo searching as it does while the user types with ShowMatchText.
class TBenchLookupCombo : public TwwDBLookupCombo {
 public:
  using TwwDBLookupCombo::TwwDBLookupCombo;
  void SearchTyped(const std::string& Typed) {
    SetText(Typed);
    TFlagScope typing(FAutoDropping);
    RestartSearch();
  }
};

void StartApplication() {
  [[maybe_unused]] static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return true;
  }();
  static TLookupBenchFile file;
}

// A combo on the form searching Table (opened on the alias's table) by its Name.
class TSearchingCombo {
 public:
  TSearchingCombo(TTable& Table, const char* Alias, const char* TableName) {
    FCombo->SetParent(&FForm);
    FCombo->Selected()->Add("Name\t20\tName");
    Table.SetDatabaseName(Alias);
    Table.SetTableName(TableName);
    Table.Open();
    FCombo->SetLookupTable(&Table);
    FCombo->SetLookupField("ID");
  }
  ~TSearchingCombo() { FCombo->SetLookupTable(nullptr); }
  TSearchingCombo(const TSearchingCombo&) = delete;
  TSearchingCombo& operator=(const TSearchingCombo&) = delete;
  // Types "name N"; true when a name was found.
  bool Search(int N) {
    FCombo->SearchTyped("name " + std::to_string(N));
    return FCombo->ValueInList();
  }

 private:
  TForm FForm{nullptr};
  TBenchLookupCombo* FCombo = new TBenchLookupCombo(&FForm);
};

// Types "name N" for names spread over the table; counts the names found.
void RunSearches(benchmark::State& State, TTable& Table) {
  const bool wide = State.range(0) == 1;
  if (wide) WideBenchFile();
  if (!Table.IndexName().empty()) Table.SetIndexName(wide ? "wideByName" : "byName");
  TSearchingCombo combo(Table, wide ? WideAlias : "BENCHLOOKUP", wide ? WideTable : "fruit");
  int n = 0;
  int64_t found = 0;
  for (auto _ : State) {
    n = (n + 4099) % Rows;
    found += combo.Search(n) ? 1 : 0;
  }
  State.counters["found"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_LookupSearchIndexed(benchmark::State& state) {
  StartApplication();
  RovUrevu table(nullptr);
  table.SetIndexName("byName");
  RunSearches(state, table);
}
BENCHMARK(BM_LookupSearchIndexed)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LookupSearchIndexedSeek(benchmark::State& state) {
  StartApplication();
  RovUrevu table(nullptr);
  table.SetIndexName("byName");
  GlobalIntl()->UseLocateMethodForSearch = false;
  RunSearches(state, table);
  GlobalIntl()->UseLocateMethodForSearch = true;
}
BENCHMARK(BM_LookupSearchIndexedSeek)
    ->ArgName("wide")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_LookupSearchScanned(benchmark::State& state) {
  StartApplication();
  TTable table(nullptr);
  RunSearches(state, table);
}
BENCHMARK(BM_LookupSearchScanned)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The indexed search over the 10-column table; the reference seeks the first name at or after
// the typed text along the same NOCASE index and reads the two columns the combo shows.
void BM_WideLookupSearchIndexed(benchmark::State& state) {
  StartApplication();
  RovUrevu table(nullptr);
  table.SetIndexName("wideByName");
  WideBenchFile();
  TSearchingCombo combo(table, WideAlias, WideTable);
  sqlite3_stmt* seek = nullptr;
  sqlite3_prepare_v2(WideHandle(),
                     "SELECT ID, Name FROM wide WHERE Name >= ?1 COLLATE NOCASE ORDER BY Name "
                     "COLLATE NOCASE, rowid LIMIT 1",
                     -1, &seek, nullptr);
  int n = 0;
  int64_t found = 0;
  size_t length = 0;
  RunSideBySide(
      state,
      [&] {
        n = (n + 4099) % WideRows;
        found += combo.Search(n) ? 1 : 0;
      },
      [&] {
        const std::string typed = "name " + std::to_string(n);
        sqlite3_bind_text(seek, 1, typed.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(seek) == SQLITE_ROW)
          length += static_cast<size_t>(sqlite3_column_bytes(seek, 1));
        sqlite3_reset(seek);
      });
  sqlite3_finalize(seek);
  benchmark::DoNotOptimize(length);
  state.counters["found"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WideLookupSearchIndexed)->Unit(benchmark::kMicrosecond);

}  // namespace
