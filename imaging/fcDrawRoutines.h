#pragma once
// Small routines shared by the effects bitmap, the imager and the visual controls: a class
// test by name, integer and rectangle helpers, the masked transparent blit, the aspect-
// preserving rectangles of the imager, tiling and colour-table conversion.

#include <string_view>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Object.h"
#include "framework/Types.h"

// True when Class or one of its ancestors is called Name, ignoring ASCII case; false for
// no class. Lets a unit recognise classes it does not link.
bool fcIsClassByName(const TClassInfo* Class, std::string_view Name);

inline int fcMin(int a, int b) { return a < b ? a : b; }
inline int fcMax(int a, int b) { return a > b ? a : b; }
inline int fcRectWidth(const TRect& R) { return R.Right - R.Left; }
inline int fcRectHeight(const TRect& R) { return R.Bottom - R.Top; }
// Stores X then Y into the pair and returns X.
inline int fcMakePoint(int X, int Y, TPoint& Pair) {
  Pair = TPoint{X, Y};
  return X;
}
inline int fcMakePoint(int X, int Y, TSize& Pair) {
  Pair = TSize{X, Y};
  return X;
}

// Draws Bitmap into Rect of Canvas except where the monochrome Mask is black (those target
// pixels keep their value), with three blits and no per-pixel code. Offscreen does the blits
// on a copy of the target area and puts it back in one step.
void fcDrawMaskedBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, TBitmap* Mask,
                        bool Offscreen);

// The largest W:H rectangle inside Bounds (whose top-left is (0, 0)), at the top-left or
// centred on the axis it does not fill. A zero-sized bounds or picture gives an empty rectangle.
TRect fcProportionalRect(const TRect& Bounds, int W, int H);
TRect fcProportionalCenterRect(const TRect& Bounds, int W, int H);

// Repeats Graphic from (0, 0) over Rect's width and height, column by column, each column
// top to bottom. Rect's left and top are not added.
void fcTileDraw(TGraphic* Graphic, TCanvas* Canvas, const TRect& Rect);

// Turns Count colour-table entries (blue, green, red, reserved) in place into palette
// entries (red, green, blue, flags 0).
void ApplyPaletteSwap(TRGBQuad* Entries, int Count);
