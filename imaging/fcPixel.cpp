#include "imaging/fcPixel.h"

#include <climits>
#include <cmath>

TfcPixel fcColorToPixel(TColor Color) {
  const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return TfcPixel{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                  static_cast<uint8_t>(rgb)};
}

TColor fcPixelToColor(TfcPixel Pixel) { return RGB(Pixel.Red, Pixel.Green, Pixel.Blue); }

int fcRound(long double v) {
  constexpr long double limit = INT_MAX / 4;
  // rint rounds in the current mode, which the program never changes from to-nearest-even.
  const long double r = std::rint(v);
  if (!(r > -limit)) return static_cast<int>(-limit);
  if (r > limit) return static_cast<int>(limit);
  return static_cast<int>(r);
}
