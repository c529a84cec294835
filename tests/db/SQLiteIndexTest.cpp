// TTable's indexes: definitions read from the table, the order an index gives (collations and
// directions), and key searches on that order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/db/FieldsMapToIndex.h"
#include "framework/db/SQLiteCursor.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Checks that an index decides the order of a table's records and that key searches and ranges
// follow that same order. The helpers create small tables on the test's own connection, open them
// under an index and read a column from top to bottom, so an order shows as a list of texts. Keys
// and bounds are given either as values in one call or by filling the fields after SetKey,
// SetRangeStart or SetRangeEnd and then applying them. RecNo tells where a search landed, and the
// cursor's count of row list reads tells whether a range was read anew.
class SQLiteIndexTest : public SQLiteFixture {
 protected:
  std::unique_ptr<TTable> OpenTable(const std::string& Name, const std::string& IndexName) {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    table->SetIndexName(IndexName);
    table->Open();
    return table;
  }
  // Leaves the table at Eof, so move to a record before checking the current one.
  std::vector<std::string> Column(TTable& Table, const std::string& Field) {
    std::vector<std::string> values;
    for (Table.First(); !Table.Eof(); Table.Next())
      values.push_back(Table.FieldByName(Field)->AsString());
    return values;
  }
  // Only for tables with the fields Last and First.
  std::string Current(TTable& Table) {
    return Table.FieldByName("Last")->AsString() + " " + Table.FieldByName("First")->AsString();
  }
  // people(ID, Last, First) indexed by (Last, First), inserted out of order.
  void MakePeople() {
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Last TEXT, First TEXT)");
    Exec("CREATE INDEX byName ON people (Last, First)");
    Exec(
        "INSERT INTO people (Last, First) VALUES ('Smythe', 'Cy'), ('Adams', 'Ann'), "
        "('Smith', 'Bob'), ('Jones', 'Di'), ('Smith', 'Al')");
  }
  // words(ID, Word) with a NOCASE and a BINARY index on Word.
  void MakeWords() {
    Exec("CREATE TABLE words (ID INTEGER PRIMARY KEY, Word TEXT)");
    Exec("CREATE INDEX wordsNoCase ON words (Word COLLATE NOCASE)");
    Exec("CREATE INDEX wordsBinary ON words (Word)");
    // The strings break after the escapes because a hex escape takes in every hex digit that
    // follows and would swallow the c of "clair".
    Exec(
        "INSERT INTO words (Word) VALUES ('zoo'), ('\xC3\xA9"
        "clair'), ('Banana'), ('apple'), "
        "('\xC3\x89"
        "clair'), ('Zebra')");
  }
};

