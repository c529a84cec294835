// The pictures of the rich text editor window's buttons, drawn as pixel maps: one letter per
// pixel, '.' for the see-through ground.

#include "dataaccess/wwRichEditGlyphs.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"

namespace {

// Turns letter maps into the bitmaps of the editor window's buttons. A request names a glyph and
// brings a bitmap; the glyph's number selects a map, the bitmap is sized and filled with the
// ground colour, and each letter that stands for another colour becomes one pixel. Redo has no map
// of its own: it borrows Undo's and is drawn from right to left, so the numbers after it are
// shifted down by one on lookup. The order of the maps therefore has to match the order of the
// glyph enumeration. The maps are constants, and no state is kept between calls.
constexpr int GlyphSize = 16;
using TGlyphMap = std::array<const char*, GlyphSize>;

// The glyphs in the order of TwwRichEditGlyph, Redo left out (Undo mirrored).
constexpr TGlyphMap GlyphMaps[] = {
    // New
    {"................", "...kkkkkkkk.....", "...kwwwwwwkk....", "...kwwwwwwkwk...",
     "...kwwwwwwkkkk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
     "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
     "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kkkkkkkkkkk..", "................"},
    // Load
    {"................", "................", "..........kkk...", ".........k...k.k",
     "..............kk", ".kkk.........kkk", "kyyykkkkkkk.....", "kyyyyyyyyyk.....",
     "kyyyyyyyyyk.....", "kyyyykkkkkkkkkk.", "kyyykoooooooook.", "kyykoooooooook..",
     "kykoooooooook...", "kkoooooooook....", "kkkkkkkkkkk.....", "................"},
    // SaveAs
    {"................", ".kkkkkkkkkkkkkk.", ".kokwwwwwwwwkok.", ".kokwwwwwwwwkkk.",
     ".kokwwwwwwwwkok.", ".kokwwwwwwwwkok.", ".kokwwwwwwwwkok.", ".kookkkkkkkkook.",
     ".kooooooooooook.", ".kooookkkkkkook.", ".kooookkkkssook.", ".kooookkkkssook.",
     ".kooookkkkssook.", "..kkkkkkkkkkkkk.", "................", "................"},
    // Print
    {"................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....",
     "....kwwwwwwk....", "..kkkkkkkkkkkk..", ".kssssssssssssk.", ".ksssssssssyysk.",
     ".kssssssssssssk.", ".kkkkkkkkkkkkkk.", ".kssssssssssssk.", "..kkwwwwwwwwkk..",
     "....kwkkkkwk....", "....kwwwwwwk....", "....kkkkkkkk....", "................"},
    // Find
    {"................", "....kkkk........", "...kwwwwk.......", "..kwwsswwk......",
     "..kwsswwwk......", "..kwswwwwk......", "..kwwwwwwk......", "...kwwwwk.......",
     "....kkkkkk......", "........kkk.....", ".........kkk....", "..........kkk...",
     "...........kkk..", "............kk..", "................", "................"},
    // Spell
    {"................", ".kk..kkk...kk...", "k..k.k..k.k..k..", "kkkk.kkk..k.....",
     "k..k.k..k.k..k..", "k..k.kkk...kk...", "................", "............B...",
     "...........BB...", "..........BB....", "...B.....BB.....", "...BB...BB......",
     "....BB.BB.......", ".....BBB........", "......B.........", "................"},
    // Cut
    {"................", "....k.....k.....", "....k.....k.....", "....kk...kk.....",
     ".....k...k......", ".....kk.kk......", "......kkk.......", ".......k........",
     "......b.b.......", "....bbb.bbb.....", "...b..b.b..b....", "...b..b.b..b....",
     "...b..b.b..b....", "....bb...bb.....", "................", "................"},
    // Copy
    {"................", "kkkkkkkk........", "kwwwwwwk........", "kwkkkkwk........",
     "kwwwwwwk........", "kwkkkkkkkkkkk...", "kwwwwwkwwwwwkk..", "kwkkkkkwkkkwkwk.",
     "kwwwwwkwwwwwkkkk", "kwkkkkkwkkkkkwwk", "kwwwwwkwwwwwwwwk", "kkkkkkkwkkkkkkwk",
     "......kwwwwwwwwk", "......kwkkkkkkwk", "......kwwwwwwwwk", "......kkkkkkkkkk"},
    // Paste
    {"................", ".....kkkkkk.....", "..kkkk....kkkk..", ".kookkkkkkkkook.",
     ".koooooooooook..", ".koooooooooook..", ".kooooookkkkkkkk", ".kooooookwwwwwwk",
     ".kooooookwkkkkwk", ".kooooookwwwwwwk", ".kooooookwkkkkwk", ".kooooookwwwwwwk",
     ".kooooookwkkkwwk", ".kooooookwwwwwwk", "..kkkkkkkkkkkkkk", "................"},
    // Undo
    {"................", "................", "....k...........", "...kk...........",
     "..kBkkkkkkk.....", ".kBBBBBBBBBk....", "..kBkkkkkkBBk...", "...kk.....kBBk..",
     "....k......kBk..", "...........kBk..", "...........kBk..", "..........kBBk..",
     ".......kkkBBk...", ".......kBBBk....", ".......kkkk.....", "................"},
    // Bold
    {"................", "................", "...kkkkkkkk.....", "....kkk..kkk....",
     "....kkk..kkk....", "....kkk..kkk....", "....kkkkkkk.....", "....kkk...kkk...",
     "....kkk...kkk...", "....kkk...kkk...", "....kkk...kkk...", "...kkkkkkkkk....",
     "................", "................", "................", "................"},
    // Italic
    {"................", "................", ".......kkkkk....", ".........kk.....",
     ".........kk.....", "........kk......", "........kk......", "........kk......",
     ".......kk.......", ".......kk.......", "......kk........", ".....kkkkk......",
     "................", "................", "................", "................"},
    // Underline
    {"................", "................", "...kkkk..kkkk...", "....kk....kk....",
     "....kk....kk....", "....kk....kk....", "....kk....kk....", "....kk....kk....",
     "....kk....kk....", "....kk....kk....", ".....kk..kk.....", "......kkkk......",
     "................", "...kkkkkkkkkk...", "................", "................"},
    // Color
    {"................", "................", ".......k........", "......kkk.......",
     "......kkk.......", ".....kk.kk......", ".....kk.kk......", "....kk...kk.....",
     "....kkkkkkk.....", "...kk.....kk....", "...kk.....kk....", "..kkkk...kkkk...",
     "................", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "................"},
    // AlignLeft
    {"................", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkk......", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkk......", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkk......", "................", "................", "................"},
    // AlignCenter
    {"................", "................", ".kkkkkkkkkkkkkk.", "................",
     "...kkkkkkkkkk...", "................", ".kkkkkkkkkkkkkk.", "................",
     "...kkkkkkkkkk...", "................", ".kkkkkkkkkkkkkk.", "................",
     "...kkkkkkkkkk...", "................", "................", "................"},
    // AlignRight
    {"................", "................", ".kkkkkkkkkkkkkk.", "................",
     "......kkkkkkkkk.", "................", ".kkkkkkkkkkkkkk.", "................",
     "......kkkkkkkkk.", "................", ".kkkkkkkkkkkkkk.", "................",
     "......kkkkkkkkk.", "................", "................", "................"},
    // Justify
    {"................", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkkkkkkk.", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkkkkkkk.", "................", ".kkkkkkkkkkkkkk.", "................",
     ".kkkkkkkkkkkkkk.", "................", "................", "................"},
    // Bullet
    {"................", "................", "..kk............", "..kk..kkkkkkkk..",
     "................", "................", "..kk............", "..kk..kkkkkkkk..",
     "................", "................", "..kk............", "..kk..kkkkkkkk..",
     "................", "................", "................", "................"},
    // Highlight
    {"................", "..........kk....", ".........kwwk...", "........kwwwk...",
     ".......kwwwk....", "......kwwwk.....", ".....kkwwk......", "....kyykk.......",
     "...kyyyk........", "...kyyk.........", "..kkkk..........", "................",
     "yyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyy", "................", "................"},
    // Font
    {"................", "................", "..kkkkkkk.......", "...kk...k.......",
     "...kk...........", "...kk..k........", "...kkkkk........", "...kk..k..BBBB..",
     "...kk....BB..BB.", "...kk....BB..BB.", "..kkkk...BB..BB.", ".........BB..BB.",
     "..........BBBBB.", ".............BB.", ".........BB..BB.", "..........BBBB.."},
    // Paragraph
    {"................", "................", ".....kkkkkkkk...", "....kkkkk.k.....",
     "...kkkkkk.k.....", "...kkkkkk.k.....", "....kkkkk.k.....", ".....kkkk.k.....",
     "........k.k.....", "........k.k.....", "........k.k.....", "........k.k.....",
     "........k.k.....", ".......kk.kk....", "................", "................"},
};

// The enumeration counts from zero and Paragraph is its last glyph, so with Redo left out the
// number of maps equals Paragraph's own value: 22 maps, value 22. The check catches a missing or
// surplus map, but not two maps in the wrong order. A glyph added after Paragraph has to take its
// place in this line.
static_assert(std::size(GlyphMaps) == static_cast<size_t>(TwwRichEditGlyph::Paragraph),
              "a map for every glyph but Redo");

// A colour no picture uses, so that only the ground is see-through.
constexpr TColor GroundColor = 0xFF00FF;

// The values follow the TColor layout, with blue in the high byte and red in the low one, so 'r'
// is 0x0000FF and 'B' is 0xFF0000. Upper and lower case differ: 'b' is the darker blue and 'B' the
// bright one. A new letter in a map needs a case here.
TColor ColorOfPixel(char Letter) {
  switch (Letter) {
    case 'k': return 0x000000;
    case 'w': return 0xFFFFFF;
    case 'g': return 0x808080;
    case 's': return 0xC0C0C0;
    case 'y': return 0x00FFFF;
    case 'o': return 0x008080;
    case 'r': return 0x0000FF;
    case 'b': return 0x800000;
    case 'B': return 0xFF0000;
    // Takes in '.' and also any letter without a case, so a mistyped letter in a map leaves a
    // see-through pixel and raises no error.
    default: return GroundColor;
  }
}

// Bridges the gap that Redo leaves in the maps. Glyphs before Redo use their own number as the
// index, while those after it use one less: Paragraph, number 22, reads index 21, the last map.
// Redo itself must not be passed in, because its number is the index of the glyph that follows it.
// The result refers to the constant table, so it stays valid and nothing is copied.
const TGlyphMap& MapOf(TwwRichEditGlyph Kind) {
  const int redo = static_cast<int>(TwwRichEditGlyph::Redo);
  const int kind = static_cast<int>(Kind);
  return GlyphMaps[static_cast<size_t>(kind > redo ? kind - 1 : kind)];
}

}  // namespace

// The caller supplies the bitmap, which is resized and painted over completely, so whatever it
// held before is lost and the same bitmap can be used again for another glyph.
void DrawRichEditGlyph(TBitmap* Glyph, TwwRichEditGlyph Kind) {
  // Redo turns the other way than Undo.
  const bool mirrored = Kind == TwwRichEditGlyph::Redo;
  // Redo is exchanged for Undo before the lookup, which keeps the one glyph without a map away
  // from MapOf. Only the mirrored flag remembers the difference from here on.
  const TGlyphMap& map = MapOf(mirrored ? TwwRichEditGlyph::Undo : Kind);
  // The size is set before the canvas is used, so that the fill and the pixels below cover the
  // full 16 by 16 area.
  Glyph->SetSize(GlyphSize, GlyphSize);
  TCanvas* canvas = Glyph->Canvas();
  canvas->Brush()->SetColor(GroundColor);
  // Lays the ground under the whole picture first. The loop below skips ground pixels, so without
  // this fill they would keep whatever the bitmap contained.
  canvas->FillRect(Rect(0, 0, GlyphSize, GlyphSize));
  for (int y = 0; y < GlyphSize; ++y)
    for (int x = 0; x < GlyphSize; ++x) {
      // The row comes first and the column second, as the maps are written. The array type fixes
      // the number of rows but not the length of each string, and the loop does not test it, so
      // every row has to be 16 letters long.
      const TColor color = ColorOfPixel(map[static_cast<size_t>(y)][x]);
      // Mirroring changes only the column written, not the letter read. In Undo's third row the
      // arrow's tip starts at column 4; for Redo it lands at 16 - 1 - 4 = 11, so the arrow points
      // the other way while its rows stay in place.
      if (color != GroundColor) canvas->SetPixels(mirrored ? GlyphSize - 1 - x : x, y, color);
    }
}
