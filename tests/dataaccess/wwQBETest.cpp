// The query, query-by-example and stored-procedure wrappers: QBE texts through the engine
// (the fake engine for what SQLite cannot run), answer tables, and their OnFilter callbacks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/wwQBE.h"
#include "dataaccess/wwQuery.h"
#include "framework/db/FakeEngine.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

class wwQBETest : public wwTableFixture {
 protected:
  // The five customers have the IDs 1 to 5, which the expected rows below count on. OnError only
  // records the codes, so a test can tell a reported error from a thrown one.
  void SetUp() override {
    wwTableFixture::SetUp();
    MakeCustomers(5);
    Qbe = std::make_unique<TwwQBE>(nullptr);
    Qbe->SetDatabaseName("TESTDB");
    Qbe->OnError = [this](TwwQBE*, TEngineResult Code) { Errors.push_back(Code); };
  }
  // The query goes first, while its engine is still set. The session outlives the fixture: left
  // alone it would keep a pointer to the Engine member and a password callback that captured a
  // test's local variables.
  void TearDown() override {
    Qbe.reset();
    Session().SetEngine(nullptr);
    Session().OnPassword = nullptr;
    Session().RemoveAllPasswords();
    wwTableFixture::TearDown();
  }
  std::unique_ptr<TwwQBE> Qbe;
  std::vector<TEngineResult> Errors;
  // Used only by tests that hand it to the session; the others run on SQLite.
  TFakeEngine Engine;
};

TEST(wwQBETildeTest, ATildeVariableAndItsNameBecomeOneBlank) {
  // The blank replaces the tilde and the whole name, in which digits, underscore and # count too:
  // "| ~Cust_No1 |" keeps its own two blanks and gains one, making three. The last case shows the
  // result cut to 255 characters.
  EXPECT_EQ(BlankTildeVariables("customer | ~Cust_No1 | ~x#, >5"), "customer |   |  , >5");
  EXPECT_EQ(BlankTildeVariables("no variables"), "no variables");
  EXPECT_EQ(BlankTildeVariables(std::string(300, 'a') + "~b").size(), 255u);
}

TEST_F(wwQBETest, OnSQLiteAFormItDoesNotRunFailsToOpenAndFiresOnError) {
  // A calc expression is a form the SQLite side refuses. The refusal must arrive twice, once as a
  // code through OnError and once as the exception from Open.
  Qbe->SetQBE(Lines({"Query", "customer | ID |", " | calc ID * 2 |", "EndQuery"}).get());
  EXPECT_THROW(Qbe->Open(), EDatabaseError);
  EXPECT_FALSE(Qbe->Active());
  EXPECT_EQ(Errors, (std::vector<TEngineResult>{eeNotSupported}));
}

TEST_F(wwQBETest, OnAMissingFileTheOpenFailsNamingTheFile) {
  const std::string missing = (Folder / "missing.sqlite").string();
  Session().AddAlias("MISSING", missing);
  Qbe->SetDatabaseName("MISSING");
  Qbe->SetQBE(Lines({"Query", "customer | ID |", " | Check |", "EndQuery"}).get());
  // A plain EXPECT_THROW could not look at the message, which has to carry the full path.
  try {
    Qbe->Open();
    ADD_FAILURE() << "opened a query on a missing file";
  } catch (const EDatabaseError& E) {
    EXPECT_NE(E.Message.find(missing + ": the file does not exist"), std::string::npos)
        << E.Message;
  }
  EXPECT_FALSE(Qbe->Active());
  // The alias belongs to the session and would otherwise still be there for later tests.
  Session().DeleteAlias("MISSING");
}

