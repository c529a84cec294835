// Lookup fields of the dataset wrappers: the calculated-field pass filling them from lookup
// tables it makes once per table and link, and the text the grid asks for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwLookupFields.h"
#include "dataaccess/wwTable.h"
#include "framework/db/SQLiteCursor.h"
#include "inspector/wwDataRoutines.h"
#include "tests/dataaccess/wwTableFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

// Checks how calculated fields of an orders table are filled from other tables, and what the grid
// and lookup controls are told about them. SetUp builds customers, orders and regions; Configure
// then declares lookup entries and their links, and opening or moving Orders runs the pass that
// fills the fields. The tables made by that pass are read through GetLookupTableList, and their
// seek counts show how much work it did. Configure comes before Open in each test.
class wwLookupFieldsTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    MakeCustomers(10);
    Exec(
        "CREATE TABLE orders (ID INTEGER PRIMARY KEY, CustNo INTEGER, AltNo INTEGER, "
        "Region TEXT)");
    // Order i has CustNo i % 10 + 1 and AltNo 10 - i % 10. Both stay within 1 to 10, so each finds
    // a customer, and they add up to 11, so the two never name the same one. Order 3, for example,
    // has customers 4 and 7 and region R0.
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO orders SELECT i, i % 10 + 1, 10 - i % 10, 'R' || (i % 3) FROM n");
    // This table has neither a key nor an index, which forces the search without an index.
    Exec("CREATE TABLE regions (Code TEXT, Title TEXT)");
    Exec("INSERT INTO regions VALUES ('R0', 'North'), ('R1', 'South'), ('R2', 'East')");
    Orders = std::make_unique<RovUrevu>(nullptr);
    Orders->SetDatabaseName("TESTDB");
    Orders->SetTableName("orders");
    for (const char* name : {"ID", "CustNo", "AltNo"}) AddField(name, ftInteger, fkData);
    AddField("Region", ftString, fkData);
  }
  void TearDown() override {
    // Orders has to go before the base fixture takes down the database it is open on.
    Orders.reset();
    wwTableFixture::TearDown();
  }
  TField* AddField(const std::string& Name, TFieldType Type, TFieldKind Kind) {
    return AddPersistentField(Orders.get(), Name, Type, Kind);
  }
  // Entries and links pair up by position: the first link serves the first field entry, and so on.
  // The text before an entry's first semicolon names the field, which is added as a calculated
  // string field unless Orders has it already.
  void Configure(std::initializer_list<const char*> Fields,
                 std::initializer_list<const char*> Links) {
    for (const char* entry : Fields) {
      const std::string name = std::string(entry).substr(0, std::string(entry).find(';'));
      if (!Orders->FindField(name)) AddField(name, ftString, fkCalculated);
    }
    Orders->SetLookupFields(Lines(Fields).get());
    Orders->SetLookupLinks(Lines(Links).get());
  }
  std::string Text(const char* Field) { return Orders->FieldByName(Field)->AsString(); }
  // Counts the key seeks made on the table's cursor. The table must be open on a SQLite cursor, as
  // the result of the cast is used directly.
  int Seeks(RovUrevu* Table) { return dynamic_cast<TSQLiteCursor*>(Table->Handle())->KeySeeks(); }
  std::unique_ptr<RovUrevu> Orders;
};

