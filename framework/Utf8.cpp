/*
 * Steps through UTF-8 by the two top bits of each byte: a continuation byte has the form 10xxxxxx,
 * and a byte of another form starts a character. The stepping functions rely on that alone and do
 * not validate, yet stay within the text on malformed input. IsUtf8 does the full check, and
 * Windows1252ToUtf8 builds its output with Utf8Encode.
 */
#include "framework/Utf8.h"

namespace {

bool IsContinuation(char Byte) { return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80; }

}  // namespace

std::string Utf8Encode(char32_t CodePoint) {
  std::string out;
  auto byte = [&](unsigned Value) { out.push_back(static_cast<char>(Value)); };
  if (CodePoint < 0x80) {
    byte(CodePoint);
  } else if (CodePoint < 0x800) {
    // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    byte(0xC0 | (CodePoint >> 6));
    byte(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    byte(0xE0 | (CodePoint >> 12));
    byte(0x80 | ((CodePoint >> 6) & 0x3F));
    byte(0x80 | (CodePoint & 0x3F));
  } else {
    byte(0xF0 | (CodePoint >> 18));
    byte(0x80 | ((CodePoint >> 12) & 0x3F));
    byte(0x80 | ((CodePoint >> 6) & 0x3F));
    byte(0x80 | (CodePoint & 0x3F));
  }
  return out;
}

size_t Utf8Next(const std::string& Text, size_t Pos) {
  if (Pos >= Text.size()) return Text.size();
  ++Pos;
  while (Pos < Text.size() && IsContinuation(Text[Pos])) ++Pos;
  return Pos;
}

size_t Utf8Prior(const std::string& Text, size_t Pos) {
  if (Pos == 0) return 0;
  // A position past the end goes back only to the end, not to the last character.
  if (Pos > Text.size()) return Text.size();
  --Pos;
  while (Pos > 0 && IsContinuation(Text[Pos])) --Pos;
  return Pos;
}

size_t Utf8Boundary(const std::string& Text, size_t Pos) {
  if (Pos >= Text.size()) return Text.size();
  while (Pos > 0 && IsContinuation(Text[Pos])) --Pos;
  return Pos;
}

bool IsUtf8(const std::string& Text) {
  size_t i = 0;
  while (i < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (length == 0 || i + length > Text.size()) return false;
    // Strips the length marker from the lead byte: for 0xE2 with length 3, 0x7F >> 3 = 0x0F leaves
    // 2.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(Text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: 0xC0 0x80 decodes to 0 in two bytes, below 0x80, so it is overlong and
    // refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::string Windows1252ToUtf8(const std::string& Text) {
  // The bytes 0x80 to 0x9F; 0 where the code page assigns nothing.
  static constexpr char32_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside the table, and those with a 0 in it, equal their code points: 0x80 becomes
    // U+20AC, 0x81 stays U+0081.
    const char32_t high = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : 0;
    out += Utf8Encode(high ? high : byte);
  }
  return out;
}
