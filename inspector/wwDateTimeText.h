#pragma once
// Reading dates, times and numbers from edit texts, and finding the date or time part
// under the caret. Two-digit years are placed by an epoch year, a month may be written
// as its short name, a date of two numbers takes the current year, a time accepts the
// locale's or the English AM/PM designators, and a number written with a display format
// reads back. Text positions are 1-based; a caret is the 0-based selection start.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "framework/SysUtils.h"

class TCustomEdit;

// Parts of a date-time text.
enum TwwDateTimePart { dtpDay, dtpMonth, dtpYear, dtpHour, dtpMinute, dtpSecond, dtpAMPM };

// The date part (whole days) and the time part (the fraction of a day) of a date-time.
inline TDateTime Trunc(TDateTime Value) { return std::trunc(Value); }
inline TDateTime Frac(TDateTime Value) { return Value - std::trunc(Value); }

int CurrentYearNumber();

void SkipBlankChars(const std::string& Text, int& Pos);
// After blanks: true and one past when Ch is there.
bool ReadChar(const std::string& Text, int& Pos, char Ch);
// After blanks: true and past it when the text goes on with Symbol, ignoring case.
bool ReadSymbol(const std::string& Text, int& Pos, const std::string& Symbol);
// The month (1 to 12) whose short name is Name, ignoring ASCII case; 0 when none.
int MonthFromShortName(const std::string& Name);
// After blanks: up to four digits (while the value is below 1000), or a month's short name.
bool ReadNumber(const std::string& Text, int& Pos, uint16_t& Number);

// Which number of a date comes first in Format: 0 month, 1 day, 2 year.
int DateFieldOrder(const std::string& Format);
bool IsLeapYearNumber(int Year);
const std::array<int, 12>& MonthDayTable(int Year);
int NextMonthDay(int Year, int Month, int Day);
int PrevMonthDay(int Year, int Month, int Day);
bool TryEncodeDateValue(int Year, int Month, int Day, TDateTime& Date);
// The date of a year, month and day, the day cut to the month's length; 0 when the year or
// month does not exist.
TDateTime ClampedDate(int Year, int Month, int Day);
bool TryEncodeTimeValue(int Hour, int Minute, int Second, int MSec, TDateTime& Time);

// A date in the short date format's order, with the locale's date separator, followed
// by blanks. Years below 100 fall in the hundred years starting at EpochYear.
bool ReadDate(const std::string& Text, int& Pos, TDateTime& Date, int EpochYear);
bool ReadDate1950(const std::string& Text, int& Pos, TDateTime& Date);
// Trailing text is allowed.
bool TextToDateValue(const std::string& Text, TDateTime& Date);
bool TextToDateValueEpoch(const std::string& Text, TDateTime& Date, int EpochYear);
// Hours, minutes and optional seconds with the locale's time separator, then an
// optional AM or PM designator, followed by blanks.
bool ReadTime(const std::string& Text, int& Pos, TDateTime& Time);

// The whole text is a date, a time, or a date followed by a time.
bool IsDateText(const std::string& Text);
bool IsTimeText(const std::string& Text);
bool IsDateTimeText(const std::string& Text);
// The value when the text is one, else 0 (a date may be followed by other text).
TDateTime DateTimeTextToValue(const std::string& Text);
TDateTime DateTextToValue(const std::string& Text);
TDateTime TimeTextToValue(const std::string& Text);

// Digits only, with an optional leading minus before at least one digit; "" is true.
bool IsIntegerText(const std::string& Text);
// "" is true; otherwise the text must convert as a whole. Texts longer than the reader
// takes (63 characters) are refused, so no caller converts a text the test never saw.
bool IsFloatText(const std::string& Text);
// Reads a number written with a display format: currency, thousands separators and
// parentheses for negatives. An empty text is true and leaves Value unchanged.
bool FormattedTextToFloat(const std::string& Text, double& Value, const std::string& DisplayFormat);

// The part under the caret of a date-time text (or of a time when TimeOnly).
TwwDateTimePart DateTimePartAtCaret(int Caret, const std::string& Text, bool TimeOnly);
TwwDateTimePart TimePartAtCaret(int Caret, const std::string& Text);
// Where Part lies in Text: its 0-based start and its length.
void DateTimePartSelection(TwwDateTimePart Part, const std::string& Text, bool TimeOnly,
                           int& SelStart, int& SelLength);
// Selects Part of the edit's text.
void SelectDateTimePart(TwwDateTimePart Part, TCustomEdit* Edit, bool TimeOnly);
