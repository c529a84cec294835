// TSQLiteCursor: rowid lists, reads through the record cache, and writes by rowid.

#include "framework/db/SQLiteCursor.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "framework/SysUtils.h"
#include "framework/db/DeclaredType.h"
#include "framework/db/SQLiteStatement.h"

namespace {

// Rows kept, and rows read by one statement: a grid's page and more at first, more as a walk
// goes on (each statement run costs a seek and a read lock, so a long walk reads long blocks).
constexpr size_t CacheSize = 1024;
constexpr int FirstBlockSize = 64;
constexpr int BlockSize = 512;
constexpr int ListSize = 256;
// Listings of more rows than this are filtered by one scan of the table, fewer row by row.
constexpr size_t FewRowsToFilter = 512;
// Rows a search reads by one statement, and runs so short that it reads them by Fetch.
constexpr int SearchRunSize = 4096;
constexpr int FewRows = 16;

// Distinct rowids asked whether they hold one: where they span not much more than their
// number, a mark per rowid in the span answers at once; otherwise a sorted copy, by binary
// search.
class TRowIdSet {
 public:
  explicit TRowIdSet(const std::vector<int64_t>& RowIds) {
    if (RowIds.empty()) return;
    const auto [low, high] = std::minmax_element(RowIds.begin(), RowIds.end());
    FLowest = *low;
    const auto span = static_cast<uint64_t>(*high) - static_cast<uint64_t>(FLowest);
    if (span < 4 * static_cast<uint64_t>(RowIds.size())) {
      FMarks.assign(static_cast<size_t>(span) + 1, false);
      for (int64_t id : RowIds) FMarks[static_cast<size_t>(id - FLowest)] = true;
    } else {
      FSorted = RowIds;
      std::sort(FSorted.begin(), FSorted.end());
    }
  }
  bool Contains(int64_t RowId) const {
    if (FMarks.empty()) return std::binary_search(FSorted.begin(), FSorted.end(), RowId);
    const auto offset = static_cast<uint64_t>(RowId) - static_cast<uint64_t>(FLowest);
    return offset < FMarks.size() && FMarks[static_cast<size_t>(offset)];
  }

