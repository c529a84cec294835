// FormatFloat of SysUtils.h: numbers written with a display format.

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/SysUtils.h"

namespace {

// Splits a format into its sections at the semicolons outside quotes.
std::vector<std::string> FormatSections(std::string_view Format) {
  // Starts with one section, so even an empty format gives one; "0;;" gives three, the last two
  // empty. Quotes stay in the text, as LayoutOf and ApplySection read them again.
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : Format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// What ApplySection must know before it writes the first digit: "#,##0.0#" gives 4 integer places
// with a minimum of 1, 2 fraction places with a minimum of 1, and Thousands.
struct TSectionLayout {
  int IntPlaces = 0;      // "0" and "#" before the decimal point
  int MinIntDigits = 0;   // places from the first "0" before the point to the point
  int FracPlaces = 0;     // "0" and "#" after the point
  int MinFracDigits = 0;  // places up to the last "0" after the point
  bool Thousands = false;
};

TSectionLayout LayoutOf(const std::string& Section) {
  TSectionLayout layout;
  bool afterPoint = false;
  char quote = 0;
  for (char c : Section) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '.')
      afterPoint = true;
    else if (c == ',' && !afterPoint)
      layout.Thousands = true;
    else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++layout.FracPlaces;
        if (c == '0') layout.MinFracDigits = layout.FracPlaces;
      } else {
        ++layout.IntPlaces;
        // From the first "0" on, a "#" counts as well: "#0#" has a minimum of 2 digits.
        if (c == '0' && layout.MinIntDigits == 0)
          layout.MinIntDigits = 1;
        else if (layout.MinIntDigits > 0)
          ++layout.MinIntDigits;
      }
    }
  }
  return layout;
}

// The digits of |Value| rounded to Decimals places, split at the point.
void RoundedDigits(double Value, int Decimals, std::string& IntDigits, std::string& FracDigits) {
  // Rounding the scaled value once lets a carry reach the integer part: 9.96 to one place is 100,
  // split into 10 and 0.
  const double scaled = std::round(std::fabs(Value) * std::pow(10.0, Decimals));
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
  std::string digits = buffer;
  // Guarantees a digit before the point for the split: 0.05 to 2 places is 5, padded to 005.
  if (static_cast<int>(digits.size()) <= Decimals)
    digits.insert(0, Decimals + 1 - digits.size(), '0');
  IntDigits = digits.substr(0, digits.size() - Decimals);
  FracDigits = digits.substr(digits.size() - Decimals);
  // A zero integer part becomes empty, so "#" writes nothing for it; ApplySection puts back the
  // zeros the format demands.
  IntDigits.erase(0, IntDigits.find_first_not_of('0'));
}

std::string ApplySection(const std::string& Section, double Value) {
  const TSectionLayout layout = LayoutOf(Section);
  std::string intDigits, fracDigits;
  RoundedDigits(Value, layout.FracPlaces, intDigits, fracDigits);
  if (static_cast<int>(intDigits.size()) < layout.MinIntDigits)
    intDigits.insert(0, layout.MinIntDigits - intDigits.size(), '0');
  while (static_cast<int>(fracDigits.size()) > layout.MinFracDigits && fracDigits.back() == '0')
    fracDigits.pop_back();

  std::string result;
  const int length = static_cast<int>(intDigits.size());
  int place = 0, fracPlace = 0;
  bool afterPoint = false;
  char quote = 0;
  // The separator follows a digit when a multiple of three digits remains: in 1234567 after the 1
  // and the 4.
  auto emitDigit = [&](int index) {
    result += intDigits[index];
    const int right = length - 1 - index;
    if (layout.Thousands && right > 0 && right % 3 == 0) result += FormatSettings.ThousandSeparator;
  };
  for (char c : Section) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        result += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      if (!fracDigits.empty()) result += FormatSettings.DecimalSeparator;
    } else if ((c == '0' || c == '#') && afterPoint) {
      if (fracPlace < static_cast<int>(fracDigits.size())) result += fracDigits[fracPlace];
      ++fracPlace;
    } else if (c == '0' || c == '#') {
      // Digits beyond the places all come out at the first place.
      const int first = place == 0 ? 0 : length - (layout.IntPlaces - place);
      // Places are matched to digits from the right. For 1234567 in "#,##0" the first place writes
      // digits 0 to 3 and the others one each; for 12 the first two places get a negative index
      // and write nothing.
      const int last = length - (layout.IntPlaces - place);
      for (int index = std::max(first, 0); index <= last; ++index) emitDigit(index);
      ++place;
    } else if (c != ',') {
      result += c;
    }
  }
  return result;
}

}  // namespace

// The third section serves zero and the second negative values; a missing or empty one falls back
// on the first. RoundedDigits drops the sign, so the second section shows one only if its own text
// has it.
std::string FormatFloat(std::string_view Format, double Value) {
  if (Format.empty()) return FloatToStr(Value);
  const std::vector<std::string> sections = FormatSections(Format);
  if (Value == 0 && sections.size() > 2 && !sections[2].empty())
    return ApplySection(sections[2], Value);
  if (Value < 0 && sections.size() > 1 && !sections[1].empty())
    return ApplySection(sections[1], Value);
  std::string text = ApplySection(sections[0], Value);
  // -0.001 in "0.00" rounds to 0.00 and gets no minus sign.
  if (Value < 0 && text.find_first_of("123456789") != std::string::npos) text = "-" + text;
  return text;
}
