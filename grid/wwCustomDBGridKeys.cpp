// The keyboard in the data grid: navigation goes through the dataset (Down is the next
// record, appending at the end), Tab walks the tab-stop columns across records, Ctrl+Delete
// deletes the record, and the focus entering or leaving the grid commits or drops the edit.

#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "inspector/wwCommon.h"
#include "inspector/wwFocus.h"
#include "inspector/wwGridPaintOptions.h"

// Handles a key in stages, each of which can end it: an open detail grid, the OnKeyDown handler,
// CanGridAcceptKey, and the focus for the keys that change rows. What is left goes to CtrlKeyDown
// or PlainKeyDown.
void TwwCustomDBGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Keys typed in an open detail grid are the detail's: moving this grid's record would
  // close it under the user's hands.
  if (DetailGridHasFocus()) return;
  // The handler runs before the grid acts on the key, so one that sets Key to 0 keeps the grid
  // from moving or editing.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == 0 || !FLink->Active() || !CanGridAcceptKey(Key, Shift)) return;
  // These keys may change the record, so waiting paint is finished and the cell control is moved
  // out of sight first. If the focus can't be taken, the record must not move and the key is
  // dropped.
  if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) {
    Update();
    if (FActiveCellControl) FActiveCellControl->SetLeft(OutOfSightLeft());
    if (!AcquireFocus()) return;
  }
  // Left and Right go by what the user sees: in a mirrored grid the next column lies left.
  if (!Shift.Contains(ssCtrl) && UseRightToLeftAlignment() && (Key == VK_LEFT || Key == VK_RIGHT))
    Key = Key == VK_LEFT ? VK_RIGHT : VK_LEFT;
  // The swap above is skipped with Ctrl, so Ctrl+Left and Ctrl+Right keep their meaning in a
  // mirrored grid.
  if (Shift.Contains(ssCtrl))
    CtrlKeyDown(Key);
  else
    PlainKeyDown(Key, Shift);
}

// Keys pressed with Ctrl. Up and Page Up go to the first record in the link's buffer, Down and
// Page Down to the last place in it: with 10 buffered rows and active record 3, the moves are -3
// and +6. Home and End go to the ends of the whole dataset.
void TwwCustomDBGrid::CtrlKeyDown(uint16_t& Key) {
  TDataSet* dataSet = FLink->DataSet();
  switch (Key) {
    case VK_PRIOR:
    case VK_UP: FLink->MoveBy(-FLink->ActiveRecord()); break;
    case VK_NEXT:
    case VK_DOWN: FLink->MoveBy(FLink->BufferCount() - FLink->ActiveRecord() - 1); break;
    case VK_END: dataSet->Last(); break;
    case VK_HOME: dataSet->First(); break;
    case VK_LEFT: CtrlLeft(); break;
    // Over an expand button whose detail is closed, Ctrl+Right opens the detail; otherwise it
    // jumps to the last field.
    case VK_RIGHT:
      if (TwwExpandButton* button = ActiveExpandButton(); button && !DetailGridShowing())
        SetExpanded(button, true);
      else
        SetCurrentColumn(dataSet->FieldCount() - 1);
      break;
    // ConfirmRecordDelete stands last in the condition, so the user is asked only when the delete
    // is otherwise allowed.
    case VK_DELETE:
      if (KeyOptions.Contains(dgAllowDelete) && !ReadOnly && dataSet->CanModify() &&
          FOptions.Contains(dgEditing) && ConfirmRecordDelete()) {
        dataSet->Delete();
        HideEditor();
      }
      // The key counts as used even when nothing was deleted, so the caller does not act on it
      // again.
      Key = 0;
      break;
    default: break;
  }
}

