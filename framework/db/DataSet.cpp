// TDataSet: opening and closing, the fields and their values, and the events it sends.

#include "framework/db/DataSet.h"

#include <algorithm>

#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"

// Opening binds each field to a slot in the record buffers, fills the window, and only then
// changes the state, which tells the links. GetFieldValue and SetFieldValue choose their buffer by
// FState: the key being edited, the record being calculated, the one a filter considers, or the
// active one. CalculateFields and FilterRecord therefore switch FState for a while, without an
// event, and restore it on leaving. Changes go out through DataEvent, which passes them to the
// data sources or, while controls are disabled, notes them for EnableControls.
TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FBuffers(1) {}

TDataSet::~TDataSet() {
  // A descendant that owns its cursor closes in its own destructor; here only the links and
  // fields let go of the dataset.
  FState = dsInactive;
  // Loops over a copy, since a source that lets go of the dataset may change FDataSources.
  for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) source->SetDataSet(nullptr);
  for (TField* field : FFields) {
    field->FDataSet = nullptr;
    field->FFieldNo = 0;
    field->FSlot = -1;
  }
  FFields.clear();
}

void TDataSet::SetActive(bool Value) {
  if (Value == Active()) return;
  if (Value) {
    // Outside the try, because OpenCursor closes the cursor itself when binding fails. The handler
    // below undoes a failed window fill, while the state is still dsInactive and no link has been
    // told.
    OpenCursor();
    try {
      UpdateBufferCount();
      FillWindow(0, 0);
    } catch (...) {
      ClearWindow();
      CloseCursor();
      throw;
    }
    // Set before SetState, so that controls woken by it read the right ends. The first record is
    // current, so FEOF holds only for an empty dataset.
    FBOF = true;
    FEOF = FRecordCount == 0;
    SetState(dsBrowse);
    DoAfterOpen();
  } else {
    // Closing drops an unposted edit. The state changes first, so that links let go of their
    // fields before CloseCursor deletes the default ones.
    FModified = false;
    SetState(dsInactive);
    ClearWindow();
    CloseCursor();
  }
}

void TDataSet::SetCursor(TCursorProvider* Value) {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  FCursor = Value;
}

void TDataSet::OpenCursor() {
  if (!FCursor) DatabaseError("Dataset '" + Name() + "' has no cursor to open");
  FCursor->Open();
  // Remembers who made the fields: a failed bind deletes only those created here and leaves fields
  // set up beforehand in place.
  bool madeFields = FFields.empty();
  if (madeFields) CreateDefaultFields();
  try {
    BindFields();
  } catch (...) {
    if (madeFields) DestroyDefaultFields();
    FCursor->Close();
    throw;
  }
}

void TDataSet::CloseCursor() {
  if (FDefaultFields) DestroyDefaultFields();
  // Fields made beforehand outlive the closing; without a slot they read as null and refuse
  // writes.
  for (TField* field : FFields) {
    field->FFieldNo = 0;
    field->FSlot = -1;
  }
  if (FCursor) FCursor->Close();
}

void TDataSet::DoAfterOpen() {
  if (AfterOpen) AfterOpen(this);
}

void TDataSet::DoBeforeEdit() {
  if (BeforeEdit) BeforeEdit(this);
}

void TDataSet::DoBeforePost() {
  if (BeforePost) BeforePost(this);
}

void TDataSet::DoOnCalcFields() {
  if (OnCalcFields) OnCalcFields(this);
}

void TDataSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(this);
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // BindFields asked for this notice. Once cleared, the lookup field is skipped by CalculateFields
  // and stays null.
  for (TField* field : FFields)
    if (field->LookupDataSet == AComponent) field->LookupDataSet = nullptr;
}

// ----- fields -----

void TDataSet::AddField(TField* Field) {
  FFields.push_back(Field);
  Field->FDataSet = this;
}

void TDataSet::RemoveField(TField* Field) {
  // The field leaves the list before the layout event, so that links looking it up by name no
  // longer find it.
  std::erase(FFields, Field);
  Field->FDataSet = nullptr;
  Field->FFieldNo = 0;
  Field->FSlot = -1;
  // A field freed while open: the controls let go of it.
  if (Active()) DataEvent(deLayoutChange);
}

void TDataSet::MoveField(TField* Field, int NewIndex) {
  std::erase(FFields, Field);
  // NewIndex counts places after the removal: moving A to 2 in A, B, C gives B, C, A. Larger
  // values are clamped to the end.
  NewIndex = std::clamp(NewIndex, 0, FieldCount());
  FFields.insert(FFields.begin() + NewIndex, Field);
}

