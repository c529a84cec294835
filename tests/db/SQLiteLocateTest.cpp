// Locate on a table ordered by an index of the searched field: it seeks along the index and
// finds the very record that reading every record finds first, or reads every record where
// the order cannot tell the matches apart.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/SysUtils.h"
#include "framework/db/SQLiteCursor.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// The same table searched by reading every record, as the reference.
class TScanningTable : public TTable {
 public:
  using TTable::TTable;

 protected:
  std::optional<std::vector<TPositionRun>> LocateRuns(const std::vector<TField*>&,
                                                      const std::vector<Variant>&,
                                                      TLocateOptions) override {
    return std::nullopt;
  }
};

// The table under test, telling whether its last search went along the index.
class TSeekingTable : public TTable {
 public:
  using TTable::TTable;
  bool Sought = false;

 protected:
  std::optional<std::vector<TPositionRun>> LocateRuns(const std::vector<TField*>& Fields,
                                                      const std::vector<Variant>& Values,
                                                      TLocateOptions Options) override {
    std::optional<std::vector<TPositionRun>> runs = TTable::LocateRuns(Fields, Values, Options);
    Sought = runs.has_value();
    return runs;
  }
};

const std::string Kelvin = "\xE2\x84\xAA";      // lower-cases to "k"
const std::string DottedCapitalI = "\xC4\xB0";  // lower-cases to "i" and a combining dot

class SQLiteLocateTest : public SQLiteFixture {
 protected:
  // fruit(ID, Name, Qty, Code): duplicates ignoring case, a null, texts among the numbers of
  // Qty, and the two letters whose lower case is ASCII.
  void MakeFruit() {
    Exec("CREATE TABLE fruit (ID INTEGER PRIMARY KEY, Name TEXT, Qty INTEGER, Code TEXT)");
    Exec("CREATE INDEX byNameNoCase ON fruit (Name COLLATE NOCASE)");
    Exec("CREATE INDEX byName ON fruit (Name)");
    Exec("CREATE INDEX byNameDown ON fruit (Name COLLATE NOCASE DESC)");
    Exec("CREATE INDEX byQty ON fruit (Qty)");
    Exec("CREATE INDEX byQtyDown ON fruit (Qty DESC)");
    Exec("CREATE INDEX byCode ON fruit (Code)");
    Exec(
        "INSERT INTO fruit VALUES (1, 'Apple', 3, 'c'), (2, 'apple', 10, 'b'), "
        "(3, 'Apricot', 3, 'a'), (4, 'banana', 'many', 'd'), (5, 'Banana', NULL, 'e'), "
        "(6, NULL, 7, 'f'), (7, 'Kiwi', 12, 'g'), (8, '" +
        Kelvin + "ale', 1, 'h'), (9, '" + DottedCapitalI + "nce', 2, 'i'), (10, '42', 42, 'j')");
  }
  template <class TTableClass>
  std::unique_ptr<TTableClass> Open(const std::string& IndexName,
                                    const std::string& TableName = "fruit") {
    auto table = std::make_unique<TTableClass>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(TableName);
    table->SetIndexName(IndexName);
    table->Open();
    return table;
  }

  static int Fetches(TTable& Table) {
    return static_cast<TSQLiteCursor*>(Table.Handle())->RowFetches();
  }
};

struct TLocateCase {
  const char* Index;
  const char* Fields;
  std::vector<Variant> Values;
  TLocateOptions Options;
  int Id;     // the record found first; 0: none
  bool Seek;  // searched along the index, not by reading every record
};

void ExpectSeekFindsWhatScanFinds(const std::string& TableName,
                                  const std::vector<TLocateCase>& Cases) {
  for (const TLocateCase& c : Cases) {
    SCOPED_TRACE(std::string(c.Index) + " " + c.Fields + " " + c.Values[0].AsString());
    auto seeking = std::make_unique<TSeekingTable>(nullptr);
    auto scanning = std::make_unique<TScanningTable>(nullptr);
    for (TTable* table :
         {static_cast<TTable*>(seeking.get()), static_cast<TTable*>(scanning.get())}) {
      table->SetDatabaseName("TESTDB");
      table->SetTableName(TableName);
      table->SetIndexName(c.Index);
      table->Open();
      table->Last();
    }
    const bool found = seeking->Locate(c.Fields, c.Values, c.Options);
    EXPECT_EQ(found, scanning->Locate(c.Fields, c.Values, c.Options));
    EXPECT_EQ(seeking->RecNo(), scanning->RecNo());
    EXPECT_EQ(found ? seeking->FieldByName("ID")->AsInteger() : 0, c.Id);
    EXPECT_EQ(seeking->Sought, c.Seek);
  }
}

