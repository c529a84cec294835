// Editing in TDataSet: one record at a time, kept in its buffer until Post writes it whole
// through the cursor or Cancel drops it.

#include <algorithm>

#include "framework/db/DataSet.h"

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  if (FRecordCount == 0) {
    Insert();
    return;
  }
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  DoBeforeEdit();
  FOldRecord = FBuffers[FActiveRecord];
  FModified = false;
  SetState(dsEdit);
  DataEvent(deRecordChange);
}

void TDataSet::Insert() {
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  bool empty = FCursor->RecordCount() == 0;
  // The new record goes before the current one.
  FInsertPosition = std::max(ActivePosition(), 0);
  TRecordBuffer record;
  record.Values.resize(FSlotCount);
  if (FHasCalcFields) CalculateFields(record);
  ShowInsertedRecord(std::move(record), WindowTop());
  FBOF = FEOF = empty;
  FModified = false;
  SetState(dsInsert);
  DataEvent(deDataSetChange);
}

void TDataSet::Append() {
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  // The new record goes after the last one, shown below the records before it.
  int count = FCursor->RecordCount();
  FInsertPosition = count;
  TRecordBuffer record;
  record.Values.resize(FSlotCount);
  if (FHasCalcFields) CalculateFields(record);
  ShowInsertedRecord(std::move(record), std::max(0, count - (BufferCount() - 1)));
  FBOF = count == 0;
  FEOF = true;
  FModified = false;
  SetState(dsInsert);
  DataEvent(deDataSetChange);
}

// The record is written whole or not at all: when the cursor refuses it, the dataset stays in
// its edit state with the values as typed.
void TDataSet::Post() {
  CheckEditing();
  UpdateRecord();
  DoBeforePost();
  const TRecordBuffer& record = FBuffers[FActiveRecord];
  TRecordValues values(record.Values.begin(), record.Values.begin() + FColumnCount);
  TBookmark written =
      FCursor->Post(FState == dsInsert ? TBookmark() : record.Bookmark, values, FInsertPosition);
  int index = FActiveRecord;
  FModified = false;
  SetState(dsBrowse);
  ResyncAt(FCursor->PositionOf(written), index);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
}

void TDataSet::Cancel() {
  if (FState == dsSetKey) {
    EndSetKey();
  } else if (FState == dsEdit) {
    FBuffers[FActiveRecord] = FOldRecord;
    FModified = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
  } else if (FState == dsInsert) {
    int index = FActiveRecord;
    FModified = false;
    SetState(dsBrowse);
    ResyncAt(FInsertPosition, index);
    FBOF = FEOF = FRecordCount == 0;
    DataEvent(deDataSetChange);
  }
}

// Deleting in dsEdit drops the edit with the record; in dsInsert it only drops the new record.
void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FRecordCount == 0) DatabaseError("Cannot perform this operation on an empty dataset");
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  int position = ActivePosition();
  int index = FActiveRecord;
  FCursor->Delete(FBuffers[FActiveRecord].Bookmark);
  FModified = false;
  SetState(dsBrowse);
  ResyncAt(position, index);
  FBOF = FEOF = FRecordCount == 0;
  DataEvent(deDataSetChange);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState == dsSetKey) EndSetKey();
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  if (FModified)
    Post();
  else
    Cancel();
}

void TDataSet::UpdateRecord() {
  CheckEditing();
  DataEvent(deUpdateRecord);
}
