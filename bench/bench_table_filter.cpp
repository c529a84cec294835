// The library's table over 100,000 rows: the engine's expression filter against the OnFilter
// record callback (with and without the Esc poll every 100th record), each listing every row
// again, on a table of 3 columns (wide:0) and on the 10-column table (wide:1); and the
// calculated-field pass filling two lookup fields through one link over 10,000 records (key seeks
// per record reported).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchDatabaseFile.h"
#include "bench/BenchWideTable.h"
#include "dataaccess/wwLookupFields.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"
#include "framework/db/SQLiteCursor.h"

namespace {

constexpr int Rows = 100000;
constexpr int LookupRecords = 10000;

// The file is made once per program run and removed when the program ends.
class TTableBenchFile : public TBenchDatabaseFile {
 public:
  TTableBenchFile()
      : TBenchDatabaseFile(
            "BENCHTABLE",
            "CREATE TABLE orders (ID INTEGER PRIMARY KEY, CustNo INTEGER, Amount INTEGER);"
            "CREATE TABLE customer (ID INTEGER PRIMARY KEY, Name VARCHAR(30), City VARCHAR(30));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(Rows) +
                ") INSERT INTO orders SELECT i, (i * 7) % 1000 + 1, i % 1000 FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO customer SELECT i, 'Name ' || i, 'City ' || (i % 50) FROM n;"
                "CREATE TABLE orders10k AS SELECT * FROM orders WHERE ID <= " +
                std::to_string(LookupRecords)) {}
};

// The callback shows the hourglass, which needs the application's screen.
void Prepare(RovUrevu& Table, const std::string& TableName) {
  [[maybe_unused]] static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return true;
  }();
  static TTableBenchFile file;
  Table.SetDatabaseName("BENCHTABLE");
  Table.SetTableName(TableName);
}

// The orders, or the 10-column table; its Qty runs to 500, where the orders' Amount runs to 1000.
void PrepareFiltered(RovUrevu& Table, const benchmark::State& State) {
  Prepare(Table, "orders");
  if (State.range(0) == 0) return;
  WideBenchFile();
  Table.SetDatabaseName(WideAlias);
  Table.SetTableName(WideTable);
}

void BM_ExpressionFilter(benchmark::State& state) {
  RovUrevu table(nullptr);
  PrepareFiltered(table, state);
  TStringList filter;
  filter.Add(state.range(0) == 1 ? "Qty > 250" : "Amount > 500");
  table.SetwwFilter(&filter);
  table.Open();
  for (auto _ : state) table.Refresh();
  state.counters["kept"] = table.RecordCount();
  state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ExpressionFilter)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CallbackFilter(benchmark::State& state, TwwOnFilterOptions Options) {
  RovUrevu table(nullptr);
  PrepareFiltered(table, state);
  table.SetOnFilterOptions(Options);
  const bool wide = state.range(0) == 1;
  TField* amount = nullptr;
  table.SetOnFilter([&](RovUrevu* Table, bool& Accept) {
    if (!amount) amount = Table->FieldByName(wide ? "Qty" : "Amount");
    Accept = amount->AsInteger() > (wide ? 250 : 500);
  });
  table.Open();
  for (auto _ : state) table.Refresh();
  state.counters["kept"] = table.RecordCount();
  state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_CallbackFilter(benchmark::State& state) {
  CallbackFilter(state, {ofoEnabled, ofoShowHourGlass});
}
BENCHMARK(BM_CallbackFilter)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CallbackFilterWithEscapePoll(benchmark::State& state) {
  CallbackFilter(state, {ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape});
}
BENCHMARK(BM_CallbackFilterWithEscapePoll)
    ->ArgName("wide")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Two lookup fields through the same link: one lookup table, one seek per record.
void BM_LookupCalcPass(benchmark::State& state) {
  RovUrevu orders(nullptr);
  Prepare(orders, "orders10k");
  for (const char* name : {"ID", "CustNo", "Amount"}) {
    TField* field = CreateField(&orders, ftInteger);
    field->SetFieldName(name);
    field->SetDataSet(&orders);
  }
  for (const char* name : {"CustName", "CustCity"}) {
    TField* field = CreateField(&orders, ftString);
    field->SetFieldName(name);
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(&orders);
  }
  orders.LookupFields()->Add("CustName;BENCHTABLE;customer;Name;");
  orders.LookupFields()->Add("CustCity;BENCHTABLE;customer;City;");
  orders.LookupLinks()->Add("CustNo;ID");
  orders.LookupLinks()->Add("CustNo;ID");
  orders.Open();
  int64_t records = 0;
  for (auto _ : state)
    for (orders.First(); !orders.Eof(); orders.Next()) ++records;
  auto* cursor = dynamic_cast<TSQLiteCursor*>(GetLookupTableList(&orders)->front()->Handle());
  state.counters["lookup tables"] = static_cast<double>(GetLookupTableList(&orders)->size());
  state.counters["seeks/record"] = static_cast<double>(cursor->KeySeeks()) / records;
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_LookupCalcPass)->Unit(benchmark::kMillisecond);

}  // namespace
