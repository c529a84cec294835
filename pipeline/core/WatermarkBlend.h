#pragma once
// The watermark as the compositor blends it into a frame, and the blend itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;

struct TWatermarkImage {
  int Width = 0;
  int Height = 0;
  // Width x 3 bytes a row (blue, green, red), bottom row first.
  std::shared_ptr<const std::vector<uint8_t>> Pixels;
  // One byte a pixel, bottom row first; used when HasAlpha.
  std::shared_ptr<const std::vector<uint8_t>> Alpha;
  bool HasAlpha = false;
};

// Blends Mark into the 24-bit Frame with its top-left corner at (Left, Top) from the frame's
// top-left corner, clipped to the frame: frame byte = trunc(mark byte x a + (1 - a) x frame
// byte) in single precision, a being the pixel's alpha / 255 with HasAlpha, else Opacity.
// AfterRow runs after each watermark row (and may replace the watermark: the blend keeps the
// buffers it started with).
void BlendWatermark(TBitmap& Frame, TWatermarkImage Mark, int Left, int Top, float Opacity,
                    const std::function<void()>& AfterRow);
