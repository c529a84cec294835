#pragma once
// TSQLiteCursor: the rows of a SQLite table as a cursor provider. The order is a vector of
// rowids read once (and again on Refresh or after a write that may move a row), so counting
// and numbering records read nothing; a row's values are read by rowid through one prepared
// statement into a small cache, a block of rows at a time. An order by key columns keeps their
// values beside the rowids, read with them, so that a key search compares in memory. Writes go
// by rowid, each in a transaction of its own.
//
// The same cursor serves a table, a statement's answer copied into a temporary table, and a
// "live" statement over one table, whose rowid list comes from the statement itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/db/CursorFilters.h"
#include "framework/db/CursorProvider.h"
#include "framework/db/DBEngine.h"
#include "framework/db/Database.h"
#include "framework/db/KeyOrder.h"
#include "framework/db/RowCache.h"

class TSQLiteStatement;

// The table a dataset's table name stands for: "customer.db" is the table customer (the
// extension is dropped); "<file>/<table>" is a table of another SQLite file.
struct TTableLocation {
  std::string FileName;  // empty: the dataset's own database
  std::string Table;
};
TTableLocation LocateTable(const std::string& TableName);

class TSQLiteCursor : public TCursorProvider {
 public:
  // The bytes a walk reads by one statement: blocks of ordinary rows (up to 64 KB each) are
  // still read whole, while rows of pictures or long memos are read a few at a time, so that
  // walking any table takes a bounded amount of memory.
  static constexpr size_t BlockByteBudget = size_t{32} << 20;
  // The bytes of the rows kept read: room for the block being read beside the rows read before
  // it, so that the block never pushes out the row it is read for.
  static constexpr size_t CacheByteBudget = size_t{64} << 20;

  // All columns of Table in Schema ("main" or "temp"), in rowid order. Raises EDBEngineError
  // eeNoSuchTable when there is no such table. An owned table is dropped with the cursor.
  TSQLiteCursor(std::shared_ptr<TDatabase> Database, std::string Schema, std::string Table,
                bool ReadOnly, bool OwnsTable = false);
  // A live statement's rows: RowListSql answers the rowids of Table in the statement's order;
  // Columns are the table's columns behind FieldDefs, one each.
  TSQLiteCursor(std::shared_ptr<TDatabase> Database, std::string Table,
                std::vector<TFieldDef> FieldDefs, std::vector<std::string> Columns,
                std::vector<std::string> DeclaredTypes, std::string RowListSql,
                TParamValues Params);
  ~TSQLiteCursor() override;

