#pragma once
// How closely a picture the program wrote or served shows a frame of the built-in test
// pattern. Outside its counter strip the pattern repeats every 256 frames, so the frame is
// found among those 256 and compared byte by byte, leaving out the boxes that captions and
// watermarks cover.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/JpegCodec.h"
#include "platform/TestPatternDriver.h"

struct TPictureBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Holds(int X, int Y) const {
    return X >= Left && X < Left + Width && Y >= Top && Y < Top + Height;
  }
};

struct TPatternFit {
  uint32_t Frame = 0;           // modulo 256
  double MeanDifference = 255;  // of a colour byte, over the pixels compared
  double ComparedShare = 0;     // of the picture's pixels
};

// A picture that shows the pattern stays this close to its frame through JPEG at the default
// quality (about 2 is usual); a frame eight or more apart, a flipped picture or a plain one is
// further off. Neighbouring frames differ little, so the best frame itself tells them apart.
constexpr double kJpegTolerance = 6;

namespace test_pattern_fit {

constexpr int kCounterRows = 8;

inline bool Compared(int X, int Y, const std::vector<TPictureBox>& LeftOut) {
  if (Y < kCounterRows) return false;
  for (const TPictureBox& box : LeftOut)
    if (box.Holds(X, Y)) return false;
  return true;
}

// Mean difference from Frame over every Step-th pixel both ways.
inline TPatternFit Compare(const TPixels24& Picture, uint32_t Frame,
                           const std::vector<TPictureBox>& LeftOut, int Step) {
  int64_t difference = 0, bytes = 0;
  for (int y = 0; y < Picture.Height; y += Step)
    for (int x = 0; x < Picture.Width; x += Step) {
      if (!Compared(x, y, LeftOut)) continue;
      const auto want = TTestPatternDriver::Pixel(x, y, Picture.Width, Frame);
      const uint8_t* have = Picture.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) difference += std::abs(int{have[c]} - int{want[c]});
      bytes += 3;
    }
  TPatternFit fit;
  fit.Frame = Frame;
  if (bytes > 0) fit.MeanDifference = static_cast<double>(difference) / static_cast<double>(bytes);
  fit.ComparedShare = static_cast<double>(bytes / 3) * Step * Step /
                      (static_cast<double>(Picture.Width) * Picture.Height);
  return fit;
}

}  // namespace test_pattern_fit

// The frame (modulo 256) Picture shows best, compared outside LeftOut and the counter strip.
inline TPatternFit FitTestPattern(const TPixels24& Picture,
                                  const std::vector<TPictureBox>& LeftOut = {}) {
  uint32_t best = 0;
  double bestDifference = 1e9;
  for (uint32_t frame = 0; frame < 256; ++frame) {
    const double difference = test_pattern_fit::Compare(Picture, frame, LeftOut, 4).MeanDifference;
    if (difference < bestDifference) {
      bestDifference = difference;
      best = frame;
    }
  }
  return test_pattern_fit::Compare(Picture, best, LeftOut, 1);
}
