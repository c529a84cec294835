// What a post on a SQLite table guarantees: the record is written once or not at all, a
// change made by another dataset or program since the record was read is neither lost nor
// overwritten, a required field is not posted empty, a new detail record belongs to its
// master, and a connection whose write was refused is left ready for the next one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "tests/db/BackToBackPoster.h"
#include "tests/db/SQLiteFixture.h"

namespace {

class SQLitePostTest : public SQLiteFixture {
 protected:
  static std::string MessageOf(const std::function<void()>& Action) {
    try {
      Action();
    } catch (const EDatabaseError& E) {
      return E.what();
    }
    return "";
  }
  // Runs Action in a child process, on a connection of its own to the test's file under the
  // alias "OTHER"; true when it succeeded. Nothing of ours is used in the child: it only
  // opens, writes and leaves.
  bool InAnotherProgram(const std::function<void()>& Action) {
    const pid_t child = fork();
    if (child == 0) {
      int code = 1;
      try {
        Session().AddAlias("OTHER", FileName);
        Action();
        code = 0;
      } catch (...) {
      }
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// The row is committed before the rows are listed again: a filter raising then must not leave
// the record in insert state, where posting it again would write it twice.
TEST_F(SQLitePostTest, AFailureAfterTheWriteLeavesTheWrittenRecordBrowsedAndWrittenOnce) {
  MakeCustomers(3);
  auto table = OpenTable("customer");
  table->SetIndexFieldNames("Name");
  bool raise = false;
  TFilterHandle filter = table->AddFilter([&raise](TDataSet*, bool&) {
    if (raise) throw EDatabaseError("The filter failed");
  });
  table->ActivateFilter(filter);
  raise = true;
  table->Append();
  table->FieldByName("Name")->SetAsString("New");
  std::string message = MessageOf([&] { table->Post(); });
  EXPECT_NE(message.find("was written"), std::string::npos) << message;
  EXPECT_NE(message.find("The filter failed"), std::string::npos) << message;
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "New");
  EXPECT_EQ(table->RecordCount(), 4);
  EXPECT_THROW(table->Post(), EDatabaseError);
  table->CheckBrowseMode();
  EXPECT_EQ(Scalar("SELECT count(*) FROM customer WHERE Name = 'New'"), "1");
}

// Another program reading in a transaction keeps the commit from taking the file: the post is
// refused after the wait, and the connection must not stay in the transaction it had begun,
// where every later post would be kept back and lost on closing.
TEST_F(SQLitePostTest, APostRefusedWhileAnotherProgramReadsLetsTheNextPostsReachTheFile) {
  MakeCustomers(1);
  Session().OpenDatabase("TESTDB")->SetBusyTimeout(20);
  auto table = OpenTable("customer");
  Exec("BEGIN");
  EXPECT_EQ(Scalar("SELECT count(*) FROM customer"), "1");
  table->Append();
  table->FieldByName("Name")->SetAsString("First");
  EXPECT_THROW(table->Post(), EDBEngineError);
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "First");
  Exec("COMMIT");
  table->Post();
  for (const char* name : {"Second", "Third"}) {
    table->Append();
    table->FieldByName("Name")->SetAsString(name);
    table->Post();
  }
  table.reset();
  Session().CloseDatabases();
  EXPECT_EQ(Scalar("SELECT group_concat(Name, ',') FROM (SELECT Name FROM customer WHERE ID > 1 "
                   "ORDER BY ID)"),
            "First,Second,Third");
}

// Holds the file from our next reading just after our write committed, as another program
// does that commits while a third one reads at length: the long reader's shared lock keeps
// that program's commit waiting, and the lock its commit waits with keeps every new reader
// out. Armed, it does so when the dataset next leaves its edit state (in a post or a delete,
// after the commit and before the records are read again); Release lets both finish.
class TCommitBesideALongReader {
 public:
  TCommitBesideALongReader(TDataSet& DataSet, std::string FileName)
      : FFileName(std::move(FileName)) {
    FSource.SetDataSet(&DataSet);
    FRows.SetDataSource(&FSource);
    FRows.SetBufferCount(3);
    FSource.OnStateChange = [this, &DataSet](TObject*) {
      if (FArmed && DataSet.State() == dsBrowse) Hold();
    };
  }
  ~TCommitBesideALongReader() { Release(); }
  void Arm() { FArmed = true; }
  void Release() {
    if (FReader) sqlite3_exec(FReader, "COMMIT", nullptr, nullptr, nullptr);
    if (FWriter.joinable()) FWriter.join();
    sqlite3_close(FReader);
    FReader = nullptr;
  }

