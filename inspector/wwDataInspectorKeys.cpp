// The keyboard in the inspector: its own key map (the grid's is not used), the space bar on
// check boxes, and the thread keyboard hook that lets the navigation keys typed inside a
// placed editor move between rows.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataInspector.h"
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
      if (InplaceEditor() && InplaceEditor()->Visible()) InplaceEditor()->SelectAll();
      break;
    case VK_PRIOR: MoveToCell(Col(), std::max(FirstDataRow(0), Row() - PageRowCount())); break;
    case VK_NEXT: MoveToCell(Col(), std::min(RowCount() - 1, Row() + PageRowCount())); break;
    case VK_UP:
      if (Row() > FirstDataRow(0)) MoveToCell(Col(), Row() - 1);
      break;
    case VK_DOWN:
      if (Row() < RowCount() - 1) MoveToCell(Col(), Row() + 1);
      break;
    default: break;
  }
  if (FCurrentEditor && FCurrentEditor->Visible() && FCurrentEditor->CanFocus())
    FCurrentEditor->SetFocus();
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
  if (dynamic_cast<TCustomEdit*>(control) && (Key == VK_LEFT || Key == VK_RIGHT) &&
      inspector->ColCount() <= 2)
    return 0;
  if (inspector->FEditKeysMode) return 0;
  return post();
}
