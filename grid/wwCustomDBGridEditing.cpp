// Editing in the data grid: the in-place editor's text comes from the current field and goes
// back into it when the cell is left (dates with two-digit years, numbers as displayed), a
// value that fails its picture mask is refused, and Esc drops the edit or the record's
// changes.

#include <cmath>

#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwInplaceEdit.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"
#include "inspector/wwIntlTexts.h"

namespace {

// The display format a number field shows its value with; empty for other fields.
std::string NumberDisplayFormat(TField* Field) {
  auto* number = dynamic_cast<TNumericField*>(Field);
  return number ? number->DisplayFormat() : std::string();
}

bool IsFloatField(TField* Field) { return dynamic_cast<TFloatField*>(Field) != nullptr; }

}  // namespace

TInplaceEdit* TwwCustomDBGrid::CreateEditor() { return new TwwInplaceEdit(this, 0); }

bool TwwCustomDBGrid::CanEditAcceptKey(char Key) {
  TField* field = GetCurrentField();
  return FLink->Active() && GetMappedFieldCount() > 0 && field && field->IsValidChar(Key);
}

int TwwCustomDBGrid::GetEditLimit() {
  TField* field = GetCurrentField();
  // Zero, which an edit control takes as no limit, for fields that are not string fields.
  return dynamic_cast<TStringField*>(field) ? field->Size() : 0;
}

bool TwwCustomDBGrid::CanEditModify() {
  TDataSet* dataSet = FLink->DataSet();
  // Bof and Eof together mean the data set has no records, where editing would start a new one.
  // Without dgAllowInsert that is refused.
  if (dataSet && dataSet->Bof() && dataSet->Eof() && DataSource()->State() == dsBrowse &&
      !KeyOptions.Contains(dgAllowInsert))
    return false;
  // These checks all come before FLink->Edit(), because that call changes the data set's state and
  // a refusal must leave it alone.
  if (ReadOnly || !FLink->Active() || FLink->ReadOnly() || GetMappedFieldCount() == 0) return false;
  TField* field = GetCurrentField();
  if (!field) return false;
  // EditCalculated opens calculated fields that CanModify would turn down, unless they are marked
  // read-only.
  const bool editableCalculated = EditCalculated && field->Calculated() && !field->ReadOnly();
  if (!field->CanModify() && !editableCalculated) return false;
  if (ColumnByIndex(GetCurrentFieldIndex())->ReadOnly()) return false;
  if (!FLink->Edit()) return false;
  // Marked only once the link has really entered editing.
  FLink->MarkModified();
  return true;
}

std::string TwwCustomDBGrid::GetEditMask(int ACol, int ARow) {
  TField* field = FLink->Active() ? GetMappedField(DataCol(ACol)) : nullptr;
  return field ? field->EditMask : std::string();
}

std::string TwwCustomDBGrid::GetEditText(int ACol, int ARow) {
  TField* field = FLink->Active() ? GetMappedField(DataCol(ACol)) : nullptr;
  // Keeping the text here as well means that a cell left without typing stores what it was given,
  // so StoreEditorText finds it unchanged.
  FEditorText = field ? field->Text() : std::string();
  return FEditorText;
}

void TwwCustomDBGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  // Typed text is only held here; the field receives it in StoreEditorText.
  FEditorText = Value;
}

void TwwCustomDBGrid::StoreEditorText() {
  auto* editor = dynamic_cast<TwwInplaceEdit*>(InplaceEditor());
  TField* field = GetCurrentField();
  // Only text the user has changed is checked against the mask, so a value already in the record
  // that breaks it does not hold the user in the cell.
  if (editor && editor->HasPictureCheck() && FLink->EditorModified &&
      !editor->ValidateText(editor->Text())) {
    if (editor->PictureSettings()->AllowInvalidExit) return;
    // A handler replaces the standard error message; either way the refused text does not reach
    // the field.
    if (TwwInvalidValueEvent handler = GetOnInvalidValueEvent(FLink->DataSet()))
      handler(FLink->DataSet(), field);
    else
      ReportInvalidValue(field);
    return;
  }
  if (!field) return;
  const std::string& text = FEditorText;
  // Compared before anything is stored, as afterwards the field would already hold the new text.
  const bool unchanged = field->Text() == text;
  const std::string format = NumberDisplayFormat(field);
  double number = 0;
  if (field->DataType() == ftDate || field->DataType() == ftDateTime ||
      field->DataType() == ftTime) {
    TDateTime date = 0;
    if (IsDateText(text) && TextToDateValue(text, date))
      field->SetAsDateTime(date + std::fmod(DateTimeTextToValue(text), 1.0));
    else
      field->SetText(text);
  } else if (!text.empty() && !format.empty() && FormattedTextToFloat(text, number, format)) {
    // Reached only when the field has a display format and the text can be read by it. A number
    // field that is not a float field gets a whole number, with halves rounded away from zero: 2.5
    // becomes 3.
    if (IsFloatField(field))
      field->SetAsFloat(number);
    else
      field->SetAsFloat(std::round(number));
  } else {
    field->SetText(text);
  }
  // Called after the store, so that whoever reacts to it reads the new value.
  if (!unchanged) DoFieldChanged(field);
}

void TwwCustomDBGrid::CancelRecordEdits() {
  // Cancelling takes two stages. Changed editor text is dropped first and the flag cleared, so
  // that the next call goes on to the record itself.
  if (FLink->EditorModified) {
    // Back to the field's text; the record keeps its other changes.
    RefreshRecordCells(nullptr);
    InvalidateEditor();
    FLink->EditorModified = false;
    return;
  }
  TDataSet* dataSet = FLink->DataSet();
  if (!dataSet) return;
  const bool editing = dataSet->State() == dsEdit || dataSet->State() == dsInsert;
  // The order of these tests decides when the user is asked: only a record being edited or
  // inserted that has changes brings up the question. Answering No leaves the record as it is,
  // still being edited.
  if (!editing || !dataSet->Modified() ||
      MessageDlg(GlobalIntl()->UserMessages()->wwDBGridDiscardChanges, mtConfirmation,
                 {mbYes, mbNo}) == mrYes)
    dataSet->Cancel();
}

void TwwCustomDBGrid::ReportInvalidValue(TField* Field) {
  GlobalIntl()->RaiseMaskValidationError(this, Field);
}

bool TwwCustomDBGrid::CanEditCurrentCell() {
  TField* field = GetCurrentField();
  // BLOB fields and cells that have a control of their own do not get the text editor.
  return field && !dynamic_cast<TBlobField*>(field) && !HasCellControl(Col(), Row());
}

void TwwCustomDBGrid::ShowEditorIfAllowed() {
  // Without this option the editor also opens in a read-only column, where CanEditModify still
  // refuses changes.
  if (EditControlOptions.Contains(ecoDisableEditorIfReadOnly) &&
      ColumnByIndex(GetCurrentFieldIndex())->ReadOnly())
    return;
  ShowEditor();
}

void TwwCustomDBGrid::CommitCellEdit() {
  if (FLink->Active()) FLink->UpdateRecord();
}

bool TwwCustomDBGrid::IsMemoCell(int ACol, int ARow) {
  // Title rows and indicator columns are ruled out first, since they have no field to look up.
  if (ARow < FTitleRows || ACol < FIndicatorCols) return false;
  TField* field = GetMappedField(DataCol(ACol));
  // The cast also gives null for a missing field, so no separate test is needed.
  if (!dynamic_cast<TBlobField*>(field)) return false;
  const int type = field->DataType();
  return type == ftMemo || type == 30 || type == 31 || IsRichTextField(field, false);
}
