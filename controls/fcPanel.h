#pragma once
// The fc panel: the class library's panel with an optional edit frame (its own border sides
// and style, and other colours while it does not hold the focus) and a transparent mode in
// which the parent's painting shows through.

#include "controls/fcFramedControl.h"
#include "framework/Panel.h"

class TfcCustomPanel : public TfcFramedControl<TCustomPanel> {
  FW_CLASS(TfcCustomPanel, TCustomPanel)
 public:
  using TfcFramedControl::TfcFramedControl;

 protected:
  void FocusChanged(bool Focused) override;
  void Paint() override;
};

class TfcPanel : public TfcCustomPanel {
  FW_CLASS(TfcPanel, TfcCustomPanel)
 public:
  using TfcCustomPanel::TfcCustomPanel;
};
