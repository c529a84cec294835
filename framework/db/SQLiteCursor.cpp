// TSQLiteCursor: rowid lists, reads through the record cache, and writes by rowid.

#include "framework/db/SQLiteCursor.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "framework/SysUtils.h"
#include "framework/db/DeclaredType.h"
#include "framework/db/SQLiteStatement.h"

namespace {

// Rows kept, and rows read by one statement: a grid's page and more.
constexpr size_t CacheSize = 512;
constexpr int BlockSize = 64;

TBookmark BookmarkOf(int64_t RowId) {
  return TBookmark(reinterpret_cast<const char*>(&RowId), sizeof RowId);
}

int64_t RowIdOf(const TBookmark& Bookmark) {
  int64_t id = 0;
  if (Bookmark.size() == sizeof id) std::memcpy(&id, Bookmark.data(), sizeof id);
  return id;
}

bool HasAutoIncrement(sqlite3* Db, const std::string& Schema, const std::string& Table) {
  std::string master = SameText(Schema, "temp") ? "sqlite_temp_master" : "sqlite_master";
  TSQLiteStatement statement(Db, "SELECT sql FROM " + QuoteName(Schema) + "." + master +
                                     " WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  statement.Bind(1, Table);
  return statement.Step() &&
         UpperCase(statement.ColumnText(0)).find("AUTOINCREMENT") != std::string::npos;
}

}  // namespace

TTableLocation LocateTable(const std::string& TableName) {
  TTableLocation location;
  std::string name = TableName;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    location.FileName = name.substr(0, slash);
    name = name.substr(slash + 1);
  }
  size_t dot = name.rfind('.');
  location.Table = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  return location;
}

TSQLiteCursor::TSQLiteCursor(std::shared_ptr<TDatabase> Database, std::string Schema,
                             std::string Table, bool ReadOnly, bool OwnsTable)
    : FDatabase(std::move(Database)),
      FSchema(std::move(Schema)),
      FTable(std::move(Table)),
      FReadOnly(ReadOnly),
      FOwnsTable(OwnsTable) {
  ReadTableColumns();
}

TSQLiteCursor::TSQLiteCursor(std::shared_ptr<TDatabase> Database, std::string Table,
                             std::vector<TFieldDef> FieldDefs, std::vector<std::string> Columns,
                             std::vector<std::string> DeclaredTypes, std::string RowListSql,
                             TParamValues Params)
    : FDatabase(std::move(Database)),
      FSchema("main"),
      FTable(std::move(Table)),
      FFieldDefs(std::move(FieldDefs)),
      FColumns(std::move(Columns)),
      FDeclaredTypes(std::move(DeclaredTypes)),
      FRowListSql(std::move(RowListSql)),
      FParams(std::move(Params)) {}

TSQLiteCursor::~TSQLiteCursor() {
  FFetch.reset();
  if (FOwnsTable)
    sqlite3_exec(FDatabase->Handle(), ("DROP TABLE IF EXISTS " + QualifiedTable()).c_str(), nullptr,
                 nullptr, nullptr);
}

std::string TSQLiteCursor::QualifiedTable() const {
  return QuoteName(FSchema) + "." + QuoteName(FTable);
}

void TSQLiteCursor::ReadTableColumns() {
  sqlite3* db = FDatabase->Handle();
  bool autoIncrement = HasAutoIncrement(db, FSchema, FTable);
  TSQLiteStatement info(db,
                        "PRAGMA " + QuoteName(FSchema) + ".table_info(" + QuoteName(FTable) + ")");
  while (info.Step()) {
    std::string name = info.ColumnText(1);
    std::string type = info.ColumnText(2);
    bool rowidKey = info.ColumnInt64(5) == 1 && SameText(Trim(type), "INTEGER");
    TFieldDef def = FieldDefOfDeclaredType(name, type, rowidKey && autoIncrement);
    // The table numbers a rowid key left null, NOT NULL or not.
    def.Required = info.ColumnInt64(3) != 0 && !rowidKey;
    FColumns.push_back(name);
    FDeclaredTypes.push_back(type);
    FFieldDefs.push_back(def);
  }
  if (FColumns.empty()) EngineError(eeNoSuchTable, FTable);
  for (TFieldDef& def : FFieldDefs)
    if (def.DataType == ftUnknown) {
      bool required = def.Required;
      def = FieldDefOfStoredValues(def.Name);
      def.Required = required;
    }
}