// In a detail grid Ctrl+Left closes the detail itself; over an expand button it closes that
// button's detail.
void TwwCustomDBGrid::CtrlLeft() {
  auto* outer = dynamic_cast<TwwCustomDBGrid*>(Parent());
  // Inside an outer grid only the outer grid's button counts. If it has none active nothing
  // happens, and the jump to column 0 is not made either.
  if (outer && outer->InheritsFrom("TwwDBGrid")) {
    if (TwwExpandButton* button = outer->ActiveExpandButton()) SetExpanded(button, false);
  } else if (TwwExpandButton* button = ActiveExpandButton()) {
    SetExpanded(button, false);
  } else {
    SetCurrentColumn(0);
  }
}

// Keys pressed without Ctrl. With dgRowSelect there is no current cell to move sideways, so Left
// and Right change the record instead.
void TwwCustomDBGrid::PlainKeyDown(uint16_t& Key, TShiftState Shift) {
  TDataSet* dataSet = FLink->DataSet();
  // The range from VK_PRIOR to VK_DOWN takes in Page Up, Page Down, End, Home and the four arrows,
  // whose key codes are consecutive. Escape and F2 are left out on purpose of this test.
  const bool navigation = Key == VK_TAB || Key == VK_RETURN ||
                          (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_INSERT ||
                          Key == VK_DELETE;
  TCustomForm* form = GetParentForm(this);
  // When the focus is in a child window of the cell control, the grid takes it back before it
  // navigates; if that fails, the current cell stays where it is.
  if (navigation && FActiveCellControl && form && form->ActiveControl() &&
      form->ActiveControl()->Parent() == FActiveCellControl) {
    SetFocus();
    if (!AcquireFocus()) return;
  }
  // With one field or whole-row selection a jump between columns has no use, so Home and End go to
  // the first and last record.
  const bool oneColumn = dataSet->FieldCount() == 1 || FOptions.Contains(dgRowSelect);
  switch (Key) {
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) TabToNextCell(!Shift.Contains(ssShift));
      break;
    case VK_RETURN:
      if (KeyOptions.Contains(dgEnterToTab)) TabToNextCell(!Shift.Contains(ssShift));
      break;
    // The record's edits are cancelled first. An editor that must stay visible is not hidden, and
    // is repainted only if OnCheckValue is set.
    case VK_ESCAPE:
      CancelRecordEdits();
      if (!FOptions.Contains(dgAlwaysShowEditor))
        HideEditor();
      else if (OnCheckValue && InplaceEditor())
        InvalidateEditor();
      break;
    case VK_PRIOR: FLink->MoveBy(-VisibleRowCount()); break;
    case VK_NEXT: FLink->MoveBy(VisibleRowCount()); break;
    case VK_END:
      if (oneColumn)
        dataSet->Last();
      else
        SetCurrentColumn(dataSet->FieldCount() - 1);
      break;
    case VK_HOME:
      if (oneColumn)
        dataSet->First();
      else
        SetCurrentColumn(0);
      break;
    case VK_LEFT:
      if (FOptions.Contains(dgRowSelect))
        MoveToPriorRow();
      else
        SetCurrentColumn(GetCurrentFieldIndex() - 1);
      break;
    case VK_UP: MoveToPriorRow(); break;
    case VK_RIGHT: MoveRight(); break;
    case VK_DOWN: MoveToNextRow(); break;
    case VK_INSERT:
      if (!ReadOnly && FOptions.Contains(dgEditing) && KeyOptions.Contains(dgAllowInsert))
        dataSet->Insert();
      break;
    case VK_F2:
      if (CanEditCurrentCell()) SetEditorMode(true);
      break;
    default: break;
  }
}

