// The data grid's thread keyboard hook: keys typed in a control shown inside a cell (the
// in-place editor, a combo, a check box) reach the grid when they mean navigation: Tab and
// Enter-as-Tab always, arrows only where the control's caret has nothing left to move over.

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExpandButton.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"

namespace {

HHOOK GridHook = nullptr;
int LivingGrids = 0;

// The nearest grid around Control, when it is a data grid whose open detail grid does not
// hold the focus (keys typed in a detail grid stay there).
TwwCustomDBGrid* EnclosingDataGrid(TWinControl* Control) {
  for (TWinControl* p = Control->Parent(); p; p = p->Parent()) {
    if (!p->InheritsFrom("TCustomGrid")) continue;
    auto* grid = p->InheritsFrom("TwwCustomDBGrid") ? static_cast<TwwCustomDBGrid*>(p) : nullptr;
    return grid && !grid->DetailGridHasFocus() ? grid : nullptr;
  }
  return nullptr;
}

// The data grid around Control whose open detail grid holds the focus.
TwwCustomDBGrid* GridOfFocusedDetail(TWinControl* Control) {
  for (TWinControl* p = Control->Parent(); p; p = p->Parent())
    if (auto* grid = dynamic_cast<TwwCustomDBGrid*>(p); grid && grid->DetailGridHasFocus())
      return grid;
  return nullptr;
}

// A masked edit at its start selects the first character rather than showing a caret.
bool MaskedCaretAtStart(const TCustomEdit* Edit) {
  const auto* edit = dynamic_cast<const TwwDBCustomEdit*>(Edit);
  return edit && edit->IsMasked() && edit->SelStart() + edit->SelLength() == 1;
}

// Whether the caret of an edit leaves Key to the grid.
bool CaretPassesKey(const TCustomEdit* Edit, uint16_t Key) {
  const int length = static_cast<int>(Edit->Text().size());
  const bool allSelected = length > 0 && Edit->SelStart() == 0 && Edit->SelLength() == length;
  switch (Key) {
    case VK_HOME:
    case VK_LEFT:
      return allSelected || (Edit->SelStart() == 0 && Edit->SelLength() == 0) ||
             MaskedCaretAtStart(Edit);
    case VK_UP:
    case VK_DOWN: return allSelected || length == 0;
    case VK_RIGHT: return allSelected || Edit->SelStart() + Edit->SelLength() == length;
    default: return true;
  }
}

bool IsArrow(uint16_t Key) { return Key >= VK_LEFT && Key <= VK_DOWN; }

bool IsPassedPlainKey(uint16_t Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || IsArrow(Key) || Key == VK_INSERT;
}

bool IsPassedCtrlKey(uint16_t Key) {
  return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_DELETE;
}

// Answers 1 when the key was handed to the grid (and so eaten), -1 when the hook leaves it.
int HandKeyToGrid(uint16_t Key, bool Released) {
  TWinControl* control = Screen ? Screen->ActiveControl() : nullptr;
  if (!control) return -1;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  TwwCustomDBGrid* grid = EnclosingDataGrid(control);
  // The modifiers held go with the key: Shift+Tab walks back, Ctrl+End goes to the last record.
  auto post = [&] {
    PostMessage(grid, WM_KEYDOWN, Key, ShiftStateToKeyData(GetShiftState(), false));
    return 1;
  };
  if ((Key == VK_TAB || Key == VK_RETURN) && !ctrl && !alt && control->Focused()) {
    if (Released) return 0;
    if (grid && (Key == VK_TAB || grid->KeyOptions.Contains(dgEnterToTab))) return post();
    return -1;
  }
  // Ctrl+Left closes a detail grid from wherever the focus is inside it, also in a detail
  // that is not a data grid and so knows nothing of the key.
  if (Key == VK_LEFT && ctrl && !Released) {
    if (TwwCustomDBGrid* outer = GridOfFocusedDetail(control))
      SetExpanded(outer->ActiveExpandButton(), false);
  }
  if (IsPassedPlainKey(Key) && !ctrl && !alt && !HasChildOutsideClient(control)) {
    if (Released) return 0;
    if (!grid || !(grid == control || grid->ContainsControl(control))) return -1;
    if (IsArrow(Key) && !(control->Parent() && control->Parent()->InheritsFrom("TCustomGrid")))
      return -1;
    if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit && !CaretPassesKey(edit, Key))
      return -1;
    return grid->Focused() ? -1 : post();
  }
  if (IsPassedCtrlKey(Key) && ctrl && !Released && grid && !HasChildOutsideClient(control))
    return post();
  return -1;
}

intptr_t GridKeyboardHook(int Code, intptr_t WParam, intptr_t LParam) {
  const intptr_t next = CallNextHookEx(GridHook, Code, WParam, LParam);
  if (Code != HC_ACTION) return next;
  const bool released = (static_cast<uint32_t>(LParam) & KF_UP) != 0;
  const int handed = HandKeyToGrid(static_cast<uint16_t>(WParam), released);
  return handed < 0 ? next : handed;
}

}  // namespace

void TwwCustomDBGrid::InstallGridKeyboardHook() {
  if (!GridHook) GridHook = SetWindowsHookEx(WH_KEYBOARD, GridKeyboardHook);
}

void TwwCustomDBGrid::RemoveGridKeyboardHook() {
  if (!GridHook) return;
  UnhookWindowsHookEx(GridHook);
  GridHook = nullptr;
}

TwwCustomDBGrid::THookUser::THookUser() { ++LivingGrids; }

TwwCustomDBGrid::THookUser::~THookUser() {
  if (--LivingGrids == 0) RemoveGridKeyboardHook();
}