// A column declared without a type (an expression of a statement's answer) takes the type of
// the values it holds; text as a string of up to 255 characters, as a grid shows it.
TFieldDef TSQLiteCursor::FieldDefOfStoredValues(const std::string& Column) {
  TSQLiteStatement statement(FDatabase->Handle(), "SELECT typeof(" + QuoteName(Column) + ") FROM " +
                                                      QualifiedTable() + " WHERE " +
                                                      QuoteName(Column) + " IS NOT NULL LIMIT 1");
  std::string type = statement.Step() ? statement.ColumnText(0) : "";
  if (type == "integer") return {Column, ftLargeint, 0};
  if (type == "real") return {Column, ftFloat, 0};
  if (type == "blob") return {Column, ftBlob, 0};
  return {Column, ftString, 255};
}

void TSQLiteCursor::Open() {
  if (FOpen) return;
  ReadRowIds();
  FOpen = true;
}

void TSQLiteCursor::Close() {
  FOpen = false;
  FRowIds.clear();
  FListedRowIds.clear();
  FPositions.clear();
  FPositionsStale = true;
  FCache.clear();
  FCacheOrder.clear();
  FFetch.reset();
}

void TSQLiteCursor::ReadRowIds() {
  sqlite3* db = FDatabase->Handle();
  std::string sql = FRowListSql;
  if (sql.empty()) {
    sql = "SELECT rowid FROM " + QualifiedTable() + " ORDER BY ";
    sql += FKeys.empty() ? std::string("rowid") : KeyOrderSql(FKeys, FColumns) + ", rowid";
  }
  TSQLiteStatement statement(db, sql);
  for (int i = 1; i <= statement.ParameterCount(); ++i) {
    auto param = FParams.find(statement.ParameterName(i));
    if (param != FParams.end()) statement.Bind(i, param->second);
  }
  std::vector<int64_t> rows;
  while (statement.Step()) rows.push_back(statement.ColumnInt64(0));
  FRowIds = std::move(rows);
  FPositionsStale = true;
  ++FRowListReads;
  if (FRanged) CutToRange();
  FListedRowIds = FRowIds;
  ApplyFilters();
}

// The filtered rows are a part of the ordered ones in the same order, so key searches and
// ranges still find them by binary search. Many rows of a table are judged in one pass over
// the table, few by reading them by rowid.
void TSQLiteCursor::ApplyFilters() {
  FRowIds = FListedRowIds;
  FPositionsStale = true;
  if (!FFilters.AnyActive()) return;
  std::vector<int64_t> kept;
  if (FRowListSql.empty() && FRowIds.size() > CacheSize) {
    std::unordered_set<int64_t> keep = RowsKeptByScan();
    for (int64_t id : FRowIds)
      if (keep.count(id)) kept.push_back(id);
  } else {
    TRecordValues row;
    TBookmark bookmark;
    for (int position = 0; position < RecordCount(); ++position) {
      Fetch(position, row, bookmark);
      if (FFilters.Accepts(row)) kept.push_back(FRowIds[position]);
    }
  }
  FRowIds = std::move(kept);
}

std::unordered_set<int64_t> TSQLiteCursor::RowsKeptByScan() {
  std::string columns;
  for (const std::string& column : FColumns) columns += ", " + QuoteName(column);
  TSQLiteStatement scan(FDatabase->Handle(),
                        "SELECT rowid" + columns + " FROM " + QualifiedTable());
  std::unordered_set<int64_t> keep;
  TRecordValues values(FColumns.size());
  while (scan.Step()) {
    for (size_t c = 0; c < FColumns.size(); ++c)
      values[c] = scan.Column(static_cast<int>(c + 1), FFieldDefs[c].DataType);
    if (FFilters.Accepts(values)) keep.insert(scan.ColumnInt64(0));
  }
  return keep;
}

TFilterHandle TSQLiteCursor::AddFilter(std::unique_ptr<TFilterNode> Expression) {
  return FFilters.AddExpression(std::move(Expression), FFieldDefs);
}

TFilterHandle TSQLiteCursor::AddFilter(TFilterRecordCallback Callback) {
  return FFilters.AddCallback(std::move(Callback));
}

void TSQLiteCursor::ActivateFilter(TFilterHandle Handle) {
  FiltersChanged(FFilters.Activate(Handle));
}

