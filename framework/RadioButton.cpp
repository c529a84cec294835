/*
 * User clicks and program writes both go through SetChecked, which stores the state, informs the
 * window by message and, when checking, clears the siblings before it clicks. DefaultHandler
 * repaints and answers queries from that state.
 */
#include "framework/RadioButton.h"

#include "framework/Canvas.h"

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  // Stored before the message is sent, because handlers of the message read it.
  FChecked = Value;
  SetTabStop(Value);
  Perform(BM_SETCHECK, Value ? 1 : 0, 0);
  // A sibling being unchecked stops here, so it neither clears others nor clicks.
  if (!Value) return;
  UncheckSiblings();
  if (!ClicksDisabled) Click();
}

void TRadioButton::UncheckSiblings() {
  TWinControl* parent = Parent();
  if (!parent) return;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
        sibling && sibling != this)
      sibling->SetChecked(false);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // The button type is a number within the mask, so the old one is cleared first.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_RADIOBUTTON;
}

void TRadioButton::Paint() {
  if (PaintOwnerDrawn()) return;
  PaintStandard(DFCS_BUTTONRADIO | (FChecked ? DFCS_CHECKED : 0));
}

void TRadioButton::DefaultHandler(TMessage& Message) {
  if (Message.Msg == BM_SETCHECK) Invalidate();
  if (Message.Msg == BM_GETCHECK) Message.Result = FChecked ? 1 : 0;
  TButtonControl::DefaultHandler(Message);
}

void TRadioButton::CNCommand(TMessage& Message) {
  if (Message.WParam == BN_CLICKED) SetChecked(true);
}