// A check-marked join of two tables answers the rows the same join in SQL answers; the
// answer is kept as the answer table, and a tilde variable is blanked before the engine
// reads the text.
TEST_F(wwQBETest, OnSQLiteACheckMarkedJoinAnswersWhatSQLAnswers) {
  Exec("CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, CustID INTEGER, Amount FLOAT)");
  // Order 13 belongs to customer 9, who does not exist, so the join must drop it. Customer 2 has
  // two orders and must appear twice.
  Exec("INSERT INTO orders VALUES (10, 2, 30), (11, 4, 5), (12, 2, 7.5), (13, 9, 1)");
  Qbe->AnswerTable = "answer";
  // The example element _c stands under ID in one table and CustID in the other and so joins them,
  // while Check picks the columns of the answer. Blanking ~label leaves a plain Check.
  Qbe->SetQBE(
      Lines({"Query", "", "ANSWER: :PRIV:ANSWER.DB", "", "customer.db | ID | Name          |",
             "            | _c | Check ~label |", "", "orders.db | CustID | Amount |",
             "          | _c     | Check  |", "", "EndQuery"})
          .get());
  Qbe->Open();
  TQuery sql(nullptr);
  sql.SetDatabaseName("TESTDB");
  // DISTINCT and the ordering mirror what the checked columns give: unique rows in column order.
  // Amounts sort as numbers, so 7.5 comes before 30, which as text would be the other way round.
  sql.SQL()->SetText(
      "SELECT DISTINCT c.Name, o.Amount FROM customer c JOIN orders o ON o.CustID = c.ID "
      "ORDER BY 1, 2");
  sql.Open();
  auto rows = [](TDataSet& DataSet) {
    std::vector<std::string> values;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
      values.push_back(DataSet.Fields()[0]->AsString() + "," + DataSet.Fields()[1]->AsString());
    return values;
  };
  EXPECT_EQ(rows(*Qbe), (std::vector<std::string>{"Name 2,7.5", "Name 2,30", "Name 4,5"}));
  EXPECT_EQ(rows(*Qbe), rows(sql));
  // SQLite writes the float itself here, hence 30.0 where the field's text above is 30.
  EXPECT_EQ(Scalar("SELECT group_concat(Name || ':' || Amount) FROM answer"),
            "Name 2:7.5,Name 2:30.0,Name 4:5.0");
  EXPECT_TRUE(Errors.empty());
}

// An action query changes the table, once, and leaves the dataset without a cursor.
TEST_F(wwQBETest, OnSQLiteAnActionQueryRunsOnceAndLeavesNoCursor) {
  // Customers 4 and 5 are deleted although Open throws: EAbort only says there are no rows to
  // show, so nothing reaches OnError either.
  Qbe->SetQBE(Lines({"Query", "customer | ID |", "delete | >= 4 |", "EndQuery"}).get());
  EXPECT_THROW(Qbe->Open(), EAbort);
  EXPECT_FALSE(Qbe->Active());
  EXPECT_EQ(Scalar("SELECT group_concat(ID) FROM customer"), "1,2,3");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(wwQBETest, TheTextRunsWithItsPropertiesAndItsVariablesBlanked) {
  Session().SetEngine(&Engine);
  // The fake engine answers with the rows of this SQL whatever the QBE text says, so the text that
  // was really sent is checked in the log instead.
  Engine.QBEAnswerSQL = "SELECT * FROM customer WHERE ID > 3";
  Qbe->AuxiliaryTables = false;
  Qbe->SetQBE(Lines({"Query", "customer | ID ~low |"}).get());
  Qbe->Open();
  EXPECT_EQ(Ids(*Qbe), (std::vector<int64_t>{4, 5}));
  // The properties must be set between allocating and preparing the statement. The lines are
  // joined by CR LF with none at the end, and "ID ~low |" arrives with three blanks, the
  // variable's own and the two around it.
  EXPECT_EQ(Engine.Log,
            (std::vector<std::string>{"alloc QBE", "property 0x60026 = 0", "property 0x60023 = 1",
                                      "prepare Query\r\ncustomer | ID   |", "execute"}));
  // Blanks as zero left off leaves the engine's default alone; a new text runs at once.
  Engine.Log.clear();
  Engine.QBEAnswerSQL = "SELECT * FROM customer WHERE ID = 1";
  Qbe->BlankAsZero = false;
  Qbe->AuxiliaryTables = true;
  // The dataset is still open from the first text, so no further Open is needed before reading the
  // rows.
  Qbe->SetQBE(Lines({"Query", "customer | ID |"}).get());
  EXPECT_EQ(Ids(*Qbe), (std::vector<int64_t>{1}));
  EXPECT_EQ(Engine.Log[1], "property 0x60026 = 1");
  // The text is prepared right after the first property: with BlankAsZero off, property 0x60023 is
  // not sent at all.
  EXPECT_EQ(Engine.Log[2], "prepare Query\r\ncustomer | ID |");
}

TEST_F(wwQBETest, APasswordErrorIsTriedAgainOnceThePromptAnswers) {
  Session().SetEngine(&Engine);
  Engine.QBEAnswerSQL = "SELECT * FROM customer";
  // The first attempt fails with eePassword, the prompt supplies the password, and the second
  // attempt succeeds. That is why one error is recorded although the query opens.
  Engine.Password = "secret";
  int asked = 0;
  Session().OnPassword = [&](std::string& Password) {
    Password = "secret";
    ++asked;
    return true;
  };
  Qbe->SetQBE(Lines({"Query", "customer |"}).get());
  Qbe->Open();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Qbe->RecordCount(), 5);
  EXPECT_EQ(Errors, (std::vector<TEngineResult>{eePassword}));
  // Without a password the opening fails.
  Qbe->Close();
  // The session remembers the accepted password; unless it is forgotten, reopening would succeed
  // without asking.
  Session().RemoveAllPasswords();
  Session().OnPassword = [](std::string&) { return false; };
  EXPECT_THROW(Qbe->Open(), EDatabaseError);
}

