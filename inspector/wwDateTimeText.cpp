/*
 * Reads dates, times and numbers from edited text by the current format settings, and maps between
 * a caret position and the date or time part under it. The readers take a 1-based position and
 * move it forward, so a date can be followed by a time in the same text, and whole-text checks
 * test that the position has passed the end. The caret and selection functions use 0-based offsets
 * instead and convert where they call the readers. Results depend on the global FormatSettings, so
 * the same text may read differently after the settings change.
 */
#include "inspector/wwDateTimeText.h"

#include <algorithm>
#include <vector>

#include "framework/Edit.h"
#include "framework/Strings.h"
#include "inspector/wwStr.h"

namespace {

bool IsDigit(char Ch) { return Ch >= '0' && Ch <= '9'; }

// Character at a 1-based position; NUL outside the text.
char CharAt(const std::string& Text, int Pos) {
  // The NUL stops the scanning loops at the end of the text, so they need no length test of their
  // own.
  return Pos >= 1 && Pos <= static_cast<int>(Text.size()) ? Text[Pos - 1] : '\0';
}

// A date followed by a time, filling the whole text.
bool ReadWholeDateTime(const std::string& Text, TDateTime& Value) {
  int pos = 1;
  TDateTime date, time;
  // The position left by the date is where the time starts. Anything after the time fails the
  // whole text, and Value is written only on success.
  if (!ReadDate1950(Text, pos, date) || !ReadTime(Text, pos, time) ||
      pos <= static_cast<int>(Text.size()))
    return false;
  Value = date + time;
  return true;
}

// Places a year below 100 in the hundred years starting at EpochYear.
int WindowYear(int Year, int EpochYear) {
  // With the epoch 1950, year 49 first becomes 1949, lies before the epoch and moves to 2049,
  // while 50 becomes 1950. A year of 100 or more is taken as written.
  if (Year >= 100) return Year;
  Year += (EpochYear / 100) * 100;
  if (Year < EpochYear) Year += 100;
  return Year;
}

}  // namespace

int CurrentYearNumber() {
  int year, month, day;
  DecodeDate(Now(), year, month, day);
  return year;
}

void SkipBlankChars(const std::string& Text, int& Pos) {
  while (CharAt(Text, Pos) == ' ') ++Pos;
}

// Blanks before the character are skipped even when the answer is false, so Pos may have moved
// after a failure. ReadDate relies on this: in "3/4 10:30" the failed search for a second
// separator leaves Pos on the time.
bool ReadChar(const std::string& Text, int& Pos, char Ch) {
  SkipBlankChars(Text, Pos);
  // A position below 1 reads as NUL, which would equal a Ch of NUL, hence the separate test.
  if (Pos < 1 || CharAt(Text, Pos) != Ch) return false;
  ++Pos;
  return true;
}

bool ReadSymbol(const std::string& Text, int& Pos, const std::string& Symbol) {
  // An empty symbol would match at any position, so a locale without AM and PM texts would
  // otherwise seem to have one in each time.
  if (Symbol.empty()) return false;
  SkipBlankChars(Text, Pos);
  if (Pos < 1 || Pos > static_cast<int>(Text.size())) return false;
  if (!AnsiSameText(Text.substr(Pos - 1, Symbol.size()), Symbol)) return false;
  Pos += static_cast<int>(Symbol.size());
  return true;
}

int MonthFromShortName(const std::string& Name) {
  for (int month = 1; month <= 12; ++month)
    if (SameTextUpper(FormatSettings.ShortMonthNames[month - 1], Name)) return month;
  return 0;
}

