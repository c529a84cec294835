#pragma once
// A group box that can let its parent show through: while transparent it erases nothing,
// paints over its parent's pixels, and repaints its place on the parent with itself. A box
// inside a grid is never transparent.

#include "framework/GroupBox.h"
#include "framework/Panel.h"

class TwwCustomTransparentGroupBox : public TCustomGroupBox {
  FW_CLASS(TwwCustomTransparentGroupBox, TCustomGroupBox)
 public:
  explicit TwwCustomTransparentGroupBox(TComponent* AOwner);

  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // Transparent, not designed, and not inside a grid.
  virtual bool IsTransparent();

  // Invalidating a transparent box repaints its place on the parent too.
  void Invalidate() override;

  // Drawn around a transparent box: outer bevel, a border in Color, inner bevel.
  TBevelCut BevelOuter = bvRaised;
  TBevelCut BevelInner = bvNone;
  int BevelWidth = 1;
  int BorderWidth = 0;

 protected:
  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateParams(TCreateParams& Params) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMMove(TMessage& Message) override;
  // The parent's pixels under a transparent box, outside a copy.
  void PaintTransparentBackground(TCanvas* Canvas);

 private:
  void PaintBevels(TCanvas* Canvas);

  bool FTransparent = false;
};
