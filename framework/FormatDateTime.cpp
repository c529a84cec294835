// FormatDateTime and the conversions built on it.

#include <charconv>

#include "framework/SysUtils.h"

namespace {

// The format's letters are ASCII: a byte of another letter is never a token, whatever case the
// locale gives it.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only text is folded, so word must be given in capitals. pos may not lie past the end of text:
// the subtraction is unsigned and would wrap to a huge length.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(text[pos + i]) != word[i]) return false;
  return true;
}

// Appends value's digits, with leading zeros up to digits of them.
void AppendPadded(std::string& text, int value, int digits) {
  char buffer[16];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  const int size = static_cast<int>(written.ptr - buffer);
  // digits is a minimum: 7 with 3 digits gives 007, while 2024 with 2 digits stays 2024.
  if (size < digits) text.append(static_cast<size_t>(digits - size), '0');
  text.append(buffer, written.ptr);
}

// Walks a format from left to right and builds Result. The value is decoded once in the
// constructor, and nested formats append to the same Result through Append, so one object serves
// one value and one output string.
class TDateTimeFormatter {
 public:
  explicit TDateTimeFormatter(TDateTime value) : FValue(value) {
    DecodeDate(value, FYear, FMonth, FDay);
    DecodeTime(value, FHour, FMinute, FSecond, FMSec);
  }

  void Append(std::string_view format, int depth) {
    // The last letter token of this format, kept across separators: in "hh:mm" the colon leaves it
    // at H, so mm means minutes, while in "mm/dd" it means months. Quoted text is skipped whole
    // and does not touch it.
    char lastToken = ' ';
    size_t pos = 0;
    while (pos < format.size()) {
      const char starter = format[pos];
      char token = Upper(starter);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      // AppendToken consumes at least one character, which is what ends this loop.
      pos = AppendToken(format, pos, token, depth);
    }
  }

  std::string Result;

 private:
  // Appends what the token at pos stands for and answers the position after it.
  size_t AppendToken(std::string_view format, size_t pos, char token, int depth) {
    const size_t count = RunLength(format, pos);
    const int n = static_cast<int>(count);
    switch (token) {
      case 'Y':
        // One or two letters give the year's last two digits, more give at least four: 2005 comes
        // out as 05 for "yy" and as 2005 for "yyy".
        AppendPadded(Result, n <= 2 ? FYear % 100 : FYear, n <= 2 ? 2 : 4);
        return pos + count;
      case 'M': AppendMonth(n); return pos + count;
      case 'D': AppendDay(n, depth); return pos + count;
      case 'H': AppendHour(format, pos + count, n); return pos + count;
      case 'N': AppendPadded(Result, FMinute, std::min(n, 2)); return pos + count;
      case 'S': AppendPadded(Result, FSecond, std::min(n, 2)); return pos + count;
      case 'Z': AppendPadded(Result, FMSec, std::min(n, 3)); return pos + count;
      case 'T':
        Nested(n == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, depth);
        return pos + count;
      case 'C': AppendShortDateAndTime(depth); return pos + 1;
      case 'A': return AppendAmPm(format, pos);
      case '/': Result += FormatSettings.DateSeparator; return pos + 1;
      case ':': Result += FormatSettings.TimeSeparator; return pos + 1;
      case '\'':
      case '"': return AppendQuoted(format, pos);
      default: Result += format[pos]; return pos + 1;
    }
  }

  static size_t RunLength(std::string_view format, size_t pos) {
    const char letter = Upper(format[pos]);
    size_t end = pos + 1;
    while (end < format.size() && Upper(format[end]) == letter) ++end;
    return end - pos;
  }

  void Nested(const std::string& format, int depth) {
    // The settings may refer to themselves, for instance a short date format holding "c" or
    // "ddddd". Append starts at depth 0, and a format at depth 2 expands nothing further, so such
    // a loop ends.
    if (depth < 2) Append(format, depth + 1);
  }

