#pragma once
// The glyph strip of the buttons: NumGlyphs images side by side (up, disabled, pressed,
// down).

class TBitmap;
class TCanvas;

// Draws image Index of the strip at (X, Y), leaving out the colour of the strip's
// bottom-left pixel. A disabled image (Index 1) that the strip lacks is the first image
// embossed in the shadow colours.
void DrawButtonGlyph(TCanvas* Canvas, TBitmap* Glyph, int NumGlyphs, int Index, int X, int Y);
