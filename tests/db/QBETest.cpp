// Query by example on SQLite: texts and the rows they answer, the forms refused, and the
// action queries with their auxiliary tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/db/DBEngine.h"
#include "framework/db/QBE.h"
#include "tests/db/SQLiteFixture.h"

namespace {

using TRows = std::vector<std::string>;

// SetUp creates and fills two tables, then opens the engine's database that Run, Answer and
// SqlRows all use. Run leaves its outcome in Detail and Answered, so a test reads them before its
// next run.
class QBETest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    Exec(
        "CREATE TABLE customer (ID INTEGER PRIMARY KEY, Name VARCHAR(20), City VARCHAR(20), "
        "Credit FLOAT)");
    // The rows carry the edge cases: a zero credit (Davis) beside null ones (Baker, Evans), a null
    // city, a quote in O'Hara, and the underscore in b_rown, which is a wildcard in SQL's LIKE.
    Exec(
        "INSERT INTO customer VALUES (1, 'Adams', 'Boston', 100), (2, 'Baker', 'Austin', NULL), "
        "(3, 'Clark', 'Boston', 50), (4, 'Davis', 'Denver', 0), (5, 'O''Hara', 'New York', 75), "
        "(6, 'b_rown', 'Austin', -5), (7, 'Evans', NULL, NULL)");
    Exec("CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, CustID INTEGER, Amount FLOAT)");
    // Order 14 names customer 9, who does not exist, so a join must drop it.
    Exec(
        "INSERT INTO orders VALUES (10, 1, 250), (11, 1, 40), (12, 3, 75), (13, 5, 300), "
        "(14, 9, 10)");
    Database = Session().OpenDatabase("TESTDB");
  }
  void TearDown() override {
    // Let go before the base fixture takes its own part down, the reverse of the order in SetUp.
    Database.reset();
    SQLiteFixture::TearDown();
  }

  // Runs the lines as a QBE statement: its result, and the answer's rows (values joined by ",").
  TEngineResult Run(const std::string& Lines, TRows& Rows, bool BlankAsZero = false,
                    bool AuxiliaryTables = true) {
    // Cleared first, so that a refused text leaves no rows from an earlier run behind.
    Rows.clear();
    std::unique_ptr<TEngineStatement> statement;
    EXPECT_EQ(Session().Engine().AllocStatement(*Database, qlQBE, statement), eeNone);
    statement->SetProperty(spAuxiliaryTables, AuxiliaryTables ? 1 : 0);
    // Set only on request; otherwise the statement keeps its own default, which the tests expect
    // to leave blanks out of comparisons.
    if (BlankAsZero) statement->SetProperty(spBlankAsZero, 1);
    TEngineResult result = statement->Prepare("Query\r\n\r\n" + Lines + "\r\nEndQuery\r\n");
    Detail = statement->ErrorDetail;
    // A text refused here never reaches Execute, so Answered keeps the value of an earlier run; it
    // has meaning only after a statement was executed.
    if (result != eeNone) return result;
    std::unique_ptr<TCursorProvider> cursor;
    result = statement->Execute(cursor);
    Detail = statement->ErrorDetail;
    // An action query leaves the cursor null, and this flag tells that apart from a query that
    // answered no rows.
    Answered = cursor != nullptr;
    if (cursor) Rows = RowsOf(*cursor);
    return result;
  }
  TRows Answer(const std::string& Lines, bool BlankAsZero = false) {
    TRows rows;
    // EXPECT rather than ASSERT, because the method returns a value and GoogleTest's ASSERT macros
    // return without one. The engine's reason and the text are printed on failure.
    EXPECT_EQ(Run(Lines, rows, BlankAsZero), eeNone) << Detail << "\n" << Lines;
    return rows;
  }
  static TRows RowsOf(TCursorProvider& Cursor) {
    Cursor.Open();
    TRows rows;
    TRecordValues values;
    TBookmark bookmark;
    for (int i = 0; i < Cursor.RecordCount(); ++i) {
      Cursor.Fetch(i, values, bookmark);
      std::string row;
      // Values are joined as text, so customer 1 with amount 100 becomes "1,100". A null becomes
      // empty text and looks the same as an empty string.
      for (size_t k = 0; k < values.size(); ++k) row += (k ? "," : "") + values[k].AsString();
      rows.push_back(row);
    }
    return rows;
  }
  // The rows of a SQL statement through the engine, as Run gives them.
  TRows SqlRows(const std::string& Sql) {
    std::unique_ptr<TEngineStatement> statement;
    std::unique_ptr<TCursorProvider> cursor;
    EXPECT_EQ(Session().Engine().AllocStatement(*Database, qlSQL, statement), eeNone);
    EXPECT_EQ(statement->Prepare(Sql), eeNone) << statement->ErrorDetail;
    EXPECT_EQ(statement->Execute(cursor), eeNone) << statement->ErrorDetail;
    // A statement that gives no cursor answers an empty list instead of dereferencing null.
    return cursor ? RowsOf(*cursor) : TRows();
  }

  std::shared_ptr<TDatabase> Database;
  // The engine's explanation from the latest Prepare or Execute in Run, printed when an
  // expectation fails.
  std::string Detail;
  bool Answered = false;
};

