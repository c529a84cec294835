#pragma once
// A plain picture file for a test to put where the program looks for pictures.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/JpegCodec.h"

// A Width x Height JPEG of one grey.
inline void WriteGreyJpeg(const std::filesystem::path& File, int Width, int Height, uint8_t Grey) {
  TPixels24 pixels = TPixels24::Blank(Width, Height);
  std::fill(pixels.Bytes.begin(), pixels.Bytes.end(), Grey);
  const TJpegStream data = EncodeJpeg(pixels.View(), 90);
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
