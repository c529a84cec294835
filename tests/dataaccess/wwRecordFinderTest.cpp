// The record finder on SQLite tables: key seeks against scans, match types, memos, dates and
// the dataset left where it started when nothing matches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwRecordFinder.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/db/SQLiteCursor.h"
#include "inspector/wwDataRoutines.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Type 0 wants the whole text, 1 its beginning, 2 any part, and an unknown type such as 3 matches
// nothing. An empty search matches only an empty field with type 0; it does not count as the
// beginning or a part of every text.
TEST(wwTextMatchesTest, ComparesByMatchTypeAndCase) {
  const struct {
    const char* Field;
    const char* Search;  // upper-cased by the caller when the case is ignored
    int MatchType;
    bool CaseSensitive;
    bool Matches;
  } cases[] = {
      {"Smith", "SMITH", 0, false, true},
      {"Smith", "SMITH", 0, true, false},
      {"Smith", "Smith", 0, true, true},
      {"Smithson", "SMITH", 0, false, false},
      {"Smithson", "SMITH", 1, false, true},
      {"Smithson", "Smith", 1, true, true},
      {"Smithson", "smith", 1, true, false},
      {"Jo Smith", "SMITH", 1, false, false},
      {"Jo Smith", "SMITH", 2, false, true},
      {"Jo Smith", "smith", 2, true, false},
      {"", "", 0, false, true},
      {"", "", 0, true, true},
      {"Smith", "", 0, false, false},
      {"Smith", "", 1, false, false},
      {"Smith", "", 2, true, false},
      {"", "", 1, false, false},
      {"Smith", "SMITH", 3, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextMatches(c.Field, c.Search, c.MatchType, c.CaseSensitive), c.Matches)
        << c.Field << " / " << c.Search << " type " << c.MatchType << " case " << c.CaseSensitive;
}

class wwRecordFinderTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    Application->Initialize();
    SQLiteFixture::SetUp();
    // Warnings are recorded and answered at once, so a search that shows a message cannot hold up
    // the test.
    FOldAnswerer = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Dialogs.push_back(Request.Text);
      return IDOK;
    });
  }
  void TearDown() override {
    // The table closes before the base fixture takes the database down, and the answerer, which
    // captured this object, is replaced before the object goes.
    Table.reset();
    SetDialogAnswerer(FOldAnswerer);
    SQLiteFixture::TearDown();
  }
  // people(ID, Name) of Rows names "Name n", with "Smith" as row Rows / 2, and two indexes on
  // the name, one ignoring case.
  void MakePeople(int Rows) {
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    // Only this index sorts the way a search ignoring case compares, so it is the one such a
    // search can seek on.
    Exec("CREATE INDEX byNameNoCase ON people (Name COLLATE NOCASE)");
    Exec("CREATE INDEX byName ON people (Name)");
    // One transaction around the loop, since otherwise SQLite would commit each of up to 2000
    // inserts separately.
    Exec("BEGIN");
    // The ID of "Smith" follows from the row count: 1000 of 2000, 15 of 30.
    for (int n = 1; n <= Rows; ++n)
      Exec("INSERT INTO people VALUES (" + std::to_string(n) + ", '" +
           (n == Rows / 2 ? std::string("Smith") : "Name " + std::to_string(n)) + "')");
    Exec("COMMIT");
  }
  void Open(const std::string& TableName, const std::string& IndexName = "") {
    // A new table drops the previous one together with its cursor and counters, so tests read
    // their starting counts after calling this.
    Table = std::make_unique<TTable>(nullptr);
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName(TableName);
    Table->SetIndexName(IndexName);
    Table->Open();
  }
  // Valid only while Table is open on SQLite: the cast result is dereferenced without a check.
  TSQLiteCursor& Cursor() { return *dynamic_cast<TSQLiteCursor*>(Table->Handle()); }
  int64_t CurrentId() { return Table->FieldByName("ID")->AsInteger(); }

  std::unique_ptr<TTable> Table;
  std::vector<std::string> Dialogs;

 private:
  TDialogAnswerer FOldAnswerer;
};

