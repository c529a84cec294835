#pragma once
// Reading delivered frames (24-bit, bottom row first, rows padded to 4 bytes) against the
// test pattern.

#include <chrono>
#include <cstdint>

#include "platform/CaptureDriverList.h"
#include "platform/CaptureTypes.h"
#include "platform/CaptureWindow.h"
#include "platform/TestPatternDriver.h"

// Grabs a frame that is on its way: a read that outlasts the grab's own short wait (a loaded
// or instrumented machine) is delivered by a later grab. False at any other failure.
inline bool GrabFrame(TCaptureWindow& Window) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Window.GrabFrameNoStop())
    if (Window.ErrorId() != capErrorNoFrame || std::chrono::steady_clock::now() > end) return false;
  return true;
}

inline int DibRowBytes(int Width) { return (Width * 3 + 3) & ~3; }

// The blue byte of pixel (X, Y), Y = 0 the top row.
inline const uint8_t* DibPixel(const uint8_t* Pixels, int Width, int Height, int X, int Y) {
  return Pixels + static_cast<ptrdiff_t>(Height - 1 - Y) * DibRowBytes(Width) + X * 3;
}

// Pixels of the frame that differ from frame Frame of the test pattern.
inline int PatternMismatches(const uint8_t* Pixels, int Width, int Height, uint32_t Frame) {
  int wrong = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint8_t* p = DibPixel(Pixels, Width, Height, x, y);
      const auto expected = TTestPatternDriver::Pixel(x, y, Width, Frame);
      wrong += p[0] != expected[0] || p[1] != expected[1] || p[2] != expected[2];
    }
  return wrong;
}

// The frame counter shown in the counter strip of a frame at least 256 pixels wide.
inline uint32_t PatternCounter(const uint8_t* Pixels, int Width, int Height) {
  uint32_t counter = 0;
  for (int bit = 0; bit < 32; ++bit)
    if (DibPixel(Pixels, Width, Height, bit * 8 + 4, 4)[0] > 128) counter |= 1u << bit;
  return counter;
}

// The index of the test pattern in the machine's driver list: the last entry.
inline int TestPatternIndex() { return CaptureDrivers().Count() - 1; }
