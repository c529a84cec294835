#pragma once
// UTF-8 text by positions in bytes: the character boundaries around a position, and the
// encoding of one character.

#include <cstddef>
#include <string>

// The UTF-8 bytes of one code point.
std::string Utf8Encode(char32_t CodePoint);
// The start of the character after the one at Pos (Text.size() at the end).
size_t Utf8Next(const std::string& Text, size_t Pos);
// The start of the character before Pos (0 at the start).
size_t Utf8Prior(const std::string& Text, size_t Pos);
// Pos moved back to the start of the character it falls into.
size_t Utf8Boundary(const std::string& Text, size_t Pos);
