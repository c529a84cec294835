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
