#pragma once
// The glyph and caption of the library's check box and radio button in right-to-left
// layout: the glyph moves to the mirrored place (13 pixels wide, whatever the pictures'
// size) and the caption's rectangle is mirrored over the client width.

#include "framework/Control.h"
#include "framework/Types.h"

inline TRect MirroredGlyphRect(const TControl* Button, TRect Glyph) {
  if (!Button->UseRightToLeftAlignment()) return Glyph;
  Glyph.Right = Button->ClientWidth() - Glyph.Left;
  Glyph.Left = Glyph.Right - 13;
  return Glyph;
}

inline TRect MirroredTextRect(const TControl* Button, TRect Text) {
  if (!Button->UseRightToLeftAlignment()) return Text;
  const int left = Text.Left;
  Text.Left = Button->ClientWidth() - Text.Right;
  Text.Right = Button->ClientWidth() - left;
  return Text;
}
