// TTable on SQLite files: fields from declared types, values written and read back, editing,
// bookmarks, what counting and numbering records cost, and the memory a walk over rows of
// pictures takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/SysUtils.h"
#include "framework/db/SQLiteCursor.h"
#include "tests/db/SQLiteFixture.h"

namespace {

class SQLiteTableTest : public SQLiteFixture {
 protected:
  std::unique_ptr<TTable> OpenTable(const std::string& Name, bool ReadOnly = false) {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    table->SetReadOnly(ReadOnly);
    table->Open();
    return table;
  }
  std::vector<int64_t> Ids(TTable& Table) {
    std::vector<int64_t> ids;
    for (Table.First(); !Table.Eof(); Table.Next())
      ids.push_back(Table.FieldByName("ID")->AsInteger());
    return ids;
  }
};

struct TRoundTrip {
  const char* Declared;
  const char* FieldClass;
  int Size;
  Variant Value;
  // The value as SQLite holds it, read as text; empty: not checked.
  const char* Stored;
};

TEST_F(SQLiteTableTest, EachDeclaredTypeGivesItsFieldClassAndKeepsAValue) {
  const double date = EncodeDate(2024, 2, 29);
  const double time = EncodeTime(13, 45, 30, 0);
  const std::vector<TRoundTrip> cases = {
      {"SMALLINT", "TSmallintField", 0, -123, "-123"},
      {"INTEGER", "TIntegerField", 0, 123456, "123456"},
      {"INT", "TIntegerField", 0, -7, "-7"},
      {"WORD", "TWordField", 0, 65535, "65535"},
      {"BIGINT", "TLargeintField", 0, int64_t{9007199254740993}, "9007199254740993"},
      {"BOOLEAN", "TBooleanField", 0, true, "1"},
      {"REAL", "TFloatField", 0, 2.5, "2.5"},
      {"FLOAT", "TFloatField", 0, -0.125, "-0.125"},
      {"DOUBLE", "TFloatField", 0, 1e300, ""},
      {"CURRENCY", "TCurrencyField", 0, 12.34, "12.34"},
      {"MONEY", "TCurrencyField", 0, 99.5, "99.5"},
      {"DECIMAL(10,2)", "TBCDField", 2, 12.25, "12.25"},
      {"NUMERIC(8, 3)", "TBCDField", 3, 0.5, "0.5"},
      {"DATE", "TDateField", 0, date, "2024-02-29"},
      {"TIME", "TTimeField", 0, time, "13:45:30"},
      {"DATETIME", "TDateTimeField", 0, date + time, "2024-02-29 13:45:30"},
      {"TIMESTAMP", "TSQLTimeStampField", 0, date + EncodeTime(1, 2, 3, 250),
       "2024-02-29 01:02:03.250"},
      {"VARCHAR(20)", "TStringField", 20, "Grüße aus Köln", "Grüße aus Köln"},
      {"CHAR(5)", "TStringField", 5, "abc", "abc"},
      {"TEXT", "TMemoField", 0, "line one\r\nline two", "line one\r\nline two"},
      {"MEMO", "TMemoField", 0, "memo", "memo"},
      {"BLOB", "TBlobField", 0, std::string("\x01\x00\xff", 3), ""},
      {"GRAPHIC", "TBlobField", 0, "GIF89a", ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TRoundTrip& c = cases[i];
    SCOPED_TRACE(c.Declared);
    std::string name = "t" + std::to_string(i);
    Exec("CREATE TABLE " + name + " (v " + c.Declared + ")");
    auto table = OpenTable(name + ".db");
    TField* field = table->FieldByName("v");
    EXPECT_EQ(field->ClassName(), c.FieldClass);
    EXPECT_EQ(field->Size(), c.Size);
    table->Append();
    field->SetValue(c.Value);
    table->Post();
    table->Close();
    table->Open();
    Variant read = table->FieldByName("v")->Value();
    if (c.Value.IsNumeric()) {
      EXPECT_DOUBLE_EQ(read.AsFloat(), c.Value.AsFloat());
    } else {
      EXPECT_EQ(read.AsString(), c.Value.AsString());
    }
    if (*c.Stored) {
      EXPECT_EQ(Scalar("SELECT v FROM " + name), c.Stored);
    }
  }
}

TEST_F(SQLiteTableTest, AnAutoIncrementKeyIsNumberedByTheTable) {
  Exec("CREATE TABLE item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(10))");
  auto table = OpenTable("item");
  EXPECT_EQ(table->FieldByName("ID")->ClassName(), "TAutoIncField");
  for (const char* name : {"a", "b"}) {
    table->Append();
    table->FieldByName("Name")->SetAsString(name);
    table->Post();
  }
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 2);
  EXPECT_EQ(Ids(*table), (std::vector<int64_t>{1, 2}));
}

TEST_F(SQLiteTableTest, EmptyTextStaysApartFromNull) {
  Exec("CREATE TABLE t (ID INTEGER, Name VARCHAR(10))");
  auto table = OpenTable("t");
  table->Append();
  table->FieldByName("ID")->SetAsInteger(1);
  table->FieldByName("Name")->SetAsString("");
  table->Post();
  table->Append();
  table->FieldByName("ID")->SetAsInteger(2);
  table->Post();
  table->Close();
  table->Open();
  EXPECT_FALSE(table->FieldByName("Name")->IsNull());
  table->Next();
  EXPECT_TRUE(table->FieldByName("Name")->IsNull());
  EXPECT_EQ(Scalar("SELECT group_concat(typeof(Name)) FROM t"), "text,null");
}

// Another program may store a Boolean as a text in any case. The field reads it as it reads
// its own 1 and 0: its text is the field's own "True" or "False", an expression filter keeps it
// by its value, and a post of another column leaves the stored text alone.
TEST_F(SQLiteTableTest, ABooleanStoredAsTextByAnotherProgramReadsAsTheFieldsOwnValue) {
  Exec("CREATE TABLE flag (ID INTEGER PRIMARY KEY, Name VARCHAR(10), Active BOOLEAN)");
  Exec(
      "INSERT INTO flag VALUES (1, 'a', 'true'), (2, 'b', 'TRUE'), (3, 'c', 'false'), "
      "(4, 'd', 'False'), (5, 'e', 1), (6, 'f', 0), (7, 'g', 'maybe')");
  auto table = OpenTable("flag");
  TField* active = table->FieldByName("Active");
  const std::vector<std::string> texts = {"True", "True", "False", "False", "True", "False"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(table->FieldByName("ID")->AsString());
    EXPECT_EQ(active->AsString(), text);
    EXPECT_EQ(active->DisplayText(), text);
    EXPECT_EQ(active->Text(), text);
    EXPECT_EQ(active->AsBoolean(), text == "True");
    table->Next();
  }
  EXPECT_EQ(active->AsString(), "maybe") << "a text that is no Boolean is shown as stored";
  TFilterHandle isTrue = table->AddFilter(TFilterNode::Operator(
      foEqual, TFilterNode::Field("Active"), TFilterNode::Constant(Variant(true))));
  table->ActivateFilter(isTrue);
  EXPECT_EQ(table->RecordCount(), 3);
  table->DropFilter(isTrue);
  table->First();
  table->Edit();
  table->FieldByName("Name")->SetAsString("ours");
  table->Post();
  EXPECT_EQ(Scalar("SELECT Name || '/' || Active FROM flag WHERE ID = 1"), "ours/true");
}

TEST_F(SQLiteTableTest, ABlobComesBackByteForByte) {
  Exec("CREATE TABLE doc (Body BLOB)");
  std::string bytes = std::string("{\\rtf1\\ansi ") + std::string("\0\x80\xff\r\n}", 6);
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  auto table = OpenTable("doc");
  table->Append();
  table->FieldByName("Body")->SetAsString(bytes);
  table->Post();
  table->Close();
  table->Open();
  EXPECT_EQ(table->FieldByName("Body")->AsString(), bytes);
  EXPECT_EQ(Scalar("SELECT length(Body) FROM doc"), std::to_string(bytes.size()));
}

TEST_F(SQLiteTableTest, APostedEditIsThereAfterReopeningAndACancelledOneIsNot) {
  MakeCustomers(3);
  auto table = OpenTable("customer.db");
  table->Next();
  table->Edit();
  table->FieldByName("Name")->SetAsString("Changed");
  table->Post();
  table->Edit();
  table->FieldByName("Name")->SetAsString("Dropped");
  table->Cancel();
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "Changed");
  table->Close();
  table->Open();
  table->Next();
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "Changed");
  EXPECT_EQ(Scalar("SELECT Name FROM customer WHERE ID = 2"), "Changed");
}