 private:
  void Hold() {
    FArmed = false;
    ASSERT_EQ(sqlite3_open(FFileName.c_str(), &FReader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(FReader, "BEGIN; SELECT count(*) FROM customer", nullptr, nullptr, nullptr),
        SQLITE_OK);
    FWriter = std::thread([this] {
      sqlite3* writer = nullptr;
      sqlite3_open(FFileName.c_str(), &writer);
      sqlite3_busy_timeout(writer, 60000);
      sqlite3_exec(writer, "INSERT INTO customer (Name) VALUES ('Theirs')", nullptr, nullptr,
                   nullptr);
      sqlite3_close(writer);
    });
    ASSERT_TRUE(ReadersKeptOut()) << "the other program's commit never waited";
  }
  // Waits until a new reader is refused: the other program's commit holds the file.
  bool ReadersKeptOut() {
    sqlite3* probe = nullptr;
    sqlite3_open(FFileName.c_str(), &probe);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool refused = false;
    while (!refused && std::chrono::steady_clock::now() < bound) {
      refused = sqlite3_exec(probe, "SELECT count(*) FROM customer", nullptr, nullptr, nullptr) ==
                SQLITE_BUSY;
      if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sqlite3_close(probe);
    return refused;
  }

  std::string FFileName;
  TDataSource FSource{nullptr};
  // The rows a grid shows around the current record.
  TDataLink FRows;
  bool FArmed = false;
  sqlite3* FReader = nullptr;
  std::thread FWriter;
};

// A write that committed is never reported as refused, also when reading the records again
// finds the file busy: the caller would write it again (a relative change twice, a delete of
// the record after it). The dataset browses what it wrote and raises ERecordWritten.
TEST_F(SQLitePostTest, AWriteThatCommittedIsNotRefusedWhenTheFileIsBusyAfterIt) {
  struct TCase {
    const char* Name;
    std::function<void(TTable&)> Write;
    const char* StoredSql;
    const char* Stored;
    const char* ShownField;
    const char* Shown;
    // The record before it, shown on Prior.
    const char* Before;
  };
  const TCase cases[] = {
      {"edit",
       [](TTable& T) {
         T.Edit();
         T.FieldByName("Price")->SetAsFloat(T.FieldByName("Price")->AsFloat() + 100);
         T.Post();
       },
       "SELECT Price FROM customer WHERE ID = 131", "296.5", "Price", "296.5", "Name 130"},
      {"append",
       [](TTable& T) {
         T.Append();
         T.FieldByName("Name")->SetAsString("New");
         T.Post();
       },
       "SELECT count(*) FROM customer WHERE Name = 'New'", "1", "Name", "New", "Name 200"},
      {"delete while editing",
       [](TTable& T) {
         T.Last();
         T.Edit();
         T.Delete();
       },
       "SELECT count(*) FROM customer WHERE Name = 'Name 200'", "0", "Name", "Name 199",
       "Name 198"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeCustomers(200);
    Session().OpenDatabase("TESTDB")->SetBusyTimeout(50);
    auto table = OpenTable("customer");
    table->MoveBy(130);
    TCommitBesideALongReader busy(*table, FileName);
    busy.Arm();
    std::string message;
    try {
      c.Write(*table);
    } catch (const ERecordWritten& E) {
      message = E.what();
    } catch (const std::exception& E) {
      ADD_FAILURE() << "raised as a refusal: " << E.what();
    }
    busy.Release();
    EXPECT_NE(message.find("but reading the records again failed"), std::string::npos) << message;
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName(c.ShownField)->AsString(), c.Shown);
    table->CheckBrowseMode();
    EXPECT_EQ(Scalar(c.StoredSql), c.Stored) << "written once";
    table->Prior();
    EXPECT_EQ(table->FieldByName("Name")->AsString(), c.Before);
    EXPECT_EQ(Scalar("SELECT count(*) FROM customer WHERE Name = 'Theirs'"), "1");
    table.reset();
    Session().CloseDatabases();
    Exec("DROP TABLE customer");
  }
}

// Each dataset writes only the fields its post changed, so one's change of a field is not
// undone by another's post of the record; a post or delete over a change the dataset never
// read is refused, keeping what the user typed.
TEST_F(SQLitePostTest, TwoDatasetsKeepEachOthersChangesAndRefuseToOverwriteThem) {
  MakeCustomers(2);
  auto a = OpenTable("customer"), b = OpenTable("customer");
  a->Edit();
  a->FieldByName("Name")->SetAsString("Named by A");
  a->Post();
  b->Edit();
  b->FieldByName("Price")->SetAsFloat(9.25);
  b->Post();
  EXPECT_EQ(Scalar("SELECT Name || '/' || Price FROM customer WHERE ID = 1"), "Named by A/9.25");

  a->Edit();
  a->FieldByName("Price")->SetAsFloat(7);
  EXPECT_NE(MessageOf([&] { a->Post(); }).find("changed by another user"), std::string::npos);
  EXPECT_EQ(a->State(), dsEdit);
  EXPECT_EQ(a->FieldByName("Price")->AsFloat(), 7);
  EXPECT_NE(MessageOf([&] { a->Delete(); }).find("changed by another user"), std::string::npos);
  EXPECT_EQ(Scalar("SELECT Price FROM customer WHERE ID = 1"), "9.25");
  a->Cancel();
  a->Refresh();
  a->Edit();
  a->FieldByName("Price")->SetAsFloat(7);
  a->Post();
  EXPECT_EQ(Scalar("SELECT Name || '/' || Price FROM customer WHERE ID = 1"), "Named by A/7.0");
}

TEST_F(SQLitePostTest, AChangeByAnotherProgramIsKeptAndNotOverwritten) {
  MakeCustomers(2);
  auto table = OpenTable("customer");
  table->Next();
  ASSERT_TRUE(InAnotherProgram([] {
    TTable other(nullptr);
    other.SetDatabaseName("OTHER");
    other.SetTableName("customer");
    other.Open();
    other.Next();
    other.Edit();
    other.FieldByName("Name")->SetAsString("Other program");
    other.Post();
  }));
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  EXPECT_NE(MessageOf([&] { table->Post(); }).find("changed by another user"), std::string::npos);
  EXPECT_EQ(table->State(), dsEdit);
  table->Cancel();
  table->Edit();
  table->FieldByName("Price")->SetAsFloat(4);
  table->Post();
  EXPECT_EQ(Scalar("SELECT Name || '/' || Price FROM customer WHERE ID = 2"), "Other program/4.0");
}

// After a post refused over another program's change, Cancel shows the record as that program
// left it, so that the user's next edit of it is written without a Refresh.
TEST_F(SQLitePostTest, CancelAfterARefusedPostShowsTheRecordAsAnotherProgramLeftIt) {
  MakeCustomers(2);
  auto table = OpenTable("customer");
  Exec("UPDATE customer SET Name = 'Theirs' WHERE ID = 1");
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  EXPECT_NE(MessageOf([&] { table->Post(); }).find("changed by another user"), std::string::npos);
  table->Cancel();
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "Theirs");
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  table->Post();
  EXPECT_EQ(Scalar("SELECT Name FROM customer WHERE ID = 1"), "Ours");
}

TEST_F(SQLitePostTest, APostOrDeleteOfARecordAnotherProgramDeletedSaysItWasDeleted) {
  MakeCustomers(2);
  auto table = OpenTable("customer");
  table->Next();
  Exec("DELETE FROM customer WHERE ID = 2");
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  const std::string deleted = "The record was deleted by another user since it was read";
  EXPECT_EQ(MessageOf([&] { table->Post(); }), deleted);
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_EQ(MessageOf([&] { table->Delete(); }), deleted);
  EXPECT_EQ(table->State(), dsBrowse) << "the edit goes with the record it was of";
  EXPECT_EQ(Scalar("SELECT count(*) FROM customer"), "1");
}

// Cancel after a post refused over a record another program deleted takes the record out of
// the view, as a delete of our own would: no blank record is left to edit, counted or moved on.
TEST_F(SQLitePostTest, CancelAfterAPostRefusedOverADeletedRecordTakesItOutOfTheView) {
  MakeCustomers(1000);
  auto table = OpenTable("customer");
  table->MoveBy(499);
  ASSERT_EQ(table->FieldByName("ID")->AsInteger(), 500);
  Exec("DELETE FROM customer WHERE ID = 500");
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  EXPECT_NE(MessageOf([&] { table->Post(); }).find("deleted by another user"), std::string::npos);
  table->Cancel();
  EXPECT_EQ(table->RecordCount(), 999);
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 501) << "the record after it is current";
  table->Prior();
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 499);
  table->Next();
  table->Edit();
  table->FieldByName("Name")->SetAsString("Ours");
  table->Post();
  EXPECT_EQ(Scalar("SELECT Name FROM customer WHERE ID = 501"), "Ours");
  table->Last();
  EXPECT_EQ(table->RecNo(), 999);
}

// A delete refused over a record another program deleted takes the record out of the view all
// the same, browsed or edited: the record after it is current, and no blank record is counted.
TEST_F(SQLitePostTest, ADeleteRefusedOverARecordAnotherProgramDeletedTakesItOutOfTheView) {
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "browsing");
    MakeCustomers(1000);
    auto table = OpenTable("customer");
    table->MoveBy(500);
    ASSERT_EQ(table->FieldByName("ID")->AsInteger(), 501);
    Exec("DELETE FROM customer WHERE ID = 501");
    if (editing) {
      table->Edit();
      table->FieldByName("Name")->SetAsString("Ours");
    }
    EXPECT_EQ(MessageOf([&] { table->Delete(); }),
              "The record was deleted by another user since it was read");
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->RecordCount(), 999);
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 502) << "the record after it is current";
    table->Prior();
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 500);
    table->Last();
    EXPECT_EQ(table->RecNo(), 999);
    table.reset();
    Exec("DROP TABLE customer");
  }
}