  // Names are looked up only for a month of 1 or more, as month 0 would index before the array.
  void AppendMonth(int count) {
    if (count <= 2)
      AppendPadded(Result, FMonth, count);
    else if (FMonth >= 1)
      Result +=
          (count == 3 ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames)[FMonth - 1];
  }

  void AppendDay(int count, int depth) {
    switch (count) {
      case 1:
      case 2: AppendPadded(Result, FDay, count); break;
      // DayOfWeek counts from 1 and the name arrays from 0.
      case 3: Result += FormatSettings.ShortDayNames[DayOfWeek(FValue) - 1]; break;
      case 4: Result += FormatSettings.LongDayNames[DayOfWeek(FValue) - 1]; break;
      case 5: Nested(FormatSettings.ShortDateFormat, depth); break;
      default: Nested(FormatSettings.LongDateFormat, depth); break;
    }
  }

  // The hour is on the 12-hour clock when the first "a" after it opens an am/pm marker.
  void AppendHour(std::string_view format, size_t after, int count) {
    // Looks ahead because the hour is written before its marker is reached: 15 gives 3 in "h:nn
    // am/pm" and 15 in "h:nn".
    bool twelveHour = false;
    bool quoted = false;
    for (size_t p = after; p < format.size(); ++p) {
      const char c = Upper(format[p]);
      if (c == '\'' || c == '"') quoted = !quoted;
      if (quoted) continue;
      // A marker past the next hour token belongs to that hour.
      if (c == 'H') break;
      if (c == 'A') {
        twelveHour = StartsWithNoCase(format, p, "AM/PM") || StartsWithNoCase(format, p, "A/P") ||
                     StartsWithNoCase(format, p, "AMPM");
        break;
      }
    }
    int hour = FHour;
    // 0 becomes 12, 12 stays 12 and 13 becomes 1.
    if (twelveHour) hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    AppendPadded(Result, hour, std::min(count, 2));
  }

  // "am/pm" and "a/p" keep the case of the format; "ampm" gives the locale's markers.
  size_t AppendAmPm(std::string_view format, size_t pos) {
    const bool afternoon = FHour >= 12;
    if (StartsWithNoCase(format, pos, "AM/PM")) {
      Result += format.substr(afternoon ? pos + 3 : pos, 2);
      return pos + 5;
    }
    if (StartsWithNoCase(format, pos, "A/P")) {
      Result += format[afternoon ? pos + 2 : pos];
      return pos + 3;
    }
    if (StartsWithNoCase(format, pos, "AMPM")) {
      Result += afternoon ? FormatSettings.TimePMString : FormatSettings.TimeAMString;
      return pos + 4;
    }
    Result += format[pos];
    return pos + 1;
  }

  size_t AppendQuoted(std::string_view format, size_t pos) {
    const char quote = format[pos];
    size_t end = format.find(quote, pos + 1);
    // Without a closing quote the rest of the format is literal; the minimum below then keeps the
    // answer at the format's end.
    if (end == std::string_view::npos) end = format.size();
    Result += format.substr(pos + 1, end - pos - 1);
    return std::min(end + 1, format.size());
  }

  void AppendShortDateAndTime(int depth) {
    Nested(FormatSettings.ShortDateFormat, depth);
    // A value at exactly midnight shows its date alone.
    if (FHour != 0 || FMinute != 0 || FSecond != 0 || FMSec != 0) {
      Result += ' ';
      Nested(FormatSettings.LongTimeFormat, depth);
    }
  }

  TDateTime FValue;
  int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0, FMSec = 0;
};

}  // namespace

std::string FormatDateTime(std::string_view Format, TDateTime DateTime) {
  TDateTimeFormatter formatter(DateTime);
  formatter.Append(Format.empty() ? std::string_view("c") : Format, 0);
  return formatter.Result;
}

std::string DateToStr(TDateTime Date) {
  return FormatDateTime(FormatSettings.ShortDateFormat, Date);
}

std::string TimeToStr(TDateTime Time) {
  return FormatDateTime(FormatSettings.LongTimeFormat, Time);
}

std::string DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }
