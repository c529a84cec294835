#pragma once
// TCursorProvider: the storage behind a dataset. A dataset asks it for rows by position in
// the provider's current order and writes through it; it never walks the rows itself, so a
// provider that keeps its order as a vector of row keys (memory, SQLite rowids) answers each
// call without a scan.

#include <functional>
#include <string>
#include <vector>

#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

// One column of a provider's rows.
struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  // Characters of a string column; 0 for the others.
  int Size = 0;
  // The column takes no null (declared NOT NULL); with a default, a new row left null takes
  // the default instead.
  bool Required = false;
  // The column has a default (DEFAULT): a new row that leaves it null takes the default.
  bool HasDefault = false;
};

// Raised when a write committed but what follows it failed (a provider's Post listing the rows
// again runs filters, which may raise; a dataset reading its records again may find the file
// busy): the record stands, under Bookmark, or is gone for good after a delete (Bookmark
// empty). Nothing is left to write again.
class ERecordWritten : public EDatabaseError {
  FW_CLASS(ERecordWritten, EDatabaseError)
 public:
  ERecordWritten(TBookmark ABookmark, const std::string& AMessage)
      : EDatabaseError(AMessage), Bookmark(std::move(ABookmark)) {}
  TBookmark Bookmark;
};

// Positions First to Last - 1 of a provider's order.
struct TPositionRun {
  int First = 0;
  int Last = 0;
};

// The columns a post writes: those whose values differ from the row as read; every column when
// nothing was read.
std::vector<size_t> ChangedColumns(const TRecordValues& Read, const TRecordValues& Values);
// Raises EDatabaseError: the row no longer holds what the writer read.
[[noreturn]] void RecordChangedError();

class TCursorProvider {
 public:
  TCursorProvider() = default;
  TCursorProvider(const TCursorProvider&) = delete;
  TCursorProvider& operator=(const TCursorProvider&) = delete;
  virtual ~TCursorProvider() = default;

  // Opening makes the columns and rows readable; closing may release them until the next
  // open. A provider that cannot open raises EDatabaseError.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual const std::vector<TFieldDef>& FieldDefs() const = 0;

  // Rows in the current order.
  virtual int RecordCount() = 0;
  // Reads the row at Position (0 to RecordCount - 1): its values, one per column, and its
  // bookmark.
  virtual void Fetch(int Position, TRecordValues& Values, TBookmark& Bookmark) = 0;
  // The position of the row of Bookmark; -1 when the row no longer exists.
  virtual int PositionOf(const TBookmark& Bookmark) = 0;
  // Whether the row of each bookmark is still stored, also where the provider's filters or
  // range leave it out of the order: false once the row was deleted. Asked for a whole list at
  // once, so that a provider answers many rows without a look-up for each.
  virtual std::vector<bool> RowsExist(const std::vector<TBookmark>& Bookmarks);
  // A row another writer deleted stays in the order until the rows are listed again; this
  // drops the row of Bookmark from the order when it is no longer stored. True when it did.
  virtual bool ForgetDeletedRow(const TBookmark& Bookmark) { return false; }
  // The first position from First to Last - 1 whose row Matches; -1 when none does. Matches
  // reads only the values of Columns (the others may be null). Fetches each row in turn; a
  // provider may read the rows faster.
  virtual int FindPosition(int First, int Last, const std::vector<int>& Columns,
                           const std::function<bool(const TRecordValues&)>& Matches);

  // Writes a record in one step and answers its bookmark: the row of Bookmark, or a new row
  // when Bookmark is empty, placed before the row now at Position (at the end for
  // RecordCount) when the order leaves the place to the caller. Read is the row as the caller
  // read it (empty for a new row): only the columns whose values differ from it are written,
  // and the write is refused when the row no longer holds Read in one of them, since another
  // writer changed it meanwhile (RecordChangedError). Raises EDatabaseError and writes nothing
  // when the record cannot be written; raises ERecordWritten when it was.
  virtual TBookmark Post(const TBookmark& Bookmark, const TRecordValues& Read,
                         const TRecordValues& Values, int Position) = 0;
  // Deletes the row of Bookmark; refused like Post when the row no longer holds Read (empty:
  // not compared).
  virtual void Delete(const TBookmark& Bookmark, const TRecordValues& Read) = 0;

  // Orders the rows by the named columns (";"-separated; empty: the storage's own order).
  // Raises EDatabaseError for a name that is no column.
  virtual void SetOrder(const std::string& FieldNames) = 0;
  // Reads again what another writer may have changed.
  virtual void Refresh() = 0;

  // Whether positions are record numbers a user may be shown (a scroll bar's range).
  virtual bool IsSequenced() const = 0;
  virtual bool CanModify() const = 0;
};
