// The record window of TDataSet: buffers holding consecutive records of the cursor, one of
// them active, filled and scrolled as the dataset moves (README.md states the rules).

#include <algorithm>
#include <cstdlib>

#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"

void TDataSet::FetchRecord(TRecordBuffer& Buffer, int Position) {
  FCursor->Fetch(Position, Buffer.Values, Buffer.Bookmark);
  Buffer.Values.resize(FSlotCount);
  Buffer.Position = Position;
  if (FHasCalcFields) CalculateFields(Buffer);
}

void TDataSet::ClearWindow() {
  FRecordCount = 0;
  FActiveRecord = 0;
}

int TDataSet::WindowTop() const { return FRecordCount > 0 ? FBuffers[0].Position : 0; }

int TDataSet::ActivePosition() const {
  return FRecordCount > 0 ? FBuffers[FActiveRecord].Position : -1;
}

const TDataSet::TRecordBuffer* TDataSet::CurrentBuffer() const {
  return FRecordCount > 0 ? &FBuffers[FActiveRecord] : nullptr;
}

// Reads the records from Top on into the buffers and makes the one at ActivePosition active.
void TDataSet::FillWindow(int Top, int ActivePosition) {
  int count = std::clamp(FCursor->RecordCount() - Top, 0, BufferCount());
  FRecordCount = 0;
  FActiveRecord = 0;
  for (int i = 0; i < count; ++i) {
    FetchRecord(FBuffers[i], Top + i);
    FRecordCount = i + 1;
  }
  if (FRecordCount > 0) FActiveRecord = std::clamp(ActivePosition - Top, 0, FRecordCount - 1);
}

// Refills the window with the record at Position active in the buffer PreferredIndex, or as
// near to it as keeps the window full.
void TDataSet::ResyncAt(int Position, int PreferredIndex) {
  int count = FCursor->RecordCount();
  int buffers = BufferCount();
  Position = std::clamp(Position, 0, std::max(0, count - 1));
  int top = Position - std::clamp(PreferredIndex, 0, buffers - 1);
  top = std::clamp(top, 0, std::max(0, count - buffers));
  FillWindow(top, Position);
}

// The record at Position becomes current, the window moving no more than needed to show it.
void TDataSet::ShowRecord(int Position) { ResyncAt(Position, Position - WindowTop()); }

// Moves the window to start at NewTop, keeping the buffers of records it still shows; answers
// how many records the buffers moved.
int TDataSet::ScrollWindow(int NewTop) {
  int buffers = BufferCount();
  int count = FCursor->RecordCount();
  NewTop = std::clamp(NewTop, 0, std::max(0, count - buffers));
  int shift = NewTop - WindowTop();
  bool keeps = std::abs(shift) < buffers;
  if (shift > 0 && keeps) std::rotate(FBuffers.begin(), FBuffers.begin() + shift, FBuffers.end());
  if (shift < 0 && keeps) std::rotate(FBuffers.begin(), FBuffers.end() + shift, FBuffers.end());
  int kept = FRecordCount;
  int filled = std::min(buffers, count - NewTop);
  for (int i = 0; i < filled; ++i) {
    int old = i + shift;
    if (!keeps || old < 0 || old >= kept) FetchRecord(FBuffers[i], NewTop + i);
  }
  FRecordCount = filled;
  return shift;
}

// Shows Record, being inserted before the cursor record FInsertPosition, among the records
// from Top on.
void TDataSet::ShowInsertedRecord(TRecordBuffer Record, int Top) {
  FillWindow(Top, Top);
  int index = FInsertPosition - Top;
  FBuffers.insert(FBuffers.begin() + index, std::move(Record));
  FBuffers.pop_back();
  FRecordCount = std::min(FRecordCount + 1, BufferCount());
  FActiveRecord = index;
}

