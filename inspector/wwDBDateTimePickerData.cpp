// The picker bound to a date/time field: the kind of value from the field, the field's
// value shown, the value written back when the record is updated, and the bound-unlinked
// state (a source or field name set, no field linked) that shows nothing and takes no keys.

#include <cmath>

#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwFocus.h"

namespace {

// Initialising this constant runs the lambda before main uses the program, which registers the two
// properties by name. The stored true has no meaning of its own; it gives the registration
// something to hang on.
const bool PickerBindingPublished = [] {
  using P = TwwDBCustomDateTimePicker;
  PublishStrProp<P>(
      "DataField", [](P* p) { return p->DataField(); },
      [](P* p, const std::string& v) { p->SetDataField(v); });
  // The setter takes a plain TObject, so the cast turns an object of another class into null, and
  // SetDataSource then unlinks the picker instead of keeping a wrong pointer.
  PublishReferenceProp<P>(
      "DataSource", [](P* p) { return p->DataSource(); },
      [](P* p, TObject* v) { p->SetDataSource(dynamic_cast<TDataSource*>(v)); });
  return true;
}();

bool IsDateTimeType(TFieldType Type) { return Type == ftDateTime || Type == ftTimeStamp; }

// The field's date and time; none (0) where it holds a text another program stored that it
// cannot read, which the picker shows as it stands.
TDateTime ReadDateTime(const TField* Field) {
  const Variant value = Field->Value();
  return value.IsNumeric() ? value.AsFloat() : 0;
}

}  // namespace

// --- Binding ---------------------------------------------------------------------------------

TDataSource* TwwDBCustomDateTimePicker::DataSource() const { return FDataLink->DataSource(); }

// FreeNotification asks a new source to announce its end, which Notification answers by unlinking
// it. Without that the link would keep a pointer to a destroyed source. Removing the source or
// emptying the field name puts the unbound kind back to date and time.
void TwwDBCustomDateTimePicker::SetDataSource(TDataSource* Value) {
  if (Value == DataSource()) return;
  FDataLink->SetDataSource(Value);
  if (Value)
    Value->FreeNotification(this);
  else
    FUnboundDataType = wwDTEdtDateTime;
}

const std::string& TwwDBCustomDateTimePicker::DataField() const { return FDataLink->FieldName(); }

void TwwDBCustomDateTimePicker::SetDataField(const std::string& Value) {
  FDataLink->SetFieldName(Value);
  if (Value.empty()) FUnboundDataType = wwDTEdtDateTime;
}

TField* TwwDBCustomDateTimePicker::Field() const { return FDataLink->Field(); }

bool TwwDBCustomDateTimePicker::IsBoundUnlinked() const {
  return !Field() && (DataSource() || !DataField().empty());
}

