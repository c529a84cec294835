// The incremental index search, switching index on a SQL server, and answer tables, on SQLite
// tables.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwIntl.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

// Runs the index search, index switching, index selection and answer-table routines against small
// SQLite tables, so results can be checked by record number, record order and index name. A test
// first creates its tables with Exec, then opens them through one of the two helpers, calls a
// routine and inspects the table. Messages a routine shows are gathered in Dialogs and compared
// there. The search switch in GlobalIntl and the SQLDB alias outlive a single test, so TearDown
// puts both back.
class wwIndexSearchTest : public wwTableFixture {
 protected:
  void TearDown() override {
    // One test turns this switch off; setting it here restores it even when that test ends early
    // on a failure.
    GlobalIntl()->UseLocateMethodForSearch = true;
    // Only tests that went through OpenOnSQLServer have the alias, hence the check. Their table is
    // a local of the test body and is already destroyed at this point.
    if (Session().IsAlias("SQLDB")) Session().DeleteAlias("SQLDB");
    wwTableFixture::TearDown();
  }
  // people(ID, Name) holding d, b, a, c, indexed by name, opened through an alias of a SQL
  // server, searched by ranges.
  std::unique_ptr<RovUrevu> OpenOnSQLServer() {
    Session().AddAlias("SQLDB", FileName, {{"SQL BASED", "TRUE"}});
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name TEXT)");
    Exec("CREATE INDEX byName ON people (Name)");
    // The IDs follow the order of insertion: d is 1, b is 2, a is 3, c is 4. In key order record 2
    // is therefore "b", while by name it would also stand after "a" as the second.
    Exec("INSERT INTO people (Name) VALUES ('d'), ('b'), ('a'), ('c')");
    auto table = std::make_unique<RovUrevu>(nullptr);
    table->SetDatabaseName("SQLDB");
    table->SetTableName("people.db");
    table->SyncSQLByRange = true;
    table->Open();
    return table;
  }
  // The component name "People" appears in the messages the library shows, and a test compares it.
  // An empty IndexName leaves the table without a named index.
  std::unique_ptr<RovUrevu> Open(const std::string& Name, const std::string& IndexName) {
    auto table = std::make_unique<RovUrevu>(nullptr);
    table->SetName("People");
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    table->SetIndexName(IndexName);
    table->Open();
    return table;
  }
  // Collects the names in the table's current order and within its current range. The walk leaves
  // the cursor at the end, so a test that cares about the position has to check it before calling
  // this.
  static std::vector<std::string> Names(TTable& Table) {
    std::vector<std::string> names;
    for (Table.First(); !Table.Eof(); Table.Next())
      names.push_back(Table.FieldByName("Name")->AsString());
    return names;
  }
};

// Fills a key of ten characters after a typed prefix of two: 10 - 2 = 8.
const std::string Top8(8, '\xFF');

// Typing "Ab" into a key of ten characters narrows the table to the keys from "Ab" to "Ab"
// and eight characters of code 255; a descending index takes the bounds the other way round.
TEST_F(wwIndexSearchTest, NarrowSearchRangesTheTypedPrefixUpToTheKeySize) {
  Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(10))");
  Exec("CREATE INDEX byName ON people (Name)");
  Exec("CREATE INDEX byNameDown ON people (Name DESC)");
  // The nine rows sit around both bounds. Comparison is by bytes, so "AB" sorts before "Ab" and
  // falls out with "Aa". Sixteen hex digits F make eight bytes, a key equal to the upper bound and
  // so kept; eighteen make nine bytes, one past the bound, and that key falls out like "Ac" and
  // "B".
  Exec(
      "INSERT INTO people (Name) VALUES ('Aa'), ('Ab'), ('Abc'), ('AB'), ('Ac'), ('B'), "
      "('Abzzzzzzzz'), (CAST(X'4162" +
      std::string(16, 'F') +
      "' AS TEXT)), "
      "(CAST(X'4162" +
      std::string(18, 'F') + "' AS TEXT))");
  for (const char* index : {"byName", "byNameDown"}) {
    SCOPED_TRACE(index);
    auto table = Open("people.db", index);
    table->NarrowSearch = true;
    EXPECT_TRUE(IncrementalIndexSearch(table.get(), "Ab", 0));
    std::vector<std::string> kept = {"Ab", "Abc", "Abzzzzzzzz", "Ab" + Top8};
    if (std::string(index) == "byNameDown") kept = {"Ab" + Top8, "Abzzzzzzzz", "Abc", "Ab"};
    EXPECT_EQ(Names(*table), kept);
    EXPECT_FALSE(IncrementalIndexSearch(table.get(), "", 0)) << "an empty text never matches";
    EXPECT_EQ(table->RecordCount(), 9) << "and clears the range";
  }
}

