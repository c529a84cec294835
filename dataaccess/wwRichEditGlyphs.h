#pragma once
// The pictures of the rich text editor window's buttons and menu items.

class TBitmap;

enum class TwwRichEditGlyph {
  New,
  Load,
  SaveAs,
  Print,
  Find,
  Spell,
  Cut,
  Copy,
  Paste,
  Undo,
  Redo,
  Bold,
  Italic,
  Underline,
  Color,
  AlignLeft,
  AlignCenter,
  AlignRight,
  Justify,
  Bullet,
  Highlight,
  Font,
  Paragraph,
};

// Draws the 16 x 16 picture of Kind into Glyph, on a ground of the colour of its bottom-left
// pixel, which buttons and image lists leave see-through.
void DrawRichEditGlyph(TBitmap* Glyph, TwwRichEditGlyph Kind);
