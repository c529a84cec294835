// Text, string-list and colour routines of the fc controls.

#include <algorithm>
#include <cstdio>

#include "controls/fcCommon.h"
#include "framework/Color.h"
#include "framework/Component.h"
#include "framework/SysUtils.h"

namespace {

// Line breaks do not count as white, so trimming leaves them in place.
bool IsWhite(char C) { return C == ' ' || C == '\t'; }

// 1-based access that answers #0 beyond the text.
char At(std::string_view S, int Pos) {
  return Pos >= 1 && Pos <= static_cast<int>(S.size()) ? S[Pos - 1] : '\0';
}

std::string Copy(std::string_view S, int Pos, int Count) {
  if (Pos < 1) Pos = 1;
  if (Count <= 0 || Pos > static_cast<int>(S.size())) return {};
  return std::string(S.substr(Pos - 1, Count));
}

}  // namespace

void fcTrimLeft(std::string& S) {
  size_t i = 0;
  while (i < S.size() && IsWhite(S[i])) ++i;
  S.erase(0, i);
}

void fcTrimRight(std::string& S) {
  while (!S.empty() && IsWhite(S.back())) S.pop_back();
}

void fcTrim(std::string& S) {
  fcTrimRight(S);
  fcTrimLeft(S);
}

std::string fcCopyRange(const std::string& S, int From, int To) {
  // To is exclusive, and 0 stands for the end of the text: From 2 and To 4 in "abcdef" give "bc".
  if (To == 0) To = static_cast<int>(S.size()) + 1;
  return Copy(S, From, To - From);
}