// A number or a three-letter month name is read, so "Mar" gives 3. Number stays unchanged on
// failure, though leading blanks are already passed.
bool ReadNumber(const std::string& Text, int& Pos, uint16_t& Number) {
  SkipBlankChars(Text, Pos);
  if (Pos < 1) return false;
  const int start = Pos;
  int value = 0;
  // Reading stops once the value reaches 1000, so the result is at most 9999 and fits the 16 bits.
  // From "20245" it takes 2024 and leaves the 5 in the text.
  while (IsDigit(CharAt(Text, Pos)) && value < 1000) {
    value = value * 10 + (CharAt(Text, Pos) - '0');
    ++Pos;
  }
  if (Pos > start) {
    Number = static_cast<uint16_t>(value);
    return true;
  }
  if (Pos + 2 > static_cast<int>(Text.size())) return false;
  const int month = MonthFromShortName(Text.substr(Pos - 1, 3));
  if (month == 0) return false;
  Number = static_cast<uint16_t>(month);
  Pos += 3;
  return true;
}

// The first day, month or year letter decides: 0 is month first, 1 day first and 2 year first.
// "dd.mm.yyyy" gives 1, and a format without such letters counts as month first.
int DateFieldOrder(const std::string& Format) {
  for (char ch : Format) {
    switch (ch) {
      case 'D':
      case 'd': return 1;
      case 'Y':
      case 'y': return 2;
      case 'M':
      case 'm': return 0;
      default: break;
    }
  }
  return 0;
}

bool IsLeapYearNumber(int Year) { return IsLeapYear(Year); }

const std::array<int, 12>& MonthDayTable(int Year) {
  static const std::array<std::array<int, 12>, 2> table{
      {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
       {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}}};
  return table[IsLeapYearNumber(Year) ? 1 : 0];
}

int NextMonthDay(int Year, int Month, int Day) {
  // The day wraps inside its month and the month itself does not change: after 31 January comes 1.
  // Month indexes the table, so it must be 1 to 12.
  return Day >= MonthDayTable(Year)[Month - 1] ? 1 : Day + 1;
}

int PrevMonthDay(int Year, int Month, int Day) {
  return Day <= 1 ? MonthDayTable(Year)[Month - 1] : Day - 1;
}

TDateTime ClampedDate(int Year, int Month, int Day) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return 0;
  // A day beyond the month is pulled back to its last one: 31 February 2023 becomes the 28th. A
  // year or month out of range gives 0 instead, because EncodeDate would reject it.
  return EncodeDate(Year, Month, std::clamp(Day, 1, DaysInAMonth(Year, Month)));
}

bool TryEncodeDateValue(int Year, int Month, int Day, TDateTime& Date) {
  return TryEncodeDate(Year, Month, Day, Date);
}

bool TryEncodeTimeValue(int Hour, int Minute, int Second, int MSec, TDateTime& Time) {
  return TryEncodeTime(Hour, Minute, Second, MSec, Time);
}

bool ReadDate(const std::string& Text, int& Pos, TDateTime& Date, int EpochYear) {
  const int order = DateFieldOrder(FormatSettings.ShortDateFormat);
  const char separator = FormatSettings.DateSeparator;
  uint16_t n1 = 0, n2 = 0, n3 = 0;
  if (!ReadNumber(Text, Pos, n1) || !ReadChar(Text, Pos, separator) || !ReadNumber(Text, Pos, n2))
    return false;
  int year, month, day;
  // A second separator commits the text to a third number, so "3/4/" fails. Without one the year
  // is the current one and the two numbers are day and month, with the month first unless the
  // format starts with the day.
  if (ReadChar(Text, Pos, separator)) {
    if (!ReadNumber(Text, Pos, n3)) return false;
    switch (order) {
      case 0:
        month = n1;
        day = n2;
        year = n3;
        break;
      case 1:
        day = n1;
        month = n2;
        year = n3;
        break;
      default:
        year = n1;
        month = n2;
        day = n3;
        break;
    }
    year = WindowYear(year, EpochYear);
  } else {
    year = CurrentYearNumber();
    if (order == 1) {
      day = n1;
      month = n2;
    } else {
      month = n1;
      day = n2;
    }
  }
  // Passing the trailing blanks lets callers recognise a complete text by the position alone and
  // puts a following time directly at Pos.
  SkipBlankChars(Text, Pos);
  return TryEncodeDateValue(year, month, day, Date);
}

bool ReadDate1950(const std::string& Text, int& Pos, TDateTime& Date) {
  return ReadDate(Text, Pos, Date, 1950);
}

