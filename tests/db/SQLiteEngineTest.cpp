// The engine's operations on SQLite files: configuration, table deletes, answer tables made
// permanent, batch moves into other files (all or nothing), validity checks, error texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "framework/db/SQLiteEngine.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Calls the engine directly and compares its result codes with what ends up in the SQLite files.
// Every test starts with a customer table of 100 rows and an open query that answers 60 of them;
// the query supplies both the database and the cursor handle that the engine calls take. The
// effects are mostly read back over other connections: the fixture's own for the test file, a
// short-lived one for a second file.
class SQLiteEngineTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    MakeCustomers(100);
    Query = std::make_unique<TQuery>(nullptr);
    Query->SetDatabaseName("TESTDB");
    Query->SQL()->SetText("SELECT ID, Name FROM customer WHERE ID <= 60");
    Query->Open();
  }
  void TearDown() override {
    // The query goes first, since the base teardown closes the session's databases and removes the
    // folder it reads from.
    Query.reset();
    SQLiteFixture::TearDown();
  }
  // The first column of the first row of a query on another file.
  static std::string ScalarIn(const std::string& File, const std::string& Sql) {
    sqlite3* db = nullptr;
    sqlite3_open(File.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    // A statement that does not prepare, an answer without rows and a NULL all give the empty
    // string, so compare the result with a text that is not empty.
    if (sqlite3_prepare_v2(db, Sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // sqlite3_close refuses to close while a statement is still open, so the order matters;
    // finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
  }

  TDBEngine& Engine() { return Session().Engine(); }
  std::unique_ptr<TQuery> Query;
};

TEST_F(SQLiteEngineTest, TheConfigurationListsAnAliasPathAndKnowsNoOtherAlias) {
  std::vector<TConfigRecord> records;
  ASSERT_EQ(Engine().OpenConfigList("\\Databases\\TESTDB\\db info", records), eeNone);
  auto path = std::find_if(records.begin(), records.end(),
                           [](const TConfigRecord& r) { return LowerCase(r.Name) == "path"; });
  ASSERT_NE(path, records.end());
  EXPECT_EQ(path->Value, FileName);
  EXPECT_EQ(Engine().OpenConfigList("\\Databases\\NOWHERE\\db info", records), 0x2208);
}

TEST_F(SQLiteEngineTest, DeletingAMissingTableAnswersNoSuchTable) {
  TDatabase& db = *Query->Database();
  EXPECT_EQ(Engine().DeleteTable(db, "customer.db", "PARADOX"), eeNone);
  // Counted on the test's own connection, so the drop must have reached the file.
  EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'customer'"), "0");
  EXPECT_EQ(Engine().DeleteTable(db, "customer.db", "PARADOX"), 0x2728);
}

TEST_F(SQLiteEngineTest, MakingAnAnswerPermanentOverwritesAnExistingTable) {
  Exec("CREATE TABLE answer (Old TEXT); INSERT INTO answer VALUES ('old')");
  // The last argument allows overwriting: with false the old table and its row survive.
  EXPECT_EQ(Engine().MakePermanent(*Query->Handle(), "answer.db", false), eeTableExists);
  EXPECT_EQ(Scalar("SELECT Old FROM answer"), "old");
  ASSERT_EQ(Engine().MakePermanent(*Query->Handle(), "answer.db", true), eeNone);
  EXPECT_EQ(Engine().FinishAnswerTable(*Query->Handle()), eeNone);
  // Sixty rows up to ID 60 are the query's answer; the whole table would give 100.
  EXPECT_EQ(Scalar("SELECT count(*) || ' ' || max(ID) FROM answer"), "60 60");
  TTable answer(nullptr);
  answer.SetDatabaseName("TESTDB");
  answer.SetTableName("answer.db");
  answer.Open();
  // The 20 comes from VARCHAR(20) in customer, so the copy keeps the declared size.
  EXPECT_EQ(answer.FieldByName("Name")->Size(), 20);
}

TEST_F(SQLiteEngineTest, ABatchMoveCopiesTheAnswerIntoAnotherFile) {
  // In the target name the part before the last slash is the file, which does not exist yet, and
  // the rest is the table.
  std::string other = (Folder / "other.sqlite").string();
  ASSERT_EQ(Engine().BatchMove(*Query->Handle(), *Query->Database(), other + "/moved.db", "PARADOX",
                               batCopy),
            eeNone);
  EXPECT_EQ(ScalarIn(other, "SELECT count(*) || ' ' || min(Name) FROM moved"), "60 Name 1");
  EXPECT_EQ(Engine().BatchMove(*Query->Handle(), *Query->Database(), "x.db", "PARADOX", 1),
            eeNotSupported);
}

// Counts the rows the copy has inserted, and breaks the copy off after the fiftieth.
struct TInterruptAfter {
  int Inserts = 0;
  static int Trace(unsigned, void* Self, void* Statement, void*) {
    std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(Statement));
    // The trace reports each statement as it starts to run; rfind from position 0 tests for a
    // beginning only.
    if (sql.rfind("INSERT INTO", 0) == 0) ++static_cast<TInterruptAfter*>(Self)->Inserts;
    return 0;
  }
  // A non-zero answer makes SQLite stop with SQLITE_INTERRUPT: at 50 inserts the copy goes on, at
  // 51 it breaks off.
  static int Progress(void* Self) { return static_cast<TInterruptAfter*>(Self)->Inserts > 50; }
};

TEST_F(SQLiteEngineTest, ABatchMoveFailingHalfWayLeavesTheTargetAsItWas) {
  std::string other = (Folder / "other.sqlite").string();
  sqlite3* target = nullptr;
  sqlite3_open(other.c_str(), &target);
  sqlite3_exec(target, "CREATE TABLE moved (Old TEXT); INSERT INTO moved VALUES ('kept')", nullptr,
               nullptr, nullptr);
  sqlite3_close(target);
  sqlite3* db = Query->Database()->Handle();
  TInterruptAfter interrupt;
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TInterruptAfter::Trace, &interrupt);
  // A period of 1 has SQLite ask as often as it can, so the break falls close to the insert that
  // causes it.
  sqlite3_progress_handler(db, 1, TInterruptAfter::Progress, &interrupt);
  TEngineResult result = Engine().BatchMove(*Query->Handle(), *Query->Database(),
                                            other + "/moved.db", "PARADOX", batCopy);
  // Both hooks point at a local variable and must come off before it goes out of scope.
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  EXPECT_EQ(result, SQLITE_INTERRUPT);
  EXPECT_GT(interrupt.Inserts, 50);
  EXPECT_EQ(ScalarIn(other, "SELECT group_concat(Old) FROM moved"), "kept");
  // One schema entry is the old table alone, with nothing half made beside it.
  EXPECT_EQ(ScalarIn(other, "SELECT count(*) FROM sqlite_master"), "1");
}

