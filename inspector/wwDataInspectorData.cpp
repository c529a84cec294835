// Data binding in the inspector: its own data link and the items' field links, the rows
// made from the dataset's fields, the values written from the editors into the record, the
// editors of date and lookup rows, and whether a bound row may be edited.

#include <algorithm>
#include <utility>

#include "framework/ClassRegistry.h"
#include "framework/Form.h"
#include "framework/MessageQueue.h"
#include "framework/RichEdit.h"
#include "framework/Strings.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorEdit.h"
#include "inspector/wwPictureMaskRoutines.h"
#include "inspector/wwRichTextCell.h"

// ----- the inspector's link ------------------------------------------------------------------

// A closed dataset takes no pending change.
void TwwDataInspectorDataLink::ActiveChanged() {
  if (!Active()) FModified = false;
  FInspector->HideActiveEditors(Active());
}

// A change typed for a record the program cancelled or posted meanwhile is dropped and the
// record shown again, as Esc does.
void TwwDataInspectorDataLink::DataSetChanged() {
  if (FModified && !Editing()) Reset();
  FInspector->UpdateDataColumns();
  FModified = false;
}

void TwwDataInspectorDataLink::DataSetScrolled(int Distance) {
  FInspector->InvalidateActiveColumn(Distance);
}

void TwwDataInspectorDataLink::EditingChanged() {
  if (FInspector->IndicatorRow()->Enabled()) FInspector->InvalidateCellArea(0, FInspector->Col());
}

void TwwDataInspectorDataLink::FocusControl(TField*& Field) {
  if (!Field) return;
  FInspector->SetActiveItem(FInspector->FindItemByDataField(Field->FieldName()));
  if (FInspector->ActiveField() == Field && FInspector->EnsureFocused()) Field = nullptr;
}

void TwwDataInspectorDataLink::LayoutChanged() {
  FInspector->InvalidateEditor();
  FInspector->Invalidate();
}

void TwwDataInspectorDataLink::RecordChanged(TField* Field) {
  if (!Field || !FInUpdateData) {
    FInspector->RefreshActiveField(Field);
    FModified = false;
  }
  const TDataSet* dataSet = DataSet();
  if (Field && dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) {
    FInspector->RecordFieldChanged(Field);
    FInspector->FRecordEdited = true;
  }
}

// A text the field refuses keeps the change pending: the row still holds what was typed.
void TwwDataInspectorDataLink::UpdateData() {
  FInUpdateData = true;
  try {
    if (FModified) FInspector->UpdateFieldFromEditor();
  } catch (...) {
    FInUpdateData = false;
    throw;
  }
  FModified = false;
  FInUpdateData = false;
}

void TwwDataInspectorDataLink::Reset() {
  if (!FModified) return;
  RecordChanged(nullptr);
  FInspector->InvalidateEditor();
}

void TwwDataInspectorDataLink::ItemDataSetChanged() {
  FInspector->FReloadPending = true;
  try {
    DataSetChanged();
  } catch (...) {
    FInspector->FReloadPending = false;
    throw;
  }
  FInspector->FReloadPending = false;
}

// ----- an item's own link --------------------------------------------------------------------

TwwInspectorFieldDataLink::TwwInspectorFieldDataLink(TwwInspectorItem* Item) : FItem(Item) {
  OnDataChange = [this](TObject*) {
    if (FItem->OwnerAlive()) FItem->Owner()->Invalidate();
  };
  OnUpdateData = [this](TObject*) {
    if (FItem->OwnerAlive()) FItem->Owner()->UpdateItemData();
  };
}

void TwwInspectorFieldDataLink::DataSetChanged() {
  TFieldDataLink::DataSetChanged();
  if (FItem->OwnerAlive()) FItem->Owner()->ItemDataSetChanged(FItem);
}

void TwwDataInspector::UpdateItemData() { FDataLink->UpdateRecord(); }

void TwwDataInspector::ItemDataSetChanged(TwwInspectorItem* Item) {
  if (Item == ActiveItem()) FDataLink->ItemDataSetChanged();
}