// Text after the date does not matter here; IsDateText is the strict check.
bool TextToDateValue(const std::string& Text, TDateTime& Date) {
  int pos = 1;
  return ReadDate1950(Text, pos, Date);
}

bool TextToDateValueEpoch(const std::string& Text, TDateTime& Date, int EpochYear) {
  int pos = 1;
  return ReadDate(Text, pos, Date, EpochYear);
}

bool ReadTime(const std::string& Text, int& Pos, TDateTime& Time) {
  const char separator = FormatSettings.TimeSeparator;
  uint16_t hour = 0, minute = 0, second = 0;
  if (!ReadNumber(Text, Pos, hour) || !ReadChar(Text, Pos, separator) ||
      !ReadNumber(Text, Pos, minute))
    return false;
  // Seconds may be left out together with their separator, but a separator without a number after
  // it fails.
  if (ReadChar(Text, Pos, separator) && !ReadNumber(Text, Pos, second)) return false;
  int offset = -1;
  // The locale's own designators are tried first, then the plain English ones, so "3:00 PM" is
  // also read where the locale has other texts or none.
  if (ReadSymbol(Text, Pos, FormatSettings.TimeAMString) || ReadSymbol(Text, Pos, "AM"))
    offset = 0;
  else if (ReadSymbol(Text, Pos, FormatSettings.TimePMString) || ReadSymbol(Text, Pos, "PM"))
    offset = 12;
  int hours = hour;
  if (offset >= 0) {
    if (hours < 1 || hours > 12) return false;
    // Twelve counts as zero before the offset is added: 12 AM gives 0, 12 PM gives 12 and 3 PM
    // gives 15. Hour 0 or 13 with a designator was already refused above.
    hours = (hours == 12 ? 0 : hours) + offset;
  }
  SkipBlankChars(Text, Pos);
  return TryEncodeTimeValue(hours, minute, second, 0, Time);
}

bool IsDateText(const std::string& Text) {
  int pos = 1;
  TDateTime date;
  return ReadDate1950(Text, pos, date) && pos > static_cast<int>(Text.size());
}

bool IsTimeText(const std::string& Text) {
  int pos = 1;
  TDateTime time;
  return ReadTime(Text, pos, time) && pos > static_cast<int>(Text.size());
}

bool IsDateTimeText(const std::string& Text) {
  TDateTime value;
  return ReadWholeDateTime(Text, value);
}

TDateTime DateTimeTextToValue(const std::string& Text) {
  TDateTime value;
  // Unreadable text gives 0, which is also a legal value, so callers that must tell the two apart
  // need IsDateTimeText.
  return ReadWholeDateTime(Text, value) ? value : 0;
}

TDateTime DateTextToValue(const std::string& Text) {
  TDateTime date;
  return TextToDateValue(Text, date) ? date : 0;
}

TDateTime TimeTextToValue(const std::string& Text) {
  int pos = 1;
  TDateTime time;
  return ReadTime(Text, pos, time) && pos > static_cast<int>(Text.size()) ? time : 0;
}

bool IsIntegerText(const std::string& Text) {
  // A minus counts only as the first of several characters, so "-5" passes and a lone "-" does
  // not. An empty text passes.
  for (size_t i = 0; i < Text.size(); ++i)
    if (!IsDigit(Text[i]) && !(i == 0 && Text[i] == '-' && Text.size() > 1)) return false;
  return true;
}

bool IsFloatText(const std::string& Text) {
  constexpr size_t ReaderLength = 63;
  if (Text.empty()) return true;
  double value;
  return Text.size() <= ReaderLength && TryStrToFloat(Text, value);
}

