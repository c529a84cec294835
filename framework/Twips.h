#pragma once
// Lengths of rich text: twips (1440 to the inch) against points (72 to the inch) and the
// screen's pixels (96 to the inch), the unit the text document lays out in.

#include <cmath>

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;
constexpr int TwipsPerPixel = TwipsPerInch / 96;

constexpr double TwipsToPoints(int Twips) { return static_cast<double>(Twips) / TwipsPerPoint; }
inline int PointsToTwips(double Points) {
  return static_cast<int>(std::lround(Points * TwipsPerPoint));
}
constexpr double TwipsToPixels(int Twips) { return static_cast<double>(Twips) / TwipsPerPixel; }
inline int PixelsToTwips(double Pixels) {
  return static_cast<int>(std::lround(Pixels * TwipsPerPixel));
}
