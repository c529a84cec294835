// The edit mask's layout: the positions of the template, which characters each takes, and
// the text of a value shown in it.

#include <cctype>

#include "framework/MaskEdit.h"
#include "framework/SysUtils.h"

namespace {

// The mask's own fields ("mask;save literals;blank") stand in its last four characters.
size_t FieldSeparator(const std::string& EditMask) {
  const size_t n = EditMask.size();
  // Takes the first unescaped ';' among the last four characters. In "000;1;_" the search starts
  // at index 3 and finds it there, leaving the fields "1;_"; an earlier ';' stays part of the
  // template.
  for (size_t i = n >= 4 ? n - 4 : 0; i < n; ++i)
    if (EditMask[i] == ';' && (i == 0 || EditMask[i - 1] != '\\')) return i;
  return std::string::npos;
}

bool IsRequiredKind(char Kind) { return Kind == 'L' || Kind == 'A' || Kind == 'C' || Kind == '0'; }

bool IsOptionalKind(char Kind) {
  return Kind == 'l' || Kind == 'a' || Kind == 'c' || Kind == '9' || Kind == '#';
}

}  // namespace

TEditMask::TEditMask(const std::string& EditMask) {
  std::string mask = EditMask;
  if (const size_t separator = FieldSeparator(mask); separator != std::string::npos) {
    const std::string fields = mask.substr(separator + 1);
    mask.erase(separator);
    // Only a field starting with '0' turns saving off; an empty one leaves it on.
    FSaveLiterals = fields.empty() || fields[0] != '0';
    const size_t second = fields.find(';');
    if (second != std::string::npos && second + 1 < fields.size()) FBlank = fields[second + 1];
  }
  TEditCharCase charCase = ecNormal;
  // Kind 0 marks a literal, which IsLiteral and Format test for.
  auto literal = [this](char Ch) { FPositions.push_back({Ch, 0, false, ecNormal}); };
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    const char next = i + 1 < mask.size() ? mask[i + 1] : 0;
    if (c == '!') {
      FReverse = true;
    } else if ((c == '<' && next == '>') || (c == '>' && next == '<')) {
      // A pair of opposite brackets ends the case conversion, and the second bracket is skipped so
      // that it doesn't start a new one.
      charCase = ecNormal;
      ++i;
    } else if (c == '>' || c == '<') {
      // Holds for the positions that follow until changed: ">LL<ll" makes two upper-case and two
      // lower-case positions, and the brackets take none.
      charCase = c == '>' ? ecUpperCase : ecLowerCase;
    } else if (c == '\\') {
      // The next character becomes a literal even if it has a meaning in masks; a backslash at the
      // very end adds nothing.
      if (next) literal(mask[++i]);
    } else if (IsRequiredKind(c) || IsOptionalKind(c)) {
      FPositions.push_back({0, c, IsRequiredKind(c), charCase});
    } else if (c == ':') {
      literal(FormatSettings.TimeSeparator);
    } else if (c == '/') {
      literal(FormatSettings.DateSeparator);
    } else {
      literal(c == '_' ? ' ' : c);
    }
  }
}

bool TEditMask::IsLiteral(int Position) const {
  return Position >= 0 && Position < Length() && FPositions[Position].Kind == 0;
}

// Answers the character as it is to be stored, with its case converted, or 0 when the position is
// a literal, lies outside the mask or doesn't take it.
char TEditMask::Fit(int Position, char Ch) const {
  if (Position < 0 || Position >= Length() || IsLiteral(Position)) return 0;
  const TPosition& p = FPositions[Position];
  // The character functions are undefined for negative values, which a plain char can have for
  // bytes above 0x7F.
  const auto u = static_cast<unsigned char>(Ch);
  bool fits = false;
  switch (p.Kind) {
    case 'L':
    case 'l': fits = std::isalpha(u) != 0; break;
    case 'A':
    case 'a': fits = std::isalnum(u) != 0; break;
    case 'C':
    case 'c': fits = u >= 0x20; break;
    case '0':
    case '9': fits = std::isdigit(u) != 0; break;
    case '#': fits = std::isdigit(u) != 0 || Ch == '+' || Ch == '-'; break;
    default: break;
  }
  if (!fits) return 0;
  if (p.Case == ecUpperCase) return static_cast<char>(std::toupper(u));
  if (p.Case == ecLowerCase) return static_cast<char>(std::tolower(u));
  return Ch;
}

// Position itself is tried first, so a caller looking for a further place must pass the one beside
// it. -1 means none, also when the start lies outside the mask.
int TEditMask::NextEditable(int Position, bool Backwards) const {
  for (int i = Position; i >= 0 && i < Length(); i += Backwards ? -1 : 1)
    if (!IsLiteral(i)) return i;
  return -1;
}

// Values with or without their literals give the same text: under the mask "(00) 00" both "1234"
// and "(12) 34" become "(12) 34".
std::string TEditMask::Format(const std::string& Value) const {
  std::string text;
  size_t v = 0;
  for (int i = 0; i < Length(); ++i) {
    const TPosition& p = FPositions[i];
    if (p.Kind == 0) {
      // A value that holds the literal steps over it.
      if (v < Value.size() && Value[v] == p.Literal) ++v;
      text += p.Literal;
      continue;
    }
    // The character is used up even if it doesn't fit, so a wrong one shows as a blank and the
    // rest keep their positions.
    const char c = v < Value.size() ? Value[v++] : ' ';
    const char fit = c == ' ' ? 0 : Fit(i, c);
    text += fit ? fit : FBlank;
  }
  return text;
}

// Places past the end of a short text count as blank, which lets FirstMissing walk the whole mask.
bool TEditMask::IsBlankAt(const std::string& EditText, int Position) const {
  return Position >= static_cast<int>(EditText.size()) || EditText[Position] == FBlank ||
         EditText[Position] == ' ';
}

std::string TEditMask::ValueOf(const std::string& EditText) const {
  std::string value;
  for (int i = 0; i < Length() && i < static_cast<int>(EditText.size()); ++i) {
    if (IsLiteral(i)) {
      if (FSaveLiterals) value += EditText[i];
    } else {
      // Blanks inside the value become spaces so that later characters keep their places when
      // Format reads it back.
      value += IsBlankAt(EditText, i) ? ' ' : EditText[i];
    }
  }
  // For a value of spaces only, the search gives npos, npos + 1 wraps to 0 and the whole string is
  // erased.
  return value.erase(value.find_last_not_of(' ') + 1);
}

// Optional positions and literals are passed over; -1 means that nothing required is missing.
int TEditMask::FirstMissing(const std::string& EditText) const {
  for (int i = 0; i < Length(); ++i)
    if (FPositions[i].Required && IsBlankAt(EditText, i)) return i;
  return -1;
}