int fcPosFrom(std::string_view Sub, std::string_view S, int Start) {
  if (Sub.empty() || Start < 1 || Start > static_cast<int>(S.size())) return 0;
  const size_t found = S.find(Sub, Start - 1);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

int fcNthPos(std::string_view Sub, std::string_view S, int N) {
  if (N < 0) return 0;
  int pos = 0;
  // N counts from 0: in "a,b,c" the comma for N 0 is at 2 and the one for N 1 at 4. fcGetField
  // asks only for separators that fcFieldCount has counted.
  for (int i = 0; i <= N; ++i) pos = fcPosFrom(Sub, S, pos + 1);
  return pos;
}

int fcFieldCount(std::string_view S, std::string_view Sep) {
  if (S.empty()) return 0;
  int count = 1;
  // The search resumes one character past the start of a match, as in fcNthPos. The two must keep
  // the same step, or fcGetField would cut at the wrong places. A trailing separator adds an empty
  // field, so "a,b," has 3.
  for (int pos = fcPosFrom(Sep, S, 1); pos != 0; pos = fcPosFrom(Sep, S, pos + 1)) ++count;
  return count;
}

std::string fcGetField(std::string_view S, std::string_view Sep, int Index) {
  if (Index < 0 || Index >= fcFieldCount(S, Sep)) return {};
  // Field 1 of "a,bb,c" starts at 3, after the comma at 2, and ends before the one at 5, which
  // gives "bb".
  const int start = Index == 0 ? 1 : fcNthPos(Sep, S, Index - 1) + static_cast<int>(Sep.size());
  const int end = fcPosFrom(Sep, S, start);
  return Copy(S, start, (end == 0 ? static_cast<int>(S.size()) + 1 : end) - start);
}

int fcFieldIndex(std::string_view S, std::string_view Sep, std::string_view Value) {
  const int count = fcFieldCount(S, Sep);
  for (int i = 0; i < count; ++i)
    if (fcGetField(S, Sep, i) == Value) return i;
  return -1;
}

std::string fcReplaceAll(std::string_view S, std::string_view Old, std::string_view New) {
  // An empty Old would be found at the same place without end.
  if (Old.empty()) return std::string(S);
  std::string result;
  size_t from = 0;
  for (size_t found = S.find(Old); found != std::string_view::npos; found = S.find(Old, from)) {
    result.append(S.substr(from, found - from));
    result.append(New);
    // The search goes on behind the replaced text, so New is not searched again: "aaa" with "aa"
    // turned into "b" gives "ba".
    from = found + Old.size();
  }
  result.append(S.substr(from));
  return result;
}

std::string fcStripAccel(std::string_view S) {
  // A double ampersand is parked as a #0 character while the single ones are removed, so "A && &B"
  // becomes "A & B". The length of 1 is needed because a view made from the bare literal would
  // stop at the zero.
  std::string marked = fcReplaceAll(S, "&&", std::string_view("\0", 1));
  marked.erase(std::remove(marked.begin(), marked.end(), '&'), marked.end());
  std::replace(marked.begin(), marked.end(), '\0', '&');
  return marked;
}

std::string fcGetToken(const std::string& S, int& Pos, uint8_t Options, std::string_view Delims) {
  const int length = static_cast<int>(S.size());
  if (Pos < 1 || Pos > length) return {};
  int i = Pos;
  if (Options & fcgtSkipWhite) {
    while (i <= length && IsWhite(At(S, i))) ++i;
    Pos = i;
  }
  if ((Options & fcgtQuoted) && At(S, i) == '"') {
    const int closing = fcPosFrom("\"", S, i + 1);
    std::string token;
    if (closing != 0) {
      token = Copy(S, Pos, closing - Pos + 1);
      Pos = closing + 1;
    } else {
      token = Copy(S, Pos, length - Pos + 1);
      Pos = length + 1;
    }
    if (Options & fcgtStripQuotes) {
      auto isQuote = [](char c) { return c == '"' || c == '\''; };
      if (!token.empty() && isQuote(token.front())) token.erase(0, 1);
      if (!token.empty() && isQuote(token.back())) token.pop_back();
    }
    return token;
  }
  // Tabs and other control characters end a token in either case, a blank only without
  // fcgtBlanksInToken. The comparison below is unsigned so that bytes from 128 up do not pass for
  // control characters.
  const unsigned char lowest = (Options & fcgtBlanksInToken) ? 32 : 33;
  while (i <= length && Delims.find(At(S, i)) == std::string_view::npos &&
         static_cast<unsigned char>(At(S, i)) >= lowest)
    ++i;
  // At least one character is taken, so a delimiter at Pos becomes a token of its own and the scan
  // moves on.
  std::string token = Copy(S, Pos, std::max(i - Pos, 1));
  Pos = token.size() >= 2 ? i : i + 1;
  return token;
}

std::string fcUniqueName(const TComponent* Owner, const std::string& Base) {
  auto taken = [Owner](const std::string& Name) {
    for (int i = 0; i < Owner->ComponentCount(); ++i)
      if (Owner->Components(i)->Name() == Name) return true;
    return false;
  };
  // The first free number wins: with Button1 and Button3 taken, the name is Button2.
  for (int n = 1;; ++n) {
    std::string name = Base + std::to_string(n);
    if (!Owner || !taken(name)) return name;
  }
}

int fcTextHeight(TCanvas* Canvas, uint32_t Flags, int Width, const std::string& Text) {
  TRect r{0, 0, Width, 0};
  Canvas->DrawText(Text, r, Flags | DT_CALCRECT);
  return r.Height();
}

void fcMultiLineTextSize(TCanvas* Canvas, const std::string& Text, int LineSpacing, int Width,
                         uint32_t Flags, TSize& Size) {
  Size = {0, 0};
  const int lines = fcFieldCount(Text, "\r\n");
  for (int i = 0; i < lines; ++i) {
    const std::string line = fcGetField(Text, "\r\n", i);
    if (Width != 0) {
      TRect r{0, 0, Width, 0};
      Canvas->DrawText(line, r, Flags | DT_CALCRECT);
      Size.cy += r.Height();
      Size.cx = std::max(Size.cx, r.Width());
    } else {
      Size.cy += Canvas->TextHeight(line);
      Size.cx = std::max(Size.cx, Canvas->TextWidth(line));
    }
    // Spacing goes between lines only: three lines of 13 with a spacing of 2 are 43 high.
    if (i < lines - 1) Size.cy += LineSpacing;
  }
}

// ---- string lists ----

std::string fcListGet(TStrings* List, int Index) { return List->Strings(Index); }

std::string fcListName(TStrings* List, int Index) {
  // fcListIndexOfName returns -1 for no match, so its result can be passed on without a test.
  return Index == -1 ? std::string() : List->Names(Index);
}

std::string fcListValue(TStrings* List, int Index) {
  const std::string entry = List->Strings(Index);
  const size_t equals = entry.find('=');
  std::string value = equals == std::string::npos ? entry : entry.substr(equals + 1);
  fcTrim(value);
  return value;
}

TColor fcListColor(TStrings* List, int Index) {
  // The value is read as hexadecimal in the order blue, green, red, so "Name=0000FF" is red.
  return StringToColor("$" + fcListValue(List, Index));
}

int fcListIndexOfValue(const std::string& Value, TStrings* List) {
  for (int i = 0; i < List->Count(); ++i)
    if (fcListValue(List, i) == Value) return i;
  return -1;
}

int fcListIndexOfName(const std::string& Name, TStrings* List) {
  const std::string wanted = AnsiUpperCase(Name);
  for (int i = 0; i < List->Count(); ++i)
    if (AnsiUpperCase(List->Names(i)) == wanted) return i;
  return -1;
}

// Sorts the range L to R in place, both ends included; both must be valid indexes with L <= R. The
// left part is sorted by recursion, the right one by another round of the outer loop.
void fcListQuickSort(TStrings* List, int L, int R, const TfcListKeyReader& KeyOf,
                     const TfcListCompare& Compare) {
  int i = 0;
  do {
    i = L;
    int j = R;
    // The pivot's key is kept as a copy, since the swaps can move its entry.
    const std::string pivot =
        KeyOf(List, static_cast<int>((static_cast<unsigned>(L) + static_cast<unsigned>(R)) >> 1));
    do {
      while (i <= List->Count() - 1 && Compare(KeyOf(List, i), pivot) < 0) ++i;
      while (j >= 0 && Compare(KeyOf(List, j), pivot) > 0) --j;
      // Entries equal to the pivot are swapped too, which moves both indexes on and lets the loop
      // end.
      if (i <= j) {
        const std::string held = List->Strings(i);
        List->SetStrings(i, List->Strings(j));
        List->SetStrings(j, held);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) fcListQuickSort(List, L, j, KeyOf, Compare);
    L = i;
  } while (i < R);
}

// ---- colours ----

void fcColorToBytes(TColor Color, uint8_t& High, uint8_t& Blue, uint8_t& Green, uint8_t& Red) {
  // A colour is laid out as 0x00BBGGRR: 0x00FF8040 has blue FF, green 80 and red 40.
  const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
  High = static_cast<uint8_t>(rgb >> 24);
  Blue = static_cast<uint8_t>(rgb >> 16);
  Green = static_cast<uint8_t>(rgb >> 8);
  Red = static_cast<uint8_t>(rgb);
}

std::string fcBytesToHex(uint8_t A, uint8_t B, uint8_t C) {
  char text[7];
  std::snprintf(text, sizeof text, "%2.2X%2.2X%2.2X", A, B, C);
  return text;
}

std::string fcColorToRGBText(TColor Color) {
  uint8_t high, blue, green, red;
  fcColorToBytes(Color, high, blue, green, red);
  return "RGB: " + std::to_string(red) + ", " + std::to_string(green) + ", " + std::to_string(blue);
}

TColor fcAdjustColor(TColor Color, int Amount, bool Percent) {
  uint8_t high, blue, green, red;
  fcColorToBytes(Color, high, blue, green, red);
  // A positive percentage goes that share of the way to 255, so 100 by 50 gives 177; a negative
  // one goes towards 0, so 100 by -50 gives 50. Clamping comes before the cast, which would wrap
  // 300 to 44.
  auto adjust = [Amount, Percent](int c) {
    int v;
    if (Percent && Amount > 0)
      v = c + (255 - c) * Amount / 100;
    else if (Percent)
      v = c + c * Amount / 100;
    else
      v = c + Amount;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
  };
  return RGB(adjust(red), adjust(green), adjust(blue));
}

uint32_t fcImageListColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  if (rgb == clNone) return 0xFFFFFFFFu;
  if (rgb == clDefault) return 0xFF000000u;
  return static_cast<uint32_t>(rgb);
}

uint8_t fcColorBrightness(TColor Color) {
  uint8_t high, blue, green, red;
  fcColorToBytes(Color, high, blue, green, red);
  return std::max({red, green, blue});
}
