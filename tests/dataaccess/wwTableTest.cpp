// RovUrevu on SQLite tables: its lists, the Query list, the text filter and the OnFilter
// callback, the index routines, key searches by seek and by range, and the Paradox masks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/RegisterDataAccess.h"
#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwRecordFinder.h"
#include "dataaccess/wwTable.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/TestInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/FakeEngine.h"
#include "framework/db/SQLiteCursor.h"
#include "inspector/wwDataRoutines.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

class wwTableTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    MakeCustomers(10);
    Table = std::make_unique<RovUrevu>(nullptr);
    Table->SetName("Customers");
    Table->SetDatabaseName("TESTDB");
    // The table is only described here and stays closed, because the tests set filters, queries,
    // aliases or engines before they call Open.
    Table->SetTableName("customer");
  }
  void TearDown() override {
    // The table may still be open, so it goes before the engine is taken away and the database is
    // torn down.
    Table.reset();
    Session().SetEngine(nullptr);
    wwTableFixture::TearDown();
  }
  std::unique_ptr<RovUrevu> Table;
};

TEST_F(wwTableTest, TheFilterTextJoinsTheLinesThatAreNotBlank) {
  // The first text stands bare and the later one is put in parentheses after AND, without its
  // trailing blanks and tab. The empty line between them adds no term.
  Table->SetwwFilter(Lines({"A > 1", "", "B < 5  \t"}).get());
  EXPECT_EQ(Table->GetFilterText(), "A > 1 AND (B < 5)");
  // An empty line in front does not count as the first term, so ID > 3 gets neither AND nor
  // parentheses.
  Table->SetwwFilter(Lines({"", "ID > 3"}).get());
  EXPECT_EQ(Table->GetFilterText(), "ID > 3");
}

TEST_F(wwTableTest, TheFilterNarrowsTheTableWhenOpenedAndWhenChangedWhileOpen) {
  // Both lines must hold, so of the IDs 1 to 10 only 4, 5 and 6 remain.
  Table->SetwwFilter(Lines({"ID > 3", "ID < 7"}).get());
  Table->Open();
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{4, 5, 6}));
  EXPECT_FALSE(Table->IsSequenced());
  // The new filter replaces the old one instead of adding to it: with both in force no record
  // would be left, since no ID is below 7 and above 8.
  Table->SetwwFilter(Lines({"ID > 8"}).get());
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{9, 10}));
  Table->SetwwFilter(Lines({}).get());
  EXPECT_EQ(Table->RecordCount(), 10);
  EXPECT_TRUE(Dialogs.empty());
}

// A filter the table cannot install is said at opening, and the table shows every record.
TEST_F(wwTableTest, AFilterThatDoesNotCompileIsReportedAndTheTableOpensUnfiltered) {
  // Each text fails in its own way: a field the table lacks, words left over after a complete
  // comparison, and a string compared with the numeric ID.
  for (const char* text : {"Nothing > 3", "ID > 3 junk", "ID > \"abc\""}) {
    Dialogs.clear();
    Table->SetwwFilter(Lines({text}).get());
    Table->Open();
    EXPECT_TRUE(Table->Active()) << text;
    EXPECT_EQ(Table->RecordCount(), 10) << text;
    // An assertion that stops the test, since back() on an empty list is undefined.
    ASSERT_FALSE(Dialogs.empty()) << text;
    EXPECT_EQ(Dialogs.back(), "Fail to set filter") << text;
    // The next filter replaces no stale handle of the closed cursor.
    Table->Close();
  }
  Table->SetwwFilter(Lines({"ID > 8"}).get());
  Table->Open();
  EXPECT_EQ(Table->RecordCount(), 2);
}

TEST_F(wwTableTest, AFilterSetWhileOpenThatFailsWarnsAndLeavesTheTableUnfiltered) {
  Table->SetwwFilter(Lines({"ID > 8"}).get());
  Table->Open();
  // The working filter is lost too: ID > 8 showed two records, and after the failed replacement
  // all ten are back instead of those two.
  Table->SetwwFilter(Lines({"Missing = 1"}).get());
  EXPECT_EQ(Dialogs.back(), "Fail to set filter");
  EXPECT_EQ(Table->RecordCount(), 10);
}

