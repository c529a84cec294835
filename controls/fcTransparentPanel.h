#pragma once
// A panel that can let its parent show through: while transparent it paints only its bevels
// and border over what lies behind it, never a background or a caption, and a repaint of it
// repaints its area of the parent too. The base of the button group and the outlook bar.

#include "framework/Panel.h"

class TfcCustomTransparentPanel : public TCustomPanel {
  FW_CLASS(TfcCustomTransparentPanel, TCustomPanel)
 public:
  explicit TfcCustomTransparentPanel(TComponent* AOwner);

  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // Whether the panel behaves transparently now; descendants may narrow it.
  virtual bool IsTransparent() const { return FTransparent; }

  void Invalidate() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void WMMove(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void Paint() override;

  bool FTransparent = true;
};
