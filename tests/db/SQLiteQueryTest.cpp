// TQuery and TStoredProc on SQLite files: answers as read-only copies or live views of a
// table, parameters from a master, statements without answers, and stored statements.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/db/DataSource.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Runs queries and stored procedures through the alias TESTDB against a customer table that is
// filled anew before each test. MakeQuery hands out a closed query, the test adds parameters or a
// master and then opens or executes it, and Column walks the answer. What a statement wrote is
// checked with Scalar, which asks by SQL and not through the dataset under test.
class SQLiteQueryTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    // The expected values below rest on these rows: IDs 1 to 5, names "Name 1" to "Name 5", and a
    // price of 1.5 for ID 1.
    MakeCustomers(5);
  }
  // Live is a request: whether the answer can be edited shows in CanModify once the query is open.
  std::unique_ptr<TQuery> MakeQuery(const std::string& Sql, bool Live = false) {
    auto query = std::make_unique<TQuery>(nullptr);
    query->SetDatabaseName("TESTDB");
    query->SQL()->SetText(Sql);
    query->SetRequestLive(Live);
    return query;
  }
  // Moves the dataset's own cursor and leaves it at the end, so checks on the first record must
  // come before the call.
  static std::vector<std::string> Column(TDataSet& DataSet, const std::string& Field) {
    std::vector<std::string> values;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
      values.push_back(DataSet.FieldByName(Field)->AsString());
    return values;
  }
};

TEST_F(SQLiteQueryTest, ASelectGivesAReadOnlyAnswerTypedByItsColumns) {
  auto query = MakeQuery(
      "SELECT Name, Price * 2 AS Twice, count(*) OVER () AS Total,\n"
      "'#' || ID AS Tag FROM customer WHERE ID > 3 ORDER BY ID DESC;");
  query->Open();
  EXPECT_EQ(query->RecordCount(), 2);
  // Name takes its class and size from the declared column. The other three are expressions, for
  // which SQLite reports no declared type.
  EXPECT_EQ(query->FieldByName("Name")->ClassName(), "TStringField");
  EXPECT_EQ(query->FieldByName("Name")->Size(), 20);
  EXPECT_EQ(query->FieldByName("Twice")->ClassName(), "TFloatField");
  EXPECT_EQ(query->FieldByName("Total")->ClassName(), "TLargeintField");
  EXPECT_EQ(query->FieldByName("Tag")->ClassName(), "TStringField");
  EXPECT_EQ(query->FieldByName("Tag")->AsString(), "#5");
  EXPECT_EQ(Column(*query, "Name"), (std::vector<std::string>{"Name 5", "Name 4"}));
  EXPECT_FALSE(query->CanModify());
  EXPECT_THROW(query->Edit(), EDatabaseError);
}

TEST_F(SQLiteQueryTest, ALiveAnswerEditsItsTable) {
  // The answer starts at ID 4, and Title has to be traced back to the column Name when a record is
  // posted.
  auto query = MakeQuery("SELECT ID, Name AS Title FROM customer WHERE ID >= 4", true);
  query->Open();
  ASSERT_TRUE(query->CanModify());
  query->Edit();
  query->FieldByName("Title")->SetAsString("Live");
  query->Post();
  query->Append();
  query->FieldByName("ID")->SetAsInteger(9);
  query->FieldByName("Title")->SetAsString("Added");
  query->Post();
  EXPECT_EQ(Scalar("SELECT group_concat(Name) FROM customer WHERE ID IN (4, 9)"), "Live,Added");
  query->Last();
  query->Delete();
  // Five customers, one appended and one deleted: 5 + 1 - 1 = 5.
  EXPECT_EQ(Scalar("SELECT count(*) FROM customer"), "5");
}

TEST_F(SQLiteQueryTest, AnswersThatAreNoRowsOfOneTableStayReadOnlyWhenLiveIsAsked) {
  Exec("CREATE TABLE orders (CustID INTEGER, Amount CURRENCY)");
  // DISTINCT merges rows, a join mixes two tables and an aggregate has no row behind it. Opening
  // still succeeds, without the right to edit.
  for (const char* sql : {"SELECT DISTINCT Name FROM customer",
                          "SELECT Name, Amount FROM customer JOIN orders ON CustID = ID",
                          "SELECT count(*) FROM customer"}) {
    SCOPED_TRACE(sql);
    auto query = MakeQuery(sql, true);
    query->Open();
    EXPECT_FALSE(query->CanModify());
  }
}