TEST_F(wwTableTest, OnFilterKeepsWhatTheHandlerAcceptsUntilItIsDisabled) {
  Table->SetOnFilter(
      [](RovUrevu* T, bool& Accept) { Accept = T->FieldByName("ID")->AsInteger() % 2 == 0; });
  Table->Open();
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{2, 4, 6, 8, 10}));
  // Turning the filter off shows every record at once; turning it on waits for a refresh.
  Table->SetOnFilterOptions({ofoShowHourGlass});
  EXPECT_EQ(Table->RecordCount(), 10);
  Table->SetOnFilterOptions({ofoEnabled, ofoShowHourGlass});
  EXPECT_EQ(Table->RecordCount(), 10);
  Table->Refresh();
  EXPECT_EQ(Table->RecordCount(), 5);
  // Taking the handler away shows all records at once, with no Refresh, just as disabling the
  // filter does.
  Table->SetOnFilter(nullptr);
  EXPECT_EQ(Table->RecordCount(), 10);
}

TEST_F(wwTableTest, AHandlerThatRaisesTakesTheHourglassAway) {
  int calls = 0;
  Table->SetOnFilter([&](RovUrevu*, bool& Accept) {
    // Rejecting the first two records gives the hourglass a reason to appear before the third call
    // raises. Open must then restore the cursor and leave the table closed.
    Accept = false;
    if (++calls == 3) throw Exception("broken");
  });
  EXPECT_THROW(Table->Open(), Exception);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_FALSE(Table->Active());
}

// A handler's database error is the handler's: it reaches the caller and the filter goes,
// instead of passing for the engine refusing callback filters.
TEST_F(wwTableTest, AHandlerRaisingADatabaseErrorIsReportedAndItsFilterRemoved) {
  int calls = 0;
  auto failing = [&](RovUrevu*, bool&) {
    ++calls;
    throw EDatabaseError("the filter broke");
  };
  Table->Open();
  EXPECT_THROW(Table->SetOnFilter(failing), EDatabaseError);
  // The exception ends the pass at the first record, so the handler is not tried on the other
  // nine.
  EXPECT_EQ(calls, 1);
  Table->Refresh();
  EXPECT_EQ(Table->RecordCount(), 10);
  EXPECT_EQ(calls, 1) << "the filter was removed";
  Table->Close();
  // Only the filter installed on the cursor was removed. The handler is still assigned, so opening
  // again installs it and it raises again. No dialog appears, because the exception itself carries
  // the news.
  EXPECT_THROW(Table->Open(), EDatabaseError);
  EXPECT_FALSE(Table->Active());
  EXPECT_TRUE(Dialogs.empty());
}

