#pragma once
// The orders of a colour list's table: by hue family then brightness, by intensity (colours
// before greys) then brightness, and by name with the "none" entry first and the system
// colours last. Keys are the texts of colour lines ("Name=0000FF"): the colour comparisons
// take the value text of a line, the name comparison the whole line. Each comparison answers
// -1 when the first comes first, 1 when the second does, 0 when they are equal.

#include <cstdint>
#include <string>

enum TfcColorCompareMode { ccmRGB, ccmIntensity };

// The hue family (1 to 14 around the colour circle, 15 for greys) of a colour's bytes.
int fcColorFamily(uint8_t R, uint8_t G, uint8_t B);
// Compares two value texts; Grouped puts values beginning "80" (system colours) after all
// others. The value "1FFFFFFF" (the none entry) comes first.
int fcCompareColorValues(const std::string& K1, const std::string& K2, TfcColorCompareMode Mode,
                         bool Grouped);
// Compares two whole lines: the none entry, the ordinary colours, the system colours, and by
// name (letter case counting) within each group.
int fcCompareColorNames(const std::string& L1, const std::string& L2);
