// TMemoryCursor: rows in memory, found by id, ordered by a vector of ids.

#include "framework/db/MemoryCursor.h"

#include <algorithm>
#include <cstring>

#include "framework/SysUtils.h"
#include "framework/db/FieldNames.h"

namespace {

// Null first, then numbers by value, then texts without regard to case.
int CompareValues(const Variant& A, const Variant& B) {
  // With only A null this is 0 - 1 = -1, with only B null 1, with both null 0.
  if (A.IsNull() || B.IsNull()) return static_cast<int>(B.IsNull()) - static_cast<int>(A.IsNull());
  if (A.IsNumeric() && B.IsNumeric()) {
    double a = A.AsFloat(), b = B.AsFloat();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (A.IsNumeric() != B.IsNumeric()) return A.IsNumeric() ? -1 : 1;
  return AnsiCompareText(A.AsString(), B.AsString());
}

}  // namespace

void TMemoryCursor::AddFieldDef(const std::string& Name, TFieldType DataType, int Size) {
  FFieldDefs.push_back({Name, DataType, Size});
}

// The position past the last row appends; once SetOrder has named columns, the values decide the
// place instead.
void TMemoryCursor::AppendRow(TRecordValues Values) {
  CheckValues(Values);
  AddRow(std::move(Values), RecordCount());
}

// The bookmark is the raw bytes of the row's id, not its position, so it still finds the row after
// inserts, deletes and a new order.
void TMemoryCursor::Fetch(int Position, TRecordValues& Values, TBookmark& Bookmark) {
  if (Position < 0 || Position >= RecordCount()) DatabaseError("Record position out of range");
  int64_t id = FOrder[Position];
  Values = FRows.at(id);
  Bookmark.assign(reinterpret_cast<const char*>(&id), sizeof id);
}

// The index from id to position is rebuilt on the first lookup after a change, so a series of
// changes costs one pass over FOrder, not one each. A bookmark of no present row answers -1.
int TMemoryCursor::PositionOf(const TBookmark& Bookmark) {
  if (FPositionsStale) {
    FPositions.clear();
    for (int i = 0; i < RecordCount(); ++i) FPositions[FOrder[i]] = i;
    FPositionsStale = false;
  }
  auto found = FPositions.find(RowId(Bookmark));
  return found == FPositions.end() ? -1 : found->second;
}

// An empty bookmark adds a row at Position; any other edits the row it names, and Position is then
// ignored. The bookmark returned is the way to find a new row again.
TBookmark TMemoryCursor::Post(const TBookmark& Bookmark, const TRecordValues& Read,
                              const TRecordValues& Values, int Position) {
  if (FReadOnly) DatabaseError("Cannot modify a read-only dataset");
  CheckValues(Values);
  int64_t id = RowId(Bookmark);
  if (Bookmark.empty()) {
    id = AddRow(Values, Position);
  } else {
    auto row = FRows.find(id);
    if (row == FRows.end()) DatabaseError("Record not found");
    std::vector<size_t> changed = ChangedColumns(Read, Values);
    // Compares every changed column with what the caller had read before the next loop writes the
    // first one, so a conflict is found while the row is still whole. A column changed elsewhere
    // but not by this caller is no conflict, and an empty Read skips the check.
    for (size_t column : changed)
      if (!Read.empty() && !(row->second[column] == Read[column])) RecordChangedError();
    for (size_t column : changed) row->second[column] = Values[column];
    // The edit may have touched an ordering column. Without such columns an edit moves no row, so
    // the positions stay valid.
    if (!FOrderColumns.empty()) Reorder();
  }
  return TBookmark(reinterpret_cast<const char*>(&id), sizeof id);
}

void TMemoryCursor::Delete(const TBookmark& Bookmark, const TRecordValues& Read) {
  if (FReadOnly) DatabaseError("Cannot modify a read-only dataset");
  int64_t id = RowId(Bookmark);
  auto row = FRows.find(id);
  if (row == FRows.end()) DatabaseError("Record not found");
  // Unlike Post, a delete compares the whole row, since it would discard a change made elsewhere
  // in any column.
  if (!Read.empty() && row->second != Read) RecordChangedError();
  FRows.erase(row);
  // FRows, FStorageOrder and FOrder must hold the same ids: Fetch and Reorder look each id up with
  // at(), which throws for one that is missing.
  std::erase(FStorageOrder, id);
  std::erase(FOrder, id);
  FPositionsStale = true;
}

void TMemoryCursor::SetOrder(const std::string& FieldNames) {
  std::vector<int> columns;
  for (const std::string& name : SplitFieldNames(FieldNames)) {
    int column = ColumnIndex(name);
    if (column < 0) DatabaseError("Field '" + name + "' not found");
    columns.push_back(column);
  }
  // The columns replace the old ones only after the last name has been resolved. An empty list
  // brings back the storage order.
  FOrderColumns = std::move(columns);
  Reorder();
}

int TMemoryCursor::ColumnIndex(const std::string& Name) const {
  for (size_t i = 0; i < FFieldDefs.size(); ++i)
    if (AnsiSameText(FFieldDefs[i].Name, Name)) return static_cast<int>(i);
  return -1;
}

void TMemoryCursor::CheckValues(const TRecordValues& Values) const {
  if (Values.size() != FFieldDefs.size())
    DatabaseError("A row needs " + IntToStr(static_cast<int64_t>(FFieldDefs.size())) +
                  " values, not " + IntToStr(static_cast<int64_t>(Values.size())));
}

int64_t TMemoryCursor::AddRow(TRecordValues Values, int Position) {
  // Runs before the values are moved into the map, so the stored row holds its number.
  FillAutoInc(Values);
  int64_t id = FNextId++;
  FRows.emplace(id, std::move(Values));
  // Without an order of its own the storage order is the cursor's: the row goes where the
  // caller placed it.
  Position = std::clamp(Position, 0, RecordCount());
  // Without order columns both vectors are equal, so one position serves both.
  if (FOrderColumns.empty()) {
    FStorageOrder.insert(FStorageOrder.begin() + Position, id);
    FOrder.insert(FOrder.begin() + Position, id);
    FPositionsStale = true;
  } else {
    // The row goes last in storage, so among rows with equal keys it sorts after the older ones.
    FStorageOrder.push_back(id);
    Reorder();
  }
  return id;
}

void TMemoryCursor::FillAutoInc(TRecordValues& Values) {
  for (size_t i = 0; i < FFieldDefs.size(); ++i) {
    if (FFieldDefs[i].DataType != ftAutoInc) continue;
    if (Values[i].IsNull()) Values[i] = FNextAutoInc;
    // A number supplied by the caller pushes the counter past it: with 3 next, a given 7 makes 8
    // next, while a given 2 leaves 3. Several autoinc columns share the counter.
    FNextAutoInc = std::max(FNextAutoInc, Values[i].AsInteger() + 1);
  }
}

void TMemoryCursor::Reorder() {
  // Each sort starts from the storage order, so the stable sort leaves ties in that order and not
  // in that of an earlier SetOrder.
  FOrder = FStorageOrder;
  if (!FOrderColumns.empty()) {
    std::stable_sort(FOrder.begin(), FOrder.end(), [this](int64_t a, int64_t b) {
      const TRecordValues& rowA = FRows.at(a);
      const TRecordValues& rowB = FRows.at(b);
      for (int column : FOrderColumns) {
        int order = CompareValues(rowA[column], rowB[column]);
        if (order != 0) return order < 0;
      }
      return false;
    });
  }
  FPositionsStale = true;
}

int64_t TMemoryCursor::RowId(const TBookmark& Bookmark) const {
  // A bookmark of another length, the empty one included, gives 0, which no row has because ids
  // start at 1.
  int64_t id = 0;
  if (Bookmark.size() == sizeof id) std::memcpy(&id, Bookmark.data(), sizeof id);
  return id;
}