 private:
  int64_t FLowest = 0;
  std::vector<bool> FMarks;
  std::vector<int64_t> FSorted;
};

TBookmark BookmarkOf(int64_t RowId) {
  return TBookmark(reinterpret_cast<const char*>(&RowId), sizeof RowId);
}

int64_t RowIdOf(const TBookmark& Bookmark) {
  int64_t id = 0;
  if (Bookmark.size() == sizeof id) std::memcpy(&id, Bookmark.data(), sizeof id);
  return id;
}

// A table's rowids are distinct: where they span not much more than their number, each is
// marked in a bitmap and the marks are read in order, in time linear in their number.
void SortDistinctRowIds(std::vector<int64_t>& Rows) {
  const auto [low, high] = std::minmax_element(Rows.begin(), Rows.end());
  const auto lowest = static_cast<uint64_t>(*low);
  const uint64_t span = static_cast<uint64_t>(*high) - lowest;
  if (span / 4 >= Rows.size()) {
    std::sort(Rows.begin(), Rows.end());
    return;
  }
  std::vector<uint64_t> marks(span / 64 + 1);
  for (int64_t id : Rows) {
    const uint64_t offset = static_cast<uint64_t>(id) - lowest;
    marks[offset / 64] |= uint64_t{1} << (offset % 64);
  }
  size_t next = 0;
  for (size_t word = 0; word < marks.size(); ++word)
    for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
      Rows[next++] = static_cast<int64_t>(lowest + word * 64 + std::countr_zero(bits));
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

// The rows one statement reads for the row wanted: its bytes end the block once that row is
// read, and its largest row sizes the next one.
struct TSQLiteCursor::TBlockWeight {
  int64_t Wanted = 0;
  bool WantedRead = false;
  size_t Bytes = 0;
  size_t Largest = 0;

  bool Full() const { return WantedRead && Bytes >= BlockByteBudget; }
  void Add(int64_t RowId, size_t RowBytes) {
    WantedRead = WantedRead || RowId == Wanted;
    Bytes += RowBytes;
    Largest = std::max(Largest, RowBytes);
  }
};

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
      FOwnsTable(OwnsTable),
      FCache(CacheSize, CacheByteBudget) {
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
      FParams(std::move(Params)),
      FCache(CacheSize, CacheByteBudget) {}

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
    const std::string defaultValue = info.ColumnText(4);
    def.HasDefault = !defaultValue.empty() && !SameText(defaultValue, "NULL");
    // The table numbers a rowid key left null, NOT NULL or not. A default fills a new row
    // only: an edit that empties the column is refused all the same.
    def.Required = info.ColumnInt64(3) != 0 && !rowidKey;
    if (rowidKey) FRowIdColumn = static_cast<int>(FColumns.size());
    FColumns.push_back(name);
    FDeclaredTypes.push_back(type);
    FFieldDefs.push_back(def);
  }
  if (FColumns.empty()) EngineError(eeNoSuchTable, FTable);
  for (TFieldDef& def : FFieldDefs)
    if (def.DataType == ftUnknown) {
      const TFieldDef declared = def;
      def = FieldDefOfStoredValues(declared.Name);
      def.Required = declared.Required;
      def.HasDefault = declared.HasDefault;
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
  DropHeldKeys();
  FPositions.clear();
  FPositionsStale = true;
  FCache.Clear();
  FFetch.reset();
  FFetchRange.reset();
  FFindRows.reset();
}

bool TSQLiteCursor::InRowIdOrder() const {
  return FRowListSql.empty() &&
         (FKeys.empty() ||
          (FKeys.size() == 1 && FKeys[0].Column == FRowIdColumn && !FKeys[0].Descending));
}

// A table's rows in the order of its key columns, read with their values (ListRows sorts them
// again where the stored forms sort otherwise than they read). In rowid order the rowids alone
// are read, in the order of the smallest index that holds them all (SQLite's choice, much less
// to read than the table), and sorted here.
std::string TSQLiteCursor::RowListSql() const {
  if (!FRowListSql.empty()) return FRowListSql;
  if (InRowIdOrder()) return "SELECT rowid FROM " + QualifiedTable();
  std::string sql = "SELECT rowid";
  for (const TKeyColumn& key : FKeys) sql += ", " + QuoteName(FColumns[key.Column]);
  sql += " FROM " + QualifiedTable() + " ORDER BY ";
  return sql + (FKeys.empty() ? std::string("rowid") : KeyOrderSql(FKeys, FColumns) + ", rowid");
}

void TSQLiteCursor::ReadRowIds() {
  DropHeldKeys();
  // A large table in its own order is listed by the filters' own pass over it.
  if (InRowIdOrder() && !FRanged && FFilters.AnyActive() &&
      FListedRowIds.size() > FewRowsToFilter) {
    ReadFilteredRowIds();
    return;
  }
  const bool rowIdOrder = InRowIdOrder();
  const size_t keyCount = FRowListSql.empty() ? FKeys.size() : 0;
  std::vector<int64_t> rows;
  std::vector<std::vector<Variant>> keys(rowIdOrder ? 0 : keyCount);
  if (!rowIdOrder || !ReadGaplessRowIds(rows)) ListRows(rows, keys);
  if (rowIdOrder && !std::is_sorted(rows.begin(), rows.end())) SortDistinctRowIds(rows);
  FRowIds = std::move(rows);
  FListedKeys = std::move(keys);
  FKeysHeld = keyCount > 0;
  FPositionsStale = true;
  ++FRowListReads;
  if (FRanged) CutToRange();
  FListedRowIds = FRowIds;
  ApplyFilters();
}

// The rowids of a table whose rows run from its least rowid to its greatest without a gap
// follow from those two and the count of its rows, which SQLite answers from the pages of the
// smallest index without reading a row; false for a table with gaps.
bool TSQLiteCursor::ReadGaplessRowIds(std::vector<int64_t>& Rows) const {
  const std::string table = QualifiedTable();
  TSQLiteStatement bounds(FDatabase->Handle(), "SELECT (SELECT min(rowid) FROM " + table +
                                                   "), (SELECT max(rowid) FROM " + table +
                                                   "), (SELECT count(*) FROM " + table + ")");
  bounds.Step();
  const int64_t lowest = bounds.ColumnInt64(0);
  const int64_t count = bounds.ColumnInt64(2);
  if (count == 0) return true;
  if (static_cast<uint64_t>(bounds.ColumnInt64(1)) - static_cast<uint64_t>(lowest) !=
      static_cast<uint64_t>(count - 1))
    return false;
  Rows.resize(static_cast<size_t>(count));
  std::iota(Rows.begin(), Rows.end(), lowest);
  return true;
}

// The rows as the row list statement answers them, with the key values of an order by keys,
// in the order of what the key fields read: the order, the values kept and the searches on
// them agree whatever forms another program stored (a walk along an index where they sort
// alike, a sort here where they do not).
void TSQLiteCursor::ListRows(std::vector<int64_t>& Rows,
                             std::vector<std::vector<Variant>>& Keys) const {
  TSQLiteStatement statement(FDatabase->Handle(), RowListSql());
  for (int i = 1; i <= statement.ParameterCount(); ++i) {
    auto param = FParams.find(statement.ParameterName(i));
    if (param != FParams.end()) statement.Bind(i, param->second);
  }
  while (statement.Step()) {
    Rows.push_back(statement.ColumnInt64(0));
    for (size_t k = 0; k < Keys.size(); ++k)
      Keys[k].push_back(
          statement.Column(static_cast<int>(k + 1), FFieldDefs[FKeys[k].Column].DataType));
  }
  if (!Keys.empty()) SortByReadKeys(FKeys, Rows, Keys);
}

// The key of an order by the rowid key is the rowid, read as such a column reads: no values
// are kept for it.
Variant TSQLiteCursor::KeyAt(int Position, size_t Key) const {
  if (FListedKeys.empty()) return Variant(FRowIds[Position]);
  return FListedKeys[Key][FFiltered ? FKeptListed[Position] : Position];
}

// Where the kept key values can no longer follow the rows, key searches read the rows.
void TSQLiteCursor::DropHeldKeys() {
  FKeysHeld = false;
  FFiltered = false;
  FListedKeys.clear();
  FKeptListed.clear();
}

// The filtered rows are a part of the ordered ones in the same order, so key searches and
// ranges still find them by binary search. Many rows of a table are judged in one pass over
// the table, few by reading them by rowid.
void TSQLiteCursor::ApplyFilters() {
  FRowIds = FListedRowIds;
  FFiltered = false;
  FKeptListed.clear();
  FPositionsStale = true;
  if (!FFilters.AnyActive()) return;
  std::vector<int64_t> kept;
  std::vector<int> keptListed;
  if (FRowListSql.empty() && FRowIds.size() > FewRowsToFilter) {
    const std::vector<int64_t> keep = RowsKeptByScan();
    const bool rising = std::is_sorted(FRowIds.begin(), FRowIds.end());
    auto next = keep.begin();
    for (size_t i = 0; i < FRowIds.size(); ++i) {
      const int64_t id = FRowIds[i];
      // In the table's own order both lists rise, so they are walked together.
      if (rising) next = std::lower_bound(next, keep.end(), id);
      const bool keeps = rising ? next != keep.end() && *next == id
                                : std::binary_search(keep.begin(), keep.end(), id);
      if (!keeps) continue;
      kept.push_back(id);
      keptListed.push_back(static_cast<int>(i));
    }
  } else {
    TRecordValues row;
    TBookmark bookmark;
    for (int position = 0; position < RecordCount(); ++position) {
      Fetch(position, row, bookmark);
      if (!FFilters.Accepts(row)) continue;
      kept.push_back(FRowIds[position]);
      keptListed.push_back(position);
    }
  }
  FRowIds = std::move(kept);
  FKeptListed = std::move(keptListed);
  FFiltered = true;
}

void TSQLiteCursor::ReadFilteredRowIds() {
  std::vector<int64_t> every;
  std::vector<int64_t> kept = RowsKeptByScan(&every);
  std::vector<int> keptListed;
  keptListed.reserve(kept.size());
  for (size_t i = 0, k = 0; i < every.size() && k < kept.size(); ++i)
    if (every[i] == kept[k]) {
      keptListed.push_back(static_cast<int>(i));
      ++k;
    }
  FKeysHeld = !FKeys.empty();
  FListedRowIds = std::move(every);
  FRowIds = std::move(kept);
  FKeptListed = std::move(keptListed);
  FFiltered = true;
  FPositionsStale = true;
  ++FRowListReads;
}

// Only the columns the filters read are read, when every active filter is an expression.
std::vector<int64_t> TSQLiteCursor::RowsKeptByScan(std::vector<int64_t>* Every) {
  const std::vector<bool> read = FFilters.ColumnsRead(FColumns.size());
  std::string columns;
  std::vector<int> numbers;
  for (size_t c = 0; c < FColumns.size(); ++c)
    if (read[c]) {
      columns += ", " + QuoteName(FColumns[c]);
      numbers.push_back(static_cast<int>(c));
    }
  TSQLiteStatement scan(FDatabase->Handle(),
                        "SELECT rowid" + columns + " FROM " + QualifiedTable() + " ORDER BY rowid");
  std::vector<int64_t> keep;
  TRecordValues values(FColumns.size());
  while (scan.Step()) {
    for (size_t i = 0; i < numbers.size(); ++i)
      scan.ReadColumn(static_cast<int>(i + 1), FFieldDefs[numbers[i]].DataType, values[numbers[i]]);
    const int64_t id = scan.ColumnInt64(0);
    if (Every) Every->push_back(id);
    if (FFilters.Accepts(values)) keep.push_back(id);
  }
  return keep;
}

TFilterHandle TSQLiteCursor::AddFilter(std::unique_ptr<TFilterNode> Expression) {
  return FFilters.AddExpression(std::move(Expression), FFieldDefs);
}

TFilterHandle TSQLiteCursor::AddFilter(TFilterRecordCallback Callback) {
  return FFilters.AddCallback(std::move(Callback));
}

void TSQLiteCursor::ActivateFilter(TFilterHandle Handle, bool ListAgain) {
  const bool changed = FFilters.Activate(Handle);
  if (ListAgain) FiltersChanged(changed);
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
  if (!FRangeEnd.empty())
    last = SearchPositions(first, last, [this](const TRecordValues& Row) {
      return CompareKeyPrefix(FKeys, Row, FRangeEnd) <= 0;
    });
  last = std::max(first, last);
  FRowIds.erase(FRowIds.begin() + last, FRowIds.end());
  FRowIds.erase(FRowIds.begin(), FRowIds.begin() + first);
  for (std::vector<Variant>& keys : FListedKeys) {
    keys.erase(keys.begin() + last, keys.end());
    keys.erase(keys.begin(), keys.begin() + first);
  }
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
  const TRecordValues* cached = FCache.Find(id);
  if (!cached) {
    ReadRows(Position, step);
    cached = FCache.Find(id);
  }
  // A row another connection deleted since the list was read shows as empty until Refresh.
  if (!cached)
    Values.assign(FColumns.size(), Variant());
  else
    Values = *cached;
}

// Reads the row at Position into the cache, and when the reads walk the records (Step 1 or -1
// from the last), the rows that come next that way too, all with one statement: walking costs
// a statement per block, the blocks growing as the walk goes on while their rows' bytes stay
// within BlockByteBudget; a jump costs one row.
void TSQLiteCursor::ReadRows(int Position, int Step) {
  int first = Position, last = Position + 1;
  const bool walking = Step == 1 || Step == -1;
  const int block = std::min(walking ? FWalkBlock : FirstBlockSize, RowsWithinBudget());
  FWalkBlock = walking ? std::min(2 * FWalkBlock, BlockSize) : FirstBlockSize;
  if (Step == 1) last = std::min(RecordCount(), Position + block);
  if (Step == -1) first = std::max(0, Position - block + 1);
  TBlockWeight weight{FRowIds[Position]};
  if (RowIdsRiseClosely(first, last)) {
    ReadRowRange(first, last, weight);
  } else {
    // Rows out of rowid order are read by a list of rowids, a seek each, ListSize at most.
    if (Step == 1) last = std::min(last, first + ListSize);
    if (Step == -1) first = std::max(first, last - ListSize);
    ReadRowList(first, last, weight);
  }
  if (weight.Largest > 0) FRowBytes = weight.Largest;
}

// A backward walk reads its block in rising rowid order, the row wanted last, so the block is
// sized before it is read, by the largest row of the block before.
int TSQLiteCursor::RowsWithinBudget() const {
  if (FRowBytes == 0) return BlockSize;
  return static_cast<int>(std::clamp<size_t>(BlockByteBudget / FRowBytes, 1, BlockSize));
}

bool TSQLiteCursor::RowIdsRiseClosely(int First, int Last) const {
  for (int i = First + 1; i < Last; ++i)
    if (FRowIds[i] <= FRowIds[i - 1]) return false;
  return FRowIds[Last - 1] - FRowIds[First] < 2 * static_cast<int64_t>(Last - First);
}

std::unique_ptr<TSQLiteStatement> TSQLiteCursor::RangeStatement(
    const std::vector<int>& Columns) const {
  std::string columns;
  for (int column : Columns) columns += ", " + QuoteName(FColumns[column]);
  return std::make_unique<TSQLiteStatement>(FDatabase->Handle(),
                                            "SELECT rowid" + columns + " FROM " + QualifiedTable() +
                                                " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
}

// A range read in rowid order skips the rows between that are not listed here.
void TSQLiteCursor::ReadRowRange(int First, int Last, TBlockWeight& Weight) {
  if (!FFetchRange) {
    std::vector<int> every(FColumns.size());
    std::iota(every.begin(), every.end(), 0);
    FFetchRange = RangeStatement(every);
  }
  FFetchRange->Reset();
  FFetchRange->Bind(1, Variant(FRowIds[First]));
  FFetchRange->Bind(2, Variant(FRowIds[Last - 1]));
  int next = First;
  while (next < Last && !Weight.Full() && FFetchRange->Step()) {
    const int64_t id = FFetchRange->ColumnInt64(0);
    while (next < Last && FRowIds[next] < id) ++next;
    if (next == Last || FRowIds[next] != id) continue;
    Weight.Add(id, ReadCachedRow(*FFetchRange, id));
    ++next;
  }
  FFetchRange->Reset();
}

void TSQLiteCursor::ReadRowList(int First, int Last, TBlockWeight& Weight) {
  if (!FFetch) {
    std::string columns, marks;
    for (const std::string& column : FColumns) columns += ", " + QuoteName(column);
    for (int i = 1; i <= ListSize; ++i) marks += (i > 1 ? ", ?" : "?") + IntToStr(i);
    FFetch = std::make_unique<TSQLiteStatement>(
        FDatabase->Handle(),
        "SELECT rowid" + columns + " FROM " + QualifiedTable() + " WHERE rowid IN (" + marks + ")");
  }
  FFetch->Reset();
  for (int i = First; i < Last; ++i) FFetch->Bind(i - First + 1, Variant(FRowIds[i]));
  while (!Weight.Full() && FFetch->Step()) {
    const int64_t id = FFetch->ColumnInt64(0);
    Weight.Add(id, ReadCachedRow(*FFetch, id));
  }
  FFetch->Reset();
}

size_t TSQLiteCursor::ReadCachedRow(const TSQLiteStatement& Statement, int64_t RowId) {
  TRecordValues& values = FCache.Remember(RowId);
  values.resize(FColumns.size());
  for (size_t c = 0; c < FColumns.size(); ++c)
    Statement.ReadColumn(static_cast<int>(c + 1), FFieldDefs[c].DataType, values[c]);
  return FCache.WeighRemembered();
}

// Rowids in rising order (the table's own order) are found by binary search; others through a
// table of positions made once for each listing.
int TSQLiteCursor::PositionOf(const TBookmark& Bookmark) {
  if (FPositionsStale) {
    FPositions.clear();
    FRowIdsRise = std::is_sorted(FRowIds.begin(), FRowIds.end());
    if (!FRowIdsRise) {
      FPositions.reserve(FRowIds.size());
      for (size_t i = 0; i < FRowIds.size(); ++i) FPositions[FRowIds[i]] = static_cast<int>(i);
    }
    FPositionsStale = false;
  }
  const int64_t id = RowIdOf(Bookmark);
  if (FRowIdsRise) {
    auto found = std::lower_bound(FRowIds.begin(), FRowIds.end(), id);
    return found != FRowIds.end() && *found == id ? static_cast<int>(found - FRowIds.begin()) : -1;
  }
  auto found = FPositions.find(id);
  return found == FPositions.end() ? -1 : found->second;
}

// The rows listed before the filters were read from the table with the rows in view, and are
// known to exist as those are; only a row the range leaves out is looked for in the table.
std::vector<bool> TSQLiteCursor::RowsExist(const std::vector<TBookmark>& Bookmarks) {
  const TRowIdSet listed(FListedRowIds);
  std::vector<bool> exists(Bookmarks.size(), false);
  std::vector<size_t> unlisted;
  std::vector<int64_t> unlistedIds;
  for (size_t i = 0; i < Bookmarks.size(); ++i) {
    const int64_t id = RowIdOf(Bookmarks[i]);
    if (listed.Contains(id)) {
      exists[i] = true;
    } else {
      unlisted.push_back(i);
      unlistedIds.push_back(id);
    }
  }
  const std::vector<bool> stored = StoredRows(unlistedIds);
  for (size_t k = 0; k < unlisted.size(); ++k) exists[unlisted[k]] = stored[k];
  return exists;
}

std::vector<bool> TSQLiteCursor::StoredRows(const std::vector<int64_t>& RowIds) {
  std::vector<bool> stored(RowIds.size(), false);
  if (RowIds.empty()) return stored;
  if (!FFindRows) {
    std::string marks;
    for (int i = 1; i <= ListSize; ++i) marks += (i > 1 ? ", ?" : "?") + IntToStr(i);
    FFindRows = std::make_unique<TSQLiteStatement>(
        FDatabase->Handle(),
        "SELECT rowid FROM " + QualifiedTable() + " WHERE rowid IN (" + marks + ")");
  }
  std::unordered_set<int64_t> found;
  for (size_t first = 0; first < RowIds.size(); first += ListSize) {
    const size_t last = std::min(RowIds.size(), first + ListSize);
    FFindRows->Reset();
    // The marks past the last rowid repeat the first one.
    for (size_t i = 0; i < static_cast<size_t>(ListSize); ++i)
      FFindRows->Bind(static_cast<int>(i + 1),
                      Variant(RowIds[first + i < last ? first + i : first]));
    while (FFindRows->Step()) found.insert(FFindRows->ColumnInt64(0));
  }
  FFindRows->Reset();
  for (size_t i = 0; i < RowIds.size(); ++i) stored[i] = found.count(RowIds[i]) > 0;
  return stored;
}

bool TSQLiteCursor::ForgetDeletedRow(const TBookmark& Bookmark) {
  const int64_t id = RowIdOf(Bookmark);
  if (PositionOf(Bookmark) < 0 || StoredRows({id}).front()) return false;
  Unlist(id);
  return true;
}

void TSQLiteCursor::Unlist(int64_t RowId) {
  FCache.Forget(RowId);
  std::erase(FRowIds, RowId);
  std::erase(FListedRowIds, RowId);
  DropHeldKeys();
  FPositionsStale = true;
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
  FCache.Forget(id);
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
    if (!FPositionsStale && !FRowIdsRise) FPositions[RowId] = static_cast<int>(FRowIds.size()) - 1;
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
    DropHeldKeys();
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

// A column the new row leaves null is left out where the table has a default for it, so the
// table gives its default as it does to any other program's INSERT.
int64_t TSQLiteCursor::Insert(sqlite3* Db, const TRecordValues& Values) {
  std::vector<size_t> written;
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (!Values[i].IsNull() || !FFieldDefs[i].HasDefault) written.push_back(i);
  std::string columns, marks;
  for (size_t k = 0; k < written.size(); ++k) {
    columns += (k ? ", " : "") + QuoteName(FColumns[written[k]]);
    marks += (k ? ", ?" : "?") + IntToStr(static_cast<int64_t>(k + 1));
  }
  const std::string into = "INSERT INTO " + QualifiedTable();
  TSQLiteStatement insert(Db, written.empty() ? into + " DEFAULT VALUES"
                                              : into + " (" + columns + ") VALUES (" + marks + ")");
  for (size_t k = 0; k < written.size(); ++k)
    insert.Bind(static_cast<int>(k + 1), Values[written[k]], FFieldDefs[written[k]].DataType);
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
// unchanged column compares equal to what was read. A refused row is read afresh next time,
// so that the dataset shows it as the other writer left it.
void TSQLiteCursor::CheckRowHolds(sqlite3* Db, int64_t RowId, const TRecordValues& Read,
                                  const std::vector<size_t>& Columns) {
  std::string columns;
  for (const std::string& column : FColumns) columns += ", " + QuoteName(column);
  TSQLiteStatement row(
      Db, "SELECT rowid" + columns + " FROM " + QualifiedTable() + " WHERE rowid = ?1");
  row.Bind(1, Variant(RowId));
  if (!row.Step()) {
    FCache.Forget(RowId);
    DatabaseError("The record was deleted by another user since it was read");
  }
  if (Read.empty()) return;
  for (size_t column : Columns)
    if (!(row.Column(static_cast<int>(column + 1), FFieldDefs[column].DataType) == Read[column])) {
      FCache.Forget(RowId);
      RecordChangedError();
    }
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
  Unlist(id);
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
  return SearchPositions(First, Last, Before);
}

int TSQLiteCursor::SearchPositions(int First, int Last,
                                   const std::function<bool(const TRecordValues&)>& Before) {
  int low = First, high = Last;
  TRecordValues row(FKeysHeld ? FColumns.size() : 0);
  TBookmark bookmark;
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (FKeysHeld)
      for (size_t k = 0; k < FKeys.size(); ++k) row[FKeys[k].Column] = KeyAt(middle, k);
    else
      Fetch(middle, row, bookmark);
    if (Before(row))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Where the rowids of the positions rise (the table's own order, or an order of its rowid key)
// the rows are read as ranges of the table, a run at a time; a row listed but gone from the
// table reads as nulls, as Fetch reads it.
int TSQLiteCursor::FindPosition(int First, int Last, const std::vector<int>& Columns,
                                const std::function<bool(const TRecordValues&)>& Matches) {
  First = std::max(First, 0);
  Last = std::min(Last, RecordCount());
  std::unique_ptr<TSQLiteStatement> range;
  for (int run = First; run < Last; run += SearchRunSize) {
    const int end = std::min(Last, run + SearchRunSize);
    int found = -1;
    // A few rows (a key's run along an index) are read whole into the cache, where the record
    // found is read from next.
    if (end - run <= FewRows || !RowIdsRiseClosely(run, end))
      found = TCursorProvider::FindPosition(run, end, Columns, Matches);
    else {
      if (!range) range = RangeStatement(Columns);
      found = FindInRange(*range, run, end, Columns, Matches);
    }
    if (found >= 0) return found;
  }
  return -1;
}

int TSQLiteCursor::FindInRange(TSQLiteStatement& Range, int First, int Last,
                               const std::vector<int>& Columns,
                               const std::function<bool(const TRecordValues&)>& Matches) {
  TRecordValues row(FColumns.size());
  const TRecordValues gone(FColumns.size());
  Range.Reset();
  Range.Bind(1, Variant(FRowIds[First]));
  Range.Bind(2, Variant(FRowIds[Last - 1]));
  int next = First;
  while (next < Last && Range.Step()) {
    const int64_t id = Range.ColumnInt64(0);
    for (; next < Last && FRowIds[next] < id; ++next, ++FRowFetches)
      if (Matches(gone)) return next;
    if (next == Last || FRowIds[next] != id) continue;
    ++FRowFetches;
    for (size_t i = 0; i < Columns.size(); ++i)
      Range.ReadColumn(static_cast<int>(i + 1), FFieldDefs[Columns[i]].DataType, row[Columns[i]]);
    if (Matches(row)) return next;
    ++next;
  }
  for (; next < Last; ++next, ++FRowFetches)
    if (Matches(gone)) return next;
  return -1;
}

void TSQLiteCursor::Refresh() {
  FCache.Clear();
  ReadRowIds();
}