TEST_F(QBETest, ChecksAndConditionsAnswerTheirRows) {
  struct TCase {
    const char* Lines;
    TRows Rows;
  };
  // Two results are easy to misread. "not Boston" includes Evans, whose city is null, while "<>
  // 100" leaves out Baker and Evans, whose credits are null. Sorted answers put capitals before
  // small letters, so b_rown comes last although it begins with a b.
  const std::vector<TCase> cases = {
      // Check: distinct, sorted; CheckDescending the other way; CheckPlus every row as found.
      {"customer.db | Name |\r\n | Check |",
       {"Adams", "Baker", "Clark", "Davis", "Evans", "O'Hara", "b_rown"}},
      {"customer.db | City |\r\n | Check |", {"", "Austin", "Boston", "Denver", "New York"}},
      {"customer.db | Name | City |\r\n | CheckDescending | Boston |", {"Clark", "Adams"}},
      {"customer.db | City |\r\n | CheckPlus |",
       {"Boston", "Austin", "Boston", "Denver", "New York", "Austin", ""}},
      // Comparisons, "," for all of them, "or" for either, "not", "blank".
      {"customer | Name | Credit |\r\n | Check | 100 |", {"Adams"}},
      {"customer | Name | Credit |\r\n | Check | >50 |", {"Adams", "O'Hara"}},
      {"customer | Name | Credit |\r\n | Check | <= 0 |", {"Davis", "b_rown"}},
      {"customer | Name | Credit |\r\n | Check | >= 50, < 100 |", {"Clark", "O'Hara"}},
      {"customer | Name | Credit |\r\n | Check | <> 100 |", {"Clark", "Davis", "O'Hara", "b_rown"}},
      {"customer | Name | City |\r\n | Check | Austin or Denver |", {"Baker", "Davis", "b_rown"}},
      {"customer | Name | City |\r\n | Check | not Boston |",
       {"Baker", "Davis", "Evans", "O'Hara", "b_rown"}},
      {"customer | Name | City |\r\n | Check | blank |", {"Evans"}},
      {"customer | Name | Credit |\r\n | Check | not blank, < 60 |", {"Clark", "Davis", "b_rown"}},
      {"customer | Name | City |\r\n | Check | New York |", {"O'Hara"}},
      // Patterns: ".." any run, "@" one character, ignoring case; quoted text is literal.
      {"customer | Name |\r\n | Check, B.. |", {"Baker", "b_rown"}},
      {"customer | Name |\r\n | Check, like cl@rk |", {"Clark"}},
      {"customer | Name |\r\n | Check, b_.. |", {"b_rown"}},
      {"customer | Name |\r\n | Check, \"B..\" |", {}},
      {"customer | Name |\r\n | Check, \"O'Hara\" or ..ams |", {"Adams", "O'Hara"}},
      // Rows not linked to each other: the union of their answers.
      {"customer | Name | City |\r\n | Check | Boston |\r\n | Check | Denver |",
       {"Adams", "Clark", "Davis"}},
  };
  // The text is added to the message because the loop runs on after a mismatch, and the line
  // number alone would not tell which case failed.
  for (const TCase& c : cases) EXPECT_EQ(Answer(c.Lines), c.Rows) << c.Lines;
}

