#pragma once
// The hint window the inspector lays over a cell whose text does not fit: the whole text
// in the tooltip colours, wrapped or vertically centred as the cell asks.

#include "framework/ControlTypes.h"
#include "framework/HintWindow.h"

class TwwInspectorHintWindow : public THintWindow {
  FW_CLASS(TwwInspectorHintWindow, THintWindow)
 public:
  using THintWindow::THintWindow;

  bool WordWrap = false;
  bool CenterVertically = false;
  TAlignment Alignment = taLeftJustify;

 protected:
  void Paint() override;
};
