#pragma once
// Reading a dataset's records straight from its engine cursor, from the current record on,
// without moving the dataset or touching its record buffers: each Next reads the following
// record, whose fields are read by number with a blank flag. A search reads this way and, on a
// match, shows the record through its bookmark.

#include "framework/db/DBTables.h"

class TRawRecordScan {
 public:
  // Stands on the dataset's current record (before the first when there is none); the
  // dataset must be open.
  explicit TRawRecordScan(TBDEDataSet& DataSet);
  // Reads the next record; false at the end, where the scan stays.
  bool Next();
  // The field of the record read, by its 1-based number among the cursor's columns; Blank
  // tells a null. EDatabaseError before the first Next or for a number that is no column.
  Variant Field(int FieldNo, bool& Blank) const;
  // The record read; GotoBookmark makes the dataset show it.
  const TBookmark& Bookmark() const { return FBookmark; }

 private:
  TCursorProvider& FCursor;
  int FPosition;
  bool FRead = false;
  TRecordValues FValues;
  TBookmark FBookmark;
};
