#pragma once
// Right-to-left placement inside a control: what a control lays out from the left of its
// client area (a child, a text area) is mirrored over the client width under right-to-left
// alignment.

#include <cstdint>

#include "framework/Control.h"
#include "framework/Types.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

// DrawText flags with left and right alignment traded under right-to-left alignment, and
// reading right to left under right-to-left reading.
inline uint32_t BiDiTextFlags(const TControl* Control, uint32_t Flags) {
  if (Control->UseRightToLeftReading()) Flags |= DT_RTLREADING;
  if (!Control->UseRightToLeftAlignment() || (Flags & DT_CENTER)) return Flags;
  return Flags ^ DT_RIGHT;
}

inline TRect LayoutInClient(const TControl* Control, const TRect& R) {
  if (!Control->UseRightToLeftAlignment()) return R;
  return {Control->ClientWidth() - R.Right, R.Top, Control->ClientWidth() - R.Left, R.Bottom};
}

// A window's own vertical scroll bar beside Client, the client rectangle in the coordinates the
// window paints its bar in: right of it, or left of it where VertScrollBarAtLeft says.
inline TRect VertScrollBarBeside(const TControl* Control, const TRect& Client) {
  if (Control->VertScrollBarAtLeft())
    return Rect(Client.Left - TWindowScrollBar::Size, Client.Top, Client.Left, Client.Bottom);
  return Rect(Client.Right, Client.Top, Client.Right + TWindowScrollBar::Size, Client.Bottom);
}

// The strip left of the client area (TWinControl::SetNonClientLeft) that a vertical bar
// keeps: its width while it is Shown at the left, none otherwise.
inline int VertScrollBarStrip(const TControl* Control, bool Shown) {
  return Shown && Control->VertScrollBarAtLeft() ? TWindowScrollBar::Size : 0;
}

// The whole window in the coordinates its paint starts in (those of its client area when it
// has no border): a strip left of the client area lies at negative x.
inline TRect WindowOnCanvas(const TWinControl* Control) {
  const int strip = Control->NonClientLeft();
  return Rect(-strip, 0, Control->Width() - strip, Control->Height());
}
