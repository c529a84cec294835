// The focus of windowed controls: which control holds the window focus, the tab order of the
// controls on a parent, and the messages that tell a control it got or lost the focus.

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/WinControl.h"
#include "framework/internal/KeyInput.h"

namespace {

// The one record of the focus holder, null when there is none. It does not own the control, so
// LeaveFocus clears it when the holder or a parent of it is destroyed.
TWinControl* FocusedWindow = nullptr;

// Climbs the parent chain from Inner. A control counts as inside itself, and a null Inner is
// inside nothing, so callers may pass FocusedWindow unchecked.
bool Inside(const TControl* Inner, const TControl* Outer) {
  for (; Inner; Inner = Inner->Parent())
    if (Inner == Outer) return true;
  return false;
}

}  // namespace

TWinControl* GetFocus() { return FocusedWindow; }

void SetFocusedWindow(TWinControl* Control) {
  TWinControl* previous = FocusedWindow;
  if (previous == Control) return;
  // Set before any message goes out, so handlers that call GetFocus or Focused already see the new
  // holder.
  FocusedWindow = Control;
  if (previous) {
    previous->Perform(WM_KILLFOCUS, PointerParam(Control), 0);
    // The WM_KILLFOCUS handler may have moved the focus again; that nested call sent its own
    // messages, so Control must not be told it got the focus.
    if (FocusedWindow != Control) return;
  }
  if (Control) Control->Perform(WM_SETFOCUS, PointerParam(previous), 0);
}

bool TWinControl::DispatchFocusAndKeys(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: WMSetFocus(Message); return true;
    case WM_KILLFOCUS: WMKillFocus(Message); return true;
    case CM_ENTER: CMEnter(Message); return true;
    case CM_EXIT: CMExit(Message); return true;
    case CM_CONTROLLISTCHANGE:
      TabListChanged(ParamPointer<TControl>(Message.WParam), Message.LParam != 0);
      // False lets the message go on to its normal handling after the tab list is updated.
      return false;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
      // The inherited handling runs first; answering true afterwards keeps it from running twice.
      TControl::Dispatch(Message);
      if (!Enabled() || !Visible()) LeaveFocus(false);
      return true;
    default: return DispatchKeys(Message);
  }
}

bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  // Stops before testing the form itself, so a form asked about itself answers true.
  for (const TControl* c = this; c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return FocusedWindow == this; }

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  form->FocusControl(this);
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  FStyle = Value ? FStyle | WS_TABSTOP : FStyle & ~WS_TABSTOP;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const std::vector<TControl*>& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  int current = TabOrder();
  if (current < 0) return;
  std::vector<TControl*>& list = Parent()->FTabList;
  int last = static_cast<int>(list.size()) - 1;
  if (Value < 0 || Value > last) Value = last;
  if (Value == current) return;
  // Value is the final index: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

void TWinControl::TabListChanged(TControl* Control, bool Inserted) {
  // Removal compares pointers only, because a child already in its base destructor would fail the
  // cast below and stay listed.
  if (!Inserted)
    std::erase(FTabList, Control);
  else if (dynamic_cast<TWinControl*>(Control))
    FTabList.push_back(Control);
}

bool TWinControl::ContainsControl(const TControl* Control) const { return Inside(Control, this); }

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TControl* c : FTabList) {
    // The cast holds because TabListChanged admits only windowed controls.
    auto* windowed = static_cast<TWinControl*>(c);
    List.push_back(windowed);
    windowed->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  int count = static_cast<int>(list.size());
  if (count == 0) return nullptr;
  auto found = std::find(list.begin(), list.end(), CurControl);
  // For an unlisted CurControl, the first step lands on index 0 going forward or on the last index
  // going backward.
  int start = found != list.end() ? static_cast<int>(found - list.begin())
              : GoForward         ? count - 1
                                  : 0;
  for (int step = 1; step <= count; ++step) {
    // Adding count mends a negative remainder: with 3 controls, one step back from 0 gives -1,
    // then 2. The last step returns to start, so CurControl itself can be the answer.
    TWinControl* c = list[((GoForward ? start + step : start - step) % count + count) % count];
    if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // With CheckTabStop the search covers all depths; without it, only direct children.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    next->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::CMEnter(TMessage& Message) { DoEnter(); }

void TWinControl::CMExit(TMessage& Message) { DoExit(); }

// Hidden or disabled, the control hands the focus to its form; destroyed, it is forgotten
// without any message, since nothing may call into it any more.
void TWinControl::LeaveFocus(bool Destroying) {
  bool holdsFocus = Inside(FocusedWindow, this);
  TCustomForm* form = GetParentForm(this);
  if (Destroying) {
    WinControlDestroyed(this);
    if (holdsFocus) FocusedWindow = nullptr;
    if (form && form != this) form->DefocusControl(this, true);
    return;
  }
  // With no other control to hand over to, the focus is dropped altogether.
  if (form == this || !form) {
    if (holdsFocus) SetFocusedWindow(nullptr);
    return;
  }
  form->DefocusControl(this, false);
  // Tested afresh, since DefocusControl may already have moved the focus elsewhere.
  if (Inside(FocusedWindow, this)) SetFocusedWindow(form);
}