// ----- properties ----------------------------------------------------------------------------

TDataSource* TwwDataInspector::DataSource() const { return FDataLink->DataSource(); }

void TwwDataInspector::SetDataSource(TDataSource* Value) {
  if (Value == DataSource()) return;
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

TDataLink* TwwDataInspector::DataLink() const { return FDataLink.get(); }

// A container asking for the link moves the inspector's record through it.
void TwwDataInspector::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_GETDATALINK) {
    Message.Result = PointerParam(FDataLink.get());
    return;
  }
  TCustomGrid::Dispatch(Message);
}

bool TwwDataInspector::ExecuteAction(TContainedAction* Action) {
  return TCustomGrid::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwDataInspector::UpdateAction(TContainedAction* Action) {
  return TCustomGrid::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

bool TwwDataInspector::IsDataActive() const {
  const TDataSet* dataSet = FDataLink->DataSet();
  return FDataLink->Active() && dataSet && dataSet->Active();
}

TField* TwwDataInspector::ActiveField() const {
  const TwwInspectorItem* item = ActiveItem();
  return item ? item->GetField() : nullptr;
}

bool TwwDataInspector::IsDateTimeRow(const TwwInspectorItem* Item) const {
  return Item && Item->Options.Contains(iioAutoDateTimePicker) &&
         dynamic_cast<TDateTimeField*>(Item->GetField());
}

bool TwwDataInspector::IsLookupRow(const TwwInspectorItem* Item) const {
  if (!Item || !Item->Options.Contains(iioAutoLookupCombo)) return false;
  const TField* field = Item->GetField();
  return field && field->Lookup();
}

// A rich note is edited in the library's data-aware rich edit, which reads and writes it as
// rich text: as plain text in the row's text editor its formatting would be lost.
bool TwwDataInspector::IsRichTextRow(const TwwInspectorItem* Item) const {
  TField* field = Item ? Item->GetField() : nullptr;
  return field && IsDataActive() && IsRichTextField(field, true);
}

// ----- the rows made from the fields ---------------------------------------------------------

void TwwDataInspector::AddFieldItems() {
  for (TField* field : FDataLink->DataSet()->Fields()) {
    TwwInspectorItem* item = Items()->Add();
    item->SetCaption(field->DisplayLabel());
    item->ReadOnly = field->ReadOnly();
    item->SetDataField(field->FieldName());
  }
}

// ----- the texts of bound rows ---------------------------------------------------------------

bool TwwDataInspector::IsMemoField(const TField* Field) {
  const TFieldType type = Field->DataType();
  return type == ftMemo || type == ftOraBlob || type == ftOraClob;
}

std::string TwwDataInspector::FieldEditText(TField* Field) const {
  if (!Field->DataSet() || !Field->DataSet()->Active()) return "";
  return IsMemoField(Field) ? Field->AsString() : Field->Text();
}

// A rich-text field shows its plain text, read through the data-aware rich edit of the
// library above when it is linked; any other field its display text.
std::string TwwDataInspector::FieldPaintText(TField* Field) {
  if (!Field->DataSet() || !Field->DataSet()->Active()) return "";
  if (!IsRichTextField(Field, true))
    return IsMemoField(Field) ? Field->AsString() : Field->DisplayText();
  if (!FRichEditHelper) {
    const TComponentClass richEdit = GetClass("TwwDBRichEdit");
    if (!richEdit.Create) return Field->AsString();
    FRichEditHelper = static_cast<TCustomRichEdit*>(richEdit.Create(this));
    FRichEditHelper->SetVisible(false);
    FRichEditHelper->SetParent(this);
  }
  FRichEditHelper->Perform(RichTextCellMessage(), PointerParam(Field), RichTextCellChunkLimit);
  return FRichEditHelper->Text();
}

// ----- editing a bound row -------------------------------------------------------------------

bool TwwDataInspector::BoundCanEditModify(TwwInspectorItem* Item, TDataLink* Link) {
  TDataSet* dataSet = Link->DataSet();
  TDataSource* source = Link->DataSource();
  if (dataSet->Bof() && dataSet->Eof() && source->State() == dsBrowse &&
      !FOptions.Contains(ovAllowInsert))
    return false;
  bool editable =
      !ReadOnly && Link->Active() && !Link->ReadOnly() && RowCount() > 0 && !Item->ReadOnly;
  if (TField* field = Item->GetField())
    editable = editable && (field->CanModify() || !field->ReadOnly());
  if (!editable) return false;
  if (!Link->Edit()) return false;
  Item->FieldDataLink()->Modified();
  FDataLink->Modified();
  return true;
}

bool TwwDataInspector::CanEditItem(TwwInspectorItem* Item) {
  TDataLink* link = Item->EffectiveDataLink();
  return link && link->DataSet() && BoundCanEditModify(Item, link);
}

// A rich note's row writes nothing of its own: its rich edit stores what the user changed.
void TwwDataInspector::UpdateFieldFromEditor() {
  if (IsCheckBoxRow(Row()) || IsRichTextRow(ActiveItem())) return;
  TwwDataInspectorEdit* editor = InplaceEditor();
  if (editor && UsesDefaultEditor() && FDataLink->IsModified()) {
    const TwwDBPicture* picture = editor->Picture();
    if (!picture->PictureMask.empty() && !picture->AllowInvalidExit &&
        !IsValidPictureText(picture->PictureMask, editor->Text())) {
      DoMaskValidationError(ActiveItem());
      return;
    }
  }
  TField* field = ActiveField();
  if (!field || !IsEditingRecord(field)) return;
  FRecordEdited = FieldEditText(field) == FLastEditText;
  WriteFieldFromText(field, FLastEditText);
  if (!FRecordEdited) RecordFieldChanged(field);
}

// The field's record is (still) in edit: one that left it takes no value from the row.
bool TwwDataInspector::IsEditingRecord(const TField* Field) {
  const TDataSet* dataSet = Field->DataSet();
  return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

void TwwDataInspector::RecordFieldChanged(TField* Field) {
  DoFieldChanged(Field);
  int row = FirstDataRow(0);
  for (TwwInspectorItem* item = GetFirstItem(true); item;
       item = GetNextItem(item, true, true), ++row)
    if (item->GetField() == Field) InvalidateRow(row);
}

void TwwDataInspector::DoFieldChanged(TField* Field) {
  if (OnFieldChanged) OnFieldChanged(this, Field);
}

void TwwDataInspector::RefreshActiveField(TField* Field) {
  if (!HandleAllocated()) return;
  InvalidateCellArea(Row(), Col());
  TField* current = ActiveField();
  TwwDataInspectorEdit* editor = InplaceEditor();
  const bool same = current && FieldEditText(current) == FLastEditText;
  const int selStart = editor && same ? editor->SelStart() : 0;
  const int selLength = editor && same ? editor->SelLength() : 0;
  if (Field && !(Field == current && !same)) return;
  RefillEditor();
  if (editor && same) {
    editor->SetSelStart(selStart);
    editor->SetSelLength(selLength);
  }
}

// The editor open on the current cell takes the record's text where it stands, so that it
// keeps the focus; an editor elsewhere is loaded anew.
void TwwDataInspector::RefillEditor() {
  TwwDataInspectorEdit* editor = InplaceEditor();
  if (!editor || !editor->Visible() || !EditorMode()) {
    InvalidateEditor();
    return;
  }
  const std::string text = GetEditText(Col(), Row());
  const bool suppressed = std::exchange(FSuppressEditText, true);
  editor->SetText(text);
  editor->SetModified(false);
  FSuppressEditText = suppressed;
}

std::string TwwDataInspector::GetEditMask(int ACol, int ARow) {
  const TwwInspectorItem* item = GetItemByRow(ARow);
  TField* field = item && FDataLink->Active() ? item->GetField() : nullptr;
  return field ? field->EditMask : std::string();
}

// ----- the editors of bound rows -------------------------------------------------------------

TwwDBDateTimePicker* TwwDataInspector::GetDateTimePicker() {
  if (FDateTimePicker) return FDateTimePicker;
  FDateTimePicker = CreateDateTimePicker();
  FDateTimePicker->Hide();
  FDateTimePicker->SetFont(Font());
  FDateTimePicker->SetTabStop(false);
  DoCreateDateTimePicker(FDateTimePicker);
  return FDateTimePicker;
}

TwwDBDateTimePicker* TwwDataInspector::CreateDateTimePicker() {
  return new TwwDBDateTimePicker(this);
}

void TwwDataInspector::DoCreateDateTimePicker(TwwDBDateTimePicker* Picker) {
  if (OnCreateDateTimePicker) OnCreateDateTimePicker(this, Picker);
}

// The lookup combo belongs to the data-access library above this one, which registers it by
// name; its settings are made through its published properties.
TWinControl* TwwDataInspector::LookupComboFor(TwwInspectorItem* Item) {
  if (Item->CustomControl()) return nullptr;
  const TComponentClass comboClass = GetClass("TwwDBLookupCombo");
  if (!comboClass.Create) return nullptr;
  TField* field = Item->GetField();
  auto* combo = static_cast<TWinControl*>(comboClass.Create(this));
  combo->SetFont(Font());
  combo->Hide();
  combo->SetParent(this);
  SetObjectPropIfPublished(combo, "LookupTable", field->LookupDataSet);
  if (auto* selected = dynamic_cast<TStrings*>(GetObjectPropByName(combo, "Selected")))
    selected->Add(field->LookupResultField + "\t" + std::to_string(field->DisplayWidth()) + "\t" +
                  field->DisplayLabel());
  SetOrdPropIfPublished(combo, "ShowMatchText", 1);
  SetStrPropIfPublished(combo, "LookupField", field->LookupKeyFields);
  combo->SetTabStop(false);
  Item->SetCustomControl(combo);
  return combo;
}

TWinControl* TwwDataInspector::RichEditFor(TwwInspectorItem* Item) {
  if (Item->CustomControl()) return nullptr;
  const TComponentClass richEditClass = GetClass("TwwDBRichEdit");
  if (!richEditClass.Create) return nullptr;
  auto* richEdit = static_cast<TWinControl*>(richEditClass.Create(this));
  richEdit->SetFont(Font());
  richEdit->Hide();
  richEdit->SetParent(this);
  richEdit->SetTabStop(false);
  Item->SetCustomControl(richEdit);
  return richEdit;
}

void TwwDataInspector::BindPlacedControl(TWinControl* Control, TwwInspectorItem* Item) {
  TDataSource* source = Item->DataSource();
  if (!source) return;
  const std::string field = Item->DataField();
  if (GetDataFieldProp(Control) == field && GetDataSourceProp(Control) == source) return;
  SetDataFieldProp(Control, "");
  SetDataSourceProp(Control, source);
  SetDataFieldProp(Control, field);
  // A note is typed into where the user puts the caret, never replaced whole.
  const TField* bound = Item->GetField();
  if (!bound || !(IsMemoField(bound) || IsRichTextRow(Item))) Control->Perform(EM_SETSEL, 0, -1);
}

void TwwDataInspector::HideActiveEditors(bool KeepInplace) {
  if (FDateTimePicker) SetDataFieldProp(FDateTimePicker, "");
  if (FDefaultCombo) SetDataFieldProp(FDefaultCombo, "");
  if (!KeepInplace) HideEditorQuietly();
  if (ComponentState().Contains(csDestroying)) return;
  ForEachItem(false, nullptr, [](TwwInspectorItem* Item, void*, bool&) {
    if (TWinControl* control = Item->CustomControl()) {
      control->Hide();
      SetDataFieldProp(control, "");
    }
  });
  DropCurrentEditor();
  InvalidateEditor();
  RebuildRows();
  SyncColToActiveRecord();
  CalcScrollBars();
}
