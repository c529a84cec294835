#pragma once
// The control library's effects bitmap. It is the imaging library's effects bitmap, pixel
// store, drawing and effects alike, with two differences: a graphic that is not a bitmap is
// converted by the framework bitmap's own Assign instead of being drawn, and the colour shift
// always darkens. It has no alpha blend.

#include <cstdint>

#include "framework/Types.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcDrawRoutines.h"

class TwwBitmap : public TfcBitmap {
  FW_CLASS(TwwBitmap, TfcBitmap)
 public:
  TGraphic* NewInstance() const override { return new TwwBitmap; }

  // A framework bitmap takes Graphic by its own Assign, then this bitmap loads that bitmap.
  // A graphic the framework cannot convert raises EConvertError and leaves this bitmap as
  // it was.
  void AssignGraphic(TGraphic* Graphic) override;
  // Each channel := channel - 128 + half its component (R, G, B halved, then held to
  // 0..255): a shift of -128 for a component of 0 up to -1 for 255. Pixels of
  // TransparentColor are spared when it is set.
  void ApplyColorShift(int R, int G, int B) override;
  void ApplyAlphaBlend(TfcBitmap* Blend, uint8_t Amount, bool Stretch) = delete;
};

// The library's names for the pixel and drawing routines the two bitmaps share.
inline TfcPixel wwColorToPixel(TColor Color) { return fcColorToPixel(Color); }
inline TColor wwPixelToColor(TfcPixel Pixel) { return fcPixelToColor(Pixel); }
inline TfcPixel wwRGB(uint8_t R, uint8_t G, uint8_t B) { return fcRGB(R, G, B); }
inline int wwClampByte(int64_t v) { return fcClampByte(v); }
inline int wwClampRange(int v, int lo, int hi) { return fcClampRange(v, lo, hi); }
inline int wwMakePoint(int X, int Y, TPoint& Pair) { return fcMakePoint(X, Y, Pair); }
inline int wwMakePoint(int X, int Y, TSize& Pair) { return fcMakePoint(X, Y, Pair); }
inline void wwApplyPaletteSwap(TRGBQuad* Entries, int Count) { ApplyPaletteSwap(Entries, Count); }
inline void wwDrawMaskedBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, TBitmap* Mask,
                               bool Offscreen) {
  fcDrawMaskedBitmap(Canvas, Rect, Bitmap, Mask, Offscreen);
}
