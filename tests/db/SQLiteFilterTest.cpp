// Filters the engine runs on a table's cursor (an expression tree and a record handler), the
// detail table that follows its master, and the raw scan that reads records behind the
// dataset's back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/db/RawRecordScan.h"
#include "framework/db/SQLiteCursor.h"
#include "tests/db/DataSetFixture.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Checks how filters, ranges and master links narrow what a table shows, and that a raw scan reads
// on without disturbing it. Adding a filter only yields a handle; activating it limits counting,
// walking and searching to the rows it keeps, and dropping it makes the handle useless. The static
// helpers build expression trees whose nodes are moved into their parent, so a finished tree is
// handed over whole. Where the amount of work matters as well as the answer, the tests compare the
// cursor's count of row list reads before and after.
class SQLiteFilterTest : public SQLiteFixture {
 protected:
  std::unique_ptr<TTable> OpenTable(const std::string& Name, const std::string& IndexName = "") {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    table->SetIndexName(IndexName);
    table->Open();
    return table;
  }
  // Walks to Eof and leaves the table there, so a test that checks the current record has to move
  // to one afterwards.
  std::vector<int> Ids(TDataSet& Table) {
    std::vector<int> ids;
    for (Table.First(); !Table.Eof(); Table.Next())
      ids.push_back(static_cast<int>(Table.FieldByName("ID")->AsInteger()));
    return ids;
  }
  static std::unique_ptr<TFilterNode> Field(const std::string& Name) {
    return TFilterNode::Field(Name);
  }
  static std::unique_ptr<TFilterNode> Const(Variant Value) {
    return TFilterNode::Constant(std::move(Value));
  }
  static std::unique_ptr<TFilterNode> Op(TFilterOperator Op, std::unique_ptr<TFilterNode> Left,
                                         std::unique_ptr<TFilterNode> Right) {
    return TFilterNode::Operator(Op, std::move(Left), std::move(Right));
  }
};

// Both kinds of filter keep the records with an even ID: what the dataset counts, walks, finds
// by Locate and by key, all see only those.
TEST_F(SQLiteFilterTest, AnActiveFilterDecidesWhatCountingMovingAndSearchingSee) {
  MakeCustomers(10);
  Exec("CREATE INDEX byName ON customer (Name)");
  struct TCase {
    const char* Kind;
    std::function<TFilterHandle(TTable&)> Add;
  };
  const std::vector<TCase> cases = {
      {"handler",
       [](TTable& Table) {
         return Table.AddFilter([](TDataSet* DataSet, bool& Accept) {
           // While the handler runs, the dataset is in dsFilter and its fields show the record
           // being judged, not the current one.
           EXPECT_EQ(DataSet->State(), dsFilter);
           Accept = DataSet->FieldByName("ID")->AsInteger() % 2 == 0;
         });
       }},
      {"expression",
       [](TTable& Table) {
         // Grows ID = 2 OR ID = 4 up to ID = 10, each turn making the tree so far the left
         // operand. The lower-case "id" shows that field names are found in either case.
         auto even = Op(foEqual, Field("id"), Const(2));
         for (int id = 4; id <= 10; id += 2)
           even = Op(foOr, std::move(even), Op(foEqual, Field("ID"), Const(id)));
         return Table.AddFilter(std::move(even));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    auto table = OpenTable("customer.db", "byName");
    TFilterHandle filter = c.Add(*table);
    EXPECT_EQ(table->RecordCount(), 10) << "added inactive";
    table->ActivateFilter(filter);
    EXPECT_EQ(table->RecordCount(), 5);
    // Name order: "Name 10", "Name 2", "Name 4", ...
    EXPECT_EQ(Ids(*table), (std::vector<int>{10, 2, 4, 6, 8}));
    // Record 3 is in the table, but a search cannot land on a row the filter hides.
    EXPECT_FALSE(table->Locate("ID", {3}, {}));
    EXPECT_TRUE(table->Locate("ID", {4}, {}));
    // ID 4 is third in 10, 2, 4, 6, 8: record numbers count the kept rows only.
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_FALSE(table->FindKey({"Name 5"}));
    EXPECT_TRUE(table->FindKey({"Name 6"}));
    // "Name 7" itself is hidden, so the nearest is the next kept name, "Name 8".
    table->FindNearest({"Name 7"});
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 8);
    table->DeactivateFilter(filter);
    EXPECT_EQ(table->RecordCount(), 10);
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 8) << "the current record stays";
    table->ActivateFilter(filter);
    // Dropping an active filter also ends its effect; no deactivation is needed first.
    table->DropFilter(filter);
    EXPECT_EQ(table->RecordCount(), 10);
    EXPECT_THROW(table->ActivateFilter(filter), EDatabaseError);
  }
}