void TSQLiteCursor::DeactivateFilter(TFilterHandle Handle) {
  FiltersChanged(FFilters.Deactivate(Handle));
}

void TSQLiteCursor::DropFilter(TFilterHandle Handle) { FiltersChanged(FFilters.Drop(Handle)); }

void TSQLiteCursor::FiltersChanged(bool Changed) {
  if (Changed && FOpen) ApplyFilters();
}

// The rows are in key order, so the range is one run of them, found by two binary searches.
void TSQLiteCursor::CutToRange() {
  int first = FRangeStart.empty() ? 0 : LowerBound(FRangeStart);
  int last = RecordCount();
  if (!FRangeEnd.empty()) {
    int low = first;
    TRecordValues row;
    TBookmark bookmark;
    while (low < last) {
      int middle = low + (last - low) / 2;
      Fetch(middle, row, bookmark);
      if (CompareKeyPrefix(FKeys, row, FRangeEnd) <= 0)
        low = middle + 1;
      else
        last = middle;
    }
  }
  last = std::max(first, last);
  FRowIds.erase(FRowIds.begin() + last, FRowIds.end());
  FRowIds.erase(FRowIds.begin(), FRowIds.begin() + first);
  FPositionsStale = true;
}

void TSQLiteCursor::SetRange(TRecordValues Start, TRecordValues End) {
  FRanged = true;
  FRangeStart = std::move(Start);
  FRangeEnd = std::move(End);
  if (FOpen) ReadRowIds();
}

void TSQLiteCursor::ClearRange() {
  if (!FRanged) return;
  FRanged = false;
  FRangeStart.clear();
  FRangeEnd.clear();
  if (FOpen) ReadRowIds();
}

void TSQLiteCursor::Fetch(int Position, TRecordValues& Values, TBookmark& Bookmark) {
  ++FRowFetches;
  if (Position < 0 || Position >= RecordCount()) DatabaseError("Record position out of range");
  int64_t id = FRowIds[Position];
  Bookmark = BookmarkOf(id);
  int step = Position - FLastFetch;
  FLastFetch = Position;
  auto cached = FCache.find(id);
  if (cached == FCache.end()) {
    ReadRows(Position, step);
    cached = FCache.find(id);
  }
  // A row another connection deleted since the list was read shows as empty until Refresh.
  if (cached == FCache.end())
    Values.assign(FColumns.size(), Variant());
  else
    Values = cached->second;
}

// Reads the row at Position into the cache, and when the reads walk the records (Step 1 or -1
// from the last), the rows that come next that way too, all with one statement: walking costs
// a statement per block, a jump one row.
void TSQLiteCursor::ReadRows(int Position, int Step) {
  int first = Position, last = Position + 1;
  if (Step == 1) last = std::min(RecordCount(), Position + BlockSize);
  if (Step == -1) first = std::max(0, Position - BlockSize + 1);
  if (!FFetch) {
    std::string columns, marks;
    for (const std::string& column : FColumns) columns += ", " + QuoteName(column);
    for (int i = 1; i <= BlockSize; ++i) marks += (i > 1 ? ", ?" : "?") + IntToStr(i);
    FFetch = std::make_unique<TSQLiteStatement>(
        FDatabase->Handle(),
        "SELECT rowid" + columns + " FROM " + QualifiedTable() + " WHERE rowid IN (" + marks + ")");
  }
  FFetch->Reset();
  for (int i = first; i < last; ++i) FFetch->Bind(i - first + 1, Variant(FRowIds[i]));
  while (FFetch->Step()) {
    int64_t id = FFetch->ColumnInt64(0);
    TRecordValues values(FColumns.size());
    for (size_t c = 0; c < FColumns.size(); ++c)
      values[c] = FFetch->Column(static_cast<int>(c + 1), FFieldDefs[c].DataType);
    Remember(id, std::move(values));
  }
  FFetch->Reset();
}

void TSQLiteCursor::Remember(int64_t RowId, TRecordValues Values) {
  auto [entry, added] = FCache.insert_or_assign(RowId, std::move(Values));
  if (!added) return;
  FCacheOrder.push_back(RowId);
  if (FCacheOrder.size() > CacheSize) {
    FCache.erase(FCacheOrder.front());
    FCacheOrder.pop_front();
  }
}