TEST_F(SQLiteLocateTest, ASeekFindsWhatReadingEveryRecordFinds) {
  MakeFruit();
  const TLocateOptions whole, partial{loPartialKey}, blind{loCaseInsensitive},
      partialBlind{loPartialKey, loCaseInsensitive};
  const std::vector<TLocateCase> cases = {
      // Exact, heeding case: the first of the NOCASE equals that is byte-equal.
      {"byNameNoCase", "Name", {"apple"}, whole, 2, true},
      {"byNameNoCase", "Name", {"APPLE"}, blind, 1, true},
      {"byNameNoCase", "Name", {"ap"}, partial, 2, true},
      {"byNameNoCase", "Name", {"AP"}, partialBlind, 1, true},
      {"byNameNoCase", "Name", {"Banana"}, whole, 5, true},
      {"byNameNoCase", "Name", {"Zucchini"}, blind, 0, true},
      {"byNameNoCase", "Name", {"Apples"}, partialBlind, 0, true},
      {"byNameNoCase", "Name", {Variant()}, whole, 6, true},
      {"byNameNoCase", "Name", {42}, whole, 10, true},
      // Letters that lower-case onto ASCII: the Kelvin sign's "kale", the dotted I's "i".
      {"byNameNoCase", "Name", {"KALE"}, blind, 8, true},
      {"byNameNoCase", "Name", {"k"}, partialBlind, 7, true},
      {"byNameNoCase", "Name", {"i"}, partialBlind, 9, true},
      {"byNameNoCase", "Name", {"in"}, partialBlind, 0, true},
      // A key of another alphabet ignoring case: the order folds ASCII only.
      {"byNameNoCase", "Name", {DottedCapitalI + "NCE"}, blind, 9, false},
      // Duplicates in a BINARY order; ignoring letters' case it cannot seek.
      {"byName", "Name", {"banana"}, whole, 4, true},
      {"byName", "Name", {"B"}, partial, 5, true},
      {"byName", "Name", {"banana"}, blind, 5, false},
      {"byName", "Name", {"4"}, partialBlind, 10, true},
      // Descending: equals stay in record order.
      {"byNameDown", "Name", {"BANANA"}, blind, 4, true},
      {"byNameDown", "Name", {"a"}, partialBlind, 3, true},
      {"byNameDown", "Name", {Variant()}, whole, 6, true},
      // Numbers and texts in one column: a whole key matches both by value and by text.
      {"byQty", "Qty", {"3"}, whole, 1, true},
      {"byQty", "Qty", {3.0}, whole, 1, true},
      {"byQty", "Qty", {"many"}, whole, 4, true},
      {"byQty", "Qty", {"MANY"}, blind, 4, false},
      {"byQty", "Qty", {"x"}, whole, 0, true},
      {"byQty", "Qty", {"1"}, partial, 8, false},
      {"byQtyDown", "Qty", {"1"}, partial, 7, false},
      {"byQtyDown", "Qty", {3}, whole, 1, true},
      // Several fields: the index narrows, the others are compared on what it leaves.
      {"byNameNoCase", "Name;Qty", {"apple", 10}, blind, 2, true},
      {"byNameNoCase", "Qty;Name", {3, "APRICOT"}, blind, 3, true},
      {"byNameNoCase", "Name;Qty", {"apple", 7}, blind, 0, true},
      // The index leads with another field.
      {"byCode", "Name", {"Kiwi"}, whole, 7, false},
  };
  ExpectSeekFindsWhatScanFinds("fruit", cases);
}

// Dates and Booleans are ordered by what their fields read, whatever form another program
// stored, so a whole key seeks along the order too: a date's number finds the ISO texts of
// that day with the day numbers, True finds 1, -1 and 'true'.
TEST_F(SQLiteLocateTest, ASeekOnADateOrBooleanFindsWhatReadingEveryRecordFinds) {
  Exec("CREATE TABLE days (ID INTEGER PRIMARY KEY, Day DATE, Done BOOLEAN)");
  Exec("CREATE INDEX byDay ON days (Day)");
  Exec("CREATE INDEX byDone ON days (Done)");
  // 2024-01-04 is day 45295.
  Exec(
      "INSERT INTO days VALUES (1, '2024-01-05', 'true'), (2, 45295, 0), (3, 45296, -1), "
      "(4, NULL, 'f'), (5, '2024-01-04', 1), (6, 'soon', NULL)");
  const TLocateOptions whole, partial{loPartialKey};
  ExpectSeekFindsWhatScanFinds("days", {{"byDay", "Day", {45296.0}, whole, 1, true},
                                        {"byDay", "Day", {45295}, whole, 2, true},
                                        {"byDay", "Day", {"soon"}, whole, 6, true},
                                        {"byDay", "Day", {Variant()}, whole, 4, true},
                                        {"byDay", "Day", {45300.0}, whole, 0, true},
                                        {"byDay", "Day", {"s"}, partial, 6, false},
                                        {"byDone", "Done", {true}, whole, 1, true},
                                        {"byDone", "Done", {"f"}, whole, 2, true},
                                        {"byDone", "Done", {-1}, whole, 1, true},
                                        {"byDone", "Day;Done", {45295, false}, whole, 2, true}});
}