TEST_F(SQLiteFilterTest, ExpressionsCompareCalculateAndCombine) {
  Exec("CREATE TABLE t (ID INTEGER PRIMARY KEY, Name TEXT, Qty INTEGER, Price FLOAT)");
  Exec(
      "INSERT INTO t VALUES (1, 'apple', 3, 1.5), (2, 'Banana', 0, 2.0), (3, NULL, NULL, 4.0), "
      "(4, 'cherry', 10, 0.25)");
  struct TCase {
    const char* What;
    // A function that makes the tree, because the nodes are held by unique_ptr and the elements of
    // an initializer list must be copied into the vector.
    std::function<std::unique_ptr<TFilterNode>()> Make;
    std::vector<int> Kept;
  };
  // Row 3 has a null Name and Qty, so comparisons on them fail, even "not equal". By bytes
  // 'Banana' comes before "b", as capitals precede small letters, and 'cherry' after it. The
  // products are 4.5, 0, null and 2.5, of which rows 1 and 4 exceed 2. The quotients are 0.5,
  // null, null and 0.025: the zero divisor in row 2 gives null instead of an error, so the row
  // drops out.
  const std::vector<TCase> cases = {
      {"text compares by its bytes", [] { return Op(foLess, Field("Name"), Const("b")); }, {1, 2}},
      {"a null never compares", [] { return Op(foNotEqual, Field("Qty"), Const(0)); }, {1, 4}},
      {"arithmetic",
       [] { return Op(foGreater, Op(foMultiply, Field("Qty"), Field("Price")), Const(2)); },
       {1, 4}},
      {"a division by zero is null",
       [] { return Op(foGreaterOrEqual, Op(foDivide, Field("Price"), Field("Qty")), Const(0)); },
       {1, 4}},
      {"AND and OR",
       [] {
         // The prices 1.5 and 2.0 pass the AND, and the name brings in row 4, whose price of 0.25
         // does not.
         return Op(foOr,
                   Op(foAnd, Op(foGreater, Field("Price"), Const(1)),
                      Op(foLessOrEqual, Field("Price"), Const(2))),
                   Op(foEqual, Field("Name"), Const("cherry")));
       },
       {1, 2, 4}},
      {"a number against a numeric text",
       [] { return Op(foEqual, Field("Qty"), Const("10")); },
       {4}},
  };
  auto table = OpenTable("t.db");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TFilterHandle filter = table->AddFilter(c.Make());
    table->ActivateFilter(filter);
    EXPECT_EQ(Ids(*table), c.Kept);
    // Dropped so that the next case starts from the unfiltered table.
    table->DropFilter(filter);
  }
  // An unknown field is refused as the filter is added, before it is activated.
  EXPECT_THROW(table->AddFilter(Op(foEqual, Field("Nope"), Const(1))), EDatabaseError);
}

// A filter added while opening is in force for the first records read; it works together with
// a range, and a refresh runs it again on what the table holds then.
class TEvenTable : public TTable {
 public:
  using TTable::TTable;

 protected:
  // The handle is not kept, so nothing turns this filter off: it holds through the range, the
  // refresh and the cancelled range below.
  void PrepareCursor() override {
    ActivateFilter(AddFilter([](TDataSet* DataSet, bool& Accept) {
      Accept = DataSet->FieldByName("ID")->AsInteger() % 2 == 0;
    }));
  }
};

