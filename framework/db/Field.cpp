// TField: the field's place among its dataset's fields and its value in the current record.

#include "framework/db/Field.h"

#include "framework/db/DataSet.h"

// Keeps a field's settings, while its value is read and written through the dataset. Changes to
// the dataset, name or kind are refused while a dataset involved is open; changes of look are
// allowed and announced through LayoutChanged.
void DatabaseError(const std::string& Message) { throw EDatabaseError(Message); }

TField::TField(TComponent* AOwner, TFieldType ADataType)
    : TComponent(AOwner), FDataType(ADataType) {}

TField::~TField() {
  if (FDataSet) FDataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  // Both datasets are checked before either is touched, so a refusal leaves the field where it
  // was.
  if ((FDataSet && FDataSet->Active()) || (Value && Value->Active()))
    DatabaseError("Cannot perform this operation on an open dataset");
  if (FDataSet) FDataSet->RemoveField(this);
  if (Value) Value->AddField(this);
}

void TField::SetFieldName(const std::string& Value) {
  if (FDataSet && FDataSet->Active())
    DatabaseError("Cannot perform this operation on an open dataset");
  FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
  if (FDataSet && FDataSet->Active())
    DatabaseError("Cannot perform this operation on an open dataset");
  FFieldKind = Value;
}

void TField::SetDisplayLabel(const std::string& Value) {
  if (Value == FDisplayLabel) return;
  FDisplayLabel = Value;
  LayoutChanged();
}

// Zero or less brings back the type's default width, as DisplayWidth uses only positive values.
void TField::SetDisplayWidth(int Value) {
  if (Value == FDisplayWidth) return;
  FDisplayWidth = Value;
  LayoutChanged();
}

void TField::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  LayoutChanged();
}

// The position is searched for at each call and not stored, so moving other fields cannot make it
// stale.
int TField::Index() const {
  if (!FDataSet) return -1;
  const auto& fields = FDataSet->Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == this) return static_cast<int>(i);
  return -1;
}

void TField::SetIndex(int Value) {
  if (!FDataSet || Value == Index()) return;
  FDataSet->MoveField(this, Value);
  LayoutChanged();
}

void TField::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  LayoutChanged();
}

bool TField::Required() const {
  // A required field with a column default may stay null in dsInsert but not in dsEdit.
  return FRequired && !(FHasDefault && FDataSet && FDataSet->State() == dsInsert);
}

bool TField::CanModify() const {
  return !FReadOnly && FFieldKind == fkData && FDataSet && FDataSet->CanModify();
}

// Without a dataset, reading gives null, whereas SetValue raises.
Variant TField::Value() const { return FDataSet ? FDataSet->GetFieldValue(this) : Variant(); }

void TField::SetValue(const Variant& Value) {
  if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
  FDataSet->SetFieldValue(this, Value);
}

void TField::FocusControl() {
  if (!FDataSet || !FDataSet->Active()) return;
  TField* field = this;
  // The event carries the address of the local pointer, so a handler must read it as a TField**
  // and not keep it after the call.
  FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&field));
}

void TField::LayoutChanged() {
  // A closed dataset is sent no event; the new setting is simply stored.
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}