void TDataSet::CreateDefaultFields() {
  for (const TFieldDef& def : FCursor->FieldDefs()) {
    TField* field = CreateField(this, def.DataType);
    field->SetFieldName(def.Name);
    // A column without a size leaves the field the size it was created with.
    if (def.Size > 0) field->SetSize(def.Size);
    AddField(field);
  }
  FDefaultFields = true;
}

void TDataSet::DestroyDefaultFields() {
  // Loops over a copy, because RemoveField erases from FFields and a field leaving as it is
  // deleted would upset a loop over the list itself.
  for (TField* field : std::vector<TField*>(FFields)) delete field;
  FDefaultFields = false;
}

// Data fields read their cursor column; calculated and lookup fields get the slots after the
// columns.
void TDataSet::BindFields() {
  const std::vector<TFieldDef>& defs = FCursor->FieldDefs();
  // With 5 columns, data fields use slots 0 to 4 and the first calculated or lookup field gets
  // slot 5. Slots are handed out afresh at each opening.
  FColumnCount = static_cast<int>(defs.size());
  FSlotCount = FColumnCount;
  FHasCalcFields = false;
  for (TField* field : FFields) {
    if (field->FieldKind() != fkData) {
      field->FSlot = FSlotCount++;
      FHasCalcFields = true;
      if (field->LookupDataSet) field->LookupDataSet->FreeNotification(this);
      continue;
    }
    auto def = std::find_if(defs.begin(), defs.end(), [field](const TFieldDef& d) {
      return AnsiSameText(d.Name, field->FieldName());
    });
    // Raising here makes OpenCursor close the cursor again, so a field without its column keeps
    // the dataset from opening.
    if (def == defs.end()) DatabaseError("Field '" + field->FieldName() + "' not found");
    field->FSlot = static_cast<int>(def - defs.begin());
    field->FFieldNo = field->FSlot + 1;
    // The column can only add the requirement; a field already marked required stays so.
    if (def->Required) field->SetRequired(true);
    field->FHasDefault = def->HasDefault;
  }
}

TField* TDataSet::FindField(const std::string& FieldName) const {
  for (TField* field : FFields)
    if (AnsiSameText(field->FieldName(), FieldName)) return field;
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& FieldName) const {
  TField* field = FindField(FieldName);
  if (!field) DatabaseError("Field '" + FieldName + "' not found");
  return field;
}

std::vector<TField*> TDataSet::FieldList(const std::string& FieldNames) const {
  std::vector<TField*> fields;
  size_t start = 0;
  // The <= lets the last name, which has no separator after it, be read in the same loop. "ID;
  // Name;" gives ID and Name; the empty piece at the end is skipped. An unknown name raises.
  while (start <= FieldNames.size()) {
    size_t end = FieldNames.find(';', start);
    if (end == std::string::npos) end = FieldNames.size();
    std::string name = Trim(FieldNames.substr(start, end - start));
    if (!name.empty()) fields.push_back(FieldByName(name));
    start = end + 1;
  }
  return fields;
}

Variant TDataSet::GetFieldValue(const TField* Field) const {
  if (Field->FSlot < 0) return Variant();
  // A key field not written since key editing began reads as null.
  if (FState == dsSetKey) return FKeyBuffer[Field->FSlot].value_or(Variant());
  const TRecordBuffer* buffer = FState == dsCalcFields ? FCalcBuffer
                                : FState == dsFilter   ? FFilterBuffer
                                                       : CurrentBuffer();
  return buffer ? buffer->Values[Field->FSlot] : Variant();
}

