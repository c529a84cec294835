#pragma once
// A panel that can let its parent show through: while transparent it paints only its bevels
// and border, and it renews its parent's pixels under it instead of its own background.

#include "framework/Panel.h"

class TfcCustomTransparentPanel : public TCustomPanel {
  FW_CLASS(TfcCustomTransparentPanel, TCustomPanel)
 public:
  explicit TfcCustomTransparentPanel(TComponent* AOwner);

  bool Transparent() const { return FTransparent; }
  // The window is not made again, so its extended style follows at the next creation.
  virtual void SetTransparent(bool Value);
  // Whether the panel behaves transparently now; everything below asks this.
  virtual bool IsTransparent() const { return FTransparent; }

  // While transparent: the panel's area of the parent's window, then each child.
  void Invalidate() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void WMMove(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void Paint() override;

  bool FTransparent = true;
};
