#pragma once
// The radio button: a button control with a round glyph and a caption beside it. A click on
// it, or Space released while it has the focus, checks it; checking one unchecks the other
// radio buttons of the same parent. A checked button is a tab stop, an unchecked one is not.

#include "framework/ButtonControl.h"

class TRadioButton : public TButtonControl {
  FW_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(TComponent* AOwner);

  // Writing tells the window (BM_SETCHECK); checking also unchecks the siblings and clicks
  // (OnClick) unless clicks are disabled.
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void CNCommand(TMessage& Message) override;

 private:
  void UncheckSiblings();

  bool FChecked = false;
};
