// The data grid's multi-selection over SQLite tables, whose filters and master ranges hide
// records without deleting them: a hidden record stays selected, a deleted one leaves.

#include <gtest/gtest.h>

#include <vector>

#include "framework/Form.h"
#include "framework/db/DataSource.h"
#include "grid/wwDBGrid.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Each test opens tables on the form, attaches one to the multi-select grid with ShowGrid, selects
// records, then hides or deletes some and checks what is left in the grid's list. ShowGrid has to
// come before any selecting, because the grid selects whatever record its dataset stands on.
// Selected walks the bookmarks by moving that same dataset, so a test that needs a certain current
// record positions it afterwards.
class wwDBGridSelectionHiddenTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    MakeCustomers(5);
    Exec("CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, CustID INTEGER)");
    Exec("CREATE INDEX byCustomer ON orders (CustID)");
    // Customer 1 gets orders 10, 11 and 13 and customer 2 only order 12, so a move between the two
    // changes the detail's record count from 3 to 1.
    Exec("INSERT INTO orders VALUES (10, 1), (11, 1), (12, 2), (13, 1)");
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    // The form owns the tables, sources and grid, so they are gone before the base fixture is torn
    // down.
    delete Form;
    SQLiteFixture::TearDown();
  }

  // A multi-select grid over Data.
  void ShowGrid(TTable* Data) {
    Source->SetDataSet(Data);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 380, 280);
    TwwDBGridOptions options = Grid->Options();
    options.Include(dgMultiSelect);
    Grid->SetOptions(options);
    Grid->SetDataSource(Source);
    Grid->HandleNeeded();
  }
  TTable* OpenTable(const std::string& Name) {
    auto* table = new TTable(Form);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    return table;
  }
  void Select(TTable* Data, const char* Field, int Value) {
    // A failed assertion returns from this helper only: nothing is selected and the calling test
    // runs on.
    ASSERT_TRUE(Data->Locate(Field, {Value}, {}));
    Grid->SelectCurrentRecord();
  }
  // The selected records' values of Field, in the list's order; a hidden one reads as 0.
  std::vector<int> Selected(TTable* Data, const char* Field) {
    std::vector<int> values;
    for (const TBookmark& b : Grid->SelectedBookmarks()) {
      // Tested before GotoBookmark so that a hidden record keeps its place in the result: {1, 0,
      // 3} shows the second bookmark still listed though its record can't be reached.
      if (!Data->BookmarkValid(b)) {
        values.push_back(0);
        continue;
      }
      Data->GotoBookmark(b);
      values.push_back(Data->FieldByName(Field)->AsInteger());
    }
    return values;
  }

  // The statements the dataset layer's connection runs while Step does.
  template <typename F>
  int StatementsRunBy(F Step) {
    sqlite3* db = Session().OpenDatabase("TESTDB")->Handle();
    int count = 0;
    // SQLite calls the lambda as a statement starts to run and hands it the address of count as
    // its context.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* Count, void*, void*) {
          ++*static_cast<int*>(Count);
          return 0;
        },
        &count);
    Step();
    // The connection outlives this call, so tracing must stop before count goes out of scope.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return count;
  }

  // Members are initialised in the order declared, and Form comes first because the other two take
  // it as their owner.
  TForm* Form = new TForm(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
};

TEST_F(wwDBGridSelectionHiddenTest, ARecordAFilterHidesStaysSelectedAndADeletedOneLeaves) {
  TTable* customers = OpenTable("customer");
  customers->Open();
  ShowGrid(customers);
  for (int id : {1, 2, 3}) Select(customers, "ID", id);
  TFilterHandle filter = customers->AddFilter([](TDataSet* DataSet, bool& Accept) {
    Accept = DataSet->FieldByName("ID")->AsInteger() != 2;
  });
  customers->ActivateFilter(filter);
  EXPECT_EQ(customers->RecordCount(), 4);
  EXPECT_EQ(Selected(customers, "ID"), (std::vector<int>{1, 0, 3}));
  customers->DeactivateFilter(filter);
  EXPECT_EQ(Selected(customers, "ID"), (std::vector<int>{1, 2, 3}));
  // With the filter off, the second record is ID 2 again, the one that was hidden while selected.
  customers->First();
  customers->Next();
  EXPECT_TRUE(Grid->IsCurrentRecordSelected());
  customers->Delete();
  EXPECT_EQ(Selected(customers, "ID"), (std::vector<int>{1, 3}));
}

// Which selected records a filter only hides is known without asking the file for each.
TEST_F(wwDBGridSelectionHiddenTest, AFilterOrADeleteOverAFullSelectionAsksTheFileAsOverNone) {
  Exec("DELETE FROM customer");
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
      "INSERT INTO customer SELECT i, 'Name ' || i, i FROM n");
  TTable* customers = OpenTable("customer");
  customers->Open();
  ShowGrid(customers);
  TFilterHandle filter = customers->AddFilter([](TDataSet* DataSet, bool& Accept) {
    Accept = DataSet->FieldByName("ID")->AsInteger() <= 10;
  });
  // Each call deletes one record while the filter is on: ID 1 in the first call, ID 2 in the
  // second. First runs between the two measurements, so its statements aren't counted.
  auto filterAndDelete = [&](int& Filtering, int& Deleting) {
    Filtering = StatementsRunBy([&] { customers->ActivateFilter(filter); });
    customers->First();
    Deleting = StatementsRunBy([&] { customers->Delete(); });
    customers->DeactivateFilter(filter);
  };
  int filteringNone = 0, deletingNone = 0, filteringAll = 0, deletingAll = 0;
  filterAndDelete(filteringNone, deletingNone);
  Grid->SelectAll();
  ASSERT_EQ(Grid->SelectedBookmarks().size(), 599u);
  filterAndDelete(filteringAll, deletingAll);
  // One more statement is allowed for the whole selection; a lookup for each of the 599 bookmarks
  // would exceed that by hundreds.
  EXPECT_LE(filteringAll, filteringNone + 1);
  EXPECT_LE(deletingAll, deletingNone + 1);
  EXPECT_EQ(Grid->SelectedBookmarks().size(), 598u) << "only the deleted record left";
}

TEST_F(wwDBGridSelectionHiddenTest, ADetailsSelectionOutlivesItsMastersMoves) {
  TTable* customers = OpenTable("customer");
  TDataSource* master = new TDataSource(Form);
  master->SetDataSet(customers);
  TTable* orders = OpenTable("orders");
  // The index on CustID lets the master's ID limit orders to those of the current customer.
  orders->SetIndexName("byCustomer");
  orders->SetMasterSource(master);
  orders->SetMasterFields("ID");
  customers->Open();
  orders->Open();
  ShowGrid(orders);
  for (int order : {10, 13}) Select(orders, "OrderNo", order);
  // Customer 2 has only order 12, so both selected orders are now out of range, yet the list must
  // still hold two bookmarks.
  customers->Next();
  EXPECT_EQ(orders->RecordCount(), 1);
  EXPECT_EQ(Grid->SelectedBookmarks().size(), 2u);
  customers->Prior();
  EXPECT_EQ(Selected(orders, "OrderNo"), (std::vector<int>{10, 13}));
}

}  // namespace
