#pragma once
// The hint window: a small pop-up with a one-pixel border that shows a text in the tooltip
// colours, laid over the screen where it is told, without taking the focus or activation.

#include <string>

#include "framework/WinControl.h"

class THintWindow : public TCustomControl {
  FW_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* AOwner);
  ~THintWindow() override;

  // Shows Hint in the screen rectangle Rect (moved into the screen when it sticks out, and cut
  // to the screen's size when larger).
  virtual void ActivateHint(TRect Rect, const std::string& Hint);
  // The rectangle (at 0, 0) that Hint needs, wrapped at MaxWidth.
  virtual TRect CalcHintRect(int MaxWidth, const std::string& Hint);
  // Hides the window (and gives its window up).
  void ReleaseHandle();
  // The window is shown.
  bool Active() const { return FActive; }

  TPoint ClientOrigin() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  TRect GetClientRect() const override;
  // Draws the caption in the client area inset by 2 on the left and top, word-wrapped.
  void Paint() override;
  void PaintWindow(TCanvas* DC) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  bool FActive = false;
};