  void Open() override;
  void Close() override;
  const std::vector<TFieldDef>& FieldDefs() const override { return FFieldDefs; }
  int RecordCount() override { return static_cast<int>(FRowIds.size()); }
  void Fetch(int Position, TRecordValues& Values, TBookmark& Bookmark) override;
  int PositionOf(const TBookmark& Bookmark) override;
  // A row listed before the filters exists; the others (outside the range) are looked for in
  // the table, ListSize of them by one statement.
  std::vector<bool> RowsExist(const std::vector<TBookmark>& Bookmarks) override;
  bool ForgetDeletedRow(const TBookmark& Bookmark) override;
  TBookmark Post(const TBookmark& Bookmark, const TRecordValues& Read, const TRecordValues& Values,
                 int Position) override;
  void Delete(const TBookmark& Bookmark, const TRecordValues& Read) override;
  void SetOrder(const std::string& FieldNames) override;
  // Orders the rows by these key columns, then by rowid.
  void SetKeyOrder(TKeyColumns Keys);
  const TKeyColumns& KeyOrder() const { return FKeys; }
  // The first position whose leading key columns (as many as Key holds) order at or after
  // Key; RecordCount when none does. A binary search: a read per step.
  int LowerBound(const TRecordValues& Key);
  // The first position from First on (Last when none) whose row Before no longer holds for;
  // Before must hold for a leading run of those positions only, and reads the row's key
  // columns only (the others may be null). A binary search on the key values kept with the
  // rows (a read per step where they are not kept), counted as a key seek.
  int PartitionPoint(int First, int Last, const std::function<bool(const TRecordValues&)>& Before);
  // Keeps only the rows whose key lies between Start and End, both inclusive, each compared on
  // as many leading key columns as it holds (an empty bound does not limit); the rows are
  // listed again. ClearRange gives every row back.
  void SetRange(TRecordValues Start, TRecordValues End);
  void ClearRange();
  // Filters on the rows: an added filter starts inactive. While the cursor is open, a change
  // of the active filters lists the rows again at once (from the rows of the order and range,
  // without reading them from the table); every listing runs the active filters on each row.
  TFilterHandle AddFilter(std::unique_ptr<TFilterNode> Expression);
  TFilterHandle AddFilter(TFilterRecordCallback Callback);
  // ListAgain false leaves the rows as listed until the next listing (Refresh).
  void ActivateFilter(TFilterHandle Handle, bool ListAgain = true);
  void DeactivateFilter(TFilterHandle Handle);
  void DropFilter(TFilterHandle Handle);
  // How many times the row list was read: a range applied again reads nothing.
  int RowListReads() const { return FRowListReads; }
  // Key seeks (LowerBound) and row reads (Fetch) asked of the cursor since it was made, to
  // tell a search along the index from a scan.
  int KeySeeks() const { return FKeySeeks; }
  int RowFetches() const { return FRowFetches; }
  // The bytes the rows kept read hold.
  size_t CachedBytes() const { return FCache.BytesHeld(); }
  // Reads only Columns of each row, rows in rowid order a run of the table at a time.
  int FindPosition(int First, int Last, const std::vector<int>& Columns,
                   const std::function<bool(const TRecordValues&)>& Matches) override;
  void Refresh() override;
  bool IsSequenced() const override { return true; }
  bool CanModify() const override;

  TDatabase& Database() const { return *FDatabase; }
  const std::string& Schema() const { return FSchema; }
  const std::string& Table() const { return FTable; }
  // The table's columns behind the fields, and the types they were declared with.
  const std::vector<std::string>& Columns() const { return FColumns; }
  const std::vector<std::string>& DeclaredTypes() const { return FDeclaredTypes; }
  // The rowids in the cursor's order.
  const std::vector<int64_t>& RowIds() const { return FRowIds; }

