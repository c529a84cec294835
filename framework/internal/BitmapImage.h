#pragma once
// The pixel store of a bitmap as a value, with the format arithmetic shared by the bitmap
// and its file reader and writer.

#include <cstdint>
#include <vector>

#include "framework/Bitmap.h"

struct TBitmapImage {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  TPixelFormat Format = pfDevice;
  std::vector<uint8_t> Bits;  // top-down rows
  std::vector<TRGBQuad> Colors;

  // An image of the given size and format, every pixel white, with the format's standard table.
  static TBitmapImage Blank(int Width, int Height, TPixelFormat Format);
  TPixelBuffer Buffer() {
    return {Bits.data(),
            Width,
            Height,
            Stride,
            BitCount(Format),
            Colors.data(),
            static_cast<int>(Colors.size())};
  }
  // The same pixels in another format.
  TBitmapImage Converted(TPixelFormat Target) const;

  static int BitCount(TPixelFormat Format);
  static int StrideFor(int Width, int BitCount);
  static std::vector<TRGBQuad> StandardColors(int BitCount);
};

// Reads a Windows bitmap file from the stream's position; raises EInvalidGraphic when the
// data is not a complete, supported bitmap file.
TBitmapImage ReadBitmapFile(TStream* Stream);
void WriteBitmapFile(TStream* Stream, const TBitmapImage& Image);