void TDataSet::UpdateBufferCount() {
  // Every link of the dataset counts, so that opening reads once for the links about to be
  // active.
  int wanted = 1;
  for (TDataSource* source : FDataSources)
    for (TDataLink* link : source->FLinks) wanted = std::max(wanted, link->BufferCount());
  if (wanted == BufferCount()) return;
  if (!Active() || FRecordCount == 0) {
    FBuffers.resize(wanted);
    if (Active()) FillWindow(0, 0);
  } else if (FState == dsInsert) {
    TRecordBuffer inserted = FBuffers[FActiveRecord];
    int index = std::min(FActiveRecord, wanted - 1);
    FBuffers.resize(wanted);
    ShowInsertedRecord(std::move(inserted), std::max(0, FInsertPosition - index));
  } else {
    TRecordBuffer active = FBuffers[FActiveRecord];
    int index = FActiveRecord;
    FBuffers.resize(wanted);
    ResyncAt(active.Position, index);
    FBuffers[FActiveRecord] = std::move(active);
  }
  for (TDataSource* source : FDataSources)
    for (TDataLink* link : source->FLinks) link->FollowWindow(0);
}

// ----- moving -----

void TDataSet::First() {
  CheckBrowseMode();
  FillWindow(0, 0);
  FBOF = true;
  FEOF = FRecordCount == 0;
  DataEvent(deDataSetChange);
}

void TDataSet::Last() {
  CheckBrowseMode();
  int count = FCursor->RecordCount();
  FillWindow(std::max(0, count - BufferCount()), count - 1);
  FBOF = count == 0;
  FEOF = true;
  DataEvent(deDataSetChange);
}

// Moves from the active buffer, whatever BOF and EOF said before: a control may have made
// another buffer active.
int TDataSet::MoveBy(int Distance) {
  CheckBrowseMode();
  if (Distance == 0) return 0;
  int count = FCursor->RecordCount();
  int from = std::max(ActivePosition(), 0);
  int to = std::clamp(from + Distance, 0, std::max(0, count - 1));
  int moved = count > 0 ? to - from : 0;
  int top = WindowTop();
  int shift = 0;
  if (to < top || to >= top + FRecordCount)
    shift = ScrollWindow(to < top ? to : to - BufferCount() + 1);
  if (FRecordCount > 0) FActiveRecord = to - WindowTop();
  bool wasBOF = FBOF, wasEOF = FEOF;
  FBOF = Distance < 0 && moved != Distance;
  FEOF = Distance > 0 && moved != Distance;
  if (moved != 0 || FBOF != wasBOF || FEOF != wasEOF) DataEvent(deDataSetScroll, shift);
  return moved;
}

int TDataSet::RecNo() const {
  if (!Active() || FState == dsInsert || !FCursor->IsSequenced()) return -1;
  return ActivePosition() < 0 ? -1 : ActivePosition() + 1;
}

void TDataSet::SetRecNo(int Value) {
  CheckBrowseMode();
  if (FRecordCount == 0) return;
  ShowRecord(Value - 1);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  TBookmark bookmark = GetBookmark();
  int position = ActivePosition();
  int index = FActiveRecord;
  FCursor->Refresh();
  ShowRecordAgain(bookmark, position, index);
}

void TDataSet::CursorRowsChanged() {
  CheckBrowseMode();
  ShowRecordAgain(GetBookmark(), ActivePosition(), FActiveRecord);
}

void TDataSet::ShowRecordAgain(const TBookmark& Bookmark, int Position, int PreferredIndex) {
  int found = Bookmark.empty() ? -1 : FCursor->PositionOf(Bookmark);
  ResyncAt(found >= 0 ? found : Position, PreferredIndex);
  FBOF = FEOF = FRecordCount == 0;
  DataEvent(deDataSetChange);
}

void TDataSet::Resync() {
  CheckActive();
  if (FState == dsBrowse) {
    TBookmark bookmark = GetBookmark();
    int found = bookmark.empty() ? -1 : FCursor->PositionOf(bookmark);
    ResyncAt(found >= 0 ? found : ActivePosition(), FActiveRecord);
  }
  DataEvent(deDataSetChange);
}