// The must-show case: a check-marked join answers what the same join in SQL answers.
TEST_F(QBETest, ExampleElementsJoinTablesAsSQLJoinsThem) {
  // The shared _c links orders 10 and 11 to Adams, 12 to Clark and 13 to O'Hara. The SQL side
  // needs DISTINCT and ORDER BY because Check answers distinct, sorted rows. In the second query
  // 250 > 100, 75 > 50 and 300 > 75 pass while 40 > 100 does not; writing _C for _c shows that
  // element names ignore case.
  EXPECT_EQ(Answer("customer.db | ID | Name |\r\n"
                   "            | _c | Check |\r\n"
                   "\r\n"
                   "orders.db | CustID | Amount |\r\n"
                   "          | _c     | Check  |"),
            SqlRows("SELECT DISTINCT c.Name, o.Amount FROM customer c JOIN orders o ON "
                    "o.CustID = c.ID ORDER BY 1, 2"));
  // An example element as the value of a comparison: orders above the customer's credit.
  EXPECT_EQ(Answer("customer | ID | Credit |\r\n | _c | _cr |\r\n"
                   "orders | CustID | Amount |\r\n | _C | Check, > _cr |"),
            (TRows{"75", "250", "300"}));
}

TEST_F(QBETest, BlanksCompareAsZeroOnlyWhenAsked) {
  const char* lines = "customer | Name | Credit |\r\n | Check | < 10 |";
  EXPECT_EQ(Answer(lines), (TRows{"Davis", "b_rown"}));
  // Taken as zero, the null credits of Baker and Evans also fall below 10, joining Davis with 0
  // and b_rown with -5.
  EXPECT_EQ(Answer(lines, true), (TRows{"Baker", "Davis", "Evans", "b_rown"}));
}

// Dates and times are typed as the locale writes them (or as the file stores them), Booleans
// as True and False: each is compared as its column holds it.
class QBETypedColumnsTest : public QBETest {
 protected:
  void SetUp() override {
    QBETest::SetUp();
    // FormatSettings outlives the test, so the whole structure is kept here and put back in
    // TearDown; a test may then change it freely.
    Saved = FormatSettings;
    // Fixed values make the typed dates below mean the same whatever locale the machine has.
    FormatSettings.ShortDateFormat = "m/d/yyyy";
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    Exec(
        "CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Born DATE, Wakes TIME, "
        "Seen DATETIME, Active BOOLEAN)");
    // Old was seen at 23:00 on the last day of 2003, which separates comparing a full date and
    // time from comparing the day alone.
    Exec(
        "INSERT INTO people VALUES (1, 'Old', '2003-12-31', '06:30:00', '2003-12-31 23:00:00', "
        "0), (2, 'New', '2004-06-01', '07:15:00', '2004-06-01 08:00:00', 1)");
  }
  void TearDown() override {
    FormatSettings = Saved;
    QBETest::TearDown();
  }
  TFormatSettings Saved;
};

