/*
 * Drives the box from FState: a BN_CLICKED notification runs Toggle, which asks NextState for the
 * next value and hands it to SetState. SetState sends BM_SETCHECK, and DefaultHandler answers that
 * message by invalidating the control so that Paint draws the new state.
 */
#include "framework/CheckBox.h"

#include "framework/Canvas.h"

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  // FState is stored first, because BM_GETCHECK and Paint both read it.
  Perform(BM_SETCHECK, Value, 0);
  if (!ClicksDisabled) Click();
}

TCheckBoxState TCustomCheckBox::NextState() const {
  switch (FState) {
    case cbUnchecked: return FAllowGrayed ? cbGrayed : cbChecked;
    case cbChecked: return cbUnchecked;
    case cbGrayed: return cbChecked;
  }
  return cbUnchecked;
}

void TCustomCheckBox::Toggle() { SetState(NextState()); }

void TCustomCheckBox::Click() { TButtonControl::Click(); }

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // BS_3STATE does not advance by itself, so CNCommand has to do it.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_3STATE;
}

void TCustomCheckBox::Paint() {
  if (PaintOwnerDrawn()) return;
  uint32_t flags = FState == cbChecked ? DFCS_BUTTONCHECK : DFCS_BUTTON3STATE;
  if (FState != cbUnchecked) flags |= DFCS_CHECKED;
  PaintStandard(flags);
}

void TCustomCheckBox::DefaultHandler(TMessage& Message) {
  if (Message.Msg == BM_SETCHECK) Invalidate();
  if (Message.Msg == BM_GETCHECK) Message.Result = FState;
  TButtonControl::DefaultHandler(Message);
}

void TCustomCheckBox::CNCommand(TMessage& Message) {
  if (Message.WParam == BN_CLICKED) Toggle();
}
