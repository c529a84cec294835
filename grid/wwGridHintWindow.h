#pragma once
// The hint window a data grid shows over a cell whose text does not fit: the cell's whole
// text in the tooltip colours, wrapped or not, in the field's alignment.

#include "framework/ControlTypes.h"
#include "framework/HintWindow.h"

class TField;

class TwwGridHintWindow : public THintWindow {
  FW_CLASS(TwwGridHintWindow, THintWindow)
 public:
  using THintWindow::THintWindow;

  // The field whose text the window shows.
  TField* Field = nullptr;
  bool WordWrap = false;
  TAlignment Alignment = taLeftJustify;

 protected:
  void Paint() override;
};
