#pragma once
// Right-to-left placement inside a control: what a control lays out from the left of its
// client area (a child, a text area) is mirrored over the client width under right-to-left
// alignment.

#include <cstdint>

#include "framework/Control.h"
#include "framework/Types.h"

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