void TDataSet::SetFieldValue(TField* Field, const Variant& Value) {
  if (Field->FSlot < 0) DatabaseError("Cannot perform this operation on a closed dataset");
  // Only calculated and lookup fields may be written during the calculation. Nothing is marked
  // modified and no event is sent, as this is part of reading or changing a record.
  if (FState == dsCalcFields) {
    if (Field->FieldKind() == fkData)
      DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
    FCalcBuffer->Values[Field->FSlot] = Field->ConvertValue(Value);
    return;
  }
  if (FState == dsSetKey) {
    if (Field->FieldKind() != fkData)
      DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
    FKeyBuffer[Field->FSlot] = Field->ConvertValue(Value);
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
    return;
  }
  // This also turns away a filter handler that tries to write, since dsFilter is not an editing
  // state.
  CheckEditing();
  if (Field->ReadOnly() || Field->FieldKind() != fkData)
    DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
  // Converted before the buffer is touched, so a value that cannot be converted leaves the record
  // and FModified as they were.
  Variant converted = Field->ConvertValue(Value);
  TRecordBuffer& buffer = FBuffers[FActiveRecord];
  buffer.Values[Field->FSlot] = std::move(converted);
  FModified = true;
  // Calculated before the event, so that controls hearing of the change read up-to-date calculated
  // fields.
  if (FHasCalcFields) CalculateFields(buffer);
  DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

// The calculated fields start null; lookup fields are read from their lookup datasets, then
// the dataset's own pass fills the calculated ones.
void TDataSet::CalculateFields(TRecordBuffer& Buffer) {
  for (int slot = FColumnCount; slot < FSlotCount; ++slot) Buffer.Values[slot] = Variant();
  // Saved rather than assumed, because the pass can run while browsing, editing or inserting.
  // FState is set directly, since SetState would tell the links of a change that is only passing.
  TDataSetState saved = FState;
  TRecordBuffer* savedBuffer = FCalcBuffer;
  FState = dsCalcFields;
  FCalcBuffer = &Buffer;
  // Runs on exceptions too; otherwise an error in OnCalcFields would leave the dataset in
  // dsCalcFields with a stale buffer.
  TScopeExit restore([this, saved, savedBuffer] {
    FState = saved;
    FCalcBuffer = savedBuffer;
  });
  for (TField* field : FFields) {
    if (field->FieldKind() != fkLookup || !field->LookupDataSet) continue;
    std::vector<Variant> keys;
    // Key values come from Buffer, as the state is already dsCalcFields. Lookups run in field
    // order, so one can use the result of an earlier one as its key.
    for (TField* key : FieldList(field->KeyFields)) keys.push_back(key->Value());
    // A record without its keys looks nothing up.
    if (std::any_of(keys.begin(), keys.end(), [](const Variant& k) { return k.IsNull(); }))
      continue;
    Buffer.Values[field->FSlot] =
        field->LookupDataSet->Lookup(field->LookupKeyFields, keys, field->LookupResultField);
  }
  // Comes last, so that the handler can use the lookup results.
  DoOnCalcFields();
}

bool TDataSet::FilterRecord(const TFilterRecordEvent& Handler, const TRecordValues& Row) {
  // The row is judged in a record of its own, leaving the window's buffers alone.
  TRecordBuffer record;
  record.Values = Row;
  // Row has only the cursor's columns; this adds null slots for the calculated and lookup fields.
  record.Values.resize(static_cast<size_t>(FSlotCount));
  // Done before the switch to dsFilter, because the calculation sets and restores a state of its
  // own.
  if (FHasCalcFields) CalculateFields(record);
  TDataSetState saved = FState;
  const TRecordBuffer* savedBuffer = FFilterBuffer;
  FState = dsFilter;
  FFilterBuffer = &record;
  TScopeExit restore([this, saved, savedBuffer] {
    FState = saved;
    FFilterBuffer = savedBuffer;
  });
  // A handler that leaves Accept alone keeps the record.
  bool accept = true;
  Handler(this, accept);
  return accept;
}

// ----- state and events -----

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckEditing() const {
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
}

// Active is tested first, as a closed dataset may have no cursor.
bool TDataSet::CanModify() const { return Active() && FCursor->CanModify(); }

int TDataSet::RecordCount() const { return Active() ? FCursor->RecordCount() : 0; }

bool TDataSet::IsSequenced() const { return Active() && FCursor->IsSequenced(); }

void TDataSet::SetState(TDataSetState Value) {
  if (Value == FState) return;
  // Assigned before the event, because the links read State to decide whether they are active and
  // editing.
  FState = Value;
  DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info) {
  bool always = Event == deUpdateState || Event == deUpdateRecord || Event == deFocusControl;
  // Each withheld event shrinks to one of two flags: three scrolls and a field change become a
  // single deDataSetChange later.
  if (ControlsDisabled() && !always) {
    (Event == deLayoutChange ? FLayoutChangedWhileDisabled : FDataChangedWhileDisabled) = true;
    // The links' windows still follow the buffers, so that they are right when told.
    if (Event == deDataSetScroll)
      for (TDataSource* source : FDataSources)
        for (TDataLink* link : source->FLinks) link->FollowWindow(static_cast<int>(Info));
    return;
  }
  for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) {
    // A handler may detach a source during the loop; one no longer in the list is skipped, as it
    // may already be gone.
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end()) continue;
    source->DataEvent(Event, Info);
    if (Event == deFocusControl && *reinterpret_cast<TField**>(Info) == nullptr) return;
  }
}

void TDataSet::DisableControls() {
  // Only the outermost call clears the flags, so a nested one keeps what was noted before it.
  if (FDisableCount++ > 0) return;
  FDataChangedWhileDisabled = false;
  FLayoutChangedWhileDisabled = false;
}

void TDataSet::EnableControls() {
  // A call without a matching DisableControls does nothing, and inner calls only count down.
  if (FDisableCount == 0 || --FDisableCount > 0) return;
  // Layout goes first, so that links find their fields again before they are told of new data.
  if (FLayoutChangedWhileDisabled) DataEvent(deLayoutChange);
  if (FDataChangedWhileDisabled) DataEvent(deDataSetChange);
}
