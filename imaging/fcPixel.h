#pragma once
// One pixel of the effects bitmap and the byte routines the effects share.

#include <cstdint>

#include "framework/Color.h"

// Three bytes in the order blue, green, red, with no padding between pixels.
struct TfcPixel {
  uint8_t Blue;
  uint8_t Green;
  uint8_t Red;
  friend bool operator==(const TfcPixel&, const TfcPixel&) = default;
};
static_assert(sizeof(TfcPixel) == 3, "pixels are packed three bytes");

// System colours are resolved to their current RGB value first.
TfcPixel fcColorToPixel(TColor Color);
TColor fcPixelToColor(TfcPixel Pixel);
inline TfcPixel fcRGB(uint8_t R, uint8_t G, uint8_t B) { return TfcPixel{B, G, R}; }

inline int fcClampByte(int64_t v) { return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int>(v)); }
inline int fcClampRange(int v, int lo, int hi) { return v > hi ? hi : (v < lo ? lo : v); }
// Rounds to the nearest whole number, ties to the even one; results beyond a quarter of the
// int range are held there so that offsets added to them cannot overflow.
int fcRound(long double v);