bool FormattedTextToFloat(const std::string& Text, double& Value,
                          const std::string& DisplayFormat) {
  // An empty text succeeds without writing Value, so the caller's initial value stands.
  if (Text.empty()) return true;
  const char decimal = FormatSettings.DecimalSeparator;
  auto startsNumber = [decimal](char ch) { return ch == '(' || IsDigit(ch) || ch == decimal; };
  // Leading text such as a currency sign is passed until a number or a minus begins. If it was a
  // minus, whatever lies between it and the number is dropped too. With "." as decimal separator,
  // "$-1,234.50" becomes "-1234.50" and "(12.5)" becomes "-12.5".
  size_t i = 0;
  while (i < Text.size() && !startsNumber(Text[i]) && Text[i] != '-') ++i;
  const bool negative = i < Text.size() && Text[i] == '-';
  if (negative)
    while (i < Text.size() && !startsNumber(Text[i])) ++i;

  std::string number = negative ? "-" : "";
  for (; i < Text.size(); ++i) {
    if (Text[i] == '(')
      number += '-';
    else if (IsDigit(Text[i]) || Text[i] == decimal)
      number += Text[i];
  }
  double value;
  if (!TryStrToFloat(number, value)) return false;
  // A format whose negative section has no minus sign writes negatives that read back
  // as positive numbers: only formatting tells them apart.
  if (value > 0 && !DisplayFormat.empty() && FormatFloat(DisplayFormat, value) != Text &&
      FormatFloat(DisplayFormat, -value) == Text)
    value = -value;
  Value = value;
  return true;
}

namespace {

// Counts the time separators before the caret, from Start on: hour, minute, second,
// and past two characters of seconds the AM/PM designator.
TwwDateTimePart TimePartFrom(int Caret, const std::string& Text, int Start) {
  const std::string separator(1, FormatSettings.TimeSeparator);
  int passed = 0, lastSeparator = 0;
  int pos = Start;
  while (passed < 2) {
    GetTokenAt(Text, separator, pos);
    if (pos < 0) break;
    const int index = pos - 2;  // 0-based index of the separator just found
    // A caret directly before a separator still belongs to the part on its left. In "10:30:45 PM"
    // the separators are at 2 and 5: caret 2 is in the hour, 3 in the minute, 8 in the second and
    // 9 in the AM/PM part.
    if (index >= Caret) break;
    ++passed;
    lastSeparator = index;
    ++pos;
  }
  if (passed == 0) return dtpHour;
  if (passed == 1) return dtpMinute;
  return Caret > lastSeparator + 3 ? dtpAMPM : dtpSecond;
}

// The fields of Text between the separators.
std::vector<std::string> SplitFields(const std::string& Text, char Separator) {
  TStringList list;
  SplitToList(Text, std::string(1, Separator), &list);
  std::vector<std::string> fields;
  for (int i = 0; i < list.Count(); ++i) fields.push_back(list.Strings(i));
  return fields;
}

int FieldStart(const std::vector<std::string>& Fields, size_t Index) {
  int start = 0;
  // Each field before the wanted one adds its length and one character for its separator.
  for (size_t k = 0; k < Index && k < Fields.size(); ++k)
    start += static_cast<int>(Fields[k].size()) + 1;
  return start;
}

std::string BeforeBlank(const std::string& Field) { return Field.substr(0, Field.find(' ')); }

void DatePartSelection(TwwDateTimePart Part, const std::string& Text, int& SelStart,
                       int& SelLength) {
  // The row is the part's enum value, so the first three parts must stay day, month and year. For
  // a day-first format the middle column gives day 0, month 1 and year 2.
  static const int fieldOfPart[3][3] = {{1, 0, 2}, {0, 1, 1}, {2, 2, 0}};  // [part][order]
  const int order = DateFieldOrder(FormatSettings.ShortDateFormat);
  const size_t index = order <= 2 ? fieldOfPart[Part][order] : 0;
  const std::vector<std::string> fields = SplitFields(Text, FormatSettings.DateSeparator);
  // A part that is not yet typed gives an empty selection at the end of the text.
  if (index >= fields.size()) {
    SelStart = static_cast<int>(Text.size());
    SelLength = 0;
    return;
  }
  SelStart = FieldStart(fields, index);
  // The last date field may carry the time behind a blank: in "3/4/2024 10:30" the year is
  // selected with length 4.
  SelLength = static_cast<int>(BeforeBlank(fields[index]).size());
}

void TimePartSelection(TwwDateTimePart Part, const std::string& Text, bool TimeOnly, int& SelStart,
                       int& SelLength) {
  SelStart = SelLength = 0;
  int timeStart = 0;
  if (!TimeOnly) {
    int pos = 1;
    TDateTime date;
    // Reading the date also passes the blanks after it, so pos shows where the time begins. If the
    // date cannot be read, the selection stays empty at 0.
    if (!ReadDate1950(Text, pos, date)) return;
    timeStart = pos - 1;
  }
  // Seconds and the AM/PM designator share the third field. In "10:30:45 PM" it is "45 PM" from 6:
  // the second selects 2 characters there, the designator 2 characters from 9.
  const size_t index = Part == dtpHour ? 0 : Part == dtpMinute ? 1 : 2;
  const std::vector<std::string> fields =
      SplitFields(Text.substr(timeStart), FormatSettings.TimeSeparator);
  SelStart = timeStart + FieldStart(fields, index);
  if (index >= fields.size()) return;
  const std::string& field = fields[index];
  if (Part == dtpSecond) {
    SelLength = static_cast<int>(BeforeBlank(field).size());
  } else if (Part == dtpAMPM) {
    const size_t blank = field.find(' ');
    const size_t offset = blank == std::string::npos ? field.size() : blank + 1;
    SelStart += static_cast<int>(offset);
    SelLength = static_cast<int>(field.size() - offset);
  } else {
    SelLength = static_cast<int>(field.size());
  }
}

}  // namespace

