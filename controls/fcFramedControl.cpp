/*
 * Lets a transparent control's parent paint beneath it, by dropping child clipping and by
 * repeating the control's pending update on the parent.
 */
#include "controls/fcFramedControl.h"

void fcStopClippingChildren(TWinControl* Control) {
  if (TWinControl* parent = Control->Parent())
    parent->SetWindowStyle(parent->WindowStyle() & ~WS_CLIPCHILDREN);
  if (Control->HandleAllocated())
    Control->SetWindowStyle(Control->WindowStyle() & ~WS_CLIPCHILDREN);
}

bool fcInvalidateTransparentArea(TWinControl* Control) {
  const TRect pending = Control->UpdateRect();
  TRect onParent = pending;
  OffsetRect(onParent, Control->Left(), Control->Top());
  // Needs a parent; TfcFramedControl::Invalidate checks for one first.
  Control->Parent()->InvalidateRect(&onParent, false);
  Control->InvalidateRect(&pending, false);
  return !IsRectEmpty(pending);
}
