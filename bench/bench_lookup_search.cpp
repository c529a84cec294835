// The lookup combo's incremental search over a lookup table of 100,000 rows, as typing runs it
// (the beginning of a name, ignoring case): on a RovUrevu ordered by a NOCASE index of the
// display field (an index search, which moves by a locate of the text on the index field, or,
// with the library's locate method switched off, by a seek on the index) and on a plain table
// without an order (a locate on the display field). Each iteration is one search, for a
// different name.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchDatabaseFile.h"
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

// Types "name N" for names spread over the table; counts the names found.
void RunSearches(benchmark::State& State, TTable& Table) {
  TForm form(nullptr);
  auto* combo = new TBenchLookupCombo(&form);
  combo->SetParent(&form);
  combo->Selected()->Add("Name\t20\tName");
  Table.SetDatabaseName("BENCHLOOKUP");
  Table.SetTableName("fruit");
  Table.Open();
  combo->SetLookupTable(&Table);
  combo->SetLookupField("ID");
  int n = 0;
  int64_t found = 0;
  for (auto _ : State) {
    n = (n + 4099) % Rows;
    combo->SearchTyped("name " + std::to_string(n));
    found += combo->ValueInList() ? 1 : 0;
  }
  State.counters["found"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
  combo->SetLookupTable(nullptr);
}

void BM_LookupSearchIndexed(benchmark::State& state) {
  StartApplication();
  RovUrevu table(nullptr);
  table.SetIndexName("byName");
  RunSearches(state, table);
}
BENCHMARK(BM_LookupSearchIndexed)->Unit(benchmark::kMicrosecond);

void BM_LookupSearchIndexedSeek(benchmark::State& state) {
  StartApplication();
  RovUrevu table(nullptr);
  table.SetIndexName("byName");
  GlobalIntl()->UseLocateMethodForSearch = false;
  RunSearches(state, table);
  GlobalIntl()->UseLocateMethodForSearch = true;
}
BENCHMARK(BM_LookupSearchIndexedSeek)->Unit(benchmark::kMicrosecond);

void BM_LookupSearchScanned(benchmark::State& state) {
  StartApplication();
  TTable table(nullptr);
  RunSearches(state, table);
}
BENCHMARK(BM_LookupSearchScanned)->Unit(benchmark::kMillisecond);

}  // namespace