TEST_F(SQLiteEngineTest, AQueryByExampleWithoutRowsIsNoCapability) {
  std::unique_ptr<TEngineStatement> statement;
  ASSERT_EQ(Engine().AllocStatement(*Query->Database(), qlQBE, statement), eeNone);
  EXPECT_EQ(statement->SetProperty(spAuxiliaryTables, 0), eeNone);
  EXPECT_EQ(statement->Prepare("Query\r\n customer.db | ID |\r\n"), eeNotSupported);
  EXPECT_EQ(Engine().ErrorText(eeNotSupported), "Capability not supported");
}

TEST_F(SQLiteEngineTest, ErrorTextsAreTheEnginesOwnOrElseSQLites) {
  EXPECT_EQ(Engine().ErrorText(0x2208), "Object not found");
  EXPECT_EQ(Engine().ErrorText(0x2728), "Table does not exist");
  EXPECT_EQ(Engine().ErrorText(SQLITE_CONSTRAINT), sqlite3_errstr(SQLITE_CONSTRAINT));
}

TEST_F(SQLiteEngineTest, ValidityChecksListTheTablesPictures) {
  std::vector<TValidityCheck> checks;
  // A file without a _vchk table gives an empty list, not an error.
  EXPECT_EQ(Engine().ValidityChecks(*Query->Database(), "customer.db", "PARADOX", checks), eeNone);
  EXPECT_TRUE(checks.empty());
  // Two of the three rows belong to customer: the table name matches with or without .db and in
  // either case.
  Exec(
      "CREATE TABLE _vchk (tbl TEXT, fieldno INTEGER, picture TEXT);"
      "INSERT INTO _vchk VALUES ('customer', 2, '*!'), ('other', 1, '#'),"
      " ('CUSTOMER.DB', 3, '#.##')");
  ASSERT_EQ(Engine().ValidityChecks(*Query->Database(), "customer.db", "PARADOX", checks), eeNone);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].FieldNo, 2);
  EXPECT_EQ(checks[0].Picture, "*!");
  EXPECT_EQ(checks[1].Picture, "#.##");
}

TEST_F(SQLiteEngineTest, AliasesLoadFromTheDatabasesSectionWithTheirParameters) {
  std::string ini = (Folder / "aliases.ini").string();
  // The stream is a temporary, so the file is complete and closed when this statement ends, before
  // the aliases are loaded.
  std::ofstream(ini) << "[Other]\nIGNORED=/x\n[Databases]\nWORK = " << FileName
                     << " ; SQL BASED = TRUE\nPLAIN=" << FileName << "\n";
  Session().LoadAliases(ini);
  EXPECT_EQ(Session().AliasPath("work"), FileName);
  EXPECT_FALSE(Session().IsAlias("IGNORED"));
  EXPECT_TRUE(Session().OpenDatabase("WORK")->IsSQLBased());
  EXPECT_FALSE(Session().OpenDatabase("PLAIN")->IsSQLBased());
  // The base teardown deletes only TESTDB, so these two aliases are removed here.
  Session().DeleteAlias("WORK");
  Session().DeleteAlias("PLAIN");
}

}  // namespace
