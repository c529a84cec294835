#pragma once
// Small movie files for the media tests: frame k of a test movie is a smooth gradient in a
// colour of its own, written through the capture layer's AVI writer, so a frame read back
// can be told from its neighbours.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "platform/AviSequenceWriter.h"

// A fresh folder under the system's temporary folder.
inline std::filesystem::path MakeTempFolder(const std::string& Prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "XXXXXX")).string();
  return mkdtemp(pattern.data());
}

// Blue, green and red of pixel (X, Y) of test frame Frame.
inline void MovieFramePixel(int Frame, int X, int Y, uint8_t Bgr[3]) {
  Bgr[0] = static_cast<uint8_t>(40 + Frame * 45 % 180);
  Bgr[1] = static_cast<uint8_t>(220 - Frame * 37 % 180);
  Bgr[2] = static_cast<uint8_t>(std::min(X * 2 + Y, 255));
}

// Writes one picture at each of Slots (growing), 100 ms a slot.
inline void WriteTestMovie(const std::string& FileName, int Width, int Height,
                           const std::vector<int>& Slots, int SoundRate = 0) {
  TAviSequenceWriter writer(FileName, Width, Height, 100000, SoundRate);
  const int rowBytes = (Width * 3 + 3) & ~3;
  std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * Height);
  for (int slot : Slots) {
    for (int y = 0; y < Height; ++y)  // bottom row first
      for (int x = 0; x < Width; ++x)
        MovieFramePixel(slot, x, y,
                        &pixels[static_cast<size_t>(Height - 1 - y) * rowBytes + x * 3]);
    writer.WriteFrame(pixels.data(), slot);
    // Silence beside each frame, interleaved as a recording stores its sound.
    if (SoundRate) writer.FillSoundToLastFrame();
  }
  writer.Finish();
}

// The mean difference per colour byte between Picture and test frame Frame.
inline double MovieFrameError(TBitmap& Picture, int Frame) {
  double sum = 0;
  for (int y = 0; y < Picture.Height(); ++y) {
    const uint8_t* row = Picture.ScanLine(y);
    for (int x = 0; x < Picture.Width(); ++x) {
      uint8_t expected[3];
      MovieFramePixel(Frame, x, y, expected);
      for (int c = 0; c < 3; ++c) sum += std::abs(row[x * 3 + c] - expected[c]);
    }
  }
  return sum / (3.0 * Picture.Width() * Picture.Height());
}
