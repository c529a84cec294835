// The keyboard in the inspector: its own key map (the grid's is not used), the space bar on
// check boxes, and the thread keyboard hook that lets the navigation keys typed inside a
// placed editor move between rows.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MaskEdit.h"
#include "framework/MessageQueue.h"
#include "framework/db/DataSet.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwInspectorEdit.h"

namespace {

HHOOK InspectorKeyHook = nullptr;

bool IsNavigationKey(intptr_t Key) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

// The inspector sits in a grid's cell (as its cell control).
bool IsInParentGrid(const TControl* Inspector) {
  return Inspector->Parent() && Inspector->Parent()->InheritsFrom("TCustomGrid");
}

// The key goes on to the grid the inspector sits in.
void PostKeyToParent(TControl* Inspector, uint16_t Key, TShiftState Shift) {
  PostMessage(Inspector->Parent(), WM_KEYDOWN, Key, ShiftStateToKeyData(Shift));
}

}  // namespace

// ----- the key map --------------------------------------------------------------------------

void TwwDataInspector::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown, which may change the key
  if (Key == VK_RETURN && FOptions.Contains(ovEnterToTab)) Key = VK_TAB;
  const bool ctrl = Shift.Contains(ssCtrl);
  TwwInspectorItem* item = ActiveItem();
  if (ctrl || ColCount() <= 2) {
    const bool group = item && item->Items()->Count() > 0;
    switch (Key) {
      case VK_END: MoveToCell(Col(), RowCount() - 1); break;
      case VK_HOME: MoveToCell(Col(), FirstDataRow(0)); break;
      case VK_LEFT:
        if (group && item->Expanded() && (item->ReadOnly || ctrl)) {
          CollapseItem(item);
          Key = 0;
        }
        break;
      case VK_RIGHT:
        if (group && !item->Expanded() && (item->ReadOnly || ctrl)) {
          ExpandItem(item);
          Key = 0;
        }
        break;
      default: break;
    }
  }
  switch (Key) {
    case VK_TAB: TabToItem(!Shift.Contains(ssShift)); break;
    case VK_RETURN:
      if (auto* edit = dynamic_cast<TCustomEdit*>(FCurrentEditor)) edit->SelectAll();
      break;
    case VK_ESCAPE:
      // A pending change is dropped: the rows show the record as it is.
      if (FDataLink->IsModified()) FDataLink->Reset();
      if (InplaceEditor() && InplaceEditor()->Visible()) InplaceEditor()->SelectAll();
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (ColCount() > 2 && FDataLink->Active()) StepRecordByKey(Key);
      if (Key != 0 && IsInParentGrid(this)) PostKeyToParent(this, Key, Shift);
      break;
    case VK_PRIOR: MoveToCell(Col(), std::max(FirstDataRow(0), Row() - PageRowCount())); break;
    case VK_NEXT: MoveToCell(Col(), std::min(RowCount() - 1, Row() + PageRowCount())); break;
    case VK_UP:
      if (Row() > FirstDataRow(0)) {
        MoveToCell(Col(), Row() - 1);
      } else if (IsInParentGrid(this)) {
        PostKeyToParent(this, Key, Shift);
        MoveToCell(Col(), RowCount() - 1);
      }
      break;
    case VK_DOWN:
      if (Row() < RowCount() - 1) {
        MoveToCell(Col(), Row() + 1);
      } else if (IsInParentGrid(this)) {
        PostKeyToParent(this, Key, Shift);
        MoveToCell(Col(), FirstDataRow(0));
      }
      break;
    default: break;
  }
  if (FCurrentEditor && FCurrentEditor->Visible() && FCurrentEditor->CanFocus())
    FCurrentEditor->SetFocus();
}

// Left and Right step through the record columns until the dataset's first or last record.
void TwwDataInspector::StepRecordByKey(uint16_t& Key) {
  const TDataSet* dataSet = FDataLink->DataSet();
  const bool forward = Key == VK_RIGHT;
  if (forward ? dataSet->Eof() : dataSet->Bof()) return;
  if (FCurrentEditor) {
    if (FCurrentEditor->Focused() && CanFocus()) SetFocus();
    DropCurrentEditor();
  }
  FDataLink->MoveBy(forward ? 1 : -1);
  Key = 0;
}

// The next (or previous) tab-stop row; past the end of the tree the form's next control.
void TwwDataInspector::TabToItem(bool Forward) {
  const bool expandedOnly = FOptions.Contains(ovTabToVisibleOnly);
  TwwInspectorItem* item = ActiveItem();
  do {
    item = Forward ? GetNextItem(item, true, expandedOnly) : GetPriorItem(item, true, expandedOnly);
  } while (item && !item->TabStop);
  if (item) {
    SetActiveItem(item);
    return;
  }
  if (IsInParentGrid(this)) {
    PostKeyToParent(this, VK_TAB, Forward ? TShiftState{} : TShiftState{ssShift});
    return;
  }
  if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, Forward ? 0 : 1, 0);
}

