// The date and time fields: their formats, and the text an editor writes back read in the
// same conventions.

#include <cctype>
#include <vector>

#include "framework/db/Fields.h"
#include "framework/db/TypedText.h"

namespace {

// The runs of digits of Text and whether it says PM or AM.
struct TDateTimeParts {
  std::vector<int> Numbers;
  std::vector<char> Separators;  // the character after each number
  bool PM = false;
  bool AM = false;
};

bool SplitParts(const std::string& Text, TDateTimeParts& Parts) {
  std::string upper = UpperCase(Text);
  size_t i = 0;
  while (i < upper.size()) {
    if (std::isdigit(static_cast<unsigned char>(upper[i]))) {
      int value = 0;
      size_t start = i;
      while (i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])) &&
             i - start < 6)
        value = value * 10 + (upper[i++] - '0');
      Parts.Numbers.push_back(value);
      Parts.Separators.push_back(i < upper.size() ? upper[i] : '\0');
    } else if (upper.compare(i, 2, "PM") == 0 || upper.compare(i, 2, "AM") == 0) {
      (upper[i] == 'P' ? Parts.PM : Parts.AM) = true;
      i += 2;
    } else if (upper[i] == ' ' || upper[i] == FormatSettings.DateSeparator ||
               upper[i] == FormatSettings.TimeSeparator) {
      ++i;
    } else {
      return false;
    }
  }
  return !Parts.Numbers.empty();
}

// The order of day, month and year in the short date format, as indexes 0 (d), 1 (m), 2 (y).
std::vector<int> DateOrder() {
  std::vector<int> order;
  for (char c : LowerCase(FormatSettings.ShortDateFormat)) {
    int part = c == 'd' ? 0 : c == 'm' ? 1 : c == 'y' ? 2 : -1;
    if (part >= 0 && (order.empty() || order.back() != part)) order.push_back(part);
  }
  return order.size() == 3 ? order : std::vector<int>{1, 0, 2};
}

bool ReadDate(const std::vector<int>& Numbers, TDateTime& Date) {
  int parts[3] = {0, 0, 0};
  std::vector<int> order = DateOrder();
  for (int i = 0; i < 3; ++i) parts[order[i]] = Numbers[i];
  int year = parts[2];
  // Two-digit years are counted from 1950.
  if (year < 100) year += year < 50 ? 2000 : 1900;
  return TryEncodeDate(year, parts[1], parts[0], Date);
}

bool ReadTime(const std::vector<int>& Numbers, size_t First, const TDateTimeParts& Parts,
              TDateTime& Time) {
  int hour = Numbers[First];
  int minute = First + 1 < Numbers.size() ? Numbers[First + 1] : 0;
  int second = First + 2 < Numbers.size() ? Numbers[First + 2] : 0;
  if (Parts.PM || Parts.AM) {
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (Parts.PM ? 12 : 0);
  }
  return TryEncodeTime(hour, minute, second, 0, Time);
}

}  // namespace

// A date (three numbers in the short date format's order), a time (one to three numbers
// separated by the time separator, with an optional AM or PM), or a date followed by a time.
bool TryTextToDateTime(const std::string& Text, TDateTime& Value, TFieldType* Written) {
  TDateTimeParts parts;
  if (!SplitParts(Text, parts)) return false;
  const std::vector<int>& n = parts.Numbers;
  bool startsWithTime = parts.Separators[0] == FormatSettings.TimeSeparator || n.size() == 1 ||
                        ((parts.AM || parts.PM) && n.size() <= 3 &&
                         parts.Separators[0] != FormatSettings.DateSeparator);
  if (startsWithTime) {
    if (Written) *Written = ftTime;
    return n.size() <= 3 && ReadTime(n, 0, parts, Value);
  }
  if (n.size() < 3 || n.size() > 6) return false;
  TDateTime date = 0, time = 0;
  if (!ReadDate(n, date)) return false;
  if (n.size() > 3 && !ReadTime(n, 3, parts, time)) return false;
  if (Written) *Written = n.size() > 3 ? ftDateTime : ftDate;
  Value = date + time;
  return true;
}

void TDateTimeField::SetDisplayFormat(const std::string& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  LayoutChanged();
}

Variant TDateTimeField::ConvertValue(const Variant& Value) const {
  const Variant read = ConvertToFieldType(Value, DataType());
  return read.IsNull() ? read : Variant(read.AsFloat());
}

// A text the field cannot read, stored by another program, shows as it stands.
std::string TDateTimeField::GetText(bool Display) const {
  Variant value = Value();
  if (value.IsNull()) return "";
  if (value.IsText()) return value.AsString();
  if (Display && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, value.AsFloat());
  switch (DataType()) {
    case ftDate: return FormatDateTime("ddddd", value.AsFloat());
    case ftTime: return FormatDateTime("tt", value.AsFloat());
    default: return FormatDateTime("c", value.AsFloat());
  }
}

int TDateTimeField::DefaultWidth() const {
  switch (DataType()) {
    case ftDate:
    case ftTime: return 10;
    default: return 18;
  }
}
