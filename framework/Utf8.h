#pragma once
// UTF-8 text by positions in bytes: the character boundaries around a position, the
// encoding of one character, and telling UTF-8 from the desktop's older 8-bit text.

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
// Whether Text is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& Text);
// Text of the Western 8-bit code page (Windows-1252; its five unassigned bytes read as
// Latin-1) in UTF-8.
std::string Windows1252ToUtf8(const std::string& Text);
