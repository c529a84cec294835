// The keyboard and the mouse in TwwDBGrid: keys handed to the current cell's control,
// check-box cells toggled by Space, and memo cells opened in the memo dialog.

#include <memory>

#include "framework/Exceptions.h"
#include "framework/InplaceEdit.h"
#include "framework/Keyboard.h"
#include "framework/KeyboardState.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/Strings.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "grid/wwMemoDialog.h"
#include "inspector/wwCommon.h"
#include "inspector/wwStr.h"

namespace {

// Keys that start typing into a cell: Backspace, Space, Delete, digits, letters and the
// number pad, and the codes above the lock keys.
bool IsDataEntryKey(uint16_t Key) {
  return Key == VK_BACK || Key == VK_SPACE || Key == VK_DELETE || (Key >= 48 && Key <= 111) ||
         Key > 145;
}

}  // namespace

bool TwwDBGrid::IsControlCell(int ACol, int ARow) {
  TWinControl* control = nullptr;
  return GetCellControl(ACol, ARow, control);
}

bool TwwDBGrid::IsCheckBoxCell(int ACol, int ARow) const {
  std::string checked;
  std::string unchecked;
  return GetCheckBoxValues(ACol, ARow, checked, unchecked);
}

void TwwDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl* control = FActiveCellControl;
  if (Key == VK_DOWN && Shift == TShiftState{ssAlt} && control && control->Visible()) {
    control->SetFocus();
    PostKeyWithModifier(control, VK_DOWN, VK_MENU);
    Key = 0;
    return;
  }
  TwwCustomDBGrid::KeyDown(Key, Shift);
  if (Key == 0 || !DataLink()->Active() || !CanGridAcceptKey(Key, Shift)) return;
  if (Key == VK_SPACE && Options().Contains(dgRowSelect) && Options().Contains(dgMultiSelect)) {
    if (IsCurrentRecordSelected())
      UnselectCurrentRecord();
    else
      SelectCurrentRecord();
    return;
  }
  const int c = Col();
  const int r = Row();
  const bool memo = IsMemoCell(c, r);
  if (!memo && !CanEditGrid() && !IsSelectedCheckColumn(c)) return;
  if (IsCheckBoxCell(c, r)) {
    if (Key == VK_SPACE) ToggleCheckBoxCell(c, r);
    return;
  }
  std::string type;
  std::string parameters;
  if (TField* field = GetCurrentField()) GetControlType(field->FieldName(), type, parameters);
  control = nullptr;
  if (SameText(type, "RichEdit") && GetCellControl(c, r, control)) {
    if (Key == VK_F2) {
      control->Perform(WM_KEYDOWN, VK_F2, 0);
      InvalidateCell(c, r);
    }
  } else if (GetCellControl(c, r, control)) {
    ForwardKeyToCellControl(Key, Shift);
  } else if (memo) {
    if (Key == VK_F2) {
      OpenMemoDialog();
      InvalidateCell(c, r);
    }
  } else if (CanEditGrid() && Key == VK_DELETE) {
    ShowEditor();
    if (InplaceEditor() && InplaceEditor()->Visible())
      InplaceEditor()->Perform(WM_KEYDOWN, VK_DELETE, 0);
  }
}

// F2 focuses the shown control; a key that types focuses it and hands it the key, marked
// down in the keyboard state while the control handles it.
bool TwwDBGrid::ForwardKeyToCellControl(uint16_t Key, TShiftState Shift) {
  TWinControl* control = FActiveCellControl;
  if (!control || !control->Visible()) return false;
  if (Key == VK_F2) {
    control->SetFocus();
    return true;
  }
  if (!IsDataEntryKey(Key)) return false;
  control->SetFocus();
  TKeyboardState saved;
  GetKeyboardState(saved);
  TKeyboardState pressed = saved;
  pressed[Key & 0xFF] = 129;
  SetKeyboardState(pressed);
  try {
    control->Perform(WM_KEYDOWN, Key, ShiftStateToKeyData(Shift));
  } catch (...) {
    SetKeyboardState(saved);
    throw;
  }
  SetKeyboardState(saved);
  return true;
}

// Typing on a control cell goes to its control; without a shown control it is dropped, so
// the in-place editor does not open over a cell that a control edits.
void TwwDBGrid::WMChar(TMessage& Message) {
  const char ch = static_cast<char>(Message.WParam);
  const int c = Col();
  const int r = Row();
  const bool typed = ch == '\b' || static_cast<unsigned char>(ch) >= 32;
  if (typed && CanEditGrid() && (IsMemoCell(c, r) || IsControlCell(c, r))) {
    TWinControl* control = FActiveCellControl;
    if (control && control->Visible()) {
      control->SetFocus();
      PostMessage(control, WM_CHAR, Message.WParam, Message.LParam);
    }
    return;
  }
  TwwCustomDBGrid::WMChar(Message);
}

void TwwDBGrid::WMLButtonDblClk(TWMMouse& Message) {
  TwwCustomDBGrid::WMLButtonDblClk(Message);
  const int c = Col();
  const int r = Row();
  std::string type;
  std::string parameters;
  if (TField* field = GetCurrentField()) GetControlType(field->FieldName(), type, parameters);
  TWinControl* control = nullptr;
  if (SameText(type, "RichEdit") && GetCellControl(c, r, control))
    control->Perform(WM_KEYDOWN, VK_F2, 0);
  else if (IsMemoCell(c, r))
    OpenMemoDialog();
}

// ----- Check-box cells -----

void TwwDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool wasShiftSelecting = FShiftSelecting;
  const TBookmark anchor = FShiftAnchor;
  TwwCustomDBGrid::MouseDown(Button, Shift, X, Y);
  if (Options().Contains(dgFixedEditable)) PressEditableCell(MouseCoord(X, Y));
  if (Button != mbLeft) return;
  Update();
  const TGridCoord cell = MouseCoord(X, Y);
  if (!IsDataCell(cell.X, cell.Y)) return;
  const bool selectedColumn = IsSelectedCheckColumn(cell.X);
  const bool toggles = EditControlOptions.Contains(ecoCheckboxSingleClick)
                           ? !Shift.Contains(ssDouble)
                           : Shift.Contains(ssDouble);
  if ((CanEditGrid() || selectedColumn) && toggles) {
    ToggleCheckBoxCell(cell.X, cell.Y);
    Update();
  }
  // The control of the current cell shows again where it was hidden.
  if (cell.X == Col() && cell.Y == Row() && FActiveCellControl && !FActiveCellControl->Visible())
    InvalidateCell(cell.X, cell.Y);
  if (Options().Contains(dgMultiSelect) && Shift.Contains(ssShift) && wasShiftSelecting)
    SelectRangeFromAnchor(anchor);
}

// Shift+click selects from the record pressed before to the one pressed now; an anchor whose
// record went away selects nothing.
void TwwDBGrid::SelectRangeFromAnchor(const TBookmark& Anchor) {
  TDataSet* dataSet = DataLink()->DataSet();
  if (dataSet && dataSet->BookmarkValid(Anchor)) SelectRecordRange(dataSet->GetBookmark(), Anchor);
}

// Where the fixed data columns are editable too, a press that made a text cell current
// (fixed or not) opens its editor at once, and counts as a click on the grid.
void TwwDBGrid::PressEditableCell(TGridCoord Cell) {
  if (GridState() != gsNormal || !Options().Contains(dgEditing) || Cell.X < FIndicatorCols ||
      Cell.Y < FixedRows())
    return;
  if (Cell.X == Col() && Cell.Y == Row() && Options().Contains(dgAlwaysShowEditor) &&
      !IsControlCell(Cell.X, Cell.Y) && !IsMemoCell(Cell.X, Cell.Y))
    ShowEditorIfAllowed();
  Click();
}

void TwwDBGrid::ToggleCheckBoxCell(int ACol, int ARow) {
  std::string checked;
  std::string unchecked;
  if (!GetCheckBoxValues(ACol, ARow, checked, unchecked)) return;
  const int dataCol = DataCol(ACol);
  TField* field = GetMappedField(dataCol);
  if (field->ReadOnly() || ColumnByIndex(dataCol)->ReadOnly()) return;
  if (field->Calculated() && SameText(field->FieldName(), "selected")) {
    if (IsCurrentRecordSelected())
      UnselectCurrentRecord();
    else
      SelectCurrentRecord();
    InvalidateCell(ACol, ARow);
    return;
  }
  TDataSource* source = DataSource();
  TDataSet* dataSet = source->DataSet();
  const TDataSetState state = dataSet->State();
  if (!(source->AutoEdit || state == dsEdit || state == dsInsert) || !dataSet->CanModify()) return;
  if (dataSet->IsEmpty() && state == dsBrowse && !KeyOptions.Contains(dgAllowInsert)) return;
  DataLink()->Edit();
  const bool isChecked = SameText(GetColumnDisplayText(dataCol), checked);
  field->SetText(isChecked ? unchecked : checked);
  InvalidateCell(ACol, ARow);
}

// ----- Memo cells -----

void TwwDBGrid::OpenMemoDialog() {
  if (MemoAttributes().Contains(mDisableDialog)) return;
  struct TCleanUp {
    TwwDBGrid* Grid;
    ~TCleanUp() {
      Grid->InvalidateCell(Grid->Col(), Grid->Row());
      Grid->SetEditorMode(false);
    }
  } cleanUp{this};
  ExecuteMemoDialog();
}

// View-only where the grid cannot edit or the field is read-only.
void TwwDBGrid::ExecuteMemoDialog() {
  TField* field = GetCurrentField();
  if (!field) return;
  auto dialog = std::make_unique<TwwMemoDialog>(this);
  dialog->SetDataSource(DataSource());
  dialog->SetDataField(field->FieldName());
  dialog->MemoAttributes = MemoAttributes();
  if (!CanEditGrid() || field->ReadOnly()) dialog->MemoAttributes.Include(mViewOnly);
  dialog->Caption = ReplaceChar(field->DisplayLabel(), '~', ' ');
  dialog->SetFont(Font());
  dialog->DlgLeft = -1;
  if (OnMemoOpen) OnMemoOpen(this, dialog.get());
  const bool ok = dialog->Execute();
  if (OnMemoClose) OnMemoClose(this, !ok);
}