TEST_F(SQLiteIndexTest, IndexDefsDescribeKeysCollationsDirectionsAndExpressions) {
  Exec(
      "CREATE TABLE item (Code TEXT, Part INTEGER, Name TEXT, Price REAL, "
      "PRIMARY KEY (Code, Part))");
  Exec("CREATE INDEX byName ON item (Name COLLATE NOCASE, Code COLLATE NOCASE)");
  Exec("CREATE INDEX byPrice ON item (Price DESC)");
  Exec("CREATE INDEX byLower ON item (lower(Name))");
  Exec("CREATE UNIQUE INDEX byNamePrice ON item (Name COLLATE NOCASE, Price)");
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("item.db");
  // The definitions can be read before the table is opened.
  TIndexDefs& defs = table.IndexDefs();
  ASSERT_EQ(defs.Count(), 5);
  struct TExpected {
    const char* Name;
    const char* Fields;
    TIndexOptions Options;
  };
  // The primary key comes first, under an empty name, and the others follow in the order they were
  // created. byName is NOCASE on both its fields and counts as case insensitive; byNamePrice is so
  // on Name only and does not. An index on an expression has no field to list.
  const std::vector<TExpected> expected = {
      {"", "Code;Part", {ixPrimary, ixUnique}},  {"byName", "Name;Code", {ixCaseInsensitive}},
      {"byPrice", "Price", {ixDescending}},      {"byLower", "", {ixExpression}},
      {"byNamePrice", "Name;Price", {ixUnique}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const TIndexDef& def = defs.Items(static_cast<int>(i));
    EXPECT_EQ(def.Name, expected[i].Name) << i;
    EXPECT_EQ(def.Fields, expected[i].Fields) << i;
    EXPECT_TRUE(def.Options == expected[i].Options) << i;
  }
  // Find ignores case and returns the entry in the list, not a copy, as the equal addresses show.
  EXPECT_EQ(defs.Find("BYPRICE"), &defs.Items(2));

  // An expression index is listed but cannot order a table; on a closed table this comes out at
  // Open, not when the name is set.
  table.SetIndexName("byLower");
  EXPECT_THROW(table.Open(), EDBEngineError);
}

// A table's fields map to its current index; a live query's to any index of its table, a
// copied answer's to none.
TEST_F(SQLiteIndexTest, FieldsMapToTheCurrentIndexWithItsCaseRule) {
  MakePeople();
  Exec("CREATE INDEX byFirstNoCase ON people (First COLLATE NOCASE)");
  auto table = OpenTable("people", "byName");
  TQuery live(nullptr), copy(nullptr);
  for (TQuery* query : {&live, &copy}) {
    query->SetDatabaseName("TESTDB");
    query->SQL()->SetText("SELECT ID, First AS Given, Last FROM people");
    query->SetRequestLive(query == &live);
    query->Open();
  }
  struct TCase {
    TDataSet* DataSet;
    const char* Fields;
    bool CaseSensitive;
    bool Maps;
  };
  // The fields must be the first ones of an index, in its order: "First" is only second in byName,
  // and "Last;First;ID" is longer than the index. The case flag must agree with the collation, so
  // "Last" maps only when case sensitive and "Given", through byFirstNoCase, only when not. Field
  // names match in either case, a renamed query column counts as the field behind it, and an
  // unknown name is simply false.
  for (const TCase& c : std::vector<TCase>{{table.get(), "Last", true, true},
                                           {table.get(), "last;FIRST", true, true},
                                           {table.get(), "Last", false, false},
                                           {table.get(), "First", true, false},
                                           {table.get(), "Last;First;ID", true, false},
                                           {table.get(), "Nope", true, false},
                                           {&live, "Given", false, true},
                                           {&live, "Given", true, false},
                                           {&live, "Last;Given", true, true},
                                           {&live, "ID", true, true},
                                           {&copy, "Last", true, false}})
    EXPECT_EQ(FieldsMapToIndex(c.DataSet, c.Fields, c.CaseSensitive), c.Maps)
        << c.Fields << (c.DataSet == &copy ? " (copy)" : "");
  table->SetIndexFieldNames("First");
  // Ordering by field names gives a case-sensitive order here, although the only index that starts
  // with First is NOCASE.
  EXPECT_TRUE(FieldsMapToIndex(table.get(), "First", true));
  EXPECT_FALSE(FieldsMapToIndex(table.get(), "First", false));
  table->Close();
  // A closed table has no current index to map to.
  EXPECT_FALSE(FieldsMapToIndex(table.get(), "First", true));
}

TEST_F(SQLiteIndexTest, AnIntegerPrimaryKeyIsThePrimaryIndex) {
  MakeCustomers(3);
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("customer");
  // In SQLite an INTEGER PRIMARY KEY is the rowid itself and has no index of its own, so this
  // definition has to be derived from the column.
  ASSERT_EQ(table.IndexDefs().Count(), 1);
  EXPECT_EQ(table.IndexDefs().Items(0).Name, "");
  EXPECT_EQ(table.IndexDefs().Items(0).Fields, "ID");
  EXPECT_TRUE(table.IndexDefs().Items(0).Options.Contains(ixPrimary));
  table.Open();
  ASSERT_EQ(table.IndexFieldCount(), 1);
  EXPECT_EQ(table.IndexFields(0)->FieldName(), "ID");
  // With no index name set, the key is looked up in the primary key.
  EXPECT_TRUE(table.FindKey({2}));
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(SQLiteIndexTest, TheIndexCollationDecidesTheOrderAndTheSeeksAgreeWithIt) {
  MakeWords();
  const std::string upperE =
                        "\xC3\x89"
                        "clair",
                    lowerE =
                        "\xC3\xA9"
                        "clair";
  auto noCase = OpenTable("words", "wordsNoCase");
  // Letter case is ignored, so "apple" precedes "Banana". The accented words begin with the byte
  // C3, above all ASCII letters, and come last; 89 puts the capital before A9. The binary order
  // below differs only in that capitals precede small letters.
  EXPECT_EQ(Column(*noCase, "Word"),
            (std::vector<std::string>{"apple", "Banana", "Zebra", "zoo", upperE, lowerE}));
  auto binary = OpenTable("words", "wordsBinary");
  EXPECT_EQ(Column(*binary, "Word"),
            (std::vector<std::string>{"Banana", "Zebra", "apple", "zoo", upperE, lowerE}));

  // Every key is found where the order puts it, in both orders.
  for (TTable* table : {noCase.get(), binary.get()}) {
    // No two of the words are equal in either collation, so each key has one place to land: record
    // i + 1, counting from 1.
    std::vector<std::string> order = Column(*table, "Word");
    for (size_t i = 0; i < order.size(); ++i) {
      ASSERT_TRUE(table->FindKey({order[i]})) << order[i];
      EXPECT_EQ(table->RecNo(), static_cast<int>(i + 1)) << order[i];
    }
  }
  // NOCASE folds ASCII letters only: "APPLE" is "apple", but "É" is not "é".
  EXPECT_TRUE(noCase->FindKey({"APPLE"}));
  EXPECT_EQ(noCase->FieldByName("Word")->AsString(), "apple");
  EXPECT_FALSE(binary->FindKey({"APPLE"}));
  // The letter alone is a beginning of upperE and sorts just before it, so the nearest record is
  // that word.
  noCase->FindNearest({"\xC3\x89"});
  EXPECT_EQ(noCase->FieldByName("Word")->AsString(), upperE);
  // The ASCII letters fold and the two bytes of the accented letter do not, so the key finds the
  // capital form only.
  EXPECT_TRUE(
      noCase->FindKey({"\xC3\x89"
                       "CLAIR"}));
  EXPECT_EQ(noCase->FieldByName("Word")->AsString(), upperE);
}

TEST_F(SQLiteIndexTest, FindKeyFindNearestAndPartialKeys) {
  MakePeople();
  auto table = OpenTable("people", "byName");
  ASSERT_EQ(table->IndexFieldCount(), 2);
  EXPECT_EQ(table->IndexFields(1)->FieldName(), "First");

  EXPECT_TRUE(table->FindKey({"Smith", "Bob"}));
  EXPECT_EQ(Current(*table), "Smith Bob");
  // One value of two: the first record of that last name.
  EXPECT_TRUE(table->FindKey({"Smith"}));
  EXPECT_EQ(Current(*table), "Smith Al");
  // Adams and Jones come before the first Smith.
  EXPECT_EQ(table->RecNo(), 3);

  // FindKey matches whole values, so a beginning such as "Smit" finds nothing, and a failed search
  // leaves the current record where it was.
  EXPECT_FALSE(table->FindKey({"Smit"}));
  EXPECT_FALSE(table->FindKey({"Smith", "Cy"}));
  EXPECT_EQ(Current(*table), "Smith Al");

  table->FindNearest({"Sm"});
  EXPECT_EQ(Current(*table), "Smith Al");
  // "B" lies between "Al" and "Bob", so the search passes Al and stops at Bob.
  table->FindNearest({"Smith", "B"});
  EXPECT_EQ(Current(*table), "Smith Bob");
  // No key is at or after "Zz"; the search then settles on the last record.
  table->FindNearest({"Zz"});
  EXPECT_EQ(Current(*table), "Smythe Cy");
  // The index has two fields, so a third value is an error, and the table is still in dsBrowse
  // afterwards.
  EXPECT_THROW(table->FindKey({"a", "b", "c"}), EDatabaseError);
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(SQLiteIndexTest, SetKeyBuildsTheKeyWithoutTouchingTheRecord) {
  MakePeople();
  auto table = OpenTable("people", "byName");
  table->First();
  table->SetKey();
  EXPECT_EQ(table->State(), dsSetKey);
  // The fields now show the key being built, which starts empty although the current record has a
  // last name.
  EXPECT_TRUE(table->FieldByName("Last")->IsNull());
  table->FieldByName("Last")->SetAsString("Jones");
  // First was left unset, so the key counts as partial and is matched on Last alone.
  EXPECT_TRUE(table->GotoKey());
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(Current(*table), "Jones Di");

  table->SetKey();
  table->FieldByName("Last")->SetAsString("K");
  // "K" falls between Jones and Smith, and the nearest record is the next one in order.
  table->GotoNearest();
  EXPECT_EQ(Current(*table), "Smith Al");

  // A cancelled key leaves the record and the file as they were.
  table->SetKey();
  table->FieldByName("Last")->SetAsString("Nobody");
  table->Cancel();
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(Current(*table), "Smith Al");
  EXPECT_EQ(Scalar("SELECT count(*) FROM people WHERE Last = 'Nobody'"), "0");
  // The cancel ended the key state, and GotoKey outside it raises.
  EXPECT_THROW(table->GotoKey(), EDatabaseError);
}

TEST_F(SQLiteIndexTest, ADescendingIndexOrdersAndSeeksFromTheTop) {
  Exec("CREATE TABLE prices (ID INTEGER PRIMARY KEY, Price REAL)");
  Exec("CREATE INDEX byPrice ON prices (Price DESC)");
  Exec("INSERT INTO prices (Price) VALUES (2), (5), (1), (4), (3)");
  auto table = OpenTable("prices", "byPrice");
  EXPECT_EQ(Column(*table, "Price"), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // Nearest means next in index order, not closest in value: going down from 5, the first record
  // at or past 3.5 is 3.
  table->FindNearest({3.5});
  EXPECT_EQ(table->FieldByName("Price")->AsFloat(), 3.0);
  EXPECT_TRUE(table->FindKey({2}));
  // In descending order 2 is fourth, after 5, 4 and 3.
  EXPECT_EQ(table->RecNo(), 4);
}

TEST_F(SQLiteIndexTest, IndexNameAndIndexFieldNamesReplaceEachOther) {
  MakePeople();
  auto table = OpenTable("people", "byName");
  // No index begins with First here, yet the records are put in that order, and the index name is
  // cleared.
  table->SetIndexFieldNames("First");
  EXPECT_EQ(table->IndexName(), "");
  EXPECT_EQ(Column(*table, "First"), (std::vector<std::string>{"Al", "Ann", "Bob", "Cy", "Di"}));
  table->SetIndexName("byName");
  EXPECT_EQ(table->IndexFieldNames(), "");
  EXPECT_EQ(Column(*table, "Last").front(), "Adams");

  // A refused name changes nothing: the former index stays in force, both its name and its order.
  EXPECT_THROW(table->SetIndexName("nothing"), EDatabaseError);
  EXPECT_EQ(table->IndexName(), "byName");
  EXPECT_EQ(Column(*table, "Last").front(), "Adams");
  // Without an index name the order is that of the primary key, and Smythe was inserted first.
  table->SetIndexName("");
  EXPECT_EQ(Column(*table, "Last").front(), "Smythe");
}

TEST_F(SQLiteIndexTest, RangesKeepTheRecordsBetweenTheirInclusiveBounds) {
  MakePeople();
  auto table = OpenTable("people", "byName");
  // A bound with one value of two covers every first name under it, so both Smiths are inside the
  // upper bound.
  table->SetRange({"Jones"}, {"Smith"});
  EXPECT_EQ(Column(*table, "Last"), (std::vector<std::string>{"Jones", "Smith", "Smith"}));
  EXPECT_EQ(table->RecordCount(), 3);
  // Adams is in the table but outside the range, and searches see only the range.
  EXPECT_FALSE(table->FindKey({"Adams"}));

  // A start only, built through the fields.
  table->SetRangeStart();
  table->FieldByName("Last")->SetAsString("Smith");
  table->FieldByName("First")->SetAsString("Bob");
  // No field is filled after this call, so the range has no upper bound and the earlier end at
  // "Smith" no longer counts: Smythe is in.
  table->SetRangeEnd();
  table->ApplyRange();
  EXPECT_EQ(Column(*table, "First"), (std::vector<std::string>{"Bob", "Cy"}));

  table->CancelRange();
  EXPECT_EQ(table->RecordCount(), 5);
  EXPECT_EQ(Column(*table, "Last").front(), "Adams");
}

TEST_F(SQLiteIndexTest, ADescendingIndexTakesItsBoundsInItsOwnOrder) {
  Exec("CREATE TABLE prices (ID INTEGER PRIMARY KEY, Price REAL)");
  Exec("CREATE INDEX byPrice ON prices (Price DESC)");
  Exec("INSERT INTO prices (Price) VALUES (2), (5), (1), (4), (3)");
  auto table = OpenTable("prices", "byPrice");
  // Bounds go in index order, so the higher price is the start. The other way round, 2 to 4, no
  // record lies between them and the table is empty, without an error.
  table->SetRange({4}, {2});
  EXPECT_EQ(Column(*table, "Price"), (std::vector<std::string>{"4", "3", "2"}));
  table->SetRange({2}, {4});
  EXPECT_TRUE(table->IsEmpty());
}

TEST_F(SQLiteIndexTest, TheSameRangeAppliedAgainReadsNothingUntilForgotten) {
  MakePeople();
  auto table = OpenTable("people", "byName");
  auto& cursor = static_cast<TSQLiteCursor&>(*table->Handle());
  table->SetRange({"Smith"}, {"Smith"});
  int reads = cursor.RowListReads();
  table->SetRange({"Smith"}, {"Smith"});
  // Equal bounds count as already applied, so the row list is not read again.
  EXPECT_EQ(cursor.RowListReads(), reads);
  Exec("INSERT INTO people (Last, First) VALUES ('Smith', 'Ed')");
  // The insert came from another connection; without this call the equal range would be skipped
  // and Ed would stay unseen.
  table->ForgetAppliedRange();
  table->SetRange({"Smith"}, {"Smith"});
  EXPECT_EQ(cursor.RowListReads(), reads + 1);
  EXPECT_EQ(Column(*table, "First"), (std::vector<std::string>{"Al", "Bob", "Ed"}));
  // A different upper bound is a new range and is read without forgetting the old one first.
  table->SetRange({"Smith"}, {"Smythe"});
  EXPECT_EQ(cursor.RowListReads(), reads + 2);
}

}  // namespace
