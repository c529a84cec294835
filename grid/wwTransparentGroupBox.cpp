/*
 * Lets a group box show what lies behind it by leaving its background unerased and painting the
 * parent's picture before its own. IsTransparent, not the raw FTransparent flag, decides at each
 * step, and a derived class can widen it by overriding it. Moving the box or aligning its controls
 * makes the picture stale, so both end in Invalidate.
 */
#include "grid/wwTransparentGroupBox.h"

#include "framework/Canvas.h"
#include "framework/ParentBackground.h"
#include "inspector/wwCommon.h"

TwwCustomTransparentGroupBox::TwwCustomTransparentGroupBox(TComponent* AOwner)
    : TCustomGroupBox(AOwner) {}

bool TwwCustomTransparentGroupBox::IsTransparent() {
  return FTransparent && !IsDesigning(this) && !IsInGrid(this);
}

void TwwCustomTransparentGroupBox::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // Asks IsTransparent rather than Value: in a grid or at design time the box stays opaque
  // although FTransparent is set.
  if (IsTransparent())
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  if (!ComponentState().Contains(csLoading) && HandleAllocated()) Invalidate();
}

void TwwCustomTransparentGroupBox::CreateParams(TCreateParams& Params) {
  TCustomGroupBox::CreateParams(Params);
  if (IsTransparent()) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TwwCustomTransparentGroupBox::WMEraseBkgnd(TMessage& Message) {
  if (!IsTransparent()) return TCustomGroupBox::WMEraseBkgnd(Message);
  // Reports the background as erased, so nothing is filled over the parent's pixels.
  Message.Result = 1;
}

void TwwCustomTransparentGroupBox::WMMove(TMessage& Message) {
  TCustomGroupBox::WMMove(Message);
  if (IsTransparent()) Invalidate();
}

void TwwCustomTransparentGroupBox::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomGroupBox::AlignControls(AControl, Rect);
  if (IsTransparent()) Invalidate();
}

// The part waiting to be painted is repainted on the parent first, so the box then paints
// over fresh pixels of what lies behind it.
void TwwCustomTransparentGroupBox::Invalidate() {
  TWinControl* parent = Parent();
  if (!IsTransparent() || !parent || !parent->HandleAllocated())
    return TCustomGroupBox::Invalidate();
  TRect pending = UpdateRect();
  TRect behind = pending;
  // From box to parent coordinates: with the box at (100, 50), an area from (10, 5) to (30, 20)
  // becomes (110, 55) to (130, 70).
  OffsetRect(behind, Left(), Top());
  parent->InvalidateRect(&behind, false);
  InvalidateRect(IsRectEmpty(pending) ? nullptr : &pending, false);
}

void TwwCustomTransparentGroupBox::PaintTransparentBackground(TCanvas* Canvas) {
  if (IsTransparent() && !IsPaintCopy(ControlState)) PaintParentBackground(this, Canvas);
}

void TwwCustomTransparentGroupBox::Paint() {
  PaintTransparentBackground(Canvas());
  TCustomGroupBox::Paint();
  if (IsTransparent()) PaintBevels(Canvas());
}

void TwwCustomTransparentGroupBox::PaintBevels(TCanvas* Canvas) {
  TRect r = ClientRect();
  // The default settings ask for just a raised outer bevel of width 1.
  DrawBevel(Canvas, r, BevelOuter, BevelWidth);
  Frame3D(Canvas, r, Color(), Color(), BorderWidth);
  DrawBevel(Canvas, r, BevelInner, BevelWidth);
}
