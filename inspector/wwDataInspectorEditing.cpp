// Editing in the inspector: which editor a row gets and how it is placed, when an editor's
// value is copied into the row's EditText (commit), and when OnItemChanged fires.

#include <algorithm>
#include <utility>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/db/DataSet.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorEdit.h"

namespace {

// The row shows a field of its own data source or of the inspector's.
bool IsBoundItem(const TwwInspectorItem* Item) {
  return !Item->DataField().empty() && Item->DataSource();
}

}  // namespace

// ----- the placed editor --------------------------------------------------------------------

void TwwDataInspector::DropCurrentEditor() {
  if (FCurrentEditor) FCurrentEditor->Hide();
  FCurrentEditor = nullptr;
  FEditorItem = nullptr;
  FEditorRow = FEditorCol = -1;
}

// A combo box holds its stored value (the mapped value of the shown entry); a spin edit
// brings its number within its limits first, as it does when the focus leaves it, which
// comes only after the row has taken the value.
std::string TwwDataInspector::EditorValue(TWinControl* Control) {
  if (auto* combo = dynamic_cast<TwwDBComboBox*>(Control)) return combo->GetStoredText();
  if (auto* spin = dynamic_cast<TwwDBSpinEdit*>(Control)) spin->HoldValue();
  return Control->Text();
}

// The edit control's modify flag: set by typing, cleared when its text is set.
bool TwwDataInspector::EditorModified(TWinControl* Control) {
  return Control->HandleAllocated() && Control->Perform(EM_GETMODIFY) != 0;
}

bool TwwDataInspector::UpdateActiveEditor() {
  TwwInspectorItem* item = ActiveItem();
  if (!item || ComponentState().Contains(csDesigning)) return false;
  TWinControl* active = Screen->ActiveControl();
  if (!ShowsFocus() && !(active && active->Parent() == this)) return false;
  TWinControl* control = item->CustomControl();
  if (!control && item->IsComboRow()) control = PrepareDefaultCombo(item);
  if (!control && IsLookupRow(item)) control = LookupComboFor(item);
  if (!control && IsRichTextRow(item)) control = RichEditFor(item);
  if (!control && IsDateTimeRow(item)) {
    TwwDBDateTimePicker* picker = GetDateTimePicker();
    picker->SetShowButton(item->GetField()->DataType() != ftTime);
    control = picker;
  }
  if (!control) return false;
  bool allowed = true;
  DoCalcCustomEdit(item, control, allowed);
  if (!allowed) return false;
  const TRect place = GetCustomControlRect(Col(), Row());
  if (control->BoundsRect() != place) control->SetBoundsRect(place);
  PlaceCustomEdit(control, item);
  control->SetBoundsRect(place);
  SetReadOnlyProp(control, item->ReadOnly || ReadOnly);
  if (control != FCurrentEditor) {
    // A control that paints itself in its cell holds the value; the others show the row's.
    if ((!item->CustomControlAlwaysPaints || item->IsComboRow()) && !IsBoundItem(item)) {
      control->HandleNeeded();
      control->SetText(item->DisplayText());
    }
    // Only an edit made while the row is current is committed when it is left.
    control->Perform(EM_SETMODIFY, 0, 0);
    FEditorRow = Row();
    FEditorCol = Col();
  }
  FCurrentEditor = control;
  FEditorItem = item;
  return true;
}

TwwInspectorComboBox* TwwDataInspector::PrepareDefaultCombo(TwwInspectorItem* Item) {
  if (!FDefaultCombo) {
    FDefaultCombo = CreateDefaultCombo();
    FDefaultCombo->SetParent(this);
    FDefaultCombo->SetFont(Font());
    FDefaultCombo->Hide();
    FDefaultCombo->LastClickTime = Application->MessageTime();
    DoCreateDefaultCombo(FDefaultCombo);
  }
  TwwInspectorComboBox* combo = FDefaultCombo;
  const TwwInspectorPickList* pickList = Item->PickList();
  combo->SetItems(pickList->Items());
  combo->MapList = pickList->MapList;
  combo->ShowMatchText = pickList->ShowMatchText;
  combo->SetStyle(pickList->Style);
  combo->SetButtonStyle(pickList->ButtonStyle);
  combo->AllowClearKey = pickList->AllowClearKey;
  TBitmap none;
  combo->SetButtonGlyph(&none);
  combo->SetButtonGlyph(pickList->ButtonGlyph());
  combo->SetButtonWidth(pickList->ButtonWidth);
  combo->RefillDropDownList();
  if (Item->DataField().empty()) combo->LoadStoredValue(Item->EditText());
  // The loaded value is the row's own, not an edit to commit.
  combo->Perform(EM_SETMODIFY, 0, 0);
  return combo;
}