TEST_F(wwQBETest, AnActionQueryRunsOnceAndLeavesTheDatasetClosed) {
  Session().SetEngine(&Engine);
  // QBEAnswerSQL is left unset, so the fake engine returns no rows, as for an action query.
  // Counting "execute" matters because a second run would repeat the change.
  Qbe->SetQBE(Lines({"Query", "customer | delete |"}).get());
  EXPECT_THROW(Qbe->Open(), EAbort);
  EXPECT_FALSE(Qbe->Active());
  EXPECT_EQ(std::count(Engine.Log.begin(), Engine.Log.end(), "execute"), 1);
  Engine.Log.clear();
  // A text whose first line is empty is given up before the engine is called, so even the
  // allocation is missing from the log.
  Qbe->SetQBE(Lines({"", "customer |"}).get());
  EXPECT_THROW(Qbe->Open(), EAbort);
  EXPECT_TRUE(Engine.Log.empty());
}

TEST_F(wwQBETest, TheAnswerIsKeptAsTheAnswerTable) {
  Session().SetEngine(&Engine);
  Engine.QBEAnswerSQL = "SELECT * FROM customer WHERE ID < 3";
  Qbe->AnswerTable = "kept";
  Qbe->SetQBE(Lines({"Query", "customer |"}).get());
  // The answer is written to the table as part of opening: IDs 1 and 2 give two rows here, and ID
  // 5 alone gives one for the plain query below.
  Qbe->Open();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kept"), "2");
  TwwQuery query(nullptr);
  query.SetDatabaseName("TESTDB");
  query.SQL()->SetText("SELECT * FROM customer WHERE ID > 4");
  query.AnswerTableName = "kept2";
  query.Open();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM kept2"), "1");
}

TEST_F(wwQBETest, AQueryFiltersByItsOptionsAndAStoredProcedureAlways) {
  // On SQLite the table _procs plays the part of the stored procedures: a name and the SQL that is
  // run for it.
  Exec("CREATE TABLE _procs (name TEXT, sql TEXT)");
  Exec("INSERT INTO _procs VALUES ('everyone', 'SELECT * FROM customer')");
  // Both wrappers pass their own class to OnFilter; the rule is written once on the common base
  // and wrapped for each.
  auto evenOnly = [](TDataSet* DataSet, bool& Accept) {
    Accept = DataSet->FieldByName("ID")->AsInteger() % 2 == 0;
  };
  TwwQuery query(nullptr);
  query.SetDatabaseName("TESTDB");
  query.SQL()->SetText("SELECT * FROM customer");
  query.SetOnFilter([&](TwwQuery* Q, bool& Accept) { evenOnly(Q, Accept); });
  query.Open();
  EXPECT_EQ(Ids(query), (std::vector<int64_t>{2, 4}));
  // The callback stays assigned. Clearing the options while the query is open is enough to bring
  // all five records back.
  query.SetOnFilterOptions({});
  EXPECT_EQ(query.RecordCount(), 5);

  TwwStoredProc proc(nullptr);
  proc.SetDatabaseName("TESTDB");
  proc.SetStoredProcName("everyone");
  // The same empty options that switch the query's filter off have no effect on the procedure,
  // which still shows only 2 and 4.
  proc.SetOnFilterOptions({});
  proc.SetOnFilter([&](TwwStoredProc* P, bool& Accept) { evenOnly(P, Accept); });
  proc.Open();
  EXPECT_EQ(Ids(proc), (std::vector<int64_t>{2, 4}));
  EXPECT_FALSE(proc.IsSequenced());
  EXPECT_TRUE(Dialogs.empty());
}

}  // namespace
