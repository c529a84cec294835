#pragma once
// A bitmap painted with one frame of the built-in test pattern, for tests and benchmarks.

#include <algorithm>
#include <cstdint>

#include "framework/Bitmap.h"
#include "platform/TestPatternDriver.h"

// Frame Frame of the built-in test pattern.
inline void FillTestPattern(TBitmap& Bitmap, int W, int H, uint32_t Frame) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const auto p = TTestPatternDriver::Pixel(x, y, W, Frame);
      std::copy(p.begin(), p.end(), Bitmap.ScanLine(y) + 3 * x);
    }
}
