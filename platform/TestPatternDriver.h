#pragma once
// The built-in capture device that every machine has: a moving, fully predictable picture.
//
// Frame n (counted from 0 since the device was opened) shows at pixel (x, y), y = 0 the top:
//   blue  = (x + 2n) mod 256, green = (y + n) mod 256, red = (x xor y) mod 256
// except in the counter strip, the top 8 rows: there bit k of n (k = 0 at the left) is the
// 8-pixel-wide block from x = 8k, white when set and black when clear, for as many bits as
// whole blocks fit (at most 32).
// Its one control, "Brightness" (-64..64, default 0), is added to every byte of the picture,
// held to 0..255; at 0 the picture is exactly Pixel's.

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/CaptureDriver.h"

class TTestPatternDriver : public TCaptureDriver {
 public:
  static constexpr const char* DriverName = "Test Pattern";
  static constexpr const char* DriverVersion = "1.0";
  // Sizes are kept within these bounds.
  static constexpr int MinSide = 8;
  static constexpr int MaxSide = 4096;

  void Open() override;
  void SetFrameSize(int& Width, int& Height) override;
  void ReadFrame(uint8_t* Top, ptrdiff_t Stride) override;

  // The blue, green and red bytes of pixel (X, Y) of frame Frame of a picture Width wide.
  static std::array<uint8_t, 3> Pixel(int X, int Y, int Width, uint32_t Frame);

  // 160 x 120, 176 x 144, 320 x 240, 352 x 288 and 640 x 480.
  std::vector<TFrameSize> FrameSizes() override;
  std::vector<TCaptureControl> Controls() override;
  void SetControl(int Id, int Value) override;

  static constexpr int BrightnessId = 1;
  static constexpr int MaxBrightness = 64;

 private:
  int FWidth = 320;
  int FHeight = 240;
  uint32_t FFrame = 0;
  std::atomic<int> FBrightness{0};
};