// A column another program renamed or dropped under an open table is named in the error of
// a read or a post: its name is never read as its value, nor the post refused as a change by
// another user.
TEST_F(SQLitePostTest, AColumnAnotherProgramRenamedOrDroppedIsNamedInTheError) {
  for (const char* change : {"ALTER TABLE customer RENAME COLUMN Name TO Title",
                             "ALTER TABLE customer DROP COLUMN Name"}) {
    SCOPED_TRACE(change);
    MakeCustomers(2);
    auto table = OpenTable("customer");
    Exec(change);
    table->Edit();
    table->FieldByName("Name")->SetAsString("Ours");
    const std::string posting = MessageOf([&] { table->Post(); });
    EXPECT_NE(posting.find("no such column: Name"), std::string::npos) << posting;
    EXPECT_EQ(table->State(), dsEdit);
    table->Cancel();
    const std::string reading = MessageOf([&] { table->Refresh(); });
    EXPECT_NE(reading.find("no such column: Name"), std::string::npos)
        << reading << " / Name read as " << table->FieldByName("Name")->AsString();
    table.reset();
    Exec("DROP TABLE customer");
  }
}

// A column that takes no null makes its field required: the dataset refuses the post, naming
// the field, and keeps the record in insert state.
TEST_F(SQLitePostTest, ANullInAColumnDeclaredNotNullIsRefusedNamingTheField) {
  Exec("CREATE TABLE part (ID INTEGER PRIMARY KEY NOT NULL, Name VARCHAR(20) NOT NULL, Note TEXT)");
  auto table = OpenTable("part");
  EXPECT_TRUE(table->FieldByName("Name")->Required());
  EXPECT_FALSE(table->FieldByName("Note")->Required());
  EXPECT_FALSE(table->FieldByName("ID")->Required()) << "the table numbers a null key";
  table->Append();
  table->FieldByName("Note")->SetAsString("no name");
  EXPECT_EQ(MessageOf([&] { table->Post(); }), "Field 'Name' must have a value");
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_EQ(table->FieldByName("Note")->AsString(), "no name");
  EXPECT_EQ(Scalar("SELECT count(*) FROM part"), "0");
  table->FieldByName("Name")->SetAsString("Bolt");
  table->Post();
  EXPECT_EQ(Scalar("SELECT ID || Name FROM part"), "1Bolt");
}

