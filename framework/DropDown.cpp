/*
 * Finds a control's outer screen rectangle by stepping back from its client origin by half the
 * width its borders take.
 */
#include "framework/DropDown.h"

#include "framework/WinControl.h"

TRect ScreenBounds(const TWinControl* Control) {
  const int border = (Control->Width() - Control->ClientWidth()) / 2;
  const TPoint origin = Control->ClientOrigin();
  return Bounds(origin.X - border, origin.Y - border, Control->Width(), Control->Height());
}
