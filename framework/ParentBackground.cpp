/*
 * Translates the control's client origin into the parent's client coordinates and copies the
 * rectangle found there from the parent's surface.
 */
#include "framework/ParentBackground.h"

#include "framework/Bitmap.h"
#include "framework/WinControl.h"

void PaintParentBackground(TWinControl* Control, TCanvas* DC) {
  TWinControl* parent = Control->Parent();
  if (!parent || !parent->HandleAllocated() || parent->Surface()->Empty()) return;
  // Runs before the copy, which would otherwise take outdated pixels.
  parent->Update();
  const TPoint at = parent->ScreenToClient(Control->ClientOrigin());
  const int w = Control->ClientWidth();
  const int h = Control->ClientHeight();
  DC->CopyRect(Rect(0, 0, w, h), parent->Surface()->Canvas(), Rect(at.X, at.Y, at.X + w, at.Y + h));
}
