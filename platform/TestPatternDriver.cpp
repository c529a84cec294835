/*
 * Computes a moving picture straight into the caller's buffer, one frame for each ReadFrame call,
 * which then advances the frame number. Opening restarts that number at 0 but leaves the size and
 * brightness as they were. Pixel gives the same picture for a single point, before brightness, so
 * its formula and the loop in ReadFrame must change together.
 */
#include "platform/TestPatternDriver.h"

#include <algorithm>

namespace {

constexpr int kBlock = 8;

// The width of the counter strip's whole blocks.
int CounterWidth(int Width) { return std::min(Width / kBlock, 32) * kBlock; }

// X must lie below CounterWidth, which is at most 256: the shift then stays at 31 or less, as a
// shift of 32 would be undefined.
bool CounterBit(int X, uint32_t Frame) { return ((Frame >> (X / kBlock)) & 1u) != 0; }

void Brighten(uint8_t* Row, int Bytes, int Amount) {
  for (int i = 0; i < Bytes; ++i)
    Row[i] = static_cast<uint8_t>(std::clamp(Row[i] + Amount, 0, 255));
}

}  // namespace

void TTestPatternDriver::Open() { FFrame = 0; }

void TTestPatternDriver::SetFrameSize(int& Width, int& Height) {
  FWidth = Width = std::clamp(Width, MinSide, MaxSide);
  FHeight = Height = std::clamp(Height, MinSide, MaxSide);
}

std::array<uint8_t, 3> TTestPatternDriver::Pixel(int X, int Y, int Width, uint32_t Frame) {
  if (Y < kBlock && X < CounterWidth(Width)) {
    const uint8_t level = CounterBit(X, Frame) ? 255 : 0;
    return {level, level, level};
  }
  return {static_cast<uint8_t>(X + 2 * Frame), static_cast<uint8_t>(Y + Frame),
          static_cast<uint8_t>(X ^ Y)};
}

void TTestPatternDriver::ReadFrame(uint8_t* Top, ptrdiff_t Stride) {
  const int counterWidth = CounterWidth(FWidth);
  for (int y = 0; y < FHeight; ++y) {
    // Stride is signed, so a bottom-up picture works with a negative step from its top row.
    uint8_t* p = Top + y * Stride;
    const bool strip = y < kBlock;
    const uint8_t green = static_cast<uint8_t>(y + FFrame);
    for (int x = 0; x < FWidth; ++x, p += 3) {
      if (strip && x < counterWidth) {
        p[0] = p[1] = p[2] = CounterBit(x, FFrame) ? 255 : 0;
      } else {
        // The cast keeps the low eight bits: x = 250 in frame 5 makes 260, stored as 4.
        p[0] = static_cast<uint8_t>(x + 2 * FFrame);
        p[1] = green;
        p[2] = static_cast<uint8_t>(x ^ y);
      }
    }
  }
  // Loaded once, so a change from another thread cannot split a frame between two brightnesses.
  const int brightness = FBrightness.load();
  if (brightness != 0)
    for (int y = 0; y < FHeight; ++y) Brighten(Top + y * Stride, FWidth * 3, brightness);
  ++FFrame;
}

std::vector<TFrameSize> TTestPatternDriver::FrameSizes() {
  return {{160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}};
}

std::vector<TCaptureControl> TTestPatternDriver::Controls() {
  TCaptureControl brightness;
  brightness.Id = BrightnessId;
  brightness.Name = "Brightness";
  brightness.Minimum = -MaxBrightness;
  brightness.Maximum = MaxBrightness;
  brightness.Value = FBrightness.load();
  return {brightness};
}

void TTestPatternDriver::SetControl(int Id, int Value) {
  if (Id != BrightnessId)
    throw ECaptureError("The test pattern has no control " + std::to_string(Id));
  FBrightness = std::clamp(Value, -MaxBrightness, MaxBrightness);
}