TEST_F(SQLiteFilterTest, AFilterAddedWhileOpeningWorksWithRangesAndRefresh) {
  MakeCustomers(10);
  TEvenTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("customer.db");
  table.Open();
  EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 2);
  table.SetRange({3}, {8});
  EXPECT_EQ(Ids(table), (std::vector<int>{4, 6, 8}));
  // As 11 the record is both outside the range and odd, so after the refresh it is missing on
  // either count.
  Exec("UPDATE customer SET ID = 11 WHERE ID = 6");
  table.Refresh();
  EXPECT_EQ(Ids(table), (std::vector<int>{4, 8}));
  table.CancelRange();
  // The even IDs left are 2, 4, 8 and 10.
  EXPECT_EQ(table.RecordCount(), 4);
}

// Past a few hundred rows the filters judge the rows in one pass over the table; the answer
// is the same: the rows of the range the filter keeps, in order.
TEST_F(SQLiteFilterTest, AFilterOnManyRowsKeepsTheSameRowsInTheirOrder) {
  MakeCustomers(1000);
  Exec("CREATE INDEX byName ON customer (Name)");
  auto table = OpenTable("customer.db", "byName");
  // The bounds are compared as text: "Name 1", "Name 1000" and "Name 2" come before "Name 3", and
  // "Name 996" comes after "Name 995".
  table->SetRange({"Name 3"}, {"Name 995"});
  // Price is 1.5 times the ID, so below 6 means IDs 1 to 3, as ID 4 costs exactly 6. With 994 to
  // 1000 ten rows pass, three of them inside the range.
  TFilterHandle filter = table->AddFilter(
      Op(foOr, Op(foGreater, Field("ID"), Const(993)), Op(foLess, Field("Price"), Const(6))));
  table->ActivateFilter(filter);
  EXPECT_EQ(Ids(*table), (std::vector<int>{3, 994, 995}));
  table->CancelRange();
  EXPECT_EQ(Ids(*table), (std::vector<int>{1, 1000, 2, 3, 994, 995, 996, 997, 998, 999}));
}

// A filter activated with a refresh reads the rows once (listing and filtering them in one pass
// on a large table) and keeps what the filter activated alone keeps, a row another connection
// added meanwhile included; a handler that fails takes its filter with it.
TEST_F(SQLiteFilterTest, AFilterActivatedWithARefreshReadsTheRowsOnce) {
  MakeCustomers(1000);
  auto table = OpenTable("customer.db");
  auto* cursor = static_cast<TSQLiteCursor*>(table->Handle());
  // Inserted on the other connection after the table was opened, so the row appears only if the
  // call below really reads the table again.
  Exec("INSERT INTO customer VALUES (1001, 'Name 1001', 1.0)");
  const int reads = cursor->RowListReads();
  // Prices below 4 are those of IDs 1 and 2 (1.5 and 3.0); the other branch keeps 996 to 1001,
  // eight rows in all.
  table->RefreshWithFilter(table->AddFilter(
      Op(foOr, Op(foGreater, Field("ID"), Const(995)), Op(foLess, Field("Price"), Const(4)))));
  // A single read serves both the refresh and the filter.
  EXPECT_EQ(cursor->RowListReads(), reads + 1);
  EXPECT_EQ(Ids(*table), (std::vector<int>{1, 2, 996, 997, 998, 999, 1000, 1001}));
  table->SetRecNo(3);
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 996);
  ASSERT_TRUE(table->Locate("ID", {1000}, {}));
  // 1000 is seventh after 1, 2, 996, 997, 998 and 999.
  EXPECT_EQ(table->RecNo(), 7);

  const TFilterHandle failing =
      table->AddFilter([](TDataSet*, bool&) { throw EDatabaseError("no record today"); });
  // The handler's exception comes out of the call, and the filter activated earlier stays in force
  // with its eight rows.
  EXPECT_THROW(table->RefreshWithFilter(failing), EDatabaseError);
  EXPECT_EQ(table->RecordCount(), 8);
  EXPECT_THROW(table->ActivateFilter(failing), EDatabaseError) << "the filter was dropped";
}

