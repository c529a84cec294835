#pragma once
// Measures and rasterises text for the canvas. The font names the program uses resolve to the
// DejaVu families the install script provides, so metrics are the same on every machine.
// Glyphs are rasterised without antialiasing: a pixel is either ink or not.

#include <cstdint>
#include <string_view>
#include <vector>

class TFont;

struct TFontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height = 0;  // Ascent + Descent: the height of a text line
  int AveCharWidth = 0;
};

// Ink of a text drawn with its cell's top-left at (OriginX, OriginY) of the mask.
struct TTextMask {
  int Width = 0;
  int Height = 0;
  int OriginX = 0;
  int OriginY = 0;
  std::vector<uint8_t> Ink;  // Width * Height entries, 1 = ink
};

TFontMetrics FontMetrics(const TFont& Font);
int TextAdvance(const TFont& Font, std::string_view Text);
// RightToLeft: the text's base direction is right to left (its runs are ordered from the
// right); otherwise the direction of its first letter, left to right when it has none.
TTextMask RenderText(const TFont& Font, std::string_view Text, bool RightToLeft = false);

// Where the characters of Text stand as RenderText draws it, in pixels from the text's left
// end: for each byte position that starts a character, the x of its leading edge (the caret
// before it) and of its trailing edge; at Text.size(), the caret after the last character.
// Read right to left, a character's trailing edge may lie left of its leading one.
struct TCharEdges {
  int Leading = 0;
  int Trailing = 0;
};
std::vector<TCharEdges> CharEdges(const TFont& Font, std::string_view Text, bool RightToLeft);