 private:
  struct TBlockWeight;
  void ReadTableColumns();
  TFieldDef FieldDefOfStoredValues(const std::string& Column);
  std::string QualifiedTable() const;
  void ReadRowIds();
  bool ReadGaplessRowIds(std::vector<int64_t>& Rows) const;
  void ListRows(std::vector<int64_t>& Rows, std::vector<std::vector<Variant>>& Keys) const;
  // Whether the order is that of the rowids: none, or the rowid key ascending.
  bool InRowIdOrder() const;
  std::string RowListSql() const;
  void CutToRange();
  // PartitionPoint without counting a key seek.
  int SearchPositions(int First, int Last, const std::function<bool(const TRecordValues&)>& Before);
  void ApplyFilters();
  // The rowids of the table's rows the active filters keep, in rowid order; the rowids of all
  // of them too when Every is given.
  std::vector<int64_t> RowsKeptByScan(std::vector<int64_t>* Every = nullptr);
  // Lists the rows of the table in rowid order and through the filters in one pass over it.
  void ReadFilteredRowIds();
  // The key values at Position are kept with the rows while FKeysHeld.
  Variant KeyAt(int Position, size_t Key) const;
  void DropHeldKeys();
  void FiltersChanged(bool Changed);
  void CheckWritable() const;
  // Takes a row deleted from the table out of the row list.
  void Unlist(int64_t RowId);
  // Places a row just written in the row list.
  void ListWrittenRow(int64_t RowId, bool Inserted);
  void ListAgainAfterWrite(int64_t RowId, bool Inserted);
  int64_t Insert(sqlite3* Db, const TRecordValues& Values);
  void Update(sqlite3* Db, int64_t RowId, const TRecordValues& Read, const TRecordValues& Values);
  // Raises unless the row exists and holds Read in Columns (Read empty: not compared).
  void CheckRowHolds(sqlite3* Db, int64_t RowId, const TRecordValues& Read,
                     const std::vector<size_t>& Columns);
  void ReadRows(int Position, int Step);
  // The rows a walk reads by its next statement, by the size of the rows read last.
  int RowsWithinBudget() const;
  // Whether the rowids of positions First to Last - 1 rise with few gaps, so that one range of
  // the table holds them.
  bool RowIdsRiseClosely(int First, int Last) const;
  // Reads positions First to Last - 1 by a range of rowids (RowIdsRiseClosely), or by a list.
  // Weight ends the read early once the wanted row is in and the block's bytes pass the budget.
  void ReadRowRange(int First, int Last, TBlockWeight& Weight);
  void ReadRowList(int First, int Last, TBlockWeight& Weight);
  // Which of the rowids the table holds, a list of them at a time.
  std::vector<bool> StoredRows(const std::vector<int64_t>& RowIds);
  // FindPosition over positions whose rowids rise closely, read by Range.
  int FindInRange(TSQLiteStatement& Range, int First, int Last, const std::vector<int>& Columns,
                  const std::function<bool(const TRecordValues&)>& Matches);
  // The statement reading Columns ("rowid, ...") of the rows whose rowids lie between ?1 and ?2.
  std::unique_ptr<TSQLiteStatement> RangeStatement(const std::vector<int>& Columns) const;
  // Reads the row the statement stands on (its rowid, then every column) into the cache;
  // answers the bytes it holds.
  size_t ReadCachedRow(const TSQLiteStatement& Statement, int64_t RowId);

  std::shared_ptr<TDatabase> FDatabase;
  std::string FSchema;
  std::string FTable;
  std::vector<TFieldDef> FFieldDefs;
  std::vector<std::string> FColumns;
  std::vector<std::string> FDeclaredTypes;
  // Live statements list their own rows; tables are listed in the order of FKeys.
  std::string FRowListSql;
  TParamValues FParams;
  TKeyColumns FKeys;
  // The column that is the table's rowid key (INTEGER PRIMARY KEY); -1 for none.
  int FRowIdColumn = -1;
  bool FRanged = false;
  TRecordValues FRangeStart;
  TRecordValues FRangeEnd;
  int FRowListReads = 0;
  int FKeySeeks = 0;
  int FRowFetches = 0;
  TCursorFilters FFilters;
  bool FReadOnly = false;
  bool FOwnsTable = false;
  bool FOpen = false;

  std::vector<int64_t> FRowIds;
  // The rows of the order and range before the filters.
  std::vector<int64_t> FListedRowIds;
  // While FKeysHeld: the values of each key column of the listed rows (a vector per key column,
  // in the order of FListedRowIds; none for the rowid key), and, while FFiltered, the listed
  // row of each position.
  std::vector<std::vector<Variant>> FListedKeys;
  std::vector<int> FKeptListed;
  bool FFiltered = false;
  bool FKeysHeld = false;
  // Positions by rowid, unless the rowids rise.
  std::unordered_map<int64_t, int> FPositions;
  bool FPositionsStale = true;
  bool FRowIdsRise = false;
  std::unique_ptr<TSQLiteStatement> FFetch;
  std::unique_ptr<TSQLiteStatement> FFetchRange;
  std::unique_ptr<TSQLiteStatement> FFindRows;
  // The rows read last.
  TRowCache FCache;
  // The position read last, to tell whether the reads walk the records, and the rows the walk
  // reads next, more as it goes on.
  int FLastFetch = -2;
  int FWalkBlock = 64;
  // The bytes of the largest row the last block read; 0 before any read.
  size_t FRowBytes = 0;
};