TEST_F(wwRecordFinderTest, AnExactSearchIgnoringCaseSeeksOnceOnACaseInsensitiveIndex) {
  MakePeople(2000);
  Open("people", "byNameNoCase");
  // Opening has already moved the counters, so only the differences from here on belong to the
  // search.
  const int seeks = Cursor().KeySeeks(), fetches = Cursor().RowFetches();
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Name", "smith", 0, false, false));
  EXPECT_EQ(CurrentId(), 1000);
  EXPECT_EQ(Cursor().KeySeeks() - seeks, 1);
  // Halving 2000 rows takes about 11 steps, so 40 leaves room, while a scan would pass every "Name
  // n" row sorted before "Smith".
  EXPECT_LT(Cursor().RowFetches() - fetches, 40) << "a binary search, no scan";
}

TEST_F(wwRecordFinderTest, ACaseSensitiveIndexOrAPartialSearchAnywhereScansInstead) {
  MakePeople(2000);
  // The first index sorts by case, so "smith" would be sought in the wrong place. In the second
  // case the index fits, but "MIT" lies inside the name, where no sort order helps.
  const struct {
    const char* Index;
    const char* Text;
    int MatchType;
  } cases[] = {{"byName", "smith", 0}, {"byNameNoCase", "MIT", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    Open("people", c.Index);
    const int seeks = Cursor().KeySeeks(), fetches = Cursor().RowFetches();
    EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Name", c.Text, c.MatchType, false, false));
    EXPECT_EQ(CurrentId(), 1000);
    EXPECT_EQ(Cursor().KeySeeks(), seeks);
    EXPECT_GT(Cursor().RowFetches() - fetches, 100) << "the records are read one by one";
  }
}

TEST_F(wwRecordFinderTest, APartialSearchAtTheBeginningSeeksTheNearestKeyThenFindsTheNext) {
  MakePeople(20);
  // In index order the end of the table is now Smith, Smithson, Snow, so the third search meets a
  // key that no longer begins with SM.
  Exec("INSERT INTO people VALUES (100, 'Smithson'), (101, 'Snow')");
  Open("people", "byNameNoCase");
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Name", "SM", 1, false, false));
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Smith");
  // With false as its first argument the search goes on behind the current record instead of
  // starting from the top.
  EXPECT_TRUE(wwFindMatchingRecord(false, Table.get(), "Name", "SM", 1, false, false));
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Smithson");
  EXPECT_FALSE(wwFindMatchingRecord(false, Table.get(), "Name", "SM", 1, false, false));
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Smithson") << "stays where it was";
}

TEST_F(wwRecordFinderTest, NoMatchLeavesTheDatasetOnItsStartRecord) {
  MakePeople(50);
  for (const char* index : {"", "byName", "byNameNoCase"}) {
    SCOPED_TRACE(index);
    Open("people", index);
    // Moving off the first record makes the check meaningful: a search that merely went back to
    // the top would fail it.
    Table->MoveBy(7);
    const int64_t start = CurrentId();
    // The position is checked once after all three searches, so each of them has to restore it.
    // The indexes cover no index, one that cannot be used and one that can.
    for (int matchType : {0, 1, 2})
      EXPECT_FALSE(
          wwFindMatchingRecord(true, Table.get(), "Name", "nobody", matchType, false, false));
    EXPECT_EQ(CurrentId(), start);
  }
}

TEST_F(wwRecordFinderTest, AnUnknownFieldWarnsAndAnswersFalse) {
  MakePeople(5);
  Open("people");
  // The missing field is reported to the user in a message box and not by an exception.
  EXPECT_FALSE(wwFindMatchingRecord(true, Table.get(), "Nope", "x", 0, false, false));
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Field Nope not found."});
}

// The first record is compared on the field's text, the others on the text of their raw
// value: both hold the time of day, so a search answers alike for every record.
TEST_F(wwRecordFinderTest, ADateTimeSearchAnswersAlikeForTheFirstRecordAndTheOthers) {
  Exec("CREATE TABLE visits (ID INTEGER PRIMARY KEY, Stamp DATETIME)");
  // Records 1 and 2 share a stamp so that the same search has to match once by each way of
  // comparing.
  Exec(
      "INSERT INTO visits VALUES (1, '2003-12-31 10:00:00'), (2, '2003-12-31 10:00:00'), "
      "(3, '2004-01-01 09:00:00')");
  Open("visits");
  // The search texts are made with the library's own formatting, so the test holds whatever date
  // format is set.
  const std::string day = DateToStr(EncodeDate(2003, 12, 31));
  const std::string stamp = DateTimeToStr(EncodeDate(2003, 12, 31) + EncodeTime(10, 0, 0, 0));
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Stamp", stamp, 0, false, false));
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_TRUE(wwFindMatchingRecord(false, Table.get(), "Stamp", stamp, 0, false, false));
  EXPECT_EQ(CurrentId(), 2);
  EXPECT_FALSE(wwFindMatchingRecord(true, Table.get(), "Stamp", day, 0, false, false))
      << "the date alone is not the whole text of either record";
  // Searching on from record 1 skips it, so the match on record 2 shows the beginning being
  // compared on the raw value's text.
  Table->First();
  EXPECT_TRUE(wwFindMatchingRecord(false, Table.get(), "Stamp", day, 1, false, false))
      << "but its beginning";
  EXPECT_EQ(CurrentId(), 2);
}

TEST_F(wwRecordFinderTest, AMemoIsSearchedWholeAndARichTextMemoOnItsPlainText) {
  Exec("CREATE TABLE notes (ID INTEGER PRIMARY KEY, Body MEMO)");
  // The needle lies behind 100000 characters, so reading only a first block of the memo would miss
  // it.
  const std::string longText = std::string(100000, 'a') + "needle";
  Exec("INSERT INTO notes VALUES (1, 'short'), (2, '" + longText + "'), (3, 'other')");
  Exec(R"(INSERT INTO notes VALUES (4, '{\rtf1\ansi {\b Bold} words}'))");
  Open("notes");
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Body", "NEEDLE", 2, false, false));
  EXPECT_EQ(CurrentId(), 2);
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Body", longText, 0, true, false));
  EXPECT_EQ(CurrentId(), 2);
  // The stored markup reads "Bold words" once its control words and braces are removed. An exact
  // match shows that nothing of them is left in the compared text.
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Body", "Bold words", 0, true, false));
  EXPECT_EQ(CurrentId(), 4);
  EXPECT_FALSE(wwFindMatchingRecord(true, Table.get(), "Body", "\\b", 2, true, false))
      << "the stored markup is not searched";
}

TEST_F(wwRecordFinderTest, AnExactFloatSearchComparesNumbers) {
  MakeCustomers(10);
  Open("customer");
  // Customer 5 has the price 7.5, which equals "7.50" as a number though not as text. A text that
  // is no number finds nothing and raises no error.
  EXPECT_TRUE(wwFindMatchingRecord(true, Table.get(), "Price", "7.50", 0, false, false));
  EXPECT_EQ(CurrentId(), 5);
  EXPECT_FALSE(wwFindMatchingRecord(true, Table.get(), "Price", "seven", 0, false, false));
}

TEST_F(wwRecordFinderTest, TheInspectorsLocateFieldValueReachesTheFinder) {
  MakePeople(30);
  Open("people");
  // The inspector's routine takes the text before the field name, the reverse of the finder's
  // order.
  EXPECT_TRUE(LocateFieldValue(Table.get(), "SMITH", "Name", 0, false));
  EXPECT_EQ(CurrentId(), 15);
}

}  // namespace
