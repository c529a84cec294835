// The edit base bound to a field: the field's text shown, the window read-only while the
// dataset does not edit, the edited text written back (through the picture mask and the
// field's number format), and the picture masks kept in the dataset's "PictureMasks" list.

#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwFocus.h"
#include "inspector/wwIntl.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

// Ties the edit to a field through FDataLink, in both directions. DataChange brings the field's
// value into the edit, EditingChange opens or closes the window for typing, and UpdateData checks
// the text and stores it. The typing code calls EnsureEditing or BoundKeyMayEdit before the text
// changes and MarkModified after it, because UpdateData stores nothing for an unmodified edit. A
// picture mask, where there is one, takes precedence over the field's own edit mask.
std::string NumberDisplayFormat(const TField* Field) {
  const auto* number = dynamic_cast<const TNumericField*>(Field);
  return number ? number->DisplayFormat() : std::string();
}

bool IsFloatField(const TField* Field) { return dynamic_cast<const TFloatField*>(Field); }
bool IsIntegerField(const TField* Field) { return dynamic_cast<const TIntegerField*>(Field); }

}  // namespace

// --- Binding -------------------------------------------------------------------------------

TDataSource* TwwDBCustomEdit::DataSource() const { return FDataLink->DataSource(); }

void TwwDBCustomEdit::SetDataSource(TDataSource* Value) {
  if (Value == DataSource()) return;
  // The window starts read-only with a new source; EditingChange releases it once the link reports
  // editing.
  if (Value) TCustomEdit::SetReadOnly(true);
  FDataLink->SetDataSource(Value);
  // Asks for the opRemove call that lets Notification drop the source before the pointer dangles.
  if (Value) Value->FreeNotification(this);
}

const std::string& TwwDBCustomEdit::DataField() const { return FDataLink->FieldName(); }

void TwwDBCustomEdit::SetDataField(const std::string& Value) {
  // Must run before the field name changes, since it compares MaxLength with the size of the old
  // field.
  if (!ComponentState().Contains(csDesigning)) CheckFieldMaxLength();
  FDataLink->SetFieldName(Value);
}

TField* TwwDBCustomEdit::Field() const { return FDataLink->Field(); }

void TwwDBCustomEdit::CheckFieldMaxLength() {
  const auto* field = dynamic_cast<const TStringField*>(Field());
  // A limit equal to the field's size is taken as one DataChange copied, and 0 lets the next field
  // set its own. With a 20-character field and MaxLength 20 it becomes 0, and a following field of
  // size 8 then gives 8; a limit of 15 would stay.
  if (field && MaxLength() == field->Size()) SetMaxLength(0);
}

void TwwDBCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomMaskEdit::Notification(AComponent, Operation);
  // FDataLink is tested first because DataSource() reads through it.
  if (Operation == opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

bool TwwDBCustomEdit::ExecuteAction(TContainedAction* Action) {
  return TwwCustomMaskEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwDBCustomEdit::UpdateAction(TContainedAction* Action) {
  return TwwCustomMaskEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

bool TwwDBCustomEdit::IsDateEdit() const {
  const TField* field = Field();
  // A bound field's type decides alone; UnboundDataType counts only while there is no field. The
  // time and date-time tests follow the same rule.
  return field ? field->DataType() == ftDate : UnboundDataType == wwEdtDate;
}

bool TwwDBCustomEdit::IsTimeEdit() const {
  const TField* field = Field();
  return field ? field->DataType() == ftTime : UnboundDataType == wwEdtTime;
}

bool TwwDBCustomEdit::IsDateTimeEdit() const {
  const TField* field = Field();
  return field ? field->DataType() == ftDateTime : UnboundDataType == wwEdtDateTime;
}

bool TwwDBCustomEdit::CannotAutoEdit() const {
  const TDataSource* source = DataSource();
  // True only when a source exists, its AutoEdit is off and nobody has yet put it into edit or
  // insert state. Without a source the answer is false, so unbound edits are not held back here.
  return source && !source->AutoEdit && source->State() != dsEdit && source->State() != dsInsert;
}

bool TwwDBCustomEdit::IsMemoField() const {
  const TField* field = Field();
  return field && (field->DataType() == ftMemo || field->DataType() == ftOraClob);
}

bool TwwDBCustomEdit::EditCanModify() {
  if (!IsBound()) return true;
  if (FDataLink->Edit()) return true;
  const TField* field = Field();
  // Calculated and lookup fields can be typed into even when the link declines to edit, provided
  // that neither field nor edit is read-only and the dataset can be modified.
  return field && IsCalcOrLookupField(field) && !field->ReadOnly() && !ReadOnly() &&
         field->DataSet()->CanModify();
}

void TwwDBCustomEdit::EnsureEditing() {
  if (IsBound() && !CannotAutoEdit()) FDataLink->Edit();
}

void TwwDBCustomEdit::MarkModified(bool Value) {
  if (Value && IsBound()) {
    const TField* field = Field();
    // A read-only edit or field leaves the flag as it was, so no write is prepared. Clearing the
    // flag skips these checks.
    if (ReadOnly() || (field && field->ReadOnly())) return;
    if (DataSource()->State() != dsBrowse) FDataLink->Modified();
  }
  SetModified(Value);
}

// --- The data link's notifications ---------------------------------------------------------

void TwwDBCustomEdit::DataChange() {
  TField* field = Field();
  if (!field) {
    FieldAlignment = taLeftJustify;
    SetEditMask("");
    SetText(ComponentState().Contains(csDesigning) ? Name() : "");
    return;
  }
  if (field->Alignment() != FieldAlignment) {
    SetText("");
    FieldAlignment = field->Alignment();
  }
  // The field's edit mask is used only without a picture mask; otherwise two masks would work on
  // the same text.
  if (!HasPictureMask()) SetEditMask(field->EditMask);
  if (!ComponentState().Contains(csDesigning) && dynamic_cast<TStringField*>(field) &&
      MaxLength() == 0)
    SetMaxLength(field->Size());
  const bool memo = IsMemoField();
  // While focused, a modifiable field shows its editable Text(); otherwise it shows the formatted
  // DisplayText(). A memo shows its full contents in both cases.
  if ((EditFocused() || memo) && FDataLink->CanModify())
    SetEditValue(memo ? field->AsString() : field->Text());
  else
    SetEditValue(memo ? field->AsString() : field->DisplayText());
}

void TwwDBCustomEdit::EditingChange() { TCustomEdit::SetReadOnly(!FDataLink->Editing()); }

// A text that fails the picture mask is not written: the dataset's OnInvalidValue handler
// hears of it (or the library's validation error is raised), and the step ends so that the
// edit keeps the text.
void TwwDBCustomEdit::UpdateData() {
  if (TCustomEdit::ReadOnly()) return;
  TField* field = Field();
  // ValidateText passes an empty text, so a masked field can still be emptied.
  if (HasPictureMask() && !ValidateText(Text())) {
    if (TwwInvalidValueEvent handler = GetOnInvalidValueEvent(field->DataSet()))
      handler(field->DataSet(), field);
    else
      ValidationError(field);
    Abort();
  }
  // The field's own edit mask: a text begun must be finished before it is stored.
  if (!HasPictureMask() && IsMasked() && !IsMaskTextEmpty()) ValidateEdit();
  if (!Modified()) return;
  if (IsMemoField()) {
    field->SetAsString(GetStoredText());
    return;
  }
  // Calculated and lookup fields are written without the link editing, matching BoundKeyMayEdit,
  // which opens the dataset directly for them.
  if (!FDataLink->Editing() && !IsCalcOrLookupField(field)) return;
  // An empty text clears the field instead of being converted, so no number or date has to be
  // parsed from nothing.
  if (IsMaskTextEmpty())
    field->Clear();
  else
    WriteFieldFromText(field, GetStoredText());
}

void TwwDBCustomEdit::ValidationError(TField* AField) {
  GlobalIntl()->RaiseMaskValidationError(this, AField);
}

void TwwDBCustomEdit::UpdateDataSafely() {
  // Taken before the update so that a failure can put the flag back. The user's text then still
  // counts as unsaved, and the exception goes on to the caller.
  const bool modified = Modified();
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    SelectAll();
    if (CanTakeFocus(this)) SetFocus();
    SetModified(modified);
    throw;
  }
}

// --- Typing into a bound edit --------------------------------------------------------------

// A field with a number format takes only what such a number is written with.
bool TwwDBCustomEdit::FieldRefusesChar(char Key) const {
  const TField* field = Field();
  if (!field || static_cast<unsigned char>(Key) < 32) return false;
  // With a format on an integer field '-' and '7' pass but '.' is refused; a float field also
  // takes the exponent letter and the decimal separator, as in 1.5E3. Other fields decide through
  // IsValidChar.
  if (!NumberDisplayFormat(field).empty()) {
    const bool sign = Key == '+' || Key == '-';
    const bool digit = Key >= '0' && Key <= '9';
    if (IsIntegerField(field)) return !(sign || digit);
    if (IsFloatField(field))
      return !(sign || digit || Key == 'E' || Key == 'e' || Key == FormatSettings.DecimalSeparator);
  }
  return !field->IsValidChar(Key);
}

bool TwwDBCustomEdit::BoundKeyMayEdit(char& Key) {
  if (CannotAutoEdit()) {
    Key = 0;
    return false;
  }
  TField* field = Field();
  // Ordinary fields pass without opening the dataset here; KeyPress does that after the key has
  // been accepted.
  if (ReadOnly() || !field || !IsCalcOrLookupField(field)) return true;
  if (field->ReadOnly() || !field->DataSet()->CanModify()) return false;
  field->DataSet()->Edit();
  TCustomEdit::SetReadOnly(false);
  return true;
}

// --- Picture masks from the dataset --------------------------------------------------------

bool TwwDBCustomEdit::UsesDataSetMask() const {
  const TField* field = Field();
  return field && RawPicture()->PictureMaskFromDataSet && GetPictureMasksList(field->DataSet());
}

void TwwDBCustomEdit::SyncPictureFromDataSet() const {
  const TField* field = Field();
  if (!field) return;
  TwwDBPicture* picture = TwwCustomMaskEdit::RawPicture();
  // Without a masks list in the dataset the picture keeps the mask it has.
  if (!picture->PictureMaskFromDataSet || !GetPictureMasksList(field->DataSet())) return;
  bool flag2 = true;
  GetFieldPictureMask(field->DataSet(), field->FieldName(), true, picture->PictureMask,
                      picture->AutoFill, flag2);
  // A mask from the dataset makes DoExit hold the focus on invalid text.
  picture->AllowInvalidExit = false;
}

// A table that defines its own mask for the field keeps it.
bool TwwDBCustomEdit::WriteDataSetPicture(const std::string& Mask, bool AutoFill, bool KeepMask) {
  TField* field = Field();
  // KeepMask skips this check. A refusal leaves the stored masks unchanged and returns false.
  if (!KeepMask && !GetTablePictureMask(field->DataSet(), field->FieldName()).empty()) {
    MessageDlg("Picture mask already defined in Paradox table. ", mtWarning, {mbOK});
    return false;
  }
  SetFieldPictureMask(field->DataSet(), field->FieldName(), Mask, AutoFill, true, KeepMask, false,
                      true);
  return true;
}