// A column's default is the table's to give: a new record that leaves the field empty gets
// it, a typed value is written instead, and a NOT NULL column with a default asks a new record
// for none.
TEST_F(SQLitePostTest, ANewRecordLeftEmptyTakesTheTablesDefaults) {
  Exec(
      "CREATE TABLE task (ID INTEGER PRIMARY KEY, Title VARCHAR(20), State VARCHAR(10) DEFAULT "
      "'new', Priority INTEGER NOT NULL DEFAULT 3, Due DATE DEFAULT '2004-01-05', Done BOOLEAN "
      "NOT NULL DEFAULT 0, Note TEXT DEFAULT NULL)");
  auto table = OpenTable("task");
  table->Append();
  EXPECT_FALSE(table->FieldByName("Priority")->Required());
  EXPECT_FALSE(table->FieldByName("Done")->Required());
  table->FieldByName("Title")->SetAsString("Write");
  table->Post();
  EXPECT_EQ(table->FieldByName("State")->AsString(), "new");
  EXPECT_EQ(table->FieldByName("Priority")->AsInteger(), 3);
  EXPECT_EQ(table->FieldByName("Due")->AsDateTime(), EncodeDate(2004, 1, 5));
  EXPECT_FALSE(table->FieldByName("Done")->AsBoolean());
  EXPECT_TRUE(table->FieldByName("Note")->IsNull());
  EXPECT_EQ(Scalar("SELECT State || Priority || Due || Done FROM task"), "new32004-01-050");
  table->Append();
  table->FieldByName("State")->SetAsString("held");
  table->FieldByName("Priority")->SetAsInteger(1);
  table->Post();
  EXPECT_EQ(Scalar("SELECT State || Priority FROM task WHERE ID = 2"), "held1");
}