TwwInspectorComboBox* TwwDataInspector::CreateDefaultCombo() {
  return new TwwInspectorComboBox(this);
}

void TwwDataInspector::DoCreateDefaultCombo(TwwInspectorComboBox* Combo) {
  if (OnCreateDefaultCombo) OnCreateDefaultCombo(this, Combo);
}

void TwwDataInspector::PlaceCustomEdit(TWinControl* Control, TwwInspectorItem* Item) {
  if (Control->Parent() != this) {
    Control->SetParent(this);
    Control->HandleNeeded();
  }
  BindPlacedControl(Control, Item);
  SetOrdPropIfPublished(Control, "Ctl3D", 0);
  if (Control->ParentFont()) Control->SetFont(Font());
  Control->SetTabStop(false);
  SetBorderStyleProp(Control, false);
  if (auto* edit = dynamic_cast<TwwDBCustomEdit*>(Control)) {
    edit->SetPicture(Item->Picture());
    edit->Picture()->PictureMaskFromDataSet = false;
  }
}

void TwwDataInspector::ShowPlacedEditor(bool Focus) {
  FCurrentEditor->Show();
  FCurrentEditor->Update();
  for (int i = 0; i < FCurrentEditor->ControlCount(); ++i) FCurrentEditor->Controls(i)->Update();
  if (Focus && FCurrentEditor->CanFocus()) FCurrentEditor->SetFocus();
}

// ----- commit -------------------------------------------------------------------------------

// An editor belongs to the item it was loaded for, even when rows moved under it; an item
// that left the tree meanwhile gives way to the row's.
bool TwwDataInspector::IsTreeItem(const TwwInspectorItem* Item) const {
  bool found = false;
  ForEachItem(false, nullptr, [&](TwwInspectorItem* Each, void*, bool& Continue) {
    found = Each == Item;
    Continue = !found;
  });
  return found;
}

TwwInspectorItem* TwwDataInspector::EditorItemOr(TwwInspectorItem* Item) const {
  return FEditorItem && IsTreeItem(FEditorItem) ? FEditorItem : Item;
}

TwwInspectorItem* TwwDataInspector::InplaceItemOr(TwwInspectorItem* Item) const {
  return FInplaceItem && IsTreeItem(FInplaceItem) ? FInplaceItem : Item;
}

void TwwDataInspector::CommitRow(TwwInspectorItem* Item) {
  if (FCurrentEditor) {
    TwwInspectorItem* owner = EditorItemOr(Item);
    // The shared combo only shows the value it was loaded with: until the user changes it, the
    // row keeps its own, which code may have set meanwhile (a size picked from a menu).
    if (!owner || (FCurrentEditor == FDefaultCombo && !EditorModified(FCurrentEditor))) return;
    owner->SetEditText(EditorValue(FCurrentEditor));
    if (EditorModified(FCurrentEditor)) owner->DoItemChanged();
    return;
  }
  TwwDataInspectorEdit* editor = InplaceEditor();
  if (!editor || !editor->Modified()) return;
  TwwInspectorItem* owner = InplaceItemOr(Item);
  if (!owner) return;
  if (editor->Text() != owner->EditText()) owner->SetEditText(editor->Text());
  owner->DoItemChanged();
  editor->SetModified(false);
}

void TwwDataInspector::ApplyPickedValue() {
  auto* edit = dynamic_cast<TCustomEdit*>(FCurrentEditor);
  if (!edit || !edit->Modified()) return;
  CommitCurrentEditor();
  edit->SetModified(false);
}

void TwwDataInspector::CommitCurrentEditor() {
  CommitEditorOnExit(ActiveItem());
  FDataLink->UpdateRecord();
}