TEST_F(SQLiteTableTest, AReadOnlyTableRefusesToEdit) {
  MakeCustomers(1);
  auto table = OpenTable("customer", true);
  EXPECT_FALSE(table->CanModify());
  EXPECT_THROW(table->Edit(), EDatabaseError);
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_THROW(table->Append(), EDatabaseError);
}

TEST_F(SQLiteTableTest, AFailedPostKeepsTheEditAndWritesNothing) {
  Exec("CREATE TABLE t (ID INTEGER UNIQUE, Name VARCHAR(10))");
  Exec("INSERT INTO t VALUES (1, 'one')");
  auto table = OpenTable("t");
  table->Append();
  table->FieldByName("ID")->SetAsInteger(1);
  table->FieldByName("Name")->SetAsString("two");
  EXPECT_THROW(table->Post(), EDBEngineError);
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "two");
  EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "1");
}

TEST_F(SQLiteTableTest, ABookmarkOfARowDeletedElsewhereIsInvalidAfterRefresh) {
  MakeCustomers(5);
  auto table = OpenTable("customer");
  table->SetRecNo(3);
  TBookmark third = table->GetBookmark();
  table->Next();
  TBookmark fourth = table->GetBookmark();
  Exec("DELETE FROM customer WHERE ID = 3");
  EXPECT_TRUE(table->BookmarkValid(third));
  table->Refresh();
  EXPECT_FALSE(table->BookmarkValid(third));
  EXPECT_THROW(table->GotoBookmark(third), EDatabaseError);
  table->GotoBookmark(fourth);
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 4);
  EXPECT_EQ(table->RecordCount(), 4);
}