// The default fills only a new record: an edit that empties a NOT NULL column with a default
// is refused by the dataset, naming the field, before the table sees it.
TEST_F(SQLitePostTest, AnEditThatEmptiesANotNullColumnWithADefaultIsRefusedNamingTheField) {
  Exec("CREATE TABLE t (ID INTEGER PRIMARY KEY, Qty INTEGER NOT NULL DEFAULT 1, Note TEXT)");
  Exec("INSERT INTO t VALUES (1, 5, 'five')");
  auto table = OpenTable("t");
  table->Edit();
  EXPECT_TRUE(table->FieldByName("Qty")->Required());
  table->FieldByName("Qty")->Clear();
  table->FieldByName("Note")->SetAsString("none");
  EXPECT_EQ(MessageOf([&] { table->Post(); }), "Field 'Qty' must have a value");
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_EQ(table->FieldByName("Note")->AsString(), "none");
  EXPECT_EQ(Scalar("SELECT Qty || Note FROM t"), "5five");
  table->Cancel();
  EXPECT_TRUE(table->FieldByName("Qty")->Required()) << "browsing";
}

// A record added to a detail takes the master's key in its link fields before OnNewRecord
// runs, so the posted record stays in the detail instead of being orphaned.
TEST_F(SQLitePostTest, ANewDetailRecordTakesTheMastersKeyAndStaysInTheDetail) {
  Exec("CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, Customer TEXT)");
  Exec("INSERT INTO orders VALUES (1, 'A'), (2, 'B')");
  Exec("CREATE TABLE items (OrderNo INTEGER, Part TEXT, Qty INTEGER)");
  Exec("CREATE INDEX byOrder ON items (OrderNo)");
  Exec("INSERT INTO items VALUES (1, 'Bolt', 4)");
  auto orders = OpenTable("orders");
  TDataSource source(nullptr);
  source.SetDataSet(orders.get());
  TTable items(nullptr);
  items.SetDatabaseName("TESTDB");
  items.SetTableName("items");
  items.SetIndexName("byOrder");
  items.SetMasterSource(&source);
  items.SetMasterFields("OrderNo");
  Variant seen;
  items.OnNewRecord = [&seen](TDataSet* DataSet) {
    seen = DataSet->FieldByName("OrderNo")->Value();
    DataSet->FieldByName("Qty")->SetAsInteger(1);
  };
  items.Open();
  orders->Next();
  EXPECT_TRUE(items.IsEmpty());
  items.Append();
  EXPECT_EQ(seen, Variant(int64_t{2}));
  EXPECT_FALSE(items.Modified()) << "the defaults are no change of the user's";
  items.FieldByName("Part")->SetAsString("Nut");
  items.Post();
  EXPECT_EQ(items.RecordCount(), 1);
  EXPECT_EQ(items.FieldByName("Part")->AsString(), "Nut");
  EXPECT_EQ(Scalar("SELECT OrderNo || Part || Qty FROM items WHERE Part = 'Nut'"), "2Nut1");
}