TwwDateTimePart DateTimePartAtCaret(int Caret, const std::string& Text, bool TimeOnly) {
  if (TimeOnly) return TimePartFrom(Caret, Text, 1);
  int pos = 1;
  TDateTime date;
  if (ReadDate1950(Text, pos, date)) {
    const int dateEnd = pos - 1;  // 0-based: just after the date and its blanks
    const bool afterBlank =
        Caret >= 1 && Caret <= static_cast<int>(Text.size()) && Text[Caret - 1] == ' ';
    // With several blanks before the time, a caret behind the first of them may lie just short of
    // dateEnd; it counts as in the time only because a blank precedes it. Directly behind the year
    // it still belongs to the date.
    if (Caret >= dateEnd || (Caret == dateEnd - 1 && afterBlank))
      return TimePartFrom(Caret, Text, pos);
  }
  // Without a readable date, or with the caret inside it, the part follows from the separators
  // passed. In a day-first format one separator before the caret means the month.
  static const TwwDateTimePart partOfSeparators[3][3] = {
      {dtpMonth, dtpDay, dtpYear},
      {dtpDay, dtpMonth, dtpMonth},
      {dtpYear, dtpYear, dtpDay}};  // [passed][order]
  const int order = DateFieldOrder(FormatSettings.ShortDateFormat);
  const int passed =
      CountChar(std::string_view(Text).substr(0, std::max(0, std::min<int>(Caret, Text.size()))),
                FormatSettings.DateSeparator);
  if (passed > 2 || order > 2) return dtpDay;
  return partOfSeparators[passed][order];
}

TwwDateTimePart TimePartAtCaret(int Caret, const std::string& Text) {
  return Caret == 0 ? dtpHour : TimePartFrom(Caret, Text, 1);
}

void DateTimePartSelection(TwwDateTimePart Part, const std::string& Text, bool TimeOnly,
                           int& SelStart, int& SelLength) {
  // The date parts must come before the time parts in the enum for this comparison to divide them.
  if (Part <= dtpYear)
    DatePartSelection(Part, Text, SelStart, SelLength);
  else
    TimePartSelection(Part, Text, TimeOnly, SelStart, SelLength);
}

void SelectDateTimePart(TwwDateTimePart Part, TCustomEdit* Edit, bool TimeOnly) {
  int start = 0, length = 0;
  DateTimePartSelection(Part, Edit->Text(), TimeOnly, start, length);
  // The start goes first, because moving it in an edit control collapses the selection and would
  // undo a length set earlier.
  Edit->SetSelStart(start);
  Edit->SetSelLength(length);
}