// Key may be rewritten to Tab on the way, so typedEnter remembers that Enter was pressed for the
// steps after the inherited call.
void TwwCustomDBGrid::KeyPress(char& Key) {
  const bool typedEnter = Key == '\r';
  if (typedEnter && KeyOptions.Contains(dgEnterToTab)) Key = '\t';
  const bool alwaysEditor = FOptions.Contains(dgAlwaysShowEditor);
  // Enter stores the editor's text before the base grid handles the key. An Enter already turned
  // into Tab does not come through here.
  if (Key == '\r' && !alwaysEditor && FLink->Active()) FLink->UpdateRecord();
  TCustomGrid::KeyPress(Key);
  if (!typedEnter || alwaysEditor) return;
  // After Enter, an editor that may no longer show is closed. A cell control that wants returns
  // gets the Enter back, even if Key was turned into Tab above.
  if (!CanEditShow()) {
    if (EditorMode()) SetEditorMode(false);
  } else if (FActiveCellControl && GetWantReturnsProp(FActiveCellControl)) {
    Key = '\r';
  }
}

// ----- Rows and columns -----

void TwwCustomDBGrid::MoveRight() {
  // From the last editable fixed column the next one is the first scrolled column on screen: with
  // one indicator column, three fixed columns and LeftCol 7, Right in grid column 2 goes to field
  // 6.
  if (FOptions.Contains(dgRowSelect))
    MoveToNextRow();
  else if (FOptions.Contains(dgFixedEditable) && Col() >= FIndicatorCols &&
           Col() == FixedCols() - 1)
    SetCurrentColumn(LeftCol() - FIndicatorCols);
  else
    SetCurrentColumn(GetCurrentFieldIndex() + 1);
}

// Goes one record down and appends a new one at the end where the options allow it.
void TwwCustomDBGrid::MoveToNextRow() {
  TDataSet* dataSet = FLink->DataSet();
  // A new record nobody has typed in is dropped when the user moves on. At the end of the dataset
  // it stays, so repeated Down presses do not pile up blank records.
  if (dataSet->State() == dsInsert && !dataSet->Modified() && !FLink->EditorModified) {
    if (dataSet->Eof()) return;
    dataSet->Cancel();
  } else if (dataSet->Eof() && FLink->ActiveRecord() >= 0 &&
             FLink->ActiveRecord() < FLink->RecordCount() - 1 && dataSet->State() != dsInsert) {
    FLink->SetActiveRecord(FLink->ActiveRecord() + 1);
  } else {
    dataSet->Next();
  }
  // Eof is read after the move, so a step that runs into the end opens a new record.
  if (dataSet->Eof() && dataSet->CanModify() && FOptions.Contains(dgEditing) &&
      KeyOptions.Contains(dgAllowInsert)) {
    HideCellControls();
    dataSet->Append();
  }
}

// Goes one record up. Cancelling an untouched new record at the end is the whole move: Prior is
// not called as well.
void TwwCustomDBGrid::MoveToPriorRow() {
  TDataSet* dataSet = FLink->DataSet();
  if (dataSet->State() == dsInsert && !dataSet->Modified() && dataSet->Eof() &&
      !FLink->EditorModified)
    dataSet->Cancel();
  else if (dataSet->Bof() && FLink->ActiveRecord() > 0)
    FLink->SetActiveRecord(FLink->ActiveRecord() - 1);
  else
    dataSet->Prior();
}

// Walks field by field, in indexes that leave out the indicator, until it meets a tab stop. With
// fields 0 to 3, Tab from 3 steps to 4, moves to the next record and goes on from field 0.
void TwwCustomDBGrid::TabToNextCell(bool Forward) {
  const int last = GetMappedFieldCount() - 1;
  const bool fixedEditable = FOptions.Contains(dgFixedEditable);
  // Unless fixed columns are editable, the walk starts after them: three fixed columns, one of
  // them the indicator, give field 2.
  const int firstEditable = fixedEditable ? 0 : FixedCols() - FIndicatorCols;
  const int s = GetCurrentFieldIndex();
  auto isTabStop = [this](int Field) { return TabStops(Field + FIndicatorCols); };
  auto leaveGrid = [this](bool GoForward) {
    if (TCustomForm* form = GetParentForm(this)) form->SelectNext(this, GoForward, true);
  };
  int n = s;
  bool wrapped = false;
  for (;;) {
    n += Forward ? 1 : -1;
    if (n < firstEditable) {
      HideCellControls();
      // With dgTabExitsOnLastCol the walk hands the focus to the neighbouring control instead of
      // changing the record.
      if (FOptions.Contains(dgTabExitsOnLastCol)) return leaveGrid(false);
      if (s != last && isTabStop(last)) FNoEditorOnTab = true;
      MoveToPriorRow();
      n = last;
    } else if (n > last) {
      HideCellControls();
      if (FOptions.Contains(dgTabExitsOnLastCol)) return leaveGrid(true);
      if (s == 0 && isTabStop(0)) FNoEditorOnTab = true;
      MoveToNextRow();
      n = 0;
      wrapped = true;
    }
    // Back at the start column: a full round found no other tab stop, and without this test the
    // loop would not end.
    if (n == s) return;
    if (isTabStop(n)) {
      FNoEditorOnTab = false;
      const int firstScrolled = FixedCols() - FIndicatorCols;
      if (!fixedEditable) return SetCurrentColumn(n);
      // Out of the fixed columns the walk goes on where the grid is scrolled to; a new
      // record starts at its first column.
      if (Forward && n == firstScrolled && !wrapped) n = LeftCol() - FIndicatorCols;
      if (n >= firstScrolled) return SetCurrentColumn(n);
      return EnterFixedColumn(n);
    }
    FNoEditorOnTab = false;
  }
}

// The text typed in the column left is stored first: the editor's text would otherwise be
// taken for the fixed column's and the typing lost.
void TwwCustomDBGrid::EnterFixedColumn(int Index) {
  if (FLink->Active()) FLink->UpdateRecord();
  HideCellControls();
  MoveColRow(Index + FIndicatorCols, Row(), false, false);
  ColEnter();
  InvalidateEditor();
  // The scrolled part returns to its first column, so the next Tab out of the fixed area lands on
  // the column beside it.
  SetLeftCol(FixedCols());
}

// Without dgConfirmDelete the answer is yes with no question asked; otherwise only Cancel stops
// the delete.
bool TwwCustomDBGrid::ConfirmRecordDelete() {
  if (!FOptions.Contains(dgConfirmDelete)) return true;
  return MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}) != mrCancel;
}

// ----- Focus -----

void TwwCustomDBGrid::CMEnter(TMessage& Message) {
  TCustomGrid::CMEnter(Message);
  FHasFocus = true;
  // The row is repainted only when the active record has its own colour and the selection is not
  // shown all the time, since only then does the focus change its look.
  if (FPaintOptions->ActiveRecordColor() != clNone && !FOptions.Contains(dgAlwaysShowSelection))
    InvalidateRow(Row());
  InstallGridKeyboardHook();
}

void TwwCustomDBGrid::CMExit(TMessage& Message) {
  // A grid inside another grid leaves the keyboard hook in place when it loses the focus.
  if (!(Parent() && Parent()->InheritsFrom("TCustomGrid"))) RemoveGridKeyboardHook();
  try {
    if (FLink->Active()) {
      TDataSet* dataSet = FLink->DataSet();
      // Only a new record that neither the dataset nor the editor reports as changed is dropped;
      // in other cases the editor's text is stored.
      if (FOptions.Contains(dgCancelOnExit) && dataSet->State() == dsInsert &&
          !dataSet->Modified() && !FLink->EditorModified && CanCancelInsertOnExit())
        dataSet->Cancel();
      else
        FLink->UpdateRecord();
      if (!FOptions.Contains(dgAlwaysShowSelection)) InvalidateRow(Row());
    }
  } catch (...) {
    // The value stays in the editor for the user to mend or abandon with Esc.
    if (CanTakeFocus(this)) SetFocus();
    // Returning here skips the inherited exit and leaves FHasFocus true, because the grid keeps
    // the focus after a failed store.
    return;
  }
  TCustomGrid::CMExit(Message);
  FHasFocus = false;
}
