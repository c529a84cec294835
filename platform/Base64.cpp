/*
 * Packs three bytes at a time into a 24-bit group and cuts it into four 6-bit letters, highest
 * bits first; decoding reverses this and refuses the whole text at the first bad character.
 */
#include "platform/Base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char C) {
  if (C >= 'A' && C <= 'Z') return C - 'A';
  if (C >= 'a' && C <= 'z') return C - 'a' + 26;
  if (C >= '0' && C <= '9') return C - '0' + 52;
  if (C == '+') return 62;
  if (C == '/') return 63;
  return -1;
}

}  // namespace

std::string EncodeBase64(std::string_view Bytes) {
  std::string text;
  text.reserve((Bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < Bytes.size(); i += 3) {
    const size_t n = Bytes.size() - i < 3 ? Bytes.size() - i : 3;
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < n ? static_cast<unsigned char>(Bytes[i + k]) : 0);
    // n bytes fill n + 1 letters and "=" the rest: the one byte "M" (77) gives 19, 16 and two
    // pads, so "TQ==".
    for (size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view Text) {
  if (Text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < Text.size(); i += 4) {
    const bool last = i + 4 == Text.size();
    // Padding counts in the last four characters alone; a "=" anywhere else reaches ValueOf, which
    // answers -1.
    const size_t padding = !last ? 0 : Text[i + 3] != '=' ? 0 : Text[i + 2] != '=' ? 1 : 2;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int value = k < 4 - padding ? ValueOf(Text[i + k]) : 0;
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(value);
    }
    for (size_t k = 0; k < 3 - padding; ++k)
      bytes += static_cast<char>((group >> (16 - 8 * k)) & 255);
  }
  return bytes;
}