TEST_F(wwTableTest, TheHourglassShowsWhileRecordsAreRejectedAndGoesWhenTheyAreRead) {
  std::vector<TCursor> seen;
  Table->SetOnFilter([&](RovUrevu* T, bool& Accept) {
    seen.push_back(Screen->Cursor());
    Accept = T->FieldByName("ID")->AsInteger() > 5;
  });
  Table->Open();
  // The first call comes before anything was rejected, so the cursor is still the default. IDs 1
  // to 5 are then turned down, and the hourglass is up by the last call.
  EXPECT_EQ(seen.front(), crDefault);
  EXPECT_EQ(seen.back(), crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

// Esc is looked for every 100th record; other keys typed meanwhile reach their control.
TEST_F(wwTableTest, EscBreaksOffALongFilterPassAtTheNextHundredthRecord) {
  // Ten records would never reach the hundredth one where Esc is looked for, so the table is
  // filled again with the IDs 1 to 1000.
  Exec("DELETE FROM customer");
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
      "INSERT INTO customer SELECT i, 'Name ' || i, i FROM n");
  TForm form(nullptr);
  form.SetBounds(40, 40, 200, 80);
  auto* edit = new TCustomEdit(&form);
  edit->SetParent(&form);
  form.Show();
  edit->SetFocus();
  int calls = 0, escapeAt = 0, escapes = 0;
  Table->SetOnFilterOptions({ofoEnabled, ofoCancelOnEscape});
  Table->OnFilterEscape = [&](TDataSet*) {
    ++escapes;
    escapeAt = calls;
  };
  // The keys are posted from inside the handler so that they wait in the queue while the pass is
  // running. K arrives at call 120 and Esc at call 150, both after the look at record 100, so the
  // pass breaks off at call 200.
  Table->SetOnFilter([&](RovUrevu* T, bool& Accept) {
    ++calls;
    if (calls == 120) PostMessage(edit, WM_KEYDOWN, 'K', 0);
    if (calls == 150) PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    Accept = T->FieldByName("ID")->AsInteger() % 2 == 0;
  });
  Table->Open();
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(escapeAt, 200);
  EXPECT_EQ(calls, 200);
  // Breaking off switches the filter option itself off, and the table then shows all 1000 records,
  // not just the even ones read so far.
  EXPECT_FALSE(Table->OnFilterOptions().Contains(ofoEnabled));
  EXPECT_EQ(Table->RecordCount(), 1000);
  // The K was taken from the queue while Esc was being looked for and must still become text in
  // the edit, which happens only as messages are handled, hence the wait.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return edit->Text() == "k"; }));
  // Enabling the filter again waits for a Refresh, so the handler is not called and the count of
  // calls stays at 200.
  Table->SetOnFilterOptions({ofoEnabled, ofoCancelOnEscape});
  EXPECT_EQ(calls, 200);
  EXPECT_EQ(Table->RecordCount(), 1000);
}

TEST_F(wwTableTest, TheQueryListOpensTheAnswerOfItsStatementAndClearsTheTableName) {
  // The lines of the list make up one statement. A table has either a query or a table name, so
  // setting the list empties the name.
  Table->SetQuery(Lines({"SELECT * FROM customer", "WHERE ID <= 3"}).get());
  EXPECT_EQ(Table->TableName(), "");
  Table->Open();
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_TRUE(TableHasQuery(Table.get()));
  Table->Close();
  // The rule works the other way as well: naming a table empties the query list.
  Table->SetTableName("customer");
  EXPECT_EQ(Table->Query()->Count(), 0);
  EXPECT_FALSE(Table->Active());
  // Assigning an empty list is no query and must leave the table name alone.
  Table->SetQuery(Lines({}).get());
  EXPECT_EQ(Table->TableName(), "customer");
}

// On SQLite too: the table opens on the answer, blanks counting as zero as the table asks.
TEST_F(wwTableTest, AQBETextInTheQueryListOpensOnSQLite) {
  Exec("UPDATE customer SET Price = NULL WHERE ID = 3");
  // The two Check rows are alternatives: a price below 2 or an ID above 8. Record 3 comes in
  // through the first one only because its null price counts as zero, and records 9 and 10 come in
  // through the second.
  Table->SetQuery(Lines({"query", "customer.db | ID    | Price |", "            | Check | < 2   |",
                         "            | Check, > 8 |   |", "EndQuery"})
                      .get());
  Table->Open();
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{1, 3, 9, 10}));
}

TEST_F(wwTableTest, AQueryWhoseFirstWordIsQueryRunsAsQBEWithItsLinesOnLinesOfTheirOwn) {
  TFakeEngine engine;
  // The fake engine answers any QBE text with this statement, so seeing record 2 alone shows that
  // the list went the QBE way and was not run as SQL.
  engine.QBEAnswerSQL = "SELECT * FROM customer WHERE ID = 2";
  Session().SetEngine(&engine);
  Table->SetQuery(Lines({"QUERY", "customer | ID |"}).get());
  Table->Open();
  EXPECT_EQ(Ids(*Table), (std::vector<int64_t>{2}));
  // Both properties have to be set after the statement is allocated and before it is prepared. The
  // lines are joined by CR LF, since QBE text depends on its line breaks.
  EXPECT_EQ(engine.Log,
            (std::vector<std::string>{"alloc QBE", "property 0x60026 = 0", "property 0x60023 = 1",
                                      "prepare QUERY\r\ncustomer | ID |", "execute"}));
}

TEST_F(wwTableTest, IndexNamesAreFoundByTheirFields) {
  // This index is made first and has the right field, but it is case-sensitive; the search for
  // Name has to pass it over for ByName. ByNamePrice also starts with Name, yet the index on just
  // that field wins.
  Exec("CREATE INDEX ByNameCase ON customer (Name)");
  Exec("CREATE INDEX ByName ON customer (Name COLLATE NOCASE)");
  Exec("CREATE INDEX ByNameX ON customer (Price, Name)");
  Exec("CREATE INDEX ByNamePrice ON customer (Name COLLATE NOCASE, Price)");
  EXPECT_EQ(Table->IndexNameForFields("Name"), "ByName");
  EXPECT_EQ(Table->IndexNameForFields("name;price"), "ByNamePrice");
  // Field names are compared whole, so Na does not match Name, and a question mark says that no
  // index fits.
  EXPECT_EQ(Table->IndexNameForFields("Na"), "?");
  // An index with further fields will do when it starts with the ones asked for: ByNameX is on
  // Price and then Name.
  EXPECT_EQ(Table->IndexNameForFields("Price"), "ByNameX");
  // The empty string is a real answer here, the primary key's index, and must not be confused with
  // the question mark for none.
  EXPECT_EQ(Table->IndexNameForFields("ID"), "");
  EXPECT_EQ(Table->IndexFieldsOfName("ByNameX"), "Price;Name");
  EXPECT_EQ(Table->IndexFieldsOfName(""), "ID");
  Table->Open();
  EXPECT_TRUE(Table->UseIndexForFields("Name"));
  EXPECT_EQ(Table->IndexName(), "ByName");
  // When no index fits, the call returns false and the index in use stays.
  EXPECT_FALSE(Table->UseIndexForFields("City"));
  EXPECT_EQ(Table->IndexName(), "ByName");
}

