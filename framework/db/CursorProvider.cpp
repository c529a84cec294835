// What every cursor provider shares: the columns a post writes, the refusal of a post over
// another writer's change, a search that reads every row, and rows that exist where they are
// listed.

#include "framework/db/CursorProvider.h"

std::vector<size_t> ChangedColumns(const TRecordValues& Read, const TRecordValues& Values) {
  std::vector<size_t> columns;
  for (size_t i = 0; i < Values.size(); ++i)
    if (Read.empty() || i >= Read.size() || !(Read[i] == Values[i])) columns.push_back(i);
  return columns;
}

void RecordChangedError() {
  DatabaseError("The record was changed by another user since it was read");
}

std::vector<bool> TCursorProvider::RowsExist(const std::vector<TBookmark>& Bookmarks) {
  std::vector<bool> exists(Bookmarks.size());
  for (size_t i = 0; i < Bookmarks.size(); ++i) exists[i] = PositionOf(Bookmarks[i]) >= 0;
  return exists;
}

int TCursorProvider::FindPosition(int First, int Last, const std::vector<int>&,
                                  const std::function<bool(const TRecordValues&)>& Matches) {
  TRecordValues row;
  TBookmark bookmark;
  for (int position = First; position < Last; ++position) {
    Fetch(position, row, bookmark);
    if (Matches(row)) return position;
  }
  return -1;
}
