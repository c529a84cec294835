// The dataset layer over the 10-column table of 100,000 rows, each figure beside the same work
// done straight through SQLite's C API on the same connection: reading every record, installing
// a filter expression, and Locate along an index and without one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchWideTable.h"
#include "dataaccess/wwFilter.h"
#include "framework/Application.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"

namespace {

// A statement of the reference, prepared once.
class TReferenceStatement {
 public:
  explicit TReferenceStatement(const std::string& Sql) {
    sqlite3_prepare_v2(WideHandle(), Sql.c_str(), -1, &FStatement, nullptr);
  }
  ~TReferenceStatement() { sqlite3_finalize(FStatement); }
  TReferenceStatement(const TReferenceStatement&) = delete;
  TReferenceStatement& operator=(const TReferenceStatement&) = delete;
  sqlite3_stmt* operator*() const { return FStatement; }

 private:
  sqlite3_stmt* FStatement = nullptr;
};

// Reads every column of the statement's row in its stored type.
size_t ReadColumns(sqlite3_stmt* Statement) {
  size_t sum = 0;
  for (int c = 0; c < sqlite3_column_count(Statement); ++c) {
    switch (sqlite3_column_type(Statement, c)) {
      case SQLITE_INTEGER: sum += static_cast<size_t>(sqlite3_column_int64(Statement, c)); break;
      case SQLITE_FLOAT: sum += static_cast<size_t>(sqlite3_column_double(Statement, c)); break;
      case SQLITE_NULL: break;
      default:
        sqlite3_column_text(Statement, c);
        sum += static_cast<size_t>(sqlite3_column_bytes(Statement, c));
    }
  }
  return sum;
}

void OpenWide(TTable& Table, const std::string& IndexName = "") {
  [[maybe_unused]] static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return true;
  }();
  WideBenchFile();
  Table.SetDatabaseName(WideAlias);
  Table.SetTableName(WideTable);
  Table.SetIndexName(IndexName);
  Table.Open();
}

// Opening the table and reading every field of every record, First to Eof; the reference
// prepares the table's SELECT and steps through it reading every column.
void BM_WideReadEveryRecord(benchmark::State& state) {
  TTable table(nullptr);
  OpenWide(table);
  size_t sum = 0;
  RunSideBySide(
      state,
      [&] {
        table.Close();
        table.Open();
        for (table.First(); !table.Eof(); table.Next())
          for (TField* field : table.Fields()) benchmark::DoNotOptimize(field->Value());
      },
      [&] {
        TReferenceStatement all("SELECT * FROM wide");
        while (sqlite3_step(*all) == SQLITE_ROW) sum += ReadColumns(*all);
      });
  benchmark::DoNotOptimize(sum);
  state.counters["records"] = table.RecordCount();
}
BENCHMARK(BM_WideReadEveryRecord)->Unit(benchmark::kMillisecond);

// Installing a filter expression (the records listed again through it) against the rowids
// that the same condition as a WHERE clause answers. Two conditions take turns, so that each
// installation replaces the other.
void BM_WideFilterInstall(benchmark::State& state) {
  TTable table(nullptr);
  OpenWide(table);
  TFilterHandle slot = 0;
  const char* const texts[] = {R"(Qty > 250 AND Stock < 5000)", R"(Qty < 10 OR Weight > 90)"};
  const char* const wheres[] = {"Qty > 250 AND Stock < 5000", "Qty < 10 OR Weight > 90"};
  int turn = 0;
  size_t kept = 0;
  RunSideBySide(
      state, [&] { ApplyFilterExpression(texts[turn % 2], &table, slot, false); },
      [&] {
        TReferenceStatement where(std::string("SELECT rowid FROM wide WHERE ") + wheres[turn % 2]);
        std::vector<int64_t> rows;
        while (sqlite3_step(*where) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(*where, 0));
        kept = rows.size();
        ++turn;
      });
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["listed"] = table.RecordCount();
}
BENCHMARK(BM_WideFilterInstall)->Unit(benchmark::kMillisecond);

// Locate of a whole name on the table ordered by the name's index, then every field of the
// record found read; the reference seeks the same name through the index and reads its row.
void BM_WideLocateIndexed(benchmark::State& state) {
  TTable table(nullptr);
  OpenWide(table, "wideByName");
  TReferenceStatement seek(
      "SELECT * FROM wide WHERE Name = ?1 COLLATE NOCASE ORDER BY Name COLLATE NOCASE, rowid "
      "LIMIT 1");
  int n = 0;
  size_t sum = 0;
  std::string name;
  RunSideBySide(
      state,
      [&] {
        n = (n + 4099) % WideRows;
        name = "Name " + std::to_string(n);
        if (!table.Locate("Name", {name}, {})) state.SkipWithError("not found");
        for (TField* field : table.Fields()) benchmark::DoNotOptimize(field->Value());
      },
      [&] {
        sqlite3_bind_text(*seek, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(*seek) == SQLITE_ROW) sum += ReadColumns(*seek);
        sqlite3_reset(*seek);
      });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WideLocateIndexed)->Unit(benchmark::kMicrosecond);

// Locate of a code that no index holds, on the table in its own order: the record halfway
// along (argument 0) or none (1); the reference scans for the first row holding it.
void BM_WideLocateScan(benchmark::State& state) {
  TTable table(nullptr);
  OpenWide(table);
  const bool missing = state.range(0) == 1;
  const std::string code = missing ? "Q000000" : "P050000";
  TReferenceStatement scan("SELECT * FROM wide WHERE Code = ?1 LIMIT 1");
  size_t sum = 0;
  RunSideBySide(
      state,
      [&] {
        table.First();
        if (table.Locate("Code", {code}, {}) == missing) state.SkipWithError("wrong answer");
      },
      [&] {
        sqlite3_bind_text(*scan, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(*scan) == SQLITE_ROW) sum += ReadColumns(*scan);
        sqlite3_reset(*scan);
      });
  benchmark::DoNotOptimize(sum);
  state.SetLabel(missing ? "missing" : "middle");
}
BENCHMARK(BM_WideLocateScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