TEST_F(wwLookupFieldsTest, TwoFieldsThroughOneLinkShareOneTableAndOneSeekPerRecord) {
  // The two links differ only in case and must count as the same one.
  Configure({"CustName;TESTDB;customer;Name;", "CustPrice;TESTDB;customer;Price;"},
            {"CustNo;ID", "custno;id"});
  Orders->Open();
  int records = 0;
  for (Orders->First(); !Orders->Eof(); Orders->Next()) {
    const int64_t cust = Orders->FieldByName("CustNo")->AsInteger();
    EXPECT_EQ(Text("CustName"), "Name " + std::to_string(cust));
    EXPECT_DOUBLE_EQ(std::stod(Text("CustPrice")), cust * 1.5);
    ++records;
  }
  EXPECT_EQ(records, 50);
  TwwLookupTableList* tables = GetLookupTableList(Orders.get());
  ASSERT_EQ(tables->size(), 1u);
  // Fifty orders with two lookup fields each cost 50 seeks, not 100, because both fields read from
  // the record found once.
  EXPECT_EQ(Seeks(tables->front()), 50);
  EXPECT_EQ(GetLookupTableList(tables->front())->size(), 0u);
  // Closing empties the list but keeps the list object itself, so the pointer taken earlier can
  // still be used.
  Orders->Close();
  EXPECT_TRUE(tables->empty());
}

TEST_F(wwLookupFieldsTest, TheSameTableThroughTwoLinksMakesTwoTables) {
  Configure({"CustName;TESTDB;customer;Name;", "AltName;TESTDB;customer;Name;"},
            {"CustNo;ID", "AltNo;ID"});
  Orders->Open();
  // Order 3 gives CustNo 3 % 10 + 1 = 4 and AltNo 10 - 3 = 7. One shared table could not stand on
  // both customers at once, so each link needs its own.
  Orders->SetRecNo(3);
  EXPECT_EQ(Text("CustName"), "Name 4");
  EXPECT_EQ(Text("AltName"), "Name 7");
  EXPECT_EQ(GetLookupTableList(Orders.get())->size(), 2u);
}

TEST_F(wwLookupFieldsTest, ALinkEndingInASemicolonHidesItsFieldAndEndsThePass) {
  // Only the first link has the closing semicolon. The second is well formed, yet AltName stays
  // null because the pass stops before reaching it.
  Configure({"CustName;TESTDB;customer;Name;", "AltName;TESTDB;customer;Name;"},
            {"CustNo;ID;", "AltNo;ID"});
  Orders->Open();
  EXPECT_FALSE(Orders->FieldByName("CustName")->Visible());
  EXPECT_TRUE(Orders->FieldByName("AltName")->IsNull());
}

TEST_F(wwLookupFieldsTest, AThreePartLinkIsNeverSoughtAndEmptiesItsField) {
  Configure({"CustName;TESTDB;customer;Name;"}, {"CustNo;ID;Region"});
  Orders->Open();
  EXPECT_EQ(Text("CustName"), "");
  EXPECT_TRUE(Orders->FieldByName("CustName")->Visible());
  // The lookup table is made all the same, but a link that doesn't split into pairs leads to no
  // seek on it.
  EXPECT_EQ(Seeks(GetLookupTableList(Orders.get())->front()), 0);
}

TEST_F(wwLookupFieldsTest, ATableWithoutIndexIsSearchedOnTheFirstPair) {
  Configure({"RegionTitle;TESTDB;regions;Title;"}, {"Region;Code"});
  Orders->Open();
  // Orders 1, 2 and 3 have regions R1, R2 and R0, so the three rows of the unindexed table are
  // each found once.
  for (int n : {1, 2, 3}) {
    Orders->SetRecNo(n);
    EXPECT_EQ(Text("RegionTitle"), n % 3 == 0 ? "North" : n % 3 == 1 ? "South" : "East");
  }
}

// The "N" flag names the table without its extension; the grid's text finds it all the same.
TEST_F(wwLookupFieldsTest, TheStripExtensionFlagMakesTheTableAndTheGridFindsIt) {
  Configure({"CustName;TESTDB;customer.db;Name;;ID;N"}, {"CustNo;ID"});
  Orders->Open();
  Orders->SetRecNo(5);
  EXPECT_EQ(Text("CustName"), "Name 6");
  TwwLookupTableList* tables = GetLookupTableList(Orders.get());
  ASSERT_EQ(tables->size(), 1u);
  EXPECT_EQ(tables->front()->TableName(), "customer");
  std::string key;
  TField* display = nullptr;
  // The key comes back as text from the linking field: order 5 has CustNo 6. The display field
  // belongs to the lookup table in the list, standing on the record found, so it is valid only
  // while that table exists.
  EXPECT_TRUE(GetLinkedLookupText(Orders->FieldByName("CustName"), key, display));
  EXPECT_EQ(key, "6");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->DataSet(), tables->front());
  EXPECT_EQ(display->AsString(), "Name 6");
  // A field the wrappers fill from no table is handed back as it is.
  EXPECT_FALSE(GetLinkedLookupText(Orders->FieldByName("Region"), key, display));
  EXPECT_EQ(display, Orders->FieldByName("Region"));
}

