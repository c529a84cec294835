#pragma once

// The character sets the window's font can be given, by the names the "Character Set" option
// lists, with their font character-set numbers.

#include "framework/GraphicsObjects.h"

struct TFontCharsetName {
  const char* Name;
  TFontCharset Charset;
};

inline constexpr TFontCharsetName kFontCharsets[] = {
    {"Arabic", 178},
    {"Chinese Simplified", 134},
    {"Chinese Traditional", 136},
    {"Cyrillic", 204},
    {"Greek", 161},
    {"Hebrew", 177},
    {"Japanese (shift-JIS)", 128},
    {"Korean (Johab)", 130},
    {"Korean (Wansung)", 129},
    {"Macintosh", 77},
    {"Thai", 222},
    {"Turkish", 162},
    {"Vietnamese", 163},
    {"Western", ANSI_CHARSET},
};