TEST_F(SQLiteTableTest, TheOrderStaysAcrossResyncAndFollowsTheIndexFields) {
  MakeCustomers(4);
  Exec("UPDATE customer SET Name = 'same'");
  auto table = OpenTable("customer");
  table->SetIndexFieldNames("Name");
  std::vector<int64_t> before = Ids(*table);
  EXPECT_EQ(before, (std::vector<int64_t>{1, 2, 3, 4}));
  table->SetRecNo(2);
  table->Resync();
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 2);
  EXPECT_EQ(Ids(*table), before);
  table->SetIndexFieldNames("Price");
  table->Last();
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 4);
  EXPECT_THROW(table->SetIndexFieldNames("Nothing"), EDatabaseError);
}

int CountStatement(unsigned, void* Count, void*, void*) {
  ++*static_cast<int*>(Count);
  return 0;
}

TEST_F(SQLiteTableTest, CountingAndNumberingRecordsRunNoStatement) {
  MakeCustomers(500);
  auto table = OpenTable("customer");
  table->SetRecNo(250);
  int statements = 0;
  sqlite3* db = table->Database()->Handle();
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatement, &statements);
  int64_t sum = 0;
  for (int i = 0; i < 1000; ++i) sum += table->RecordCount() + table->RecNo();
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  EXPECT_EQ(sum, 1000 * 750);
  EXPECT_EQ(statements, 0);
}

TEST_F(SQLiteTableTest, WalkingEitherWayReadsTheRowsInBlocks) {
  MakeCustomers(300);
  auto table = OpenTable("customer");
  table->SetIndexFieldNames("Price");
  int statements = 0;
  sqlite3* db = table->Database()->Handle();
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatement, &statements);
  std::vector<int64_t> forward = Ids(*table), backward;
  for (table->Last(); !table->Bof(); table->Prior())
    backward.push_back(table->FieldByName("ID")->AsInteger());
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  ASSERT_EQ(forward.size(), 300u);
  EXPECT_EQ(forward.front(), 1);
  EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin(), backward.end()));
  EXPECT_LE(statements, 20);
}

// Counts the statements run on a connection and, for the statement run that stepped most, its
// rows and the bytes of their text and blobs.
class TStatementRows {
 public:
  explicit TStatementRows(sqlite3* Db) : FDb(Db) {
    sqlite3_trace_v2(Db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, Trace, this);
  }
  ~TStatementRows() { sqlite3_trace_v2(FDb, 0, nullptr, nullptr); }
  TStatementRows(const TStatementRows&) = delete;
  TStatementRows& operator=(const TStatementRows&) = delete;

  int Statements = 0;
  int MostRows = 0;
  size_t MostBytes = 0;