TEST_F(SQLiteQueryTest, ADetailQueryFollowsItsMasterRecord) {
  Exec("CREATE TABLE orders (CustID INTEGER, Amount CURRENCY)");
  // Customer 1 has two orders, customer 2 has one and customer 3 none, which covers the empty
  // detail.
  Exec("INSERT INTO orders VALUES (1, 10), (1, 11), (2, 20)");
  TTable master(nullptr);
  master.SetDatabaseName("TESTDB");
  master.SetTableName("customer");
  TDataSource source(nullptr);
  source.SetDataSet(&master);
  // The parameter :ID is filled from the master's field of the same name.
  auto detail = MakeQuery("SELECT Amount FROM orders WHERE CustID = :ID ORDER BY Amount");
  detail->SetDataSource(&source);
  master.Open();
  detail->Open();
  EXPECT_EQ(Column(*detail, "Amount"), (std::vector<std::string>{"10", "11"}));
  // Moving the master is enough: the detail gets its new rows without being closed and reopened
  // here.
  master.Next();
  EXPECT_EQ(Column(*detail, "Amount"), (std::vector<std::string>{"20"}));
  master.Next();
  EXPECT_TRUE(detail->IsEmpty());
  detail->SetDataSource(nullptr);
}

TEST_F(SQLiteQueryTest, ParametersAndStatementsWithoutAnswers) {
  auto update = MakeQuery("UPDATE customer SET Price = :Price WHERE ID = :ID");
  update->Params()["Price"] = 7.25;
  // Parameter names ignore case: "id" fills :ID.
  update->Params()["id"] = 2;
  update->ExecSQL();
  EXPECT_EQ(Scalar("SELECT Price FROM customer WHERE ID = 2"), "7.25");
  auto insert = MakeQuery("INSERT INTO customer (ID) VALUES (6)");
  EXPECT_THROW(insert->Open(), EDatabaseError);
  EXPECT_FALSE(insert->Active());
  // The sixth row is there although Open raised: the statement had run before its lack of an
  // answer was reported.
  EXPECT_EQ(Scalar("SELECT count(*) FROM customer"), "6");
}

TEST_F(SQLiteQueryTest, AFaultyStatementRaisesSQLitesCodeAndMessage) {
  auto query = MakeQuery("SELECT Missing FROM customer");
  try {
    query->Open();
    ADD_FAILURE() << "opened a faulty statement";
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.ErrorCode(), SQLITE_ERROR);
    // Searches for SQLite's wording inside the message, so text around it does not matter.
    EXPECT_NE(E.Message.find("no such column: Missing"), std::string::npos) << E.Message;
  }
  EXPECT_FALSE(query->Active());
}

// A statement on a file that is not there fails as a table does: naming the file, once.
TEST_F(SQLiteQueryTest, AStatementOnAMissingFileFailsNamingTheFileOnceAndMakesNone) {
  const std::string missing = (Folder / "missing.sqlite").string();
  Session().AddAlias("MISSING", missing);
  TQuery query(nullptr);
  query.SetDatabaseName("MISSING");
  query.SQL()->SetText("SELECT 1");
  TStoredProc proc(nullptr);
  proc.SetDatabaseName("MISSING");
  // No such procedure needs to exist, as the missing file is reported first.
  proc.SetStoredProcName("Any");
  for (TDataSet* dataSet : std::vector<TDataSet*>{&query, &proc}) {
    try {
      dataSet->Open();
      ADD_FAILURE() << "opened a statement on a missing file";
    } catch (const EDBEngineError& E) {
      // Compares the whole message, so a file named twice would fail.
      EXPECT_EQ(E.Message, "Cannot open database " + missing + ": the file does not exist");
    }
  }
  // SQLite by default creates a missing file on opening, hence this check.
  EXPECT_FALSE(std::filesystem::exists(missing));
  Session().DeleteAlias("MISSING");
}

TEST_F(SQLiteQueryTest, AStoredProcedureRunsTheStatementStoredUnderItsName) {
  Exec("CREATE TABLE _procs (name TEXT, sql TEXT)");
  Exec(
      "INSERT INTO _procs VALUES ('Cheap', 'SELECT Name FROM customer WHERE Price < :Limit'),"
      " ('Raise', 'UPDATE customer SET Price = Price + 1')");
  TStoredProc proc(nullptr);
  proc.SetDatabaseName("TESTDB");
  // Stored as "Cheap": the lookup ignores case.
  proc.SetStoredProcName("cheap");
  proc.Params()["Limit"] = 3.5;
  proc.Open();
  EXPECT_EQ(Column(proc, "Name"), (std::vector<std::string>{"Name 1", "Name 2"}));
  proc.Close();
  proc.SetStoredProcName("Raise");
  proc.ExecProc();
  // 1.5 raised by 1 is 2.5.
  EXPECT_EQ(Scalar("SELECT Price FROM customer WHERE ID = 1"), "2.5");
  proc.SetStoredProcName("Missing");
  try {
    proc.ExecProc();
    ADD_FAILURE() << "ran a missing procedure";
  } catch (const EDBEngineError& E) {
    // The code is the engine's, not one of SQLite's: the name is missing from _procs, so there is
    // no statement to run.
    EXPECT_EQ(E.ErrorCode(), eeObjectNotFound);
  }
}

}  // namespace
