// A form's part in the focus: its active control, the exit and enter notifications along the
// focus path, focus navigation by Tab and arrows, and the focus when the form is activated.

#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/RadioButton.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/KeyInput.h"

namespace {

const char* const CannotFocus = "Cannot focus a disabled or invisible window";

bool HoldsFocus(const TCustomForm* Form) { return GetFocus() && GetParentForm(GetFocus()) == Form; }

// An arrow key walks the focus among the controls beside the active one. A radio button it
// lands on is clicked, as in a desktop's radio group, where the arrows choose; the button's
// own click handling may refuse (a read-only group keeps its choice).
void SelectBesideByArrow(TCustomForm* Form, TWinControl* Current, bool GoForward) {
  TWinControl* next = Current->Parent()->FindNextControl(Current, GoForward, false, true);
  if (!next) return;
  next->SetFocus();
  auto* radio = dynamic_cast<TRadioButton*>(next);
  if (radio && Form->ActiveControl() == radio && !radio->Checked())
    radio->Perform(CN_COMMAND, BN_CLICKED, 0);
}

}  // namespace

void TCustomForm::SetActiveControl(TWinControl* Value) {
  if (Value == FActiveControl) return;
  if (Value && (Value == this || GetParentForm(Value) != this ||
                (!ComponentState().Contains(csLoading) && !Value->CanFocus())))
    throw EInvalidOperation(CannotFocus);
  FActiveControl = Value;
  if (!ComponentState().Contains(csLoading) && (FActive || HoldsFocus(this)))
    SetFocusedWindow(Value ? Value : this);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == this) {
    SetFocus();
    return;
  }
  if (!Visible() || !Enabled()) throw EInvalidOperation(CannotFocus);
  SetActiveControl(Control);
  // Unless setting the active control already moved the focus (or a handler refused it).
  if (FActiveControl == Control && GetFocus() != Control) SetFocusedWindow(Control);
  if (!FActive) BringToFront();
}

void TCustomForm::SetFocus() {
  if (!Visible() || !Enabled()) throw EInvalidOperation(CannotFocus);
  SetFocusedWindow(FActiveControl ? FActiveControl : this);
  if (!FActive) BringToFront();
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  int change = ++FFocusChanges;
  FActiveControl = Control == this ? nullptr : Control;
  if (Control->ControlState.Contains(csFocusing)) return false;
  Control->ControlState.Include(csFocusing);
  TWinControlWatch watch(Control);
  auto unmark = [&] {
    if (watch.Control()) Control->ControlState.Exclude(csFocusing);
  };
  try {
    if (!FFocusedControl) FFocusedControl = this;
    while (!FFocusedControl->ContainsControl(Control)) {
      TWinControl* leaving = FFocusedControl;
      FFocusedControl = leaving->Parent();
      leaving->Perform(CM_EXIT, 0, 0);
      if (FFocusChanges != change || !watch.Control()) return unmark(), false;
    }
    while (FFocusedControl != Control) {
      TWinControl* entering = Control;
      while (entering->Parent() != FFocusedControl) entering = entering->Parent();
      FFocusedControl = entering;
      entering->Perform(CM_ENTER, 0, 0);
      if (FFocusChanges != change || !watch.Control()) return unmark(), false;
    }
  } catch (...) {
    unmark();
    throw;
  }
  unmark();
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Removing) {
    if (Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
    if (Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  } else if (Control->ContainsControl(FActiveControl)) {
    SetActiveControl(nullptr);
  }
}

// An activated form gives the focus to its active control (the first tab stop when it has
// none); a deactivated one takes the focus from its control.
void TCustomForm::FocusOnActivation(bool Active) {
  if (!Active) {
    if (HoldsFocus(this)) SetFocusedWindow(nullptr);
    return;
  }
  if (HoldsFocus(this)) return;
  if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
  SetFocusedWindow(FActiveControl ? FActiveControl : this);
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  auto key = static_cast<uint16_t>(Message.WParam);
  TShiftState shift = KeyDataToShiftState(Message.LParam);
  if (!shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
    if (key == VK_TAB) {
      SelectNext(FActiveControl, !shift.Contains(ssShift), true);
      Message.Result = 1;
      return;
    }
    bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (arrow && FActiveControl && FActiveControl->Parent()) {
      SelectBesideByArrow(this, FActiveControl, key == VK_RIGHT || key == VK_DOWN);
      Message.Result = 1;
      return;
    }
  }
  TWinControl::CMDialogKey(Message);
}

void TCustomForm::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NEXTDLGCTL)
    WMNextDlgCtl(Message);
  else
    TWinControl::Dispatch(Message);
}

void TCustomForm::WMNextDlgCtl(TMessage& Message) {
  if (Message.LParam == 0) {
    SelectNext(FActiveControl, Message.WParam == 0, true);
    return;
  }
  auto* control = ParamPointer<TWinControl>(Message.WParam);
  if (control && control->CanFocus()) control->SetFocus();
}