void TwwDataInspector::WMChar(TMessage& Message) {
  if (Message.WParam == ' ' && IsCheckBoxRow(Row()) && TCustomGrid::Options().Contains(goEditing)) {
    ToggleCheckItem(ActiveItem());
    InvalidateCellArea(Row(), Col());
    Message.Result = 1;
    return;
  }
  TCustomControl::WMChar(Message);
}

// ----- the keyboard hook --------------------------------------------------------------------

// In a two-column inspector Left and Right stay in the edit; with record columns they step
// records once the caret stands at that end of the text.
bool TwwDataInspector::LeavesEditText(TwwDataInspector* Inspector, TCustomEdit* Edit,
                                      intptr_t Key) {
  if (Inspector->ColCount() <= 2) return false;
  const int length = static_cast<int>(Edit->Text().size());
  const bool all = Edit->SelStart() == 0 && Edit->SelLength() == length;
  if (Key == VK_RIGHT) return all || (Edit->SelStart() == length && Edit->SelLength() == 0);
  const auto* maskEdit = dynamic_cast<const TCustomMaskEdit*>(Edit);
  const bool masked = maskEdit && !maskEdit->EditMask().empty();
  return all ||
         (Edit->SelLength() == 0 && (Edit->SelStart() == 0 || (masked && Edit->SelStart() == 1)));
}

// An inspector standing in a data grid's cell hands Left and Right on to the grid while its
// edit's whole text is selected, when it fills the grid's row.
bool TwwDataInspector::GoesToDataGrid(TwwDataInspector* Inspector, TCustomEdit* Edit) {
  auto* grid = dynamic_cast<TCustomGrid*>(Inspector->Parent());
  if (!grid || !grid->InheritsFrom("TwwDBGrid")) return false;
  const int length = static_cast<int>(Edit->Text().size());
  if (Edit->SelStart() != 0 || Edit->SelLength() != length) return false;
  return Inspector->Height() >= grid->RowHeights(grid->Row()) - 2;
}

void TwwDataInspector::InstallKeyHook() {
  if (!InspectorKeyHook)
    InspectorKeyHook = SetWindowsHookEx(WH_KEYBOARD, &TwwDataInspector::KeyHookProc);
}

void TwwDataInspector::RemoveKeyHook() {
  if (!InspectorKeyHook) return;
  UnhookWindowsHookEx(InspectorKeyHook);
  InspectorKeyHook = nullptr;
}

TwwDataInspector* TwwDataInspector::InspectorOf(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (auto* inspector = dynamic_cast<TwwDataInspector*>(c)) return inspector;
  return nullptr;
}

intptr_t TwwDataInspector::KeyHookProc(int Code, intptr_t Key, intptr_t KeyData) {
  TWinControl* control = Screen->ActiveControl();
  if (auto* inspector = dynamic_cast<TwwDataInspector*>(control);
      inspector && inspector->InplaceEditor() && inspector->InplaceEditor()->Focused())
    control = inspector->InplaceEditor();
  const intptr_t answer = CallNextHookEx(InspectorKeyHook, Code, Key, KeyData);
  if (answer == 1 || !control) return answer;
  const bool released = (static_cast<uint32_t>(KeyData) & KF_UP) != 0;
  const TShiftState shift = KeyDataToShiftState(KeyData);
  const bool ctrl = shift.Contains(ssCtrl);
  const bool alt = shift.Contains(ssAlt);
  TwwDataInspector* inspector = InspectorOf(control);
  auto post = [&] {
    PostMessage(inspector, WM_KEYDOWN, Key, ShiftStateToKeyData(shift));
    return 1;
  };

  if ((Key == VK_RETURN || Key == VK_TAB) && !ctrl && !alt && GetFocus() == control) {
    if (released) return 1;
    if (!inspector) return 0;
    if (Key == VK_RETURN && !inspector->Options().Contains(ovEnterToTab)) return 0;
    return post();
  }
  if (Key == VK_F2 && !ctrl && !alt) {
    if (inspector && !released) inspector->FEditKeysMode = !inspector->FEditKeysMode;
    return 0;
  }
  if (!IsNavigationKey(Key)) return 0;
  if (ctrl) {
    if (!released && inspector && inspector != control) return post();
    return 0;
  }
  if (alt || HasChildOutsideClient(control)) return 0;
  if (released) return 1;
  if (!inspector) return 0;
  // Left and Right move the caret of an edit; the other keys move between rows.
  if (auto* edit = dynamic_cast<TCustomEdit*>(control);
      edit && (Key == VK_LEFT || Key == VK_RIGHT)) {
    if (GoesToDataGrid(inspector, edit)) {
      PostMessage(inspector->Parent(), WM_KEYDOWN, Key, ShiftStateToKeyData(shift));
      return 1;
    }
    if (!LeavesEditText(inspector, edit, Key)) return 0;
  }
  if (inspector->FEditKeysMode) return 0;
  return post();
}
