#pragma once
// The check box: a button control with a box and a caption beside it. A click on it, or
// Space released while it has the focus, toggles its State (unchecked, checked and, with
// AllowGrayed, grayed).

#include "framework/ButtonControl.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
  FW_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  // Writing stores the state, tells the window (BM_SETCHECK) and clicks (OnClick) unless
  // clicks are disabled.
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  // Toggling passes through cbGrayed between cbUnchecked and cbChecked.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

  // The state after this one: unchecked to checked (or grayed with AllowGrayed), grayed to
  // checked, checked to unchecked.
  TCheckBoxState NextState() const;
  // Moves to NextState.
  virtual void Toggle();
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void CNCommand(TMessage& Message) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
};