 private:
  static int Trace(unsigned Event, void* Context, void* Statement, void*) {
    auto& self = *static_cast<TStatementRows*>(Context);
    if (Event == SQLITE_TRACE_STMT) {
      ++self.Statements;
      self.FRows = 0;
      self.FBytes = 0;
      return 0;
    }
    auto* statement = static_cast<sqlite3_stmt*>(Statement);
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const int type = sqlite3_column_type(statement, c);
      if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        self.FBytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
    }
    self.MostRows = std::max(self.MostRows, ++self.FRows);
    self.MostBytes = std::max(self.MostBytes, self.FBytes);
    return 0;
  }

  sqlite3* FDb;
  int FRows = 0;
  size_t FBytes = 0;
};

constexpr size_t PhotoBytes = size_t{1} << 20;

// Row n's picture: Size bytes of n modulo 251, the first eight holding n itself.
std::string PhotoOf(int64_t N, size_t Size) {
  std::string photo(Size, static_cast<char>(N % 251));
  std::memcpy(photo.data(), &N, sizeof N);
  return photo;
}

bool IsPhotoOf(const std::string& Photo, int64_t N, size_t Size) {
  return Photo.size() == Size && std::memcmp(Photo.data(), &N, sizeof N) == 0 &&
         Photo.find_first_not_of(static_cast<char>(N % 251), sizeof N) == std::string::npos;
}

class SQLitePhotoTableTest : public SQLiteTableTest {
 protected:
  // The pictures take half as much again as the cache's budget.
  static constexpr int Rows = 120;
  // The pictures of the first and the last SmallRows rows are of 16 bytes, the others of
  // PhotoBytes: a walk from either end meets rows far larger than the ones it read first.
  static constexpr int SmallRows = 10;
  static size_t PhotoSize(int64_t N) {
    return N <= SmallRows || N > Rows - SmallRows ? 16 : PhotoBytes;
  }

  // photo(ID, Rank, Picture): Rank orders the rows apart from their rowids.
  void SetUp() override {
    SQLiteTableTest::SetUp();
    Exec("CREATE TABLE photo (ID INTEGER PRIMARY KEY, Rank INTEGER, Picture BLOB)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(Db, "INSERT INTO photo VALUES (?1, ?2, ?3)", -1, &insert, nullptr),
              SQLITE_OK);
    for (int n = 1; n <= Rows; ++n) {
      const std::string photo = PhotoOf(n, PhotoSize(n));
      sqlite3_bind_int(insert, 1, n);
      sqlite3_bind_int(insert, 2, n * 7 % Rows);
      sqlite3_bind_blob(insert, 3, photo.data(), static_cast<int>(photo.size()), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
  static TSQLiteCursor& CursorOf(TTable& Table) {
    return *dynamic_cast<TSQLiteCursor*>(Table.Handle());
  }
  // The record's ID, after checking that its picture is that row's.
  static int64_t CheckedId(TTable& Table) {
    const int64_t id = Table.FieldByName("ID")->AsInteger();
    EXPECT_TRUE(IsPhotoOf(Table.FieldByName("Picture")->AsString(), id, PhotoSize(id)))
        << "the picture of row " << id;
    return id;
  }
};

// In the table's own order the rows are read by ranges of rowids, in Rank order by lists. A
// block walking forward ends once it holds the budget's bytes; one walking backward is sized
// before it is read, its row wanted last, so it reads past the budget where the rows before it
// were small, but never leaves the wanted row unread.
TEST_F(SQLitePhotoTableTest, WalkingPicturesEitherWayReadsEachRowWithinTheByteBudgets) {
  for (const char* order : {"", "Rank"}) {
    SCOPED_TRACE(std::string("order ") + order);
    auto table = OpenTable("photo");
    table->SetIndexFieldNames(order);
    const TSQLiteCursor& cursor = CursorOf(*table);
    std::vector<int64_t> forward, backward;
    size_t mostHeld = 0, mostRead = 0;
    {
      TStatementRows reads(table->Database()->Handle());
      for (table->First(); !table->Eof(); table->Next()) {
        forward.push_back(CheckedId(*table));
        mostHeld = std::max(mostHeld, cursor.CachedBytes());
      }
      mostRead = reads.MostBytes;
    }
    for (table->Last(); !table->Bof(); table->Prior()) {
      backward.push_back(CheckedId(*table));
      mostHeld = std::max(mostHeld, cursor.CachedBytes());
    }
    std::vector<int64_t> ids = forward;
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), size_t{Rows});
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), Rows);
    EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin(), backward.end()));
    // A row's values take more than its bytes, but far less than a second picture.
    const size_t oneRow = PhotoBytes + 4096;
    EXPECT_LE(mostHeld, TSQLiteCursor::CacheByteBudget + oneRow);
    EXPECT_GT(mostHeld, TSQLiteCursor::CacheByteBudget / 2) << "the cache keeps rows";
    if (order[0] == 0) {
      EXPECT_LE(mostRead, TSQLiteCursor::BlockByteBudget + oneRow);
    }
  }
}