void TwwDBCustomDateTimePicker::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  // FDataLink is tested first because the destructor resets it, and DataSource() reads through it.
  if (Operation == opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

// The edit has the first chance at an action; the data link is asked when the edit did not take
// it. UpdateAction keeps the same order, so the part that enables an action is the part that runs
// it.
bool TwwDBCustomDateTimePicker::ExecuteAction(TContainedAction* Action) {
  return TCustomEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwDBCustomDateTimePicker::UpdateAction(TContainedAction* Action) {
  return TCustomEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

// --- Kinds -----------------------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::IsDateTimeKind() const {
  const TField* field = Field();
  return field ? IsDateTimeType(field->DataType()) : FUnboundDataType == wwDTEdtDateTime;
}

bool TwwDBCustomDateTimePicker::IsDateKind() const {
  const TField* field = Field();
  return field ? field->DataType() == ftDate : FUnboundDataType == wwDTEdtDate;
}

bool TwwDBCustomDateTimePicker::IsTimeKind() const {
  const TField* field = Field();
  if (!field) return FUnboundDataType == wwDTEdtTime;
  // A date and time field counts as a time field when its format shows no date, for instance hours
  // and minutes alone. The picker then has no button or calendar, and UpdateData keeps the field's
  // date.
  return field->DataType() == ftTime ||
         (IsDateTimeType(field->DataType()) && !HasDatePart(ResolveFormat(true)));
}

bool TwwDBCustomDateTimePicker::IsDateOnly() const {
  const TField* field = Field();
  if (!field) return FUnboundDataType == wwDTEdtDate;
  // The mirror of IsTimeKind: a format without a time part makes a date and time field date-only.
  // Such a field still answers true to IsDateTimeKind, so the two tests do not exclude each other.
  return field->DataType() == ftDate ||
         (IsDateTimeType(field->DataType()) && !HasTimePart(ResolveFormat(true)));
}

// --- What may change -------------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::CanModifyValue() const {
  if (ReadOnly()) return false;
  bool may = true;
  if (const TField* field = Field()) may = !field->ReadOnly() && field->DataSet()->CanModify();
  const TDataSource* source = DataSource();
  // With AutoEdit off the picker may not start an edit itself, so the value can change just while
  // the source is already editing or inserting.
  if (may && source && !source->AutoEdit)
    may = source->State() == dsEdit || source->State() == dsInsert;
  return may;
}

bool TwwDBCustomDateTimePicker::CanEditValue() const {
  const TField* field = Field();
  if (!field) return true;
  const TDataSetState state = field->DataSet()->State();
  if (state == dsEdit || state == dsInsert) return true;
  // Calculated and lookup fields can take a value while their data set is not in an edit state, so
  // they are judged by the read-only flags and the data set alone. UpdateData makes the same
  // exception.
  return IsCalcOrLookupField(field) && !field->ReadOnly() && !ReadOnly() &&
         field->DataSet()->CanModify();
}

bool TwwDBCustomDateTimePicker::EnsureEditing() { return FDataLink->Edit(); }

void TwwDBCustomDateTimePicker::MarkModified(bool Value) {
  const TField* field = Field();
  // Setting the flag is refused for a read-only field, while clearing it goes through in every
  // case. The link hears of a change before the edit's own flag is set.
  if (Value && field && field->ReadOnly()) return;
  if (Value && field) FDataLink->Modified();
  SetModified(Value);
}

// --- The data link's notifications -----------------------------------------------------------

void TwwDBCustomDateTimePicker::DataChange() {
  TField* field = Field();
  if (!field) {
    FieldAlignment = taLeftJustify;
    // A picker with neither source nor field name holds a value of its own, so a notification must
    // leave its text alone.
    if (!IsBoundUnlinked()) return;
    RefreshText();
    if (Focused()) ShowPickerCaret();
    return;
  }
  if (field->Alignment() != FieldAlignment) {
    SetText("");
    FieldAlignment = field->Alignment();
  }
  const TDataSetState state = field->DataSet()->State();
  if (!field->Value().IsNumeric()) {
    StoreValue(0);
    SetText(field->DisplayText());
    ShowPickerCaret();
    if (state == dsBrowse || state == dsInsert) {
      FieldIndex = 1;
      SelectAll();
    }
    return;
  }
  CurrentValue = field->AsDateTime();
  SetText(ValueDisplayText(CurrentValue));
  if (state == dsBrowse) {
    FieldIndex = 1;
    SelectAll();
  }
  Invalidate();
  if (Text().empty()) {
    SetText(FormatValue(field->AsDateTime()));
    ShowPickerCaret();
  }
}

// An emptied picker clears its field; a date-only picker keeps the field's time of day.
void TwwDBCustomDateTimePicker::UpdateData() {
  TField* field = Field();
  if (ReadOnly() || !Modified() || !field) return;
  if (!FDataLink->Editing() && !IsCalcOrLookupField(field)) return;
  // A pending value replaces the current one and is used up here, so a second update cannot write
  // it again.
  if (PendingValue != 0) {
    CurrentValue = PendingValue;
    PendingValue = 0;
  }
  if (IsDateOnly()) {
    StoreValue(CurrentValue);
    // The whole part of a date is its day and the fraction its time: a picked 45000 over a field
    // holding 44990.75 is written as 45000.75, still six in the evening.
    CurrentValue = Trunc(CurrentValue) + Frac(ReadDateTime(field));
    if (CurrentValue == 0) ShowsBlank = true;
  } else if (IsTimeKind()) {
    // Here the day comes from the field and the time from the picker: 0.5 entered over 45000.25
    // gives 45000.5.
    CurrentValue = Trunc(ReadDateTime(field)) + Frac(CurrentValue);
    // Zero is also midnight without a date, so the text decides: an empty one clears the field,
    // any other stores midnight.
    if (CurrentValue == 0 && Text().empty())
      field->Clear();
    else
      field->SetAsDateTime(CurrentValue);
    return;
  }
  if (CurrentValue != 0)
    field->SetAsDateTime(CurrentValue);
  else if (ShowsBlank || Text().empty())
    field->Clear();
}

void TwwDBCustomDateTimePicker::UpdateDataSafely() {
  // The flag is saved because the update may change it before failing. After a failure the user is
  // returned to the picker with the change still marked, and the exception goes on to the caller.
  const bool modified = Modified();
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    SelectField();
    if (CanTakeFocus(this)) SetFocus();
    SetModified(modified);
    throw;
  }
}
