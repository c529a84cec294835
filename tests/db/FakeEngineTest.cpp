// The stand-in engine: password refusals until the user gives the password, and QBE
// statements that prepare and answer, for the branches SQLite never takes.

#include <gtest/gtest.h>

#include "framework/db/FakeEngine.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Puts TFakeEngine into the session for each test and takes it out afterwards. The customer rows
// are made through the SQLite fixture before the engine is swapped, and a query that gets past the
// password reads those three rows.
class FakeEngineTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    MakeCustomers(3);
    Session().SetEngine(&Engine);
  }
  void TearDown() override {
    // Engine is a member of this fixture, so the session must let go of it before the fixture is
    // destroyed. The handler goes too, since it may capture locals of the finished test, and so do
    // the passwords, which could otherwise answer in place of a prompt.
    Session().SetEngine(nullptr);
    Session().OnPassword = nullptr;
    Session().RemoveAllPasswords();
    SQLiteFixture::TearDown();
  }
  TFakeEngine Engine;
};

TEST_F(FakeEngineTest, AQueryAsksForThePasswordUntilTheRightOneIsGiven) {
  Engine.Password = "secret";
  std::vector<std::string> answers = {"wrong", "secret"};
  int asked = 0;
  // Returning true means that the password is to be tried. The first answer is refused and the
  // handler called again; the second opens the query, so asked ends at 2.
  Session().OnPassword = [&](std::string& Password) {
    Password = answers[asked++];
    return true;
  };
  TQuery query(nullptr);
  query.SetDatabaseName("TESTDB");
  query.SQL()->SetText("SELECT * FROM customer");
  query.Open();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(query.RecordCount(), 3);
}

TEST_F(FakeEngineTest, ARefusedPasswordPromptRaisesTheRightsCode) {
  for (TEngineResult code : {eeFieldRights, eeTableRights, eePassword}) {
    Engine.Password = "secret";
    Engine.PasswordError = code;
    // Returning false gives up the prompt. The query must then raise the very code the engine
    // refused with, whichever of the three it was.
    Session().OnPassword = [](std::string&) { return false; };
    TQuery query(nullptr);
    query.SetDatabaseName("TESTDB");
    query.SQL()->SetText("SELECT * FROM customer");
    try {
      query.Open();
      ADD_FAILURE() << "opened without the password";
    } catch (const EDBEngineError& E) {
      EXPECT_EQ(E.ErrorCode(), code);
    }
  }
}

TEST_F(FakeEngineTest, AQBEStatementAnswersWithTheRowsOfItsSQLAndLogsItsCalls) {
  Engine.QBEAnswerSQL = "SELECT Name FROM customer WHERE ID = 2";
  std::unique_ptr<TEngineStatement> statement;
  auto database = Session().OpenDatabase("TESTDB");
  // A failure must end the test here, because the next lines use the statement.
  ASSERT_EQ(Engine.AllocStatement(*database, qlQBE, statement), eeNone);
  EXPECT_EQ(statement->SetProperty(spAuxiliaryTables, 0), eeNone);
  EXPECT_EQ(statement->Prepare("Query\r\n"), eeNone);
  std::unique_ptr<TCursorProvider> cursor;
  ASSERT_EQ(statement->Execute(cursor), eeNone);
  ASSERT_TRUE(cursor);
  cursor->Open();
  TRecordValues values;
  TBookmark bookmark;
  cursor->Fetch(0, values, bookmark);
  EXPECT_EQ(values[0].AsString(), "Name 2");
  // The log keeps the order of the calls and writes the property as a hexadecimal number.
  EXPECT_EQ(Engine.Log, (std::vector<std::string>{"alloc QBE", "property 0x60026 = 0",
                                                  "prepare Query\r\n", "execute"}));
  Engine.QBEAnswerSQL.clear();
  // The answer SQL is read at each Execute, not at Prepare: with none set, the same statement
  // succeeds without a cursor. The old cursor is released first, so one found afterwards could
  // only come from the second run.
  cursor.reset();
  ASSERT_EQ(statement->Execute(cursor), eeNone);
  EXPECT_FALSE(cursor);
}

}  // namespace
