// TDataLink and TFieldDataLink: a control's window on the dataset's records and its binding to
// one field.

#include "framework/db/DataLink.h"

#include <algorithm>

#include "framework/ActnList.h"
#include "framework/ScopeExit.h"
#include "framework/WinControl.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"

// Turns the dataset's events into calls on a control. DataEvent is the way in: a state event goes
// to UpdateState, which works out FActive and FEditing afresh, and the others reach the virtual
// hooks only while the link is active. FollowWindow keeps FFirstRecord right before the hooks that
// redraw run. TFieldDataLink answers the hooks by looking its field up again and calling the
// handlers its control has set. Edits travel the other way, from UpdateRecord through UpdateData
// to OnUpdateData.
bool DBUseRightToLeftAlignment(const TControl* Control, const TField* Field) {
  if (Control->BiDiMode() != bdRightToLeft) return false;
  return !Field || Field->Alignment() == Field->TypeAlignment();
}

// UpdateState is not used here: the derived part is already destroyed, so the hooks would reach
// only this class's versions. The link leaves its source before the dataset reconsiders its buffer
// count.
TDataLink::~TDataLink() {
  if (!FDataSource) return;
  TDataSource* source = FDataSource;
  source->RemoveLink(this);
  FDataSource = nullptr;
  if (FActive && source->DataSet()) source->DataSet()->UpdateBufferCount();
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSourceFixed) DatabaseError("Operation not allowed in a DBCtrlGrid");
  // Taken before the switch, because DataSet() goes through FDataSource. Two sources may share one
  // dataset, hence the comparison at the end.
  TDataSet* old = DataSet();
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = Value;
  if (Value) Value->AddLink(this);
  UpdateState();
  if (old && old != DataSet()) old->UpdateBufferCount();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  UpdateState();
}

int TDataLink::ActiveRecord() const {
  // With FFirstRecord 5 and the dataset's active buffer 7, the answer is 2.
  return FActive ? DataSet()->FActiveRecord - FFirstRecord : 0;
}

void TDataLink::SetActiveRecord(int Value) {
  if (!FActive) return;
  if (Value < 0 || Value >= RecordCount()) DatabaseError("Record index out of range");
  DataSet()->FActiveRecord = FFirstRecord + Value;
}

void TDataLink::SetBufferCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == FBufferCount) return;
  FBufferCount = Value;
  if (!FActive) return;
  // The dataset goes first: FollowWindow works from its FActiveRecord and FRecordCount, which this
  // call may change.
  DataSet()->UpdateBufferCount();
  FollowWindow(0);
}

int TDataLink::RecordCount() const {
  // A link that wants 10 records of a dataset holding 4 answers 4.
  return FActive ? std::min(FBufferCount, DataSet()->FRecordCount - FFirstRecord) : 0;
}

bool TDataLink::Bof() const { return FActive && DataSet()->Bof(); }

bool TDataLink::Eof() const { return FActive && DataSet()->Eof(); }

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  // FEditing follows the dataset's state event, so a refused edit shows here as false.
  return FEditing;
}

// A record that left editing while a control still held a change (cancelled under it, or its
// dataset closed) takes nothing more: the control is shown the record again as the dataset
// tells its links, which may come after the control has lost the focus and asked to write.
void TDataLink::UpdateRecord() {
  if (const TDataSet* dataSet = DataSet();
      dataSet && (dataSet->State() == dsBrowse || dataSet->State() == dsInactive))
    return;
  // While this is set, DataEvent withholds field and record changes. Otherwise the first field
  // written would make the control show the record again and lose the rest of its edit.
  TFlagScope updating(FUpdating);
  UpdateData();
}

int TDataLink::MoveBy(int Distance) { return FActive ? DataSet()->MoveBy(Distance) : 0; }

bool TDataLink::ExecuteAction(TContainedAction* Action) {
  return Action->OfferTarget(FDataSource, true);
}

