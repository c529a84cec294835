// Editing in TDataSet: one record at a time, kept in its buffer until Post writes it whole
// through the cursor or Cancel drops it.

#include <algorithm>

#include "framework/db/DataSet.h"
#include "framework/db/Field.h"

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
  MakeNewRecord(WindowTop());
  FBOF = FEOF = empty;
  BeginNewRecord();
}

void TDataSet::Append() {
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  // The new record goes after the last one, shown below the records before it.
  int count = FCursor->RecordCount();
  FInsertPosition = count;
  MakeNewRecord(std::max(0, count - (BufferCount() - 1)));
  FBOF = count == 0;
  FEOF = true;
  BeginNewRecord();
}

// The new record's first values (InitNewRecord) are in its buffer before anyone hears of it.
void TDataSet::MakeNewRecord(int Top) {
  TRecordBuffer record;
  record.Values.resize(FSlotCount);
  ShowInsertedRecord(std::move(record), Top);
  try {
    InitNewRecord();
    if (FHasCalcFields) CalculateFields(FBuffers[FActiveRecord]);
  } catch (...) {
    // The window shows the records again, without the new one.
    ResyncAt(FInsertPosition, FActiveRecord);
    DataEvent(deDataSetChange);
    throw;
  }
  FModified = false;
}

// Values given by OnNewRecord are defaults: they leave the record unmodified. A handler that
// raises drops the new record.
void TDataSet::BeginNewRecord() {
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    Cancel();
    throw;
  }
  FModified = false;
  DataEvent(deDataSetChange);
}

void TDataSet::InitFieldValue(TField* Field, const Variant& Value) {
  if (Field->FSlot < 0 || Field->FieldKind() != fkData) return;
  FBuffers[FActiveRecord].Values[Field->FSlot] = Field->ConvertValue(Value);
}

// The record is written once or not at all: when the cursor refuses it, the dataset stays in
// its edit state with the values as typed; once written, it browses the written record, also
// when what followed the write failed (that failure is raised after).
void TDataSet::Post() {
  CheckEditing();
  UpdateRecord();
  DoBeforePost();
  CheckRequiredFields();
  const TRecordBuffer& record = FBuffers[FActiveRecord];
  bool inserting = FState == dsInsert;
  TBookmark written;
  try {
    written = FCursor->Post(inserting ? TBookmark() : record.Bookmark,
                            inserting ? TRecordValues() : ColumnValues(FOldRecord),
                            ColumnValues(record), FInsertPosition);
  } catch (const ERecordWritten& E) {
    ShowPostedRecord(E.Bookmark);
    throw;
  }
  ShowPostedRecord(written);
}

TRecordValues TDataSet::ColumnValues(const TRecordBuffer& Buffer) const {
  return TRecordValues(Buffer.Values.begin(), Buffer.Values.begin() + FColumnCount);
}

void TDataSet::CheckRequiredFields() {
  for (TField* field : FFields) {
    if (!field->Required() || field->FieldKind() != fkData || !field->IsNull()) continue;
    field->FocusControl();
    DatabaseError("Field '" + field->DisplayName() + "' must have a value");
  }
}

void TDataSet::ShowPostedRecord(const TBookmark& Bookmark) {
  int index = FActiveRecord;
  FModified = false;
  SetState(dsBrowse);
  ResyncAfterWrite(FCursor->PositionOf(Bookmark), index, Bookmark, "The record was written");
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
}

// Reads the window again after a write that stands (Written: the record written, empty after
// a delete). Should the reading fail (the file busy past BusyTimeout while another program
// commits), the window keeps the records it showed, the written record among them and a
// deleted one left out, and the failure is raised as ERecordWritten: a caller that took it
// for a refusal would write again what is already written.
void TDataSet::ResyncAfterWrite(int Position, int PreferredIndex, const TBookmark& Written,
                                const std::string& Write) {
  const std::vector<TRecordBuffer> shown = FBuffers;
  const int shownCount = FRecordCount, active = FActiveRecord;
  try {
    ResyncAt(Position, PreferredIndex);
  } catch (const std::exception& E) {
    FBuffers = shown;
    FRecordCount = shownCount;
    FActiveRecord = active;
    if (Written.empty()) {
      LeaveDeletedRecordOut();
    } else {
      FBuffers[active] = {FBuffers[active].Values, Written, Position};
      FBOF = FEOF = false;
    }
    DataEvent(deDataSetChange);
    throw ERecordWritten(Written, Write + ", but reading the records again failed: " + E.what());
  }
}

// The active record was deleted: the records below it move up one place.
void TDataSet::LeaveDeletedRecordOut() {
  std::rotate(FBuffers.begin() + FActiveRecord, FBuffers.begin() + FActiveRecord + 1,
              FBuffers.end());
  --FRecordCount;
  for (int i = FActiveRecord; i < FRecordCount; ++i) --FBuffers[i].Position;
  FActiveRecord = std::clamp(FActiveRecord, 0, std::max(0, FRecordCount - 1));
  FBOF = FEOF = FRecordCount == 0;
}

void TDataSet::Cancel() {
  if (FState == dsSetKey) {
    EndSetKey();
  } else if (FState == dsEdit) {
    FBuffers[FActiveRecord] = FOldRecord;
    FModified = false;
    SetState(dsBrowse);
    // Read again, not only restored: after a post refused over another writer's change the
    // record shows as that writer left it, so that editing it again can succeed. Should the
    // read fail, the record stays as first read and the dataset browses it.
    if (ForgetRecordDeletedElsewhere(FOldRecord.Bookmark, FOldRecord.Position)) return;
    FetchRecord(FBuffers[FActiveRecord], FOldRecord.Position);
    DataEvent(deDataSetChange);
  } else if (FState == dsInsert) {
    BrowseAt(FInsertPosition, FActiveRecord);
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
  // The record as read: an edit's typed values are not what another writer is compared with.
  const TRecordBuffer& read = FState == dsEdit ? FOldRecord : FBuffers[FActiveRecord];
  try {
    FCursor->Delete(read.Bookmark, ColumnValues(read));
  } catch (const EDatabaseError&) {
    ForgetRecordDeletedElsewhere(read.Bookmark, position);
    throw;
  }
  FModified = false;
  SetState(dsBrowse);
  ResyncAfterWrite(position, index, TBookmark(), "The record was deleted");
  FBOF = FEOF = FRecordCount == 0;
  DataEvent(deDataSetChange);
}

// A record another writer deleted leaves the view, with any edit of it, as a delete of our
// own does. False when the record is still stored.
bool TDataSet::ForgetRecordDeletedElsewhere(const TBookmark& Bookmark, int Position) {
  if (!FCursor->ForgetDeletedRow(Bookmark)) return false;
  BrowseAt(Position, FActiveRecord);
  return true;
}

// Ends any editing and browses the record now at Position, the one after a record gone.
void TDataSet::BrowseAt(int Position, int PreferredIndex) {
  FModified = false;
  SetState(dsBrowse);
  ResyncAt(Position, PreferredIndex);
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
