#pragma once
// Text, number, date-time and file-name helpers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// ----- text -----

// ASCII-only case mappings (a to z and A to Z).
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
bool SameText(std::string_view A, std::string_view B);
int CompareText(std::string_view A, std::string_view B);
// Case mappings and comparisons that also fold non-ASCII letters of UTF-8 text.
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);
int AnsiCompareText(std::string_view A, std::string_view B);
bool AnsiSameText(std::string_view A, std::string_view B);
// Remove the blanks and control characters at either or both ends.
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// The text with &, <, > and " written as HTML character references.
std::string HTMLEscape(std::string_view Text);
// The same appended to Out.
void AppendHTMLEscaped(std::string& Out, std::string_view Text);

// ----- numbers -----

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  // The first day of the week: 0 Monday to 6 Sunday.
  int FirstDayOfWeek = 6;
};
// The process's number, date and time conventions; the platform fills them from the locale.
extern TFormatSettings FormatSettings;

std::string IntToStr(int64_t Value);
// Upper-case hexadecimal with at least Digits digits.
std::string IntToHex(int64_t Value, int Digits);
// Decimal with an optional sign and leading blanks, or hexadecimal after "$" or "0x".
// Raises EConvertError "'<S>' is not a valid integer value".
int StrToInt(std::string_view S);
int StrToIntDef(std::string_view S, int Default);
bool TryStrToInt(std::string_view S, int& Value);
// Uses FormatSettings.DecimalSeparator. Raises EConvertError
// "'<S>' is not a valid floating point value".
double StrToFloat(std::string_view S);
bool TryStrToFloat(std::string_view S, double& Value);
// The shortest general form with up to 15 significant digits ("128", "2.5", "1E20").
std::string FloatToStr(double Value);
// Display formats: up to three sections (positive;negative;zero) made of "0" (a digit),
// "#" (a digit when significant), "." (decimal separator), "," (thousands separators
// in the integer part) and literal text (quoted or as it stands). A negative value uses
// the second section without a minus sign; with no second section, the first with
// one. An empty format gives FloatToStr. Rounds half away from zero.
std::string FormatFloat(std::string_view Format, double Value);

// ----- date and time -----

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

TDateTime Now();
bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime Date);

// Format letters, in any case: d dd ddd dddd ddddd (short date) dddddd (long date),
// m mm mmm mmmm (minutes right after h or hh), yy yyyy, h hh, n nn, s ss, z zzz,
// t (short time), tt (long time), c (short date and long time), am/pm, a/p, ampm,
// / and : (the separators of FormatSettings), and '...' or "..." for literal text.
std::string FormatDateTime(std::string_view Format, TDateTime DateTime);
std::string DateToStr(TDateTime Date);
std::string TimeToStr(TDateTime Time);
std::string DateTimeToStr(TDateTime DateTime);

// ----- files -----

constexpr char PathDelim = '/';
// The folder part including its final delimiter.
std::string ExtractFilePath(std::string_view FileName);
std::string ExtractFileName(std::string_view FileName);
// The extension with its dot; empty when the name has none.
std::string ExtractFileExt(std::string_view FileName);
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// True for an existing file that is not a folder.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Directory);