bool TDataLink::UpdateAction(TContainedAction* Action) {
  return Action->OfferTarget(FDataSource, false);
}

void TDataLink::UpdateState() {
  TDataSet* dataSet = DataSet();
  bool active = dataSet && dataSet->Active();
  if (active != FActive) {
    FActive = active;
    FFirstRecord = 0;
    if (active) {
      // Buffers and window are settled before ActiveChanged, whose overrides may read records.
      // FEditing still has its old value at that point.
      dataSet->UpdateBufferCount();
      FollowWindow(0);
    }
    ActiveChanged();
  }
  TDataSetState state = active ? dataSet->State() : dsInactive;
  bool editing =
      active && !FReadOnly && (state == dsEdit || state == dsInsert || state == dsSetKey);
  if (editing == FEditing) return;
  FEditing = editing;
  EditingChanged();
}

// The link's window keeps its records when the buffers move by Shift, then moves as little as
// keeps the active record inside it and the window full; answers how far it moved.
int TDataLink::FollowWindow(int Shift) {
  const TDataSet* dataSet = DataSet();
  // After a Shift of 1, the record that was in buffer 4 is in buffer 3, so the window's top goes
  // down by one to stay on the same records.
  int first = FFirstRecord - Shift;
  int active = dataSet->FActiveRecord;
  // Example: 5 records wanted, 12 buffered, active 9, top 3. Lowest is 5 and highest 7, so the top
  // becomes 5 and the answer is 2.
  int lowest = std::max(0, active - FBufferCount + 1);
  // With fewer records than the link wants, the inner value is negative; the outer max keeps the
  // range valid for clamp and the top at 0.
  int highest = std::max(lowest, std::min(active, dataSet->FRecordCount - FBufferCount));
  FFirstRecord = std::clamp(first, lowest, highest);
  return FFirstRecord - first;
}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info) {
  // Handled before the FActive test, since this event is what makes an inactive link active.
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive) return;
  switch (Event) {
    case deFieldChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
      break;
    case deRecordChange:
      if (!FUpdating) RecordChanged(nullptr);
      break;
    case deDataSetChange:
      FollowWindow(0);
      DataSetChanged();
      break;
    case deDataSetScroll: DataSetScrolled(FollowWindow(static_cast<int>(Info))); break;
    case deLayoutChange:
      FollowWindow(0);
      LayoutChanged();
      break;
    case deUpdateRecord: UpdateRecord(); break;
    case deFocusControl: FocusControl(*reinterpret_cast<TField**>(Info)); break;
    default: break;
  }
}

// ----- TFieldDataLink -----

void TFieldDataLink::SetFieldName(const std::string& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  UpdateField();
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::UpdateField() {
  // An unknown name gives nil rather than an error, and the link then simply has no field.
  TField* field = Active() && !FFieldName.empty() ? DataSet()->FindField(FFieldName) : nullptr;
  if (field == FField) return;
  FField = field;
  // CanModify depends on the field, so the control is told even though FEditing is unchanged.
  // RecordChanged then drops an edit meant for the former field.
  EditingChanged();
  RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::FocusControl(TField*& Field) {
  // Field is left as it is unless this control takes the focus, so that another link can still
  // answer.
  if (!Field || Field != FField) return;
  auto* control = dynamic_cast<TWinControl*>(Control);
  if (!control || !control->CanFocus()) return;
  control->SetFocus();
  Field = nullptr;
}

// A field removed from an open dataset is let go here, because FindField no longer finds it.
void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field) {
  if (Field && Field != FField) return;
  if (OnDataChange) OnDataChange(this);
  // Cleared after the handler, so that a control calling Modified while it shows the new value is
  // not left with a pending edit.
  FModified = false;
}

void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField && OnUpdateData) OnUpdateData(this);
  // If OnUpdateData raises, this is not reached and the edit stays pending.
  FModified = false;
}