// Within a range (and after the filters) the runs are those of the records kept.
TEST_F(SQLiteLocateTest, ASeekStaysInsideTheRange) {
  MakeFruit();
  auto table = Open<TTable>("byNameNoCase");
  table->SetRange({"b"}, {"kz"});
  EXPECT_FALSE(table->Locate("Name", {"apple"}, {loCaseInsensitive}));
  EXPECT_TRUE(table->Locate("Name", {"K"}, {loCaseInsensitive, loPartialKey}));
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 7);
  EXPECT_EQ(table->Lookup("Name", {"Banana"}, "ID").AsInteger(), 5);
}

// On a thousand records a seek reads a few dozen rows; a scan reads up to the match.
TEST_F(SQLiteLocateTest, ASeekReadsAFewRowsOfAThousand) {
  MakeCustomers(1000);
  Exec("CREATE INDEX byName ON customer (Name COLLATE NOCASE)");
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("customer");
  table.SetIndexName("byName");
  table.Open();
  const int before = Fetches(table);
  ASSERT_TRUE(table.Locate("Name", {"NAME 99"}, {loCaseInsensitive, loPartialKey}));
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Name 99");
  EXPECT_LT(Fetches(table) - before, 60);
}

// Without an order of the searched field the rows are read a run of the table at a time: the
// rows a filter left out are passed over, and a row deleted by another connection since the
// rows were listed reads as nulls, as its record does, without moving the others.
TEST_F(SQLiteLocateTest, AScanPassesOverFilteredRowsAndReadsARowDeletedElsewhereAsNulls) {
  MakeCustomers(9000);
  auto table = Open<TTable>("", "customer");
  const TFilterHandle filter = table->AddFilter(
      TFilterNode::Operator(foGreater, TFilterNode::Field("Price"), TFilterNode::Constant(1500.0)));
  table->ActivateFilter(filter);
  EXPECT_FALSE(table->Locate("Name", {"Name 999"}, {}));
  ASSERT_TRUE(table->Locate("Name", {"name 8500"}, {loCaseInsensitive}));
  EXPECT_EQ(table->RecNo(), 7500);
  Exec("DELETE FROM customer WHERE ID = 1500");
  ASSERT_TRUE(table->Locate("Name", {"Name 8999"}, {}));
  EXPECT_EQ(table->RecNo(), 7999);
  ASSERT_TRUE(table->Locate("Name", {Variant()}, {}));
  EXPECT_EQ(table->RecNo(), 500);
}

// The key values kept beside the rows follow a filter; after a delete the seeks read the rows
// until they are listed again, and find the same records.
TEST_F(SQLiteLocateTest, ASeekFollowsAFilterAndADelete) {
  MakeCustomers(1000);
  Exec("CREATE INDEX byName ON customer (Name COLLATE NOCASE)");
  auto table = Open<TTable>("byName", "customer");
  const TFilterHandle filter = table->AddFilter(
      TFilterNode::Operator(foGreater, TFilterNode::Field("Price"), TFilterNode::Constant(750.0)));
  table->ActivateFilter(filter);
  const TLocateOptions blind{loCaseInsensitive};
  EXPECT_FALSE(table->Locate("Name", {"NAME 99"}, blind));
  ASSERT_TRUE(table->Locate("Name", {"name 999"}, blind));
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 999);
  table->Delete();
  EXPECT_FALSE(table->Locate("Name", {"name 999"}, blind));
  ASSERT_TRUE(table->Locate("Name", {"NAME 998"}, blind));
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 998);
  ASSERT_TRUE(table->FindKey({"Name 600"}));
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 600);
  EXPECT_FALSE(table->FindKey({"Name 500"}));
}

// The run is widened only for the letters whose lower case is ASCII: make sure there are no
// others.
TEST(AnsiLowerCaseTest, OnlyTheKelvinSignAndTheDottedCapitalILowerCaseOntoAscii) {
  std::vector<std::string> ontoAscii;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    const std::string lower = AnsiLowerCase(utf8);
    for (char b : lower)
      if (static_cast<unsigned char>(b) < 0x80) {
        ontoAscii.push_back(utf8);
        break;
      }
  }
  EXPECT_EQ(ontoAscii, (std::vector<std::string>{DottedCapitalI, Kelvin}));
}

}  // namespace