TEST_F(wwLookupFieldsTest, EntriesThatCannotBeFilledLeaveNothingBehind) {
  // The first three entries fail in different ways: a table that doesn't exist, too few parts, and
  // an unusable index part. Unlike a link ending in a semicolon, none of them keeps the last entry
  // from being filled.
  Configure({"Missing;TESTDB;nosuch;Name;", "Short;TESTDB;customer",
             "BadIndex;TESTDB;customer;Name;Nope", "CustName;TESTDB;customer;Name;"},
            {"CustNo;ID", "CustNo;ID", "CustNo;ID", "CustNo;ID"});
  Orders->Open();
  // Taken after Open, when the pass has already run at least once. Two rounds over 50 orders then
  // repeat the failing entries about 100 times, and an unchanged count shows that no attempt
  // leaves a component owned by Orders.
  const int owned = Orders->ComponentCount();
  int passes = 0;
  for (int round = 0; round < 2; ++round)
    for (Orders->First(); !Orders->Eof(); Orders->Next()) {
      EXPECT_EQ(Text("CustName"), "Name " + Text("CustNo"));
      ++passes;
    }
  EXPECT_GE(passes, 100);
  EXPECT_EQ(Orders->ComponentCount(), owned);
  EXPECT_EQ(GetLookupTableList(Orders.get())->size(), 1u);
}

TEST_F(wwLookupFieldsTest, TheLookupControlsFindTheLinkAndTheDisplayFieldOfAField) {
  Configure({"CustName;TESTDB;customer;Name;"}, {"CustNo;ID"});
  std::string link, display, database, table;
  // These answers come from the configured entries alone, so they are available before Orders is
  // opened.
  GetLookupLinkEntry(Orders.get(), "CustName", link);
  GetLookupDisplayFieldName(Orders.get(), "CustName", display);
  EXPECT_EQ(link, "CustNo;ID");
  EXPECT_EQ(display, "Name");
  GetLookupFieldInfo(Orders->FieldByName("CustName"), database, table, link, display);
  EXPECT_EQ(database + "|" + table + "|" + link + "|" + display, "TESTDB|customer|CustNo;ID|Name");
  // Region has no lookup entry. The table, link and display strings still hold the previous answer
  // and must come back empty, while the database name is given even so.
  GetLookupFieldInfo(Orders->FieldByName("Region"), database, table, link, display);
  EXPECT_EQ(database + "|" + table + "|" + link + "|" + display, "TESTDB|||");
  Orders->Open();
  RovUrevu customers(nullptr);
  customers.SetDatabaseName("TESTDB");
  customers.SetTableName("customer");
  customers.Open();
  Orders->SetRecNo(8);
  std::string first;
  // The field name is matched without regard to case. Order 8 has CustNo 8 % 10 + 1 = 9, so the
  // separate customers table moves to ID 9, and the last argument receives the name of the first
  // linking field.
  EXPECT_TRUE(SyncLookupTable(Orders.get(), &customers, "custname", first));
  EXPECT_EQ(first, "CustNo");
  EXPECT_EQ(customers.FieldByName("ID")->AsInteger(), 9);
  // A table outside the library's wrappers has no list at all, which a caller must tell apart from
  // an empty one.
  TTable plain(nullptr);
  EXPECT_EQ(GetLookupTableList(&plain), nullptr);
}

}  // namespace