int TSQLiteCursor::PositionOf(const TBookmark& Bookmark) {
  if (FPositionsStale) {
    FPositions.clear();
    FPositions.reserve(FRowIds.size());
    for (size_t i = 0; i < FRowIds.size(); ++i) FPositions[FRowIds[i]] = static_cast<int>(i);
    FPositionsStale = false;
  }
  auto found = FPositions.find(RowIdOf(Bookmark));
  return found == FPositions.end() ? -1 : found->second;
}

bool TSQLiteCursor::CanModify() const {
  return !FReadOnly && !sqlite3_db_readonly(FDatabase->Handle(), FSchema.c_str());
}

void TSQLiteCursor::CheckWritable() const {
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
}

// The row goes where its rowid falls in the order: the position the dataset offers is not
// the table's to keep, so it is not used.
TBookmark TSQLiteCursor::Post(const TBookmark& Bookmark, const TRecordValues& Read,
                              const TRecordValues& Values, int Position) {
  CheckWritable();
  if (Values.size() != FColumns.size())
    DatabaseError("A row needs " + IntToStr(static_cast<int64_t>(FColumns.size())) +
                  " values, not " + IntToStr(static_cast<int64_t>(Values.size())));
  sqlite3* db = FDatabase->Handle();
  int64_t id = RowIdOf(Bookmark);
  {
    TSQLiteTransaction transaction(db);
    if (Bookmark.empty())
      id = Insert(db, Values);
    else
      Update(db, id, Read, Values);
    transaction.Commit();
  }
  Forget(id);
  ListWrittenRow(id, Bookmark.empty());
  return BookmarkOf(id);
}

void TSQLiteCursor::ListWrittenRow(int64_t RowId, bool Inserted) {
  if (!FRowListSql.empty()) {
    // A live statement's new row stays in view until the statement runs again.
    if (Inserted) {
      FRowIds.push_back(RowId);
      FListedRowIds.push_back(RowId);
    }
    FPositionsStale = true;
  } else if (Inserted && FKeys.empty() && (FRowIds.empty() || FRowIds.back() < RowId)) {
    FRowIds.push_back(RowId);
    FListedRowIds.push_back(RowId);
    if (!FPositionsStale) FPositions[RowId] = static_cast<int>(FRowIds.size()) - 1;
  } else if (Inserted || !FKeys.empty()) {
    ListAgainAfterWrite(RowId, Inserted);
  }
}

// The row is committed, so a failure of the listing (a filter that raises) must not read as a
// refused write, which a caller would repeat: the rows stay listed as they were, a new one at
// the end, and the failure is raised as following a write that stands.
void TSQLiteCursor::ListAgainAfterWrite(int64_t RowId, bool Inserted) {
  std::vector<int64_t> rows = FRowIds, listed = FListedRowIds;
  try {
    ReadRowIds();
  } catch (const std::exception& E) {
    FRowIds = std::move(rows);
    FListedRowIds = std::move(listed);
    if (Inserted) {
      FRowIds.push_back(RowId);
      FListedRowIds.push_back(RowId);
    }
    FPositionsStale = true;
    throw ERecordWritten(BookmarkOf(RowId),
                         std::string("The record was written, but listing the records again "
                                     "failed: ") +
                             E.what());
  }
}

int64_t TSQLiteCursor::Insert(sqlite3* Db, const TRecordValues& Values) {
  std::string columns, marks;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    columns += (i ? ", " : "") + QuoteName(FColumns[i]);
    marks += (i ? ", ?" : "?") + IntToStr(static_cast<int64_t>(i + 1));
  }
  TSQLiteStatement insert(
      Db, "INSERT INTO " + QualifiedTable() + " (" + columns + ") VALUES (" + marks + ")");
  for (size_t i = 0; i < Values.size(); ++i)
    insert.Bind(static_cast<int>(i + 1), Values[i], FFieldDefs[i].DataType);
  insert.Run();
  return sqlite3_last_insert_rowid(Db);
}

// Only the changed columns are written, so that another writer's change of the others stays.
void TSQLiteCursor::Update(sqlite3* Db, int64_t RowId, const TRecordValues& Read,
                           const TRecordValues& Values) {
  std::vector<size_t> changed = ChangedColumns(Read, Values);
  CheckRowHolds(Db, RowId, Read, changed);
  if (changed.empty()) return;
  std::string assignments;
  for (size_t k = 0; k < changed.size(); ++k)
    assignments += (k ? ", " : "") + QuoteName(FColumns[changed[k]]) + " = ?" +
                   IntToStr(static_cast<int64_t>(k + 1));
  std::string rowMark = "?" + IntToStr(static_cast<int64_t>(changed.size() + 1));
  TSQLiteStatement update(
      Db, "UPDATE " + QualifiedTable() + " SET " + assignments + " WHERE rowid = " + rowMark);
  for (size_t k = 0; k < changed.size(); ++k)
    update.Bind(static_cast<int>(k + 1), Values[changed[k]], FFieldDefs[changed[k]].DataType);
  update.Bind(static_cast<int>(changed.size() + 1), Variant(RowId));
  update.Run();
}

