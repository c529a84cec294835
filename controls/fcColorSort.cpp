/*
 * Compares two colour lines for sorting, by value text or by name, and answers -1, 0 or 1. A value
 * text is turned into red, green and blue and given a class: its colour family, or merely grey or
 * not. Classes are compared first, then the average of the three parts. Names are compared by
 * group and then letter by letter. No state is kept between calls.
 */
#include "controls/fcColorSort.h"

#include <cctype>

#include "framework/Color.h"
#include "framework/SysUtils.h"

namespace {

// A is small beside B: under 16 per cent of it.
bool Small(int A, int B) { return B != 0 && static_cast<double>(A) / B * 100.0 < 16.0; }

// Expects red to be the largest part and not all three equal. (255,128,0) gives 1, as neither 127
// nor 128 is small beside 255; (255,230,0) gives 2, because 25 is.
int RedFamily(int R, int G, int B) {
  if (R == G) return 2;
  if (R == B) return 12;
  if (G == B) return 14;
  if (G > B) return Small(R - G, R) ? 2 : Small(G, R) ? 14 : 1;
  return Small(R - B, R) ? 12 : Small(B, R) ? 14 : 13;
}

int GreenFamily(int R, int G, int B) {
  if (G == B) return 7;
  if (R == B) return 5;
  if (B > R) return Small(G - B, G) ? 7 : Small(B, G) ? 4 : 6;
  return Small(G - R, G) ? 3 : Small(R, G) ? 4 : 3;
}

int BlueFamily(int R, int G, int B) {
  if (G == R) return 10;
  if (G > R) return Small(B - G, B) ? 7 : Small(G, B) ? 9 : 8;
  return Small(B - R, B) ? 12 : Small(R, B) ? 9 : 11;
}

struct TKeyColor {
  int Red = 0, Green = 0, Blue = 0;
  int Average() const { return (Red + Green + Blue) / 3; }
};

TKeyColor KeyColor(const std::string& Key) {
  // System colours resolve to the current Windows scheme, so their place in the order can change
  // with it.
  const TColor rgb = ColorToRGB(StringToColor("$" + Key));
  return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

int ClassOf(const std::string& Key, const TKeyColor& C, TfcColorCompareMode Mode, bool Grouped) {
  if (Key == "1FFFFFFF") return 0;
  const bool grey = C.Red == C.Green && C.Green == C.Blue;
  int result = Mode == ccmRGB ? fcColorFamily(C.Red, C.Green, C.Blue) : (grey ? 2 : 1);
  if (Grouped && Key.compare(0, 2, "80") == 0) result += 16;
  return result;
}

int Sign(int Value) { return Value < 0 ? -1 : Value > 0 ? 1 : 0; }

int NameGroup(const std::string& Line) {
  const size_t equals = Line.find('=');
  const std::string value = equals == std::string::npos ? std::string() : Line.substr(equals + 1);
  int color = 0;
  if (TryStrToInt("$" + value.substr(0, 8), color) && color == clNone) return 0;
  // The length test keeps Navy, "800000", out of the system group.
  if (value.size() == 8 && value.compare(0, 2, "80") == 0) return 2;
  return 1;
}

// Letters compare alphabetically first; at the first difference in letter case alone, the
// small letter comes first.
int CompareWords(const std::string& A, const std::string& B) {
  int caseOrder = 0;
  const size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(A[i]);
    const auto b = static_cast<unsigned char>(B[i]);
    const int folded = std::tolower(a) - std::tolower(b);
    if (folded != 0) return Sign(folded);
    if (caseOrder == 0 && a != b) caseOrder = std::islower(a) ? -1 : 1;
  }
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return caseOrder;
}

std::string UpToEquals(const std::string& Line) {
  const size_t equals = Line.find('=');
  // The '=' is kept and takes part in the order: "Grey10=" comes before "Grey1=", because '0' is
  // 48 and '=' is 61.
  return equals == std::string::npos ? Line : Line.substr(0, equals + 1);
}

}  // namespace

int fcColorFamily(uint8_t R, uint8_t G, uint8_t B) {
  if (R == G && G == B) return 15;
  // Ties for the largest go to red, then to green, so BlueFamily only sees blue above both others.
  if (R >= G && R >= B) return RedFamily(R, G, B);
  if (G > R && G >= B) return GreenFamily(R, G, B);
  return BlueFamily(R, G, B);
}

int fcCompareColorValues(const std::string& K1, const std::string& K2, TfcColorCompareMode Mode,
                         bool Grouped) {
  if (K1 == K2) return 0;
  const TKeyColor c1 = KeyColor(K1), c2 = KeyColor(K2);
  const int class1 = ClassOf(K1, c1, Mode, Grouped), class2 = ClassOf(K2, c2, Mode, Grouped);
  if (class1 != class2) return class1 < class2 ? -1 : 1;
  const int order = Sign(c1.Average() - c2.Average());
  // Even families run from bright to dark, odd ones from dark to bright. The 16 added for grouping
  // is even and leaves the direction alone.
  const bool descending = Mode == ccmRGB && class1 % 2 == 0;
  return descending ? -order : order;
}

int fcCompareColorNames(const std::string& L1, const std::string& L2) {
  const int group1 = NameGroup(L1), group2 = NameGroup(L2);
  if (group1 != group2) return group1 < group2 ? -1 : 1;
  return CompareWords(UpToEquals(L1), UpToEquals(L2));
}