// A detail table keeps its master's fields in front of the field it is to be ordered by.
TEST_F(wwTableTest, ADetailTableChoosesAnIndexLedByItsMastersFields) {
  Exec("CREATE TABLE orders (ID INTEGER PRIMARY KEY, CustNo INTEGER, Region TEXT)");
  Exec("INSERT INTO orders VALUES (1, 2, 'b'), (2, 2, 'a'), (3, 3, 'c'), (4, 2, 'c')");
  Exec("CREATE INDEX ByCust ON orders (CustNo)");
  Exec("CREATE INDEX ByCustRegion ON orders (CustNo, Region)");
  Exec("CREATE INDEX ByRegion ON orders (Region)");
  Table->Open();
  // The master stands on customer 2, who has the orders 1, 2 and 4. Order 3 belongs to customer 3
  // and must not show up in the detail.
  Table->SetRecNo(2);
  TDataSource source(nullptr);
  source.SetDataSet(Table.get());
  RovUrevu detail(nullptr);
  detail.SetDatabaseName("TESTDB");
  detail.SetTableName("orders");
  // The master's ID is matched with the first field of the detail's index, CustNo, so the detail
  // needs an index that starts with it.
  detail.SetIndexName("ByCust");
  detail.SetMasterSource(&source);
  detail.SetMasterFields("ID");
  detail.Open();
  EXPECT_TRUE(detail.UseIndexForFields("Region"));
  EXPECT_EQ(detail.IndexName(), "ByCustRegion");
  // Still limited to customer 2, now ordered by region: order 2 has a, order 1 has b and order 4
  // has c.
  EXPECT_EQ(Ids(detail), (std::vector<int64_t>{2, 1, 4}));
  // With this flag the master's fields are not put in front, so Region alone is looked up and
  // ByRegion is chosen.
  detail.FIndexIgnoresMaster = true;
  EXPECT_TRUE(detail.UseIndexForFields("Region"));
  EXPECT_EQ(detail.IndexName(), "ByRegion");
  EXPECT_EQ(detail.FFindDepth, 0);
}

TEST_F(wwTableTest, FindKeyOrRangeSeeksTheKeyAndRefusesTooManyValues) {
  Exec("CREATE INDEX ByNamePrice ON customer (Name, Price)");
  Table->SetIndexName("ByNamePrice");
  Table->Open();
  // The index has two fields and one value is given, so the seek matches on Name alone.
  EXPECT_TRUE(Table->FindKeyOrRange({Variant("Name 7")}));
  EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 7);
  // The record already on the key matches it ignoring case.
  EXPECT_TRUE(Table->FindKeyOrRange({Variant("name 7")}));
  // A miss leaves the table on the record it had, here 7.
  EXPECT_FALSE(Table->FindKeyOrRange({Variant("Name 77")}));
  EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 7);
  // A price that is no number is on no record.
  EXPECT_FALSE(Table->FindKeyOrRange({Variant("Name 3"), Variant("cheap")}));
  EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 7);
  // Three values cannot fit an index of two fields. This refusal is the only one that speaks: the
  // list below holds one message, so the two plain misses before it were silent. The message uses
  // the component's name, Customers, not the table's.
  EXPECT_FALSE(Table->FindKeyOrRange({Variant("a"), Variant("b"), Variant("c")}));
  EXPECT_EQ(Dialogs, (std::vector<std::string>{
                         "Table Customers: FindKey has too many lookup values for index "
                         "ByNamePrice"}));
  // The depth must be back at zero even after a refused search.
  EXPECT_EQ(Table->FFindDepth, 0);
}

