// The fc button's mouse, keys and messages: pressing, tracking the pressed mouse in and out,
// releasing, toggling in a group, and the default and cancel keys.

#include "controls/fcButton.h"

#include "framework/Keyboard.h"

// Turns mouse and key input into down states and clicks. A left press captures the mouse and goes
// through PressDown, which records the state before the press; moves then show the button up or
// down, and the release goes through ReleaseButton, which settles the state from that record,
// before Click runs. The space key runs the same steps in one go, so PressDown must come before
// ReleaseButton. Return and Escape click without touching the down state.
void TfcCustomBitBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FTracking = true;
    SetMouseCapture(true);
    PressDown();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TfcCustomBitBtn::PressDown() {
  FDownAtPress = FDown;
  // A grouped button that toggles on release neither takes the focus nor changes its look here;
  // its state changes in ReleaseButton.
  if (!(FOptions.Contains(boToggleOnUp) && FGroupIndex != 0)) {
    if (FOptions.Contains(boFocusable) && CanFocus()) SetFocus();
    SetDownState(true, false, false);
  }
  if (FDown != FDownAtPress) RepaintNow();
}

void TfcCustomBitBtn::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FOptions.Contains(boToggleOnUp) || !FTracking || !Shift.Contains(ssLeft)) return;
  const bool inside = PointInButton(X, Y, true);
  // Dragging out raises the button only if this press lowered it; one that was already down before
  // the press stays down.
  if ((inside && !FDown) || (!inside && FDown && !FDownAtPress)) {
    SetDownState(inside, false, false);
    RepaintNow();
  }
}

// Only the release of a press this button tracked acts: a right-button release over a
// toggle would otherwise flip it without any press.
void TfcCustomBitBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FTracking) return;
  // In such a bar the release counts as inside wherever the mouse is, but Click below still goes
  // by the real position.
  const bool inOutlookBar =
      !FShowDownAsUp && Parent() && Parent()->InheritsFrom("TfcCustomOutlookBar");
  ReleaseButton(inOutlookBar || PointInButton(X, Y, true));
  SetMouseCapture(false);
  if (PointInButton(X, Y, true) || FOptions.Contains(boToggleOnUp)) Click();
  FTracking = false;
}

// Without a group the button just comes up. In a group the new state is the opposite of the one
// before the press, and a button that was down comes up only if FAllowAllUp is set; otherwise it
// stays down and SelChange is not called.
void TfcCustomBitBtn::ReleaseButton(bool Inside) {
  if (FGroupIndex == 0) {
    SetDownState(false, false, false);
    RepaintNow();
    return;
  }
  UpdateExclusive();
  if ((Inside || FOptions.Contains(boToggleOnUp)) && (!FDownAtPress || FAllowAllUp)) {
    SetDownState(!FDownAtPress, false, true);
    RepaintNow();
    SelChange();
  }
}

void TfcCustomBitBtn::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The base handler runs first and gets Key by reference, so a key it clears is ignored here.
  if (Key != VK_SPACE) return;
  PressDown();
  ReleaseButton(true);
  Click();
}

bool TfcCustomBitBtn::IsDialogKey(uint16_t Key, TShiftState Shift) {
  const bool wanted = (Key == VK_RETURN && FActive) || (Key == VK_ESCAPE && FCancel);
  // Only Shift, Alt and Ctrl block the key; other members of the set do not matter.
  const TShiftState held = Shift * TShiftState{ssShift, ssAlt, ssCtrl};
  return wanted && held.Empty() && CanFocus();
}

void TfcCustomBitBtn::CMDialogKey(TMessage& Message) {
  if (IsDialogKey(static_cast<uint16_t>(Message.WParam), KeyDataToShiftState(Message.LParam))) {
    Click();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

// While an fc button has the focus, that one alone answers Return; when the focus is elsewhere or
// nowhere, the default button does.
void TfcCustomBitBtn::CMFocusChanged(TMessage& Message) {
  auto* focused = Message.FocusedControl();
  if (dynamic_cast<TfcCustomBitBtn*>(focused))
    FActive = focused == this;
  else
    FActive = FDefault;
}

void TfcCustomBitBtn::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  // These are the looks that can change under the mouse: a flat face, or a strip with a hot cell.
  if (FShadeStyle == fbsFlat || FNumGlyphs == 4) Invalidate();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TfcCustomBitBtn::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (FShadeStyle == fbsFlat || FNumGlyphs == 4) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TfcCustomBitBtn::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TfcCustomBitBtn::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TfcCustomBitBtn::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: CMButtonPressed(Message); break;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
    default: TCustomControl::Dispatch(Message); break;
  }
}
