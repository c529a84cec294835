#pragma once
// Writes a small GIF for tests: Width x Height pixels of a four-colour table (black, red,
// green, blue) with colour 2 transparent, Indices giving each pixel's colour row by row. Its
// picture data sends a clear code before every pixel, so codes stay 3 bits wide.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

inline void WriteGif(const std::filesystem::path& File, int Width, int Height,
                     const std::vector<uint8_t>& Indices) {
  const uint8_t w0 = Width & 0xFF, w1 = Width >> 8, h0 = Height & 0xFF, h1 = Height >> 8;
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8',  '9', 'a', w0, w1, h0, h1,  0x81, 0,    0, 0, 0,
                              0,   255, 0,   0,    0,   255, 0,  0,  0,  255, 0x21, 0xF9, 4, 1, 0,
                              0,   2,   0,   0x2C, 0,   0,   0,  0,  w0, w1,  h0,   h1,   0, 2};
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  const auto put = [&](uint32_t Code) {
    bits |= Code << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) data.push_back(bits & 0xFF);
  };
  for (uint8_t index : Indices) {
    put(4);
    put(index);
  }
  put(5);
  if (count > 0) data.push_back(bits & 0xFF);
  // Sub-blocks of at most 255 bytes.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t size = std::min<size_t>(255, data.size() - at);
    gif.push_back(static_cast<uint8_t>(size));
    gif.insert(gif.end(), data.begin() + at, data.begin() + at + size);
  }
  gif.insert(gif.end(), {0, 0x3B});
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
}