// Runs inside the write's transaction, which holds the write lock: no one changes the row
// between this reading and the write. The stored values are read as Fetch reads them, so an
// unchanged column compares equal to what was read.
void TSQLiteCursor::CheckRowHolds(sqlite3* Db, int64_t RowId, const TRecordValues& Read,
                                  const std::vector<size_t>& Columns) {
  std::string columns;
  for (const std::string& column : FColumns) columns += ", " + QuoteName(column);
  TSQLiteStatement row(
      Db, "SELECT rowid" + columns + " FROM " + QualifiedTable() + " WHERE rowid = ?1");
  row.Bind(1, Variant(RowId));
  if (!row.Step()) DatabaseError("Record not found");
  if (Read.empty()) return;
  for (size_t column : Columns)
    if (!(row.Column(static_cast<int>(column + 1), FFieldDefs[column].DataType) == Read[column]))
      RecordChangedError();
}

void TSQLiteCursor::Delete(const TBookmark& Bookmark, const TRecordValues& Read) {
  CheckWritable();
  sqlite3* db = FDatabase->Handle();
  int64_t id = RowIdOf(Bookmark);
  {
    TSQLiteTransaction transaction(db);
    std::vector<size_t> every(FColumns.size());
    std::iota(every.begin(), every.end(), size_t{0});
    CheckRowHolds(db, id, Read, every);
    TSQLiteStatement remove(db, "DELETE FROM " + QualifiedTable() + " WHERE rowid = ?1");
    remove.Bind(1, Variant(id));
    remove.Run();
    transaction.Commit();
  }
  Forget(id);
  std::erase(FRowIds, id);
  std::erase(FListedRowIds, id);
  FPositionsStale = true;
}

void TSQLiteCursor::Forget(int64_t RowId) {
  if (FCache.erase(RowId) > 0) std::erase(FCacheOrder, RowId);
}

void TSQLiteCursor::SetOrder(const std::string& FieldNames) {
  TKeyColumns keys;
  size_t start = 0;
  while (start <= FieldNames.size()) {
    size_t end = FieldNames.find(';', start);
    if (end == std::string::npos) end = FieldNames.size();
    std::string name = Trim(FieldNames.substr(start, end - start));
    start = end + 1;
    if (name.empty()) continue;
    auto def = std::find_if(FFieldDefs.begin(), FFieldDefs.end(),
                            [&](const TFieldDef& d) { return AnsiSameText(d.Name, name); });
    if (def == FFieldDefs.end()) DatabaseError("Field '" + name + "' not found");
    keys.push_back({static_cast<int>(def - FFieldDefs.begin())});
  }
  SetKeyOrder(std::move(keys));
}

void TSQLiteCursor::SetKeyOrder(TKeyColumns Keys) {
  if (!Keys.empty() && !FRowListSql.empty())
    EngineError(eeNotSupported, "a statement's answer keeps the statement's order");
  FKeys = std::move(Keys);
  FRanged = false;
  FRangeStart.clear();
  FRangeEnd.clear();
  if (FOpen) ReadRowIds();
}

int TSQLiteCursor::LowerBound(const TRecordValues& Key) {
  return PartitionPoint(0, RecordCount(), [this, &Key](const TRecordValues& Row) {
    return CompareKeyPrefix(FKeys, Row, Key) < 0;
  });
}

int TSQLiteCursor::PartitionPoint(int First, int Last,
                                  const std::function<bool(const TRecordValues&)>& Before) {
  ++FKeySeeks;
  int low = First, high = Last;
  TRecordValues row;
  TBookmark bookmark;
  while (low < high) {
    int middle = low + (high - low) / 2;
    Fetch(middle, row, bookmark);
    if (Before(row))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void TSQLiteCursor::Refresh() {
  FCache.clear();
  FCacheOrder.clear();
  ReadRowIds();
}