TEST_F(wwIndexSearchTest, LocatingMatchesTheBeginningIgnoringCaseOnACaseInsensitiveIndex) {
  Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name TEXT, City TEXT, A, B, C)");
  Exec("CREATE INDEX byName ON people (Name COLLATE NOCASE)");
  // Five fields give the index positions 0 to 4, so position 4 is column C, the first one past the
  // fourth field.
  Exec("CREATE INDEX wide ON people (Name, City, A, B, C)");
  Exec(
      "INSERT INTO people (Name, City, A, B, C) VALUES ('Jones', 'X', 1, 1, 1), "
      "('Smithson', 'Y', 2, 2, 2), ('Adams', 'Z', 3, 3, 3)");
  auto table = Open("people.db", "byName");
  EXPECT_TRUE(IncrementalIndexSearch(table.get(), "smith", 0));
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "Smithson");
  // The table stood on Smithson, the third name, so record 1 shows that an empty text moves to the
  // first record besides answering false.
  EXPECT_FALSE(IncrementalIndexSearch(table.get(), "", 0));
  EXPECT_EQ(table->RecNo(), 1);
  EXPECT_FALSE(IncrementalIndexSearch(table.get(), "x1", 0)) << "nothing begins so";

  // Past the fourth index field the search without Locate moves nothing; the answer only
  // compares the record it stands on.
  table->SetIndexName("wide");
  GlobalIntl()->UseLocateMethodForSearch = false;
  // By name the order is Adams, Jones, Smithson, so this stands on Smithson, whose C is 2.
  // Searching "1" then answers false although Jones has that value, and the record stays 3.
  table->Last();
  EXPECT_TRUE(IncrementalIndexSearch(table.get(), "2", 4));
  EXPECT_FALSE(IncrementalIndexSearch(table.get(), "1", 4));
  EXPECT_EQ(table->RecNo(), 3);
  EXPECT_TRUE(IncrementalIndexSearch(table.get(), "Jo", 0)) << "FindNearest";
  EXPECT_EQ(table->RecNo(), 2);
}

TEST_F(wwIndexSearchTest, ATableWithoutIndexFieldsIsReportedAndDoesNotMove) {
  Exec("CREATE TABLE loose (Name TEXT)");
  Exec("INSERT INTO loose VALUES ('a'), ('b')");
  auto table = Open("loose.db", "");
  // Starting on the second record makes a move visible: the text searched for is in the first one.
  table->Last();
  EXPECT_FALSE(IncrementalIndexSearch(table.get(), "a", 0));
  EXPECT_EQ(Dialogs, std::vector<std::string>{"Table People: Table index not found"});
  EXPECT_EQ(table->RecNo(), 2);
}

TEST_F(wwIndexSearchTest, ASearchThatRaisesHalfWayGivesBackTheCursorAndTheControls) {
  Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(10))");
  Exec("CREATE INDEX byName ON people (Name)");
  Exec("INSERT INTO people (Name) VALUES ('Ab'), ('Ac')");
  auto table = Open("people.db", "byName");
  table->NarrowSearch = true;
  bool armed = false;
  // The filter runs as records are read. It stays harmless until armed, so that activating it
  // succeeds and the exception comes from inside the search. The exception must still reach the
  // caller, with the wait cursor and the disabled controls undone on the way.
  table->ActivateFilter(table->AddFilter([&](TDataSet*, bool&) {
    if (armed) throw std::runtime_error("the engine failed");
  }));
  armed = true;
  EXPECT_THROW(IncrementalIndexSearch(table.get(), "A", 0), std::runtime_error);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_FALSE(table->ControlsDisabled());
}

TEST_F(wwIndexSearchTest, OnASQLServerSwitchingIndexReopensFromTheCurrentRecord) {
  auto table = OpenOnSQLServer();
  table->SetRecNo(2);  // "b"
  // The reopened table begins its range at the current record's key in the new index: from "b" on,
  // by name, which leaves out "a".
  SwitchIndexKeepingRecord(table.get(), *table->IndexDefs().Find("byName"));
  EXPECT_EQ(table->IndexName(), "byName");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(Screen->Cursor(), crDefault);
  table->SyncSQLByRange = false;
  // The empty name finds the primary key's definition. All four records return, so the range of
  // the earlier switch is gone as well.
  SwitchIndexKeepingRecord(table.get(), *table->IndexDefs().Find(""));
  EXPECT_EQ(table->RecordCount(), 4) << "without SyncSQLByRange only the index changes";
}

