#pragma once
// Frames: windowed containers that own a group of controls of their own, placed on a form as
// one piece. Controls are found inside a frame by their names among its components.

#include "framework/WinControl.h"

class TCustomFrame : public TWinControl {
  FW_CLASS(TCustomFrame, TWinControl)
 public:
  using TWinControl::TWinControl;
};

class TFrame : public TCustomFrame {
  FW_CLASS(TFrame, TCustomFrame)
 public:
  using TCustomFrame::TCustomFrame;
};