void TwwDataInspector::CommitEditorOnExit(TwwInspectorItem* Item) {
  if (FCurrentEditor) {
    TwwInspectorItem* owner = EditorItemOr(Item);
    if (!owner || (FCurrentEditor == FDefaultCombo && !EditorModified(FCurrentEditor))) return;
    owner->SetEditText(EditorValue(FCurrentEditor));
    auto* edit = dynamic_cast<TCustomEdit*>(FCurrentEditor);
    if (edit && edit->Modified()) owner->DoItemChanged();
    return;
  }
  TwwDataInspectorEdit* editor = InplaceEditor();
  if (!editor || !editor->Modified()) return;
  TwwInspectorItem* owner = InplaceItemOr(Item);
  if (!owner) return;
  owner->DoItemChanged();
  editor->SetModified(false);
}

void TwwDataInspector::MoveToCell(int ACol, int ARow) {
  const bool focusHere = FHasFocus && GetParentForm(this) == Screen->ActiveForm();
  if (ACol == Col() && ARow == Row()) {
    if (FCurrentEditor) {
      if (focusHere && CanFocus()) SetFocus();
      DropCurrentEditor();
    }
    if (UpdateActiveEditor()) ShowPlacedEditor(focusHere);
    return;
  }
  if (FIndicatorRow->Enabled() && ARow < 1) ARow = Row();
  if (ACol != Col() || ARow != Row()) {
    FEditKeysMode = false;
    FDataLink->UpdateRecord();
  }
  CommitRow(GetItemByRow(Row()));

  const int level = FTree->UpdateLevel();
  const int oldRow = Row();
  const int oldTop = TopRow();
  const int lastVisibleRow = TopRow() + VisibleRowCount() - 1;
  const int lastVisibleCol = LeftCol() + VisibleColCount() - 1;
  if (ACol > lastVisibleCol || ACol < LeftCol() || ARow > lastVisibleRow || ARow < TopRow())
    FMoveScrolls = true;
  auto restore = [&] {
    if (FTree->UpdateLevel() > level) EndUpdate(false);
  };
  try {
    MoveColRow(ACol, ARow, true, true);
  } catch (...) {
    FMoveScrolls = false;
    restore();
    throw;
  }
  FMoveScrolls = false;
  restore();

  if (FCurrentEditor && (FEditorCol != ACol || FEditorRow != ARow)) DropCurrentEditor();
  if (UsesDefaultEditor()) {
    FShowingEditor = true;
    try {
      ShowEditor();
    } catch (...) {
      FShowingEditor = false;
      throw;
    }
    FShowingEditor = false;
  } else {
    HideEditor();
  }
  if (TopRow() == oldTop) {
    if (!IsRectEmpty(FSavedUpdateRect)) InvalidateRect(&FSavedUpdateRect, false);
    InvalidateRow(oldRow);
    InvalidateRow(Row());
  } else {
    if (TopRow() < FixedRows()) SetTopRow(FixedRows());
    Invalidate();
    Update();
  }
  FSavedUpdateRect = {};
  if (UpdateActiveEditor()) ShowPlacedEditor(FHasFocus);
}

bool TwwDataInspector::SelectCell(int ACol, int ARow) {
  HideCellHint();
  bool allowed = true;
  if (OnBeforeSelectCell) OnBeforeSelectCell(this, GetItemByRow(ARow), allowed);
  if (FMoveScrolls) {
    FSavedUpdateRect = UpdateRect();
    BeginUpdate();
    FMoveScrolls = false;
  }
  if (!allowed) return false;
  if (ACol == 0) return false;
  if (FCurrentEditor && (ACol != FEditorCol || ARow != FEditorRow)) {
    if (FCurrentEditor->Visible() && CanFocus() && FHasFocus) SetFocus();
    DropCurrentEditor();
  }
  if (TwwInspectorItem* item = GetItemByRow(ARow)) item->SetEditText(GetEditText(1, ARow));
  InvalidateRow(Row());
  InvalidateRow(ARow);
  return true;
}

void TwwDataInspector::ToggleCheckItem(TwwInspectorItem* Item) {
  if (!Item) return;
  const TStringList* entries = Item->PickList()->Items();
  if (TField* field = Item->GetField()) {
    if (entries->Count() < 2 || !CanEditModify()) return;
    field->SetText(field->Text() != entries->Strings(0) ? entries->Strings(0)
                                                        : entries->Strings(1));
    Item->SetEditText(field->Text());
    Item->DoItemChanged();
    return;
  }
  if (ReadOnly || Item->ReadOnly) return;
  if (entries->Count() == 0) return;
  if (Item->EditText() != entries->Strings(0)) {
    Item->SetEditText(entries->Strings(0));
  } else if (entries->Count() > 1) {
    Item->SetEditText(entries->Strings(1));
  } else {
    return;  // a list without an "off" entry cannot be switched off
  }
  Item->DoItemChanged();
}