// Posts one record after another, numbered on from the records already there, until killed.
[[noreturn]] void PostRecordsUntilKilled() {
  try {
    TTable table(nullptr);
    table.SetDatabaseName("OTHER");
    table.SetTableName("log");
    table.Open();
    for (int seq = table.RecordCount() + 1; seq <= 10000; ++seq) {
      table.Append();
      table.FieldByName("Seq")->SetAsInteger(seq);
      table.FieldByName("Payload")->SetAsString(
          std::string(200, static_cast<char>('a' + seq % 26)));
      table.Post();
    }
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

// A program killed at any moment of its posts leaves the file whole, holding each record it
// committed and nothing of the one it was writing: the records numbered 1 to n.
TEST_F(SQLitePostTest, AProgramKilledWhilePostingLeavesAWholeFileWithAPrefixOfItsRecords) {
  Exec("CREATE TABLE log (Seq INTEGER, Payload TEXT)");
  const unsigned start = std::random_device()();
  SCOPED_TRACE("random start " + std::to_string(start));
  std::mt19937 random(start);
  for (int round = 0; round < 10; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Session().AddAlias("OTHER", FileName);
      PostRecordsUntilKilled();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    sqlite3* reopened = nullptr;
    ASSERT_EQ(sqlite3_open(FileName.c_str(), &reopened), SQLITE_OK);
    std::swap(Db, reopened);
    EXPECT_EQ(Scalar("PRAGMA integrity_check"), "ok") << round;
    EXPECT_EQ(Scalar("SELECT count(*) = coalesce(max(Seq), 0) AND count(DISTINCT Seq) = count(*) "
                     "AND coalesce(min(Seq), 1) = 1 FROM log"),
              "1")
        << round << ": " << Scalar("SELECT count(*) || ' up to ' || max(Seq) FROM log");
    std::swap(Db, reopened);
    sqlite3_close(reopened);
  }
}

// Another program posting in short transactions back to back, for as long as ours post,
// frees the file often but briefly: the wait for it takes those moments, so each post of ours
// gets through instead of waiting out the whole busy timeout and failing.
TEST_F(SQLitePostTest, PostsGetThroughWhileAnotherProgramPostsBackToBack) {
  Exec("CREATE TABLE log (Seq INTEGER, Payload TEXT)");
  auto table = OpenTable("log");
  int ready[2];
  int stop[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(stop), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(stop[1]);
    PostBackToBack(FileName, ready[1], stop[0]);
  }
  close(ready[1]);
  close(stop[0]);
  char signal = 0;
  const bool started = read(ready[0], &signal, 1) == 1;
  close(ready[0]);
  for (int post = 1; started && post <= 20; ++post) {
    table->Append();
    table->FieldByName("Seq")->SetAsInteger(-post);
    const std::string refusal = MessageOf([&] { table->Post(); });
    EXPECT_EQ(refusal, "") << "post " << post;
    // Each refusal took the whole busy timeout.
    if (!refusal.empty()) {
      table->Cancel();
      break;
    }
  }
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the other program stopped posting";
  close(stop[1]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(started) << "the other program posted nothing";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program was refused";
  EXPECT_EQ(Scalar("SELECT count(*) FROM log WHERE Seq < 0"), "20");
}

}  // namespace