// A program that never registered the library still finds the records that exist: a
// wrapper or a lookup combo hands the library's finder down when it is made.
TEST_F(wwTableTest, ASearchWithoutAnIndexFindsItsRecordInAProgramThatNeverRegisteredTheLibrary) {
  // The finder is shared by the whole program, so it is put back on leaving the test, even when an
  // assertion ends it early.
  TScopeExit restore([] { RegisterFindMatchingRecord(wwFindMatchingRecord); });
  // The wrapper from SetUp has already handed the finder down. It is dropped and the finder
  // cleared, so only the wrapper made next can have brought it back.
  Table.reset();
  RegisterFindMatchingRecord(nullptr);
  Table = std::make_unique<RovUrevu>(nullptr);
  Table->SetDatabaseName("TESTDB");
  Table->SetTableName("customer");
  Table->Open();
  EXPECT_TRUE(Table->LocateValue("name 7", "Name", 0, false));
  EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 7);
  // Cleared once more, so that the search on the plain table below depends on the combo alone.
  RegisterFindMatchingRecord(nullptr);
  TwwDBLookupCombo combo(nullptr);
  TTable plain(nullptr);
  plain.SetDatabaseName("TESTDB");
  plain.SetTableName("customer");
  plain.Open();
  EXPECT_TRUE(LocateFieldValue(&plain, "Name 4", "Name", 0, false));
  EXPECT_EQ(plain.FieldByName("ID")->AsInteger(), 4);
}

// A finder the program registered itself stays, through later wrappers and registrations.
TEST_F(wwTableTest, AProgramsOwnFinderIsKeptByTheWrappersMadeAfterIt) {
  TScopeExit restore([] { RegisterFindMatchingRecord(wwFindMatchingRecord); });
  std::vector<std::string> searched;
  // This finder notes the text and always reports a miss. The table does hold Name 4, so a false
  // result together with the noted text proves that the program's finder ran and not the
  // library's.
  RegisterFindMatchingRecord(
      [&](bool, TDataSet*, const std::string&, const std::string& Text, int, bool, bool) {
        searched.push_back(Text);
        return false;
      });
  RovUrevu later(nullptr);
  TwwDBLookupCombo combo(nullptr);
  RegisterDataAccess();
  TTable plain(nullptr);
  plain.SetDatabaseName("TESTDB");
  plain.SetTableName("customer");
  plain.Open();
  EXPECT_FALSE(LocateFieldValue(&plain, "Name 4", "Name", 0, false));
  EXPECT_EQ(searched, std::vector<std::string>{"Name 4"});
}

TEST_F(wwTableTest, OnASQLServerTheKeySearchWorksByRangeAndAnEmptyKeyCancelsIt) {
  // The alias opens the same SQLite file but declares it SQL based, which makes the table take it
  // for a SQL server.
  Session().AddAlias("SQLDB", FileName, {{"SQL BASED", "TRUE"}});
  Table->SetDatabaseName("SQLDB");
  Table->SyncSQLByRange = true;
  Table->Open();
  EXPECT_TRUE(Table->FindKeyOrRange({Variant("4")}));
  EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 4);
  // The search sets a range from the key to the end, so 4 to 10 leaves seven records with the
  // found one first.
  EXPECT_EQ(Table->RecordCount(), 7);
  // An empty key finds nothing, but it does lift the range, and all ten records are back.
  EXPECT_FALSE(Table->FindKeyOrRange({Variant("")}));
  EXPECT_EQ(Table->RecordCount(), 10);
  // A lookup seek narrows to the key alone, and an empty key leaves its range.
  Table->FSeekingLookup = true;
  EXPECT_TRUE(Table->FindKeyOrRange({Variant("6")}));
  EXPECT_EQ(Table->RecordCount(), 1);
  EXPECT_FALSE(Table->FindKeyOrRange({Variant("")}));
  EXPECT_EQ(Table->RecordCount(), 1);
  Table->FSeekingLookup = false;
  Table->ClearSearchRange();
  EXPECT_EQ(Table->RecordCount(), 10);
  // The table uses the alias, so it has to be gone before the alias is deleted.
  Table.reset();
  Session().DeleteAlias("SQLDB");
}

