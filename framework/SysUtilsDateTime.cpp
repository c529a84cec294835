// Date and time helpers of SysUtils.h.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

namespace {

constexpr int64_t MSecsPerDay = 86400000;
// Days from 0001-01-01 (day 1) to 1899-12-30, the day that TDateTime counts from.
constexpr int64_t DateDelta = 693594;

struct TTimeStamp {
  int64_t Date;  // days, 0001-01-01 being day 1
  int64_t Time;  // milliseconds into the day
};

TTimeStamp ToTimeStamp(TDateTime DateTime) {
  const double whole = std::trunc(DateTime);
  // The fraction counts forward from the day even below zero: -1.25 is day -1 at 21600000 ms,
  // 06:00 on 1899-12-29.
  TTimeStamp stamp{static_cast<int64_t>(whole) + DateDelta,
                   std::llround(std::fabs(DateTime - whole) * MSecsPerDay)};
  if (stamp.Time >= MSecsPerDay) {  // rounded up to the next midnight
    stamp.Time -= MSecsPerDay;
    stamp.Date += DateTime < 0 ? -1 : 1;
  }
  return stamp;
}

// Counts a leap day for each fourth year, less the centuries, plus each 400th year. For 1900, y is
// 1899 and the sum is 693135 + 474 - 18 + 4 = 693595.
int64_t DaysBeforeYear(int64_t Year) {
  const int64_t y = Year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

}  // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month must be 1 to 12, as it indexes the table unchecked.
  return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
  // The month test comes before DaysInAMonth, which relies on it. On failure Date is left as it
  // was.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > DaysInAMonth(Year, Month))
    return false;
  static const int daysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The table holds common years, so a leap year adds one day from March on: 2024-03-01 is 59 + 1
  // + 1 = 61.
  const int64_t dayOfYear = daysBeforeMonth[Month - 1] + Day + (Month > 2 && IsLeapYear(Year));
  Date = static_cast<double>(DaysBeforeYear(Year) + dayOfYear - DateDelta);
  return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
  if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 ||
      MSec >= 1000)
    return false;
  // The fraction of a day: 18:00 is 64800000 / 86400000 = 0.75.
  Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime date = 0;
  if (!TryEncodeDate(Year, Month, Day, date))
    throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime time = 0;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, time))
    throw EConvertError("Invalid argument to time encode");
  return time;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
  const int64_t days = ToTimeStamp(Date).Date;
  // Days before 0001-01-01 have no calendar date here and give zeros.
  if (days <= 0) {
    Year = Month = Day = 0;
    return;
  }
  // 400 years have 146097 days, so this estimates the year and the two loops correct it. For
  // 1900-01-01, days is 693596 and the estimate is 1900, with 693595 days before it.
  int64_t year = days * 400 / 146097 + 1;  // at most one too far
  while (DaysBeforeYear(year) >= days) --year;
  while (DaysBeforeYear(year + 1) < days) ++year;
  int64_t dayOfYear = days - DaysBeforeYear(year);
  int month = 1;
  // Takes off whole months until the rest fits: day 61 of 2024 goes to 30, then to 1, which is
  // March 1.
  while (dayOfYear > DaysInAMonth(static_cast<int>(year), month))
    dayOfYear -= DaysInAMonth(static_cast<int>(year), month++);
  Year = static_cast<int>(year);
  Month = month;
  Day = static_cast<int>(dayOfYear);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
  int64_t ms = ToTimeStamp(Time).Time;
  Hour = static_cast<int>(ms / 3600000);
  Min = static_cast<int>(ms / 60000 % 60);
  Sec = static_cast<int>(ms / 1000 % 60);
  MSec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime Date) {
  const int64_t days = ToTimeStamp(Date).Date;
  // The double remainder keeps the result in 1 to 7 for negative day counts too. Day 1 gives 2,
  // Monday.
  return static_cast<int>((days % 7 + 7) % 7 + 1);  // day 1, 0001-01-01, was a Monday
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second can give tm_sec 60, which EncodeTime
  // would refuse, so it is held at 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms));
}
