#pragma once
// The glyph and caption of the library's check box, radio button and expand button in
// right-to-left layout: their rectangles are mirrored over the client width, each keeping its
// own width. Painting, hit tests and repaints all take them from here, so a click and a repaint
// land where the user sees the glyph.

#include "framework/Control.h"
#include "framework/Types.h"

inline TRect MirroredButtonRect(const TControl* Button, TRect R) {
  if (!Button->UseRightToLeftAlignment()) return R;
  const int left = R.Left;
  R.Left = Button->ClientWidth() - R.Right;
  R.Right = Button->ClientWidth() - left;
  return R;
}

// Where Button draws its glyph, in its client coordinates.
template <class TButton>
TRect MirroredGlyphRect(TButton* Button) {
  return MirroredButtonRect(Button, Button->GetGlyphRect());
}

// Where Button draws its caption, in its client coordinates.
template <class TButton>
TRect MirroredTextRect(TButton* Button) {
  return MirroredButtonRect(Button, Button->CalcTextRect());
}
