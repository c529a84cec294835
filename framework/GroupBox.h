#pragma once
// The class library's group box: a container with an etched frame whose top line is broken
// by the caption.

#include "framework/WinControl.h"

class TCustomGroupBox : public TCustomControl {
  FW_CLASS(TCustomGroupBox, TCustomControl)
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

 protected:
  void Paint() override;
  // The children sit below the caption line and inside the frame.
  void AdjustClientRect(TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;
};