TEST_F(SQLitePhotoTableTest, AJumpFarAwayAmongPicturesReadsTheRowJumpedTo) {
  for (const char* order : {"", "Rank"}) {
    SCOPED_TRACE(std::string("order ") + order);
    auto table = OpenTable("photo");
    table->SetIndexFieldNames(order);
    for (table->First(); table->RecNo() < SmallRows + 20; table->Next()) CheckedId(*table);
    table->SetRecNo(Rows - 3);
    const int64_t far = CheckedId(*table);
    table->Next();
    EXPECT_NE(CheckedId(*table), far);
    ASSERT_TRUE(table->Locate("ID", {Variant(7)}, {}));
    EXPECT_EQ(CheckedId(*table), 7);
    table->Prior();
    CheckedId(*table);
    table->SetRecNo(Rows);
    CheckedId(*table);
  }
}

// Rows of a few short columns take far less than the budgets: a long walk still reads them
// 512 at a time, with as few statements as ever.
TEST_F(SQLiteTableTest, WalkingSmallRowsStillReadsFullBlocks) {
  MakeCustomers(5000);
  auto table = OpenTable("customer");
  TStatementRows reads(table->Database()->Handle());
  const std::vector<int64_t> forward = Ids(*table);
  std::vector<int64_t> backward;
  for (table->Last(); !table->Bof(); table->Prior())
    backward.push_back(table->FieldByName("ID")->AsInteger());
  ASSERT_EQ(forward.size(), 5000u);
  EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin(), backward.end()));
  EXPECT_EQ(reads.MostRows, 512);
  // One row, blocks of 64, 128, 256 and then 512 rows forward; back from the rows kept.
  EXPECT_LE(reads.Statements, 20);
}

// A table in its own order is listed from its least and greatest rowid where no rowid between
// is missing, so the listing must still see each gap, at either end and in the middle.
TEST_F(SQLiteTableTest, ATableInItsOwnOrderListsEveryRowidAndNoOther) {
  const std::vector<std::vector<int64_t>> cases = {
      {},           {7},          {1, 2, 3, 4}, {-2, -1, 0, 1},       {1, 2, 4},
      {2, 3, 4, 6}, {1, 3, 4, 5}, {-9, 9},      {1, int64_t{1} << 62}};
  for (const std::vector<int64_t>& rowids : cases) {
    Exec("DROP TABLE IF EXISTS listed; CREATE TABLE listed (ID INTEGER PRIMARY KEY, Name TEXT)");
    for (int64_t id : rowids) Exec("INSERT INTO listed VALUES (" + std::to_string(id) + ", 'n')");
    auto table = OpenTable("listed");
    EXPECT_EQ(Ids(*table), rowids) << rowids.size() << " rows";
    EXPECT_EQ(table->RecordCount(), static_cast<int>(rowids.size()));
  }
}

TEST_F(SQLiteTableTest, AMissingTableOrAliasRaisesTheEngineCode) {
  auto table = std::make_unique<TTable>(nullptr);
  table->SetDatabaseName("TESTDB");
  table->SetTableName("nothing.db");
  try {
    table->Open();
    ADD_FAILURE() << "opened a missing table";
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.ErrorCode(), eeNoSuchTable);
  }
  table->SetDatabaseName("NO_SUCH_ALIAS");
  try {
    table->Open();
    ADD_FAILURE() << "opened an unknown alias";
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.ErrorCode(), 0x2208);
  }
  EXPECT_FALSE(table->Active());
}