// ----- the in-place editor's exchange with the grid -----------------------------------------

std::string TwwDataInspector::GetEditText(int ACol, int ARow) {
  const TwwInspectorItem* item = GetItemByRow(ARow);
  if (!item) return "";
  TField* field = item->GetField();
  if (!field) return item->EditText();
  FLastEditText = FieldEditText(field);
  return FLastEditText;
}

void TwwDataInspector::SetEditText(int ACol, int ARow, const std::string& Value) {
  if (FSuppressEditText) return;
  TwwInspectorItem* item = InplaceItemOr(GetItemByRow(ARow));
  if (!item || item->DisableDefaultEditor) return;
  item->SetEditText(Value);
  FLastEditText = Value;
}

bool TwwDataInspector::CanEditModify() {
  TwwInspectorItem* item = ActiveItem();
  TDataLink* link = item ? item->EffectiveDataLink() : FDataLink.get();
  if (link && link->DataSet()) return item && BoundCanEditModify(item, link);
  return !ReadOnly && item && !item->ReadOnly && !item->DisableDefaultEditor && RowCount() >= 1;
}

TInplaceEdit* TwwDataInspector::CreateEditor() { return new TwwDataInspectorEdit(this); }

bool TwwDataInspector::CanEditShow() { return TCustomGrid::CanEditShow() && UsesDefaultEditor(); }

// Rows rebuilt under an open editor (a group opened or closed above its row): the in-place
// editor goes with the item it edits when that item is still shown; otherwise, like a placed
// editor, it gives way to the row's own, so that its text never lands in another option.
void TwwDataInspector::ReconcileEditorsWithRows() {
  FollowInplaceItem();
  TwwInspectorItem* item = ActiveItem();
  if (FCurrentEditor && (FEditorItem != item || FEditorRow != Row())) DropCurrentEditor();
  if (FInplaceItem && FInplaceItem != item && InplaceEditor()) {
    FInplaceItem = nullptr;
    const bool suppressed = std::exchange(FSuppressEditText, true);
    InvalidateEditor();
    FSuppressEditText = suppressed;
  }
}

// The current row moves to the edited item's new row and the editor with it, untouched, so
// the edit goes on and is committed when the row is left.
void TwwDataInspector::FollowInplaceItem() {
  TwwDataInspectorEdit* editor = InplaceEditor();
  if (!editor || !editor->Visible() || !FInplaceItem || FInplaceItem == ActiveItem()) return;
  const int row = GetRowOfItem(FInplaceItem);
  if (row < FixedRows() || row >= RowCount()) return;
  MoveColRow(Col(), row, true, true);
  MoveEditorToCurrentCell();
}

// The editor leaves a row that takes no typed text (a heading) without handing it its text.
void TwwDataInspector::HideEditorQuietly() {
  const bool suppressed = std::exchange(FSuppressEditText, true);
  try {
    HideEditor();
  } catch (...) {
    FSuppressEditText = suppressed;
    throw;
  }
  FSuppressEditText = suppressed;
}

// ----- focus and clicks ---------------------------------------------------------------------

void TwwDataInspector::WMSetFocus(TMessage& Message) {
  TCustomGrid::WMSetFocus(Message);
  if (!FShowingEditor) {
    if (UsesDefaultEditor()) {
      ShowEditor();
      if (InplaceEditor()) InplaceEditor()->SelectAll();
    } else {
      HideEditorQuietly();
    }
  }
  if (FMouseFocusing || FCurrentEditor || !UpdateActiveEditor()) return;
  // The shared combo was loaded from the value already: it shows the entry's text, which a
  // mapped list never stores.
  auto* edit = dynamic_cast<TCustomEdit*>(FCurrentEditor);
  if (edit && edit->HandleAllocated() && FCurrentEditor != FDefaultCombo &&
      !IsBoundItem(FEditorItem))
    edit->SetText(FEditorItem->EditText());
  ShowPlacedEditor(true);
}

void TwwDataInspector::Click() {
  TCustomGrid::Click();
  if (!UsesDefaultEditor() && InplaceEditor() && InplaceEditor()->Focused())
    InplaceEditor()->Hide();
}