TEST_F(SQLiteFilterTest, ScrollingTheMasterRangesTheDetail) {
  Exec("CREATE TABLE orders (ID INTEGER PRIMARY KEY, Customer INTEGER, Item TEXT)");
  // The index begins with the linked field, and its second field sorts the items of one customer:
  // b, a, c read as "abc".
  Exec("CREATE INDEX byCustomer ON orders (Customer, Item)");
  Exec(
      "INSERT INTO orders (Customer, Item) VALUES (2, 'b'), (1, 'x'), (2, 'a'), (3, 'q'), "
      "(1, 'y'), (2, 'c')");
  MakeCustomers(3);
  auto master = OpenTable("customer.db");
  TDataSource source(nullptr);
  source.SetDataSet(master.get());
  TTable detail(nullptr);
  detail.SetDatabaseName("TESTDB");
  detail.SetTableName("orders.db");
  detail.SetIndexName("byCustomer");
  detail.SetMasterSource(&source);
  // The master's ID is matched with the first field of the detail's index, Customer; the two names
  // need not agree.
  detail.SetMasterFields("ID");
  detail.Open();
  auto items = [&] {
    std::string text;
    for (detail.First(); !detail.Eof(); detail.Next())
      text += detail.FieldByName("Item")->AsString();
    return text;
  };
  EXPECT_EQ(items(), "xy");
  master->Next();
  EXPECT_EQ(items(), "abc");
  master->Last();
  EXPECT_EQ(items(), "q");
  // A search moves the detail along just as Next and Last do.
  master->Locate("ID", {1}, {});
  EXPECT_EQ(items(), "xy");
  EXPECT_EQ(detail.RecordCount(), 2);
  // A master that stays on its record rebuilds nothing.
  int reads = static_cast<TSQLiteCursor*>(detail.Handle())->RowListReads();
  master->Refresh();
  EXPECT_EQ(static_cast<TSQLiteCursor*>(detail.Handle())->RowListReads(), reads);
  master->Close();
  EXPECT_EQ(detail.RecordCount(), 6) << "a closed master limits nothing";
  master->Open();
  EXPECT_EQ(items(), "xy");
  detail.SetMasterSource(nullptr);
  EXPECT_EQ(detail.RecordCount(), 6);
}

TEST_F(SQLiteFilterTest, TheRawScanReadsOnWithoutMovingTheDatasetOrItsBuffers) {
  Exec("CREATE TABLE t (ID INTEGER PRIMARY KEY, Name TEXT)");
  Exec("INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, 'c'), (4, 'd'), (5, 'e')");
  auto table = OpenTable("t.db");
  TDataSource source(nullptr);
  source.SetDataSet(table.get());
  TRecordingLink link(&source, 3);
  table->SetRecNo(2);
  std::vector<int> window = link.WindowIds();
  // Cleared after the move to record 2, so an event found later can only stem from the scan.
  link.Events.clear();

  TRawRecordScan scan(*table);
  bool blank = false;
  EXPECT_THROW(scan.Field(1, blank), EDatabaseError) << "nothing read yet";
  std::string seen;
  // The scan begins after the dataset's current record: from record 2 it reads 3, 4 and 5.
  while (scan.Next()) {
    Variant name = scan.Field(2, blank);
    seen += std::to_string(scan.Field(1, blank).AsInteger()) + (blank ? "_" : name.AsString());
  }
  EXPECT_EQ(seen, "3c4d5e");
  // Once at the end, a further Next does not start over.
  EXPECT_FALSE(scan.Next());
  EXPECT_EQ(table->RecNo(), 2);
  EXPECT_EQ(link.WindowIds(), window);
  EXPECT_TRUE(link.Events.empty());

  table->First();
  // A new scan takes its start from where the dataset stands now, record 1, so its first Next
  // reads record 2.
  TRawRecordScan fromFirst(*table);
  ASSERT_TRUE(fromFirst.Next());
  fromFirst.Field(2, blank);
  EXPECT_TRUE(blank) << "record 2 holds a null name";
  // Fields are numbered from 1 and the table has two, so 3 is refused.
  EXPECT_THROW(fromFirst.Field(3, blank), EDatabaseError);
  // The scan's bookmark fits the dataset and brings it to the record the scan read last.
  table->GotoBookmark(fromFirst.Bookmark());
  EXPECT_EQ(table->RecNo(), 2);
}

}  // namespace