// A mistyped alias or an unmounted share must not leave an empty database behind: a table on
// a file that is not there fails naming the file, and only a caller that asks makes one.
TEST_F(SQLiteTableTest, ATableWhereNoFileIsFailsNamingTheFileAndMakesNone) {
  const std::string missing = (Folder / "missing.sqlite").string();
  const std::string unmounted = (Folder / "share" / "data.sqlite").string();
  Session().AddAlias("MISSING", missing);
  for (const auto& [database, table, file] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"MISSING", "customer.db", missing},
           {"", missing + "/customer.db", missing},
           {"", unmounted + "/customer.db", unmounted}}) {
    SCOPED_TRACE(table);
    TTable customers(nullptr);
    customers.SetDatabaseName(database);
    customers.SetTableName(table);
    try {
      customers.Open();
      ADD_FAILURE() << "opened a table of a missing file";
    } catch (const EDBEngineError& E) {
      EXPECT_NE(std::string(E.what()).find(file + ": the file does not exist"), std::string::npos)
          << E.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  Session().OpenDatabase("MISSING")->OpenOrCreate();
  TQuery make(nullptr);
  make.SetDatabaseName("MISSING");
  make.SQL()->SetText("CREATE TABLE customer (ID INTEGER PRIMARY KEY)");
  make.ExecSQL();
  TTable customers(nullptr);
  customers.SetDatabaseName("MISSING");
  customers.SetTableName("customer.db");
  customers.Open();
  EXPECT_TRUE(customers.IsEmpty());
  customers.Close();
  Session().DeleteAlias("MISSING");
}

// Makes a database file at Path (a file of its own, later renamed over the test's) whose
// table customer holds a row for each name.
void MakeCustomerFile(const std::string& Path, const std::vector<std::string>& Names) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
  std::string sql = "CREATE TABLE customer (ID INTEGER PRIMARY KEY, Name VARCHAR(20));";
  for (const std::string& name : Names)
    sql += "INSERT INTO customer (Name) VALUES ('" + name + "');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A restore or a sync tool renames a new file over the database while the program runs: once
// every dataset on it has closed, the next one reads and writes the file now there, named by
// alias or by path.
TEST_F(SQLiteTableTest, ADatabaseFileRenamedOverWhileNoDatasetIsOpenIsReadAfresh) {
  const std::string staged = (Folder / "staged.sqlite").string();
  for (const auto& [database, tableName] : std::vector<std::pair<std::string, std::string>>{
           {"TESTDB", "customer.db"}, {"", FileName + "/customer.db"}, {FileName, "customer"}}) {
    SCOPED_TRACE(database + " " + tableName);
    auto open = [&, database = database, tableName = tableName] {
      auto table = std::make_unique<TTable>(nullptr);
      table->SetDatabaseName(database);
      table->SetTableName(tableName);
      table->Open();
      return table;
    };
    MakeCustomerFile(staged, {"Old 1", "Old 2", "Old 3"});
    std::filesystem::rename(staged, FileName);
    EXPECT_EQ(open()->RecordCount(), 3);
    MakeCustomerFile(staged, {"New 1", "New 2"});
    std::filesystem::rename(staged, FileName);
    auto table = open();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->FieldByName("Name")->AsString(), "New 1");
    table->Delete();
    table.reset();
    sqlite3* now = nullptr;
    ASSERT_EQ(sqlite3_open(FileName.c_str(), &now), SQLITE_OK);
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(now, "SELECT group_concat(Name) FROM customer", -1, &names, nullptr);
    ASSERT_EQ(sqlite3_step(names), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)), "New 2");
    sqlite3_finalize(names);
    sqlite3_close(now);
  }
}

// The file still there, the connection stays for the run, with what lives in it alone (the
// temporary tables of answers and of query-by-example actions): datasets closing let nothing go.
TEST_F(SQLiteTableTest, ADatabaseWhoseFileStaysKeepsItsConnectionAfterItsDatasetsClose) {
  MakeCustomers(2);
  sqlite3* connection = Session().OpenDatabase("TESTDB")->Handle();
  ASSERT_EQ(sqlite3_exec(connection, "CREATE TEMP TABLE kept (x)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  OpenTable("customer.db").reset();
  EXPECT_EQ(Session().OpenDatabase("TESTDB")->Handle(), connection);
  EXPECT_EQ(sqlite3_exec(connection, "SELECT * FROM temp.kept", nullptr, nullptr, nullptr),
            SQLITE_OK);
}

}  // namespace