// Clearing the search range on a SQL server reopens the table: an edit under way is posted
// first (cancelling the range posts it).
TEST_F(wwTableTest, OnASQLServerClearingTheSearchRangePostsAPendingEdit) {
  Session().AddAlias("SQLDB", FileName, {{"SQL BASED", "TRUE"}});
  Table->SetDatabaseName("SQLDB");
  Table->SyncSQLByRange = true;
  Table->Open();
  // The edit below is meant for record 4, so the test stops here if the search did not land on it.
  ASSERT_TRUE(Table->FindKeyOrRange({Variant("4")}));
  Table->Edit();
  Table->FieldByName("Price")->SetAsFloat(99);
  Table->ClearSearchRange();
  EXPECT_EQ(Table->State(), dsBrowse);
  // Read from the file and not through the table, which shows that the new price was stored and
  // not merely kept in the record buffer.
  EXPECT_EQ(Scalar("SELECT Price FROM customer WHERE ID = 4"), "99.0");
  EXPECT_EQ(Table->RecordCount(), 10);
  Table.reset();
  Session().DeleteAlias("SQLDB");
}

// Counts the engine's reads of the validity checks.
class TCountingEngine : public TSQLiteEngine {
 public:
  int Reads = 0;
  TEngineResult ValidityChecks(TDatabase& Database, const std::string& TableName,
                               const std::string& DriverType,
                               std::vector<TValidityCheck>& Checks) override {
    ++Reads;
    // The answer is still the SQLite engine's own; only the count is added.
    return TSQLiteEngine::ValidityChecks(Database, TableName, DriverType, Checks);
  }
};

TEST_F(wwTableTest, ParadoxMasksAreReadOnceAndCheckedBeforeEachPost) {
  Exec("CREATE TABLE _vchk (tbl TEXT, fieldno INTEGER, picture TEXT)");
  // Fields are numbered from one, so 2 is Name, after ID. In a picture # stands for a digit, so
  // Name 5 fits the mask and Nobody does not.
  Exec("INSERT INTO _vchk VALUES ('customer', 2, 'Name #')");
  TCountingEngine engine;
  Session().SetEngine(&engine);
  // The .db ending makes this a Paradox table, while its checks are stored under the bare name
  // customer.
  Table->SetTableName("customer.db");
  EXPECT_EQ(Table->GetParadoxPictureMask("Name"), "Name #");
  EXPECT_EQ(GetParadoxPictureMask(Table.get(), "Name"), "Name #");
  EXPECT_EQ(Table->GetParadoxPictureMask("Price"), "");
  Table->Open();
  EXPECT_EQ(Table->GetParadoxPictureMask("Name"), "Name #");
  // Four lookups, one of them for a field without a mask, and an opening in between cost a single
  // read, so the checks are kept by the table.
  EXPECT_EQ(engine.Reads, 1);

  std::vector<std::string> invalid;
  Table->OnInvalidValue = [&](TDataSet*, TField* Field) { invalid.push_back(Field->FieldName()); };
  Table->Edit();
  Table->FieldByName("Name")->SetAsString("Nobody");
  EXPECT_THROW(Table->Post(), EDatabaseError);
  EXPECT_EQ(invalid, (std::vector<std::string>{"Name"}));
  // The refused Post left the record in edit, so the value can be corrected without another Edit.
  Table->FieldByName("Name")->SetAsString("Name 5");
  Table->Post();
  Table->ValidateWithMask = false;
  Table->Edit();
  Table->FieldByName("Name")->SetAsString("Nobody");
  Table->Post();
  // The table was opened on its first record and never moved, so ID 1 holds the value that passed
  // once the mask check was off.
  EXPECT_EQ(Scalar("SELECT Name FROM customer WHERE ID = 1"), "Nobody");
  Table->Close();
  // The engine is local to this test, so the table is closed and the session lets go of the engine
  // before it is destroyed.
  Session().SetEngine(nullptr);
}

TEST_F(wwTableTest, TheTableKindFollowsTheTypeOrTheName) {
  EXPECT_FALSE(Table->IsParadoxTable());
  // The ending decides while no type is set, and its case does not matter.
  Table->SetTableName("Orders.DB");
  EXPECT_TRUE(Table->IsParadoxTable());
  Table->SetTableName("orders.dbf");
  EXPECT_FALSE(Table->IsParadoxTable());
  EXPECT_TRUE(Table->IsDBaseTable());
  // An explicit type outweighs the name, which still ends in .dbf here.
  Table->SetTableType(ttParadox);
  EXPECT_TRUE(Table->IsParadoxTable());
}

}  // namespace