// The switch reopens the table: an edit under way is posted first, and the range starts
// from the values written.
TEST_F(wwIndexSearchTest, OnASQLServerSwitchingIndexPostsAPendingEditFirst) {
  auto table = OpenOnSQLServer();
  table->SetRecNo(2);
  table->Edit();
  table->FieldByName("Name")->SetAsString("bb");
  // Record 2 holds "bb" only in the edit buffer here. Reading the value back by SQL proves that it
  // reached the database, and the range then runs from "bb" through "c" to "d".
  SwitchIndexKeepingRecord(table.get(), *table->IndexDefs().Find("byName"));
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT Name FROM people WHERE ID = 2"), "bb");
  EXPECT_EQ(Names(*table), (std::vector<std::string>{"bb", "c", "d"}));
}

TEST_F(wwIndexSearchTest, AnIndexIsSelectedByItsFieldsCaseSensitiveMatchFirst) {
  Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name TEXT, City TEXT)");
  Exec("CREATE INDEX byCity ON people (City)");
  Exec("CREATE INDEX byNameCity ON people (Name, City)");
  Exec("CREATE INDEX byName ON people (Name)");
  auto table = Open("people.db", "byCity");
  struct TCase {
    const char* Fields;
    const char* Index;
  };
  // The cases share one table and run in order, each starting from the index the last one left.
  // "name" differs in case from the column yet gets byName, not the wider byNameCity defined
  // before it. No index covers "Name;Nope", and the table ends up on byName. "ID" is the primary
  // key, whose index name is empty.
  for (const TCase& c : std::vector<TCase>{
           {"Name;City", "byNameCity"}, {"name", "byName"}, {"Name;Nope", "byName"}, {"ID", ""}}) {
    SelectIndexForFields(table.get(), c.Fields);
    EXPECT_EQ(table->IndexName(), c.Index) << c.Fields;
  }
}

TEST_F(wwIndexSearchTest, OnlyTheLibrarysTablesAnswerForIndexFieldsAndQueries) {
  MakeCustomers(2);
  auto library = Open("customer.db", "");
  // A plain table on the same data answers false, so the answer depends on the class of the table
  // and not on its keys.
  TTable plain(nullptr);
  plain.SetDatabaseName("TESTDB");
  plain.SetTableName("customer.db");
  plain.Open();
  EXPECT_TRUE(HasIndexFields(library.get())) << "the INTEGER PRIMARY KEY";
  EXPECT_FALSE(HasIndexFields(&plain));
  EXPECT_FALSE(TableHasQuery(library.get()));
  // Adding a line to the query text is enough to change the answer; the table isn't reopened.
  library->Query()->Add("SELECT * FROM customer");
  EXPECT_TRUE(TableHasQuery(library.get()));
  EXPECT_FALSE(NeedsFieldLevelRead(library->FieldByName("Name")));
}

TEST_F(wwIndexSearchTest, AnAnswerSetIsKeptUnderAnAliasPath) {
  MakeCustomers(3);
  std::string workFile = (Folder / "work.sqlite").string();
  Session().AddAlias("WORK", workFile);
  TQuery query(nullptr);
  query.SetDatabaseName("TESTDB");
  query.SQL()->SetText("SELECT Name FROM customer WHERE ID > 1");
  query.Open();
  std::string path;
  GetAliasPath("WORK", path);
  EXPECT_EQ(path, workFile);
  // The name has the form :alias:table. The answer is then found under the alias's path joined
  // with the table name, and holds the two customers with an ID above 1.
  SaveAnswerTable(&query, query.Handle(), ":WORK:answer.db");
  EXPECT_TRUE(Dialogs.empty());
  TTable answer(nullptr);
  answer.SetTableName(workFile + "/answer.db");
  answer.Open();
  EXPECT_EQ(answer.RecordCount(), 2);
  answer.Close();
  // Three unusable names produce only two messages, so one of them is passed over without a
  // dialog. The query stays open until after these calls because its cursor handle is handed to
  // each.
  SaveAnswerTable(&query, query.Handle(), ":WORK");
  SaveAnswerTable(&query, query.Handle(), ":NOPE:answer.db");
  SaveAnswerTable(&query, query.Handle(), "");
  EXPECT_EQ(Dialogs, (std::vector<std::string>{"Invalid Alias in QBE", "Invalid Alias in QBE"}));
  query.Close();
  Session().DeleteAlias("WORK");
}

}  // namespace
