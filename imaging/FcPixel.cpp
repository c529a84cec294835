/*
 * Converts between framework colours, with red in the lowest byte, and pixels stored blue, green,
 * red.
 */
#include "imaging/FcPixel.h"

TfcPixel fcColorToPixel(TColor Color) {
  const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return TfcPixel{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                  static_cast<uint8_t>(rgb)};
}

TColor fcPixelToColor(TfcPixel Pixel) { return RGB(Pixel.Red, Pixel.Green, Pixel.Blue); }