TEST_F(QBETypedColumnsTest, DatesTimesAndBooleansCompareAsTheirColumnsHoldThem) {
  struct TCase {
    const char* Lines;
    TRows Rows;
  };
  // A date without a time stands for its midnight, so "> 12/31/2003" also finds Old, seen at 23:00
  // that day. The two-digit year 03 is read as 2003, and the form 2003-12-31 is accepted although
  // the locale writes dates differently.
  const std::vector<TCase> cases = {
      {"people | Name | Born |\r\n | Check | >= 1/1/2004 |", {"New"}},
      {"people | Name | Born |\r\n | Check | 12/31/2003 |", {"Old"}},
      {"people | Name | Born |\r\n | Check | \"12/31/03\" |", {"Old"}},
      {"people | Name | Born |\r\n | Check | 2003-12-31 |", {"Old"}},
      {"people | Name | Born |\r\n | Check | blank |", {}},
      {"people | Name | Wakes |\r\n | Check | < 7:00 |", {"Old"}},
      {"people | Name | Wakes |\r\n | Check | 7:15 AM |", {"New"}},
      {"people | Name | Seen |\r\n | Check | 12/31/2003 11:00 PM |", {"Old"}},
      {"people | Name | Seen |\r\n | Check | > 12/31/2003 |", {"New", "Old"}},
      {"people | Name | Active |\r\n | Check | True |", {"New"}},
      {"people | Name | Active |\r\n | Check | T |", {"New"}},
      {"people | Name | Active |\r\n | Check | false |", {"Old"}},
      {"people | Name | Active |\r\n | Check | not F |", {"New"}},
      {"people | Name | Active |\r\n | Check | 1 |", {"New"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Answer(c.Lines), c.Rows) << c.Lines;
  // The database is already open when the format changes, so this shows that a later query follows
  // the new settings rather than those in force at opening.
  FormatSettings.ShortDateFormat = "d.m.yyyy";
  FormatSettings.DateSeparator = '.';
  EXPECT_EQ(Answer("people | Name | Born |\r\n | Check | 31.12.2003 |"), TRows{"Old"});
}

// Values stored in the other forms the dataset reads (ISO with a "T", times without seconds,
// the texts True and False, any number for True) are matched as the dataset reads them.
TEST_F(QBETypedColumnsTest, ConditionsMatchWhatTheDatasetReadsTheColumnAs) {
  // Tee and Word hold the same day and the same moment in different spellings, so comparing the
  // stored texts would not match both with one typed value.
  Exec(
      "INSERT INTO people VALUES (3, 'Tee', '2004-01-05T00:00:00', '08:30', "
      "'2004-01-05T10:00', 'True'), (4, 'Word', '2004-01-05 00:00', '18:45:30.250', "
      "'2004-01-05 10:00:00', 'false')");
  TRows rows;
  // ASSERT, since the expected rows below include Seven. The 7 typed for a Boolean is stored as 1,
  // not as 7.
  ASSERT_EQ(Run("people | ID | Name | Active |\r\ninsert | 5 | Seven | 7 |", rows), eeNone)
      << Detail;
  EXPECT_EQ(Scalar("SELECT Active FROM people WHERE ID = 5"), "1") << "stored as the dataset does";
  // Written by plain SQL, so the 6 stays in the column as it is and gives a True that is stored
  // neither as 1 nor as text.
  Exec("INSERT INTO people (ID, Name, Active) VALUES (6, 'Six', 6)");
  struct TCase {
    const char* Lines;
    TRows Rows;
  };
  // Any nonzero number reads as True, so the condition 7 finds the rows holding 1, 6 and the text
  // True alike. "> 18:45" finds Word because its stored time runs 30.25 seconds past that minute.
  const std::vector<TCase> cases = {
      {"people | Name | Born |\r\n | Check | 1/5/2004 |", {"Tee", "Word"}},
      {"people | Name | Born |\r\n | Check | < 1/6/2004 |", {"Old", "Tee", "Word"}},
      {"people | Name | Wakes |\r\n | Check | 8:30 |", {"Tee"}},
      {"people | Name | Wakes |\r\n | Check | > 18:45 |", {"Word"}},
      {"people | Name | Seen |\r\n | Check | 1/5/2004 10:00 AM |", {"Tee", "Word"}},
      {"people | Name | Active |\r\n | Check | True |", {"New", "Seven", "Six", "Tee"}},
      {"people | Name | Active |\r\n | Check | 7 |", {"New", "Seven", "Six", "Tee"}},
      {"people | Name | Active |\r\n | Check | not True |", {"Old", "Word"}},
      {"people | Name | Active |\r\n | Check | <> True |", {"Old", "Word"}},
      {"people | Name | Active |\r\n | Check | False |", {"Old", "Word"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Answer(c.Lines), c.Rows) << c.Lines;

  // The same rows are read through a dataset, so the expected list comes from the dataset's own
  // reading of the column and not from a fixed list.
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("people");
  table.Open();
  TRows readTrue;
  for (table.First(); !table.Eof(); table.Next())
    if (table.FieldByName("Active")->AsBoolean())
      readTrue.push_back(table.FieldByName("Name")->AsString());
  table.Close();
  // The table gives the rows in its own order, while Check answers them sorted by name.
  std::sort(readTrue.begin(), readTrue.end());
  EXPECT_EQ(Answer("people | Name | Active |\r\n | Check | True |"), readTrue);

  // Rows 1 and 4 hold 0 and false, so they are changed to 1. Row 3's text True and row 6's number
  // 6 already read as True and must keep their stored form.
  ASSERT_EQ(Run("people | Active |\r\n | not True, changeto True |", rows), eeNone) << Detail;
  EXPECT_EQ(Scalar("SELECT group_concat(ID || ':' || Active) FROM people"),
            "1:1,2:1,3:True,4:1,5:1,6:6")
      << "only the records read as False were changed";
}

// A value its column cannot hold is refused, never compared as a text that answers wrongly.
TEST_F(QBETypedColumnsTest, AValueItsColumnCannotHoldIsRefused) {
  TRows rows;
  // Each text is well formed but has a value of the wrong kind: a time for a date, a date for a
  // time, a time without its day, a pattern on a date. The last one is an insert, so a refusal
  // that came too late would leave a row behind.
  for (const char* lines : {
           "people | Name | Born |\r\n | Check | 13/45/2004 |",
           "people | Name | Born |\r\n | Check | yesterday |",
           "people | Name | Born |\r\n | Check | 7:00 |",
           "people | Name | Born |\r\n | Check | 1/.. |",
           "people | Name | Wakes |\r\n | Check | 1/1/2004 |",
           "people | Name | Seen |\r\n | Check | 8:00 |",
           "people | Name | Active |\r\n | Check | maybe |",
           "people | ID | Born |\r\ninsert | 3 | soon |",
       }) {
    EXPECT_EQ(Run(lines, rows), eeNotSupported) << lines;
    EXPECT_FALSE(Detail.empty()) << lines;
  }
  // Still the two rows from SetUp, so the refused insert wrote nothing.
  EXPECT_EQ(SqlRows("SELECT count(*) FROM people"), TRows{"2"});
}

// An inserted or changed date is stored as the dataset layer stores dates, so it reads back.
TEST_F(QBETypedColumnsTest, AnInsertedOrChangedDateReadsBackAsADate) {
  TRows rows;
  ASSERT_EQ(
      Run("people | ID | Name | Born | Active |\r\ninsert | 3 | Zed | 1/5/2004 | True |", rows),
      eeNone)
      << Detail;
  // One cell holds both parts: the condition picks the rows by their old value, and changeto gives
  // the new one. Only Old was born on 12/31/2003.
  ASSERT_EQ(Run("people | Born |\r\n | 12/31/2003, changeto 1/2/2004 |", rows), eeNone) << Detail;
  // The stored form is year, month, day with leading zeros, even though the values were typed as
  // month/day/year.
  EXPECT_EQ(Scalar("SELECT group_concat(Born || ':' || Active) FROM people"),
            "2004-01-02:0,2004-06-01:1,2004-01-05:1");
  // Opened after both queries, so the table reads what they wrote.
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("people");
  table.Open();
  ASSERT_TRUE(table.Locate("ID", {3}, {}));
  EXPECT_EQ(table.FieldByName("Born")->AsDateTime(), EncodeDate(2004, 1, 5));
  EXPECT_EQ(table.FieldByName("Born")->Text(), "1/5/2004");
}

TEST_F(QBETest, FormsOutsideTheLanguageRunHereAreRefusedWithTheirReason) {
  struct TCase {
    const char* Lines;
    TEngineResult Result;
  };
  // The result tells the kinds of refusal apart: eeNotSupported for forms that are not run, such
  // as calc, groups, sorting or unlinked tables; eeInvalidParameter for an unknown column, an
  // element such as _x that no other cell defines, an unclosed quote or a surplus cell; and
  // eeNoSuchTable for a missing table.
  const std::vector<TCase> cases = {
      {"customer | Name | Credit |\r\n | Check | calc Credit * 2 |", eeNotSupported},
      {"customer | Credit |\r\n | CheckGroup |", eeNotSupported},
      {"customer | Name |\r\n | Check, today |", eeNotSupported},
      {"SORT: customer.db -> Name", eeNotSupported},
      {"customer | Name |\r\nset | Check |", eeNotSupported},
      {"customer | Name |", eeNotSupported},
      {"customer | Name | City |\r\n | Check | Boston |\r\n | Check | Check |", eeNotSupported},
      {"customer | Name |\r\n | Check |\r\norders | Amount |\r\n | > 5 |", eeNotSupported},
      {"customer | Name |\r\ndelete | Check |", eeNotSupported},
      {"customer | Name | City |\r\n | Check | changeto Rome |", eeNotSupported},
      {"customer | Nope |\r\n | Check |", eeInvalidParameter},
      {"customer | Name | Credit |\r\n | Check | > _x |", eeInvalidParameter},
      {"customer | Name |\r\n | Check, \"open |", eeInvalidParameter},
      {"customer | Name |\r\n | Check | 1 | 2 |", eeInvalidParameter},
      {"nowhere.db | Name |\r\n | Check |", eeNoSuchTable},
  };
  TRows rows;
  for (const TCase& c : cases) {
    EXPECT_EQ(Run(c.Lines, rows), c.Result) << c.Lines;
    EXPECT_FALSE(Detail.empty()) << c.Lines;
  }
  // Run wraps its lines in Query and EndQuery, so a text without them has to be prepared directly.
  std::unique_ptr<TEngineStatement> statement;
  Session().Engine().AllocStatement(*Database, qlQBE, statement);
  EXPECT_EQ(statement->Prepare("customer | Name |\r\n | Check |"), eeInvalidParameter)
      << "a text begins with the line Query";
}

TEST_F(QBETest, ActionQueriesChangeTheTablesAndAnswerNoRows) {
  TRows rows;
  // The customers in Boston are 1 and 3, so _c deletes orders 10, 11 and 12. Order 13 belongs to
  // customer 5, and order 14 to no customer at all.
  ASSERT_EQ(Run("customer | ID | City |\r\n | _c | Boston |\r\n"
                "orders | CustID |\r\ndelete | _c |",
                rows),
            eeNone)
      << Detail;
  EXPECT_FALSE(Answered);
  EXPECT_EQ(SqlRows("SELECT OrderNo FROM orders"), (TRows{"13", "14"}));
  // The first two parts add an order for each customer with a credit above 60, Adams with 100 and
  // O'Hara with 75. The last part inserts into a second table. No OrderNo is given, so SQLite
  // assigns the numbers after 14.
  const char* inserts =
      "customer | ID | Credit |\r\n | _i | _cr, > 60 |\r\n"
      "orders | CustID | Amount |\r\ninsert | _i | _cr |\r\n"
      "customer | ID | Name |\r\ninsert | 20 | Zed |";
  EXPECT_EQ(Run(inserts, rows), eeNotSupported) << "an auxiliary table holds one table's rows";
  // The same text runs once auxiliary tables are turned off. Exactly two new orders are expected
  // afterwards, so the refused run must not have added any.
  ASSERT_EQ(Run(inserts, rows, false, false), eeNone) << Detail;
  EXPECT_EQ(SqlRows("SELECT CustID, Amount FROM orders WHERE OrderNo > 14"),
            (TRows{"1,100", "5,75"}));
  EXPECT_EQ(SqlRows("SELECT Name FROM customer WHERE ID = 20"), TRows{"Zed"});
  // The two lines are separate changes: customers 1 and 3 move to Cambridge, and customers 2 and
  // 6, in Austin, each get their own name as city, because _n takes its value from the Name cell
  // of the same row.
  ASSERT_EQ(Run("customer | Name | City |\r\n |    | Boston, changeto Cambridge |\r\n"
                " | _n | Austin, changeto _n |",
                rows),
            eeNone)
      << Detail;
  // The last two empty texts are the null cities of Evans and of the inserted Zed.
  EXPECT_EQ(SqlRows("SELECT City FROM customer ORDER BY ID"),
            (TRows{"Cambridge", "Baker", "Cambridge", "Denver", "New York", "b_rown", "", ""}));
}

// The rows an action query took away or changed stay readable, as they were, on the
// connection that ran it; inserted rows as written. Without auxiliary tables none are made.
TEST_F(QBETest, AuxiliaryTablesKeepTheRowsAnActionTouched) {
  TRows rows;
  // One action of each kind, on rows the others do not touch, so that each auxiliary table has
  // contents of its own to check.
  ASSERT_EQ(Run("orders | CustID |\r\ndelete | 1 |\r\n"
                "customer | City |\r\n | Boston, changeto Rome |\r\n"
                "customer | ID | Name |\r\ninsert | 30 | New |",
                rows),
            eeNone)
      << Detail;
  // SQLite's temp schema belongs to one connection, so these tables are read through SqlRows,
  // which uses the same Database as Run.
  EXPECT_EQ(SqlRows("SELECT OrderNo FROM temp.Deleted"), (TRows{"10", "11"}));
  // Both rows, Adams and Clark, show the city from before the change; customer itself now has
  // Rome.
  EXPECT_EQ(SqlRows("SELECT City FROM temp.Changed"), (TRows{"Boston", "Boston"}));
  EXPECT_EQ(SqlRows("SELECT Name FROM temp.Inserted"), TRows{"New"});
  ASSERT_EQ(Run("orders | CustID |\r\ndelete | 3 |", rows, false, false), eeNone) << Detail;
  // With auxiliary tables off, deleting order 12 leaves the earlier Deleted table alone: it is
  // neither emptied nor added to.
  EXPECT_EQ(SqlRows("SELECT OrderNo FROM temp.Deleted"), (TRows{"10", "11"}));
  EXPECT_EQ(SqlRows("SELECT count(*) FROM orders"), TRows{"2"});
}

// A failing action takes back the ones before it.
TEST_F(QBETest, AnActionQueryChangesAllOrNothing) {
  TRows rows;
  // The delete succeeds first; then the insert fails because ID 1 is already a primary key. Order
  // 10 must therefore come back. Any error will do, so the code is not fixed to one value.
  EXPECT_NE(Run("orders | OrderNo |\r\ndelete | 10 |\r\n"
                "customer | ID | Name |\r\ninsert | 1 | Twice |",
                rows),
            eeNone);
  EXPECT_EQ(SqlRows("SELECT count(*) FROM orders WHERE OrderNo = 10"), TRows{"1"});
  EXPECT_EQ(SqlRows("SELECT Name FROM customer WHERE ID = 1"), TRows{"Adams"});
}

}  // namespace
