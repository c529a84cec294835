// Typing into the picker's current field: digits (a two-digit field holds its first digit
// provisionally until a second one, a leaving key or CommitTyping completes it), month and
// day names, and the half of the day.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/Edit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDateTimeText.h"

namespace {

// Names the fields typed as one or two digits. "yyyy" has its own path in TypeYearDigit, and name
// fields such as "mmm" take letters, so neither is listed.
bool IsTwoDigitToken(const std::string& Token) {
  return Token == "dd" || Token == "d" || Token == "mm" || Token == "m" || Token == "hh" ||
         Token == "h" || Token == "nn" || Token == "n" || Token == "ss" || Token == "s" ||
         Token == "yy";
}

// The next leap year after Year: the next multiple of four, four more for a century that
// is no leap year.
int NextLeapYear(int Year) {
  // 2023 gives 2024. 2096 gives 2100, which is no leap year, so 2104 comes back.
  int year = (Year / 4 + 1) * 4;
  if (!IsLeapYear(year)) year += 4;
  return year;
}

// Where the letter first appears in the format, ignoring case; npos when it does not.
size_t FirstOf(const std::string& Format, char Letter) {
  auto it = std::find_if(Format.begin(), Format.end(), [Letter](char C) {
    return std::tolower(static_cast<unsigned char>(C)) == Letter;
  });
  return it == Format.end() ? std::string::npos : static_cast<size_t>(it - Format.begin());
}

// A letter missing from the format counts as npos, so a present letter stands before a missing
// one.
bool Before(const std::string& Format, char First, char Second) {
  return FirstOf(Format, First) < FirstOf(Format, Second);
}

// Gives -1 for a place outside the text or a character that is no digit, so callers can tell it
// from a typed 0.
int DigitAt(const std::string& Text, int Pos) {
  if (Pos < 0 || Pos >= static_cast<int>(Text.size()) ||
      !std::isdigit(static_cast<unsigned char>(Text[Pos])))
    return -1;
  return Text[Pos] - '0';
}

}  // namespace

// Places a two-digit year in the hundred years that start at FEpoch. With FEpoch 1950, 50 becomes
// 1950 and 49 becomes 2049.
int TwwDBCustomDateTimePicker::ExpandTwoDigitYear(int Year) const {
  return Year + FEpoch / 100 * 100 + (Year < FEpoch % 100 ? 100 : 0);
}

// Typing the tens of a two-digit year: the decade must reach the lower limit.
bool TwwDBCustomDateTimePicker::DecadeAllowed(int Digit) const {
  // Tests the last day of the decade, since a second digit may still raise the year. With FEpoch
  // 1950, a 4 is tested as 31 December 2049 and a 5 as 31 December 1959.
  const int century = FEpoch % 100 > Digit * 10 ? FEpoch / 100 + 1 : FEpoch / 100;
  TDateTime last = 0;
  if (!TryEncodeDate(century * 100 + Digit * 10 + 9, 12, 31, last)) return false;
  return last >= Trunc(FMinDate);
}

// Compares whole days, so a limit that carries a time of day still admits its own date. An
// impossible date such as 31 April fails too.
bool TwwDBCustomDateTimePicker::WithinEffectiveLimits(int Year, int Month, int Day) const {
  TDateTime date = 0;
  return TryEncodeDate(Year, Month, Day, date) && date >= Trunc(EffectiveMinDate()) &&
         date <= Trunc(EffectiveMaxDate());
}

// The hour alone is converted on the way in, because the old F.Hour tells which half of the day a
// typed 12-hour value belongs to.
void TwwDBCustomDateTimePicker::SetPart(char Letter, int Value) {
  switch (Letter) {
    case 'd': F.Day = Value; break;
    case 'h': F.Hour = ConvertTypedHour(F.Hour, Value); break;
    case 'm': F.Month = Value; break;
    case 'n': F.Minute = Value; break;
    case 's': F.Second = Value; break;
    case 'y': F.Year = Value; break;
    default: break;
  }
}

// True when no second digit could follow because the tens would be too large: a 4 in a day field
// completes it, a 3 may still become 30 or 31. Year fields fall to the default and wait for more
// digits.
bool TwwDBCustomDateTimePicker::DigitCompletesField(int N) const {
  switch (FField.Token.empty() ? ' ' : FField.Token[0]) {
    case 'd': return N > 3;
    case 'h': return HasAmPmMarker(ExpandFormat()) ? N > 1 : N > 2;
    case 'm': return N > 1;
    case 'n':
    case 's': return N > 5;
    default: return false;
  }
}

// More than a test: to make a day or month fit, it may move F.Month or F.Year, though only for
// parts that come later in the format and are still to be typed.
bool TwwDBCustomDateTimePicker::TypedValueValid(int N) {
  const std::string format = ExpandFormat();
  const std::string& token = FField.Token;
  switch (token.empty() ? ' ' : token[0]) {
    case 'd':
      if (N < 1 || N > 31) return false;
      // With the day ahead of the month, 31 typed while April is shown moves the month to January,
      // the first one long enough. With the month first, the same day fails the limit test below.
      // The year is raised to at least 1 for the month lengths.
      if (Before(format, 'd', 'm') && DaysInAMonth(std::max(F.Year, 1), F.Month) < N)
        for (int month = 1; month <= 12; ++month)
          if (DaysInAMonth(std::max(F.Year, 1), month) >= N) {
            F.Month = month;
            break;
          }
      // Applies when the month comes before the day, as in mm/dd/yyyy: 29 typed for February 2023
      // moves the year to 2024.
      if (N == 29 && F.Month == 2 && !IsLeapYear(F.Year) && Before(format, 'd', 'y'))
        F.Year = NextLeapYear(F.Year);
      return WithinEffectiveLimits(F.Year, F.Month, N);
    case 'h': return HasAmPmMarker(format) ? N <= 12 : N < 24;
    case 'm':
      if (N < 1 || N > 12) return false;
      if (F.Day == 29 && N == 2 && !IsLeapYear(F.Year) && Before(format, 'm', 'y'))
        F.Year = NextLeapYear(F.Year);
      // The date is tested with the day cut to the new month's length: from 31 January 2023, a
      // typed 2 is tested as 28 February. F.Day itself is left alone here.
      return WithinEffectiveLimits(F.Year, N,
                                   std::min(F.Day, DaysInAMonth(std::max(F.Year, 1), N)));
    case 'n':
    case 's': return N < 60;
    case 'y':
      if (token == "yy") return WithinEffectiveLimits(ExpandTwoDigitYear(N), F.Month, F.Day);
      if (N == 0) return false;
      {
        TDateTime date = 0;
        if (!TryEncodeDate(N, F.Month, F.Day, date) || date < Trunc(EffectiveMinDate()))
          return false;
        // The upper limit counts for a four-digit year only when FMaxDate is set.
        return FMaxDate == 0 || date <= Trunc(EffectiveMaxDate());
      }
    default: return false;
  }
}

// Returns the year typed so far, or -1 for a refused digit. The first three digits change just the
// text; F.Year waits for the fourth digit or for CommitTyping.
int TwwDBCustomDateTimePicker::TypeYearDigit(int Digit) {
  const int start = FField.Start;
  const std::string text = Text();
  // Three digits stand before the caret, so this one completes the year: "202" and 4 give 2024.
  if (SelStart() == start + 3) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const int d = DigitAt(text, start + i);
      if (d < 0) return -1;
      n = n * 10 + d;
    }
    n = n * 10 + Digit;
    // TypedValueValid refuses year 0, but 0000 is let through here and stands for the year of
    // EntryValue.
    if (!TypedValueValid(n) && n != 0) return -1;
    if (n == 0) {
      int month = 0, day = 0;
      DecodeDate(EntryValue, n, month, day);
    }
    F.Year = n;
    WriteParts();
    SelectField();
    return n;
  }
  // The first digit replaces the whole field; later ones follow it.
  std::string typed = SelLength() > 0 ? "" : text.substr(start, std::max(SelStart() - start, 0));
  typed += static_cast<char>('0' + Digit);
  if (SelLength() == 0) SetSelStart(start + static_cast<int>(typed.size()) - 1);
  SetSelText(std::string(1, typed.back()));
  SetSelStart(start + static_cast<int>(typed.size()));
  SetSelLength(0);
  ShowPickerCaret();
  TypingActive = true;
  return std::stoi(typed);
}

// Returns the number typed so far, or -1 when the digit is refused or the field takes no digits.
int TwwDBCustomDateTimePicker::TypeDigit(int Digit) {
  const std::string& token = FField.Token;
  if (token == "yyyy") return TypeYearDigit(Digit);
  if (!IsTwoDigitToken(token)) return -1;
  const int start = FField.Start;
  const char letter = token[0];
  // A caret one place into the field with nothing selected marks the second digit: a 1 on screen
  // and a typed 5 give 15. A selected field starts a new number instead.
  if (SelStart() == start + 1 && SelLength() == 0) {
    const int first = DigitAt(Text(), start);
    int n = first < 0 ? -1 : 10 * first + Digit;
    if (n < 0 || !TypedValueValid(n)) return -1;
    if (n == 0 && letter == 'd') n = F.Day;
    if (n == 0 && letter == 'm') n = F.Month;
    if (token == "yy") n = ExpandTwoDigitYear(n);
    SetPart(letter, n);
    WriteParts();
    RefreshText();
    SelectField();
    return n;
  }
  const int n = Digit;
  // The digit may be the tens of a longer number, so it is shown without being stored.
  // TypingActive tells CommitTyping that the field is still unfinished.
  if (!DigitCompletesField(n)) {
    if (token == "yy" && !DecadeAllowed(n)) return -1;
    SetSelText(std::string(1, static_cast<char>('0' + Digit)));
    SetSelLength(0);
    ShowPickerCaret();
    TypingActive = true;
    return n;
  }
  if (!TypedValueValid(n)) return -1;
  // A two-letter token keeps its width: 7 shows as "07" in "mm" and as "7" in "m". Selecting the
  // result makes the next digit start afresh.
  const std::string shown = token.size() == 2 ? std::string("0") + static_cast<char>('0' + Digit)
                                              : std::string(1, static_cast<char>('0' + Digit));
  SetSelText(shown);
  SetSelStart(start);
  SetSelLength(static_cast<int>(shown.size()));
  return n;
}

// Keeps the half of the day when the format has an AM/PM marker: at 15 hours a typed 4 gives 16,
// and a typed 12 in the morning gives 0. Without a marker the hour is taken as typed.
int TwwDBCustomDateTimePicker::ConvertTypedHour(int Current, int Typed) const {
  if (!HasAmPmMarker(ExpandFormat())) return Typed;
  if (Typed == 12 && Current < 12) return 0;
  if (Typed < 12 && Current >= 12) return Typed + 12;
  return Typed;
}

void TwwDBCustomDateTimePicker::CommitTyping() {
  if (IsDroppedDown() || !TypingActive) return;
  // Cleared before any other work, so a nested call returns at once.
  TypingActive = false;
  DecodeParts();
  FField = LocateField(FieldIndex, CurrentValue);
  const std::string& token = FField.Token;
  if (!IsTwoDigitToken(token) && token != "yyyy") return;
  const int start = FField.Start;
  const char letter = token[0];
  const std::string text = Text();
  // The caret has moved past the start, so one digit stands for the whole value: "3" is day 3, and
  // "5" in "yy" is 2005 with FEpoch 1950. A 0 leaves day and month unchanged.
  if (token != "yyyy" && SelStart() != start) {
    const int a = std::max(DigitAt(text, start), 0);
    if (letter == 'y')
      F.Year = ExpandTwoDigitYear(a);
    else if ((letter != 'd' && letter != 'm') || a != 0)
      SetPart(letter, a);
  } else {
    // In a "yyyy" field the caret's distance from the start is the count of typed digits. For a
    // two-digit field this branch means that none was typed.
    const int typed = std::clamp(SelStart() - start, 0, 3);
    int y = 0;
    for (int i = 0; i < typed; ++i) y = y * 10 + std::max(DigitAt(text, start + i), 0);
    // "000" is no year, so the text is rebuilt and F.Year is not changed.
    if (typed == 3 && y == 0) {
      RefreshText();
      SelectField();
      MarkModified(true);
      return;
    }
    // One or two digits are a short year, so "24" becomes 2024 with FEpoch 1950, while "199" is
    // taken as it stands.
    if (typed < 3 && letter == 'y') y = ExpandTwoDigitYear(y);
    if (typed == 0 && letter == 'd') y = F.Day;
    if (typed == 0 && letter == 'm') y = F.Month;
    if (typed == 0 && letter == 'h') y = F.Hour;
    if ((letter != 'd' && letter != 'm') || y != 0) {
      // With nothing typed, y is already a 24-hour value and needs no conversion.
      if (letter == 'h' && typed == 0)
        F.Hour = y;
      else
        SetPart(letter, y);
    }
  }
  WriteParts();
  RefreshText();
  SelectField();
  MarkModified(true);
}

// Moves to the next month whose name starts with Key, wrapping to January: in English, J goes from
// March to June and from July to January. Returns false when a month name field did not change,
// true for other fields. The letter's case must match.
bool TwwDBCustomDateTimePicker::TypeMonthName(char Key, bool AnyMonth) {
  const std::string& token = FField.Token;
  if (token != "mmm" && token != "mmmm") return true;
  const auto& names =
      token == "mmm" ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames;
  const int current = F.Month;
  auto candidate = [&](int Month) {
    const std::string& name = names[Month - 1];
    // Unless AnyMonth is set, months too short for the current day are passed over, so F finds no
    // February on the 31st.
    return !name.empty() && name[0] == Key &&
           (AnyMonth || F.Day <= DaysInAMonth(std::max(F.Year, 1), Month));
  };
  for (int month = current + 1; month <= 12; ++month)
    if (candidate(month)) {
      StepDate(token, month - current, false);
      break;
    }
  // Also reached when StepDate left the month as it was, not just when no later name matched.
  if (F.Month == current && current > 1)
    for (int month = 1; month < current; ++month)
      if (candidate(month)) {
        StepDate(token, month - current, false);
        if (F.Month != current) break;
      }
  return F.Month != current;
}

// Stays within the current week, looking first after the current day and then before it: in
// English, T goes from Tuesday to Thursday and back.
void TwwDBCustomDateTimePicker::TypeDayName(char Key) {
  const std::string& token = FField.Token;
  if (token != "ddd" && token != "dddd") return;
  TDateTime current = 0, first = 0, last = 0;
  if (!TryEncodeDate(F.Year, F.Month, F.Day, current)) return;
  WeekBounds(current, first, last);
  auto named = [&](TDateTime Day) {
    const int index = DayOfWeek(Day) - 1;
    const std::string& shortName = FormatSettings.ShortDayNames[index];
    const std::string& longName = FormatSettings.LongDayNames[index];
    return (!shortName.empty() && shortName[0] == Key) || (!longName.empty() && longName[0] == Key);
  };
  auto take = [&](TDateTime Day) { DecodeDate(Day, F.Year, F.Month, F.Day); };
  for (TDateTime day = current + 1; day <= last; ++day)
    if (named(day)) {
      // A match past the upper limit ends this search, but an earlier day of the week may still
      // fit.
      if (day <= Trunc(EffectiveMaxDate())) return take(day);
      break;
    }
  for (TDateTime day = first; day < current; ++day)
    if (named(day)) {
      if (day >= Trunc(EffectiveMinDate()) && day <= Trunc(EffectiveMaxDate())) take(day);
      return;
    }
}

// Returns the hour in the half of the day that Key names and changes nothing itself. Hours move by
// 12, so 3 becomes 15; a key that fits neither half returns the hour as it was.
int TwwDBCustomDateTimePicker::TypeAmPm(char Key) const {
  const std::string& token = FField.Token;
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(Key)));
  const int hour = F.Hour;
  const bool morning = hour < 12;
  if (token.size() != 4) {  // "am/pm" and "a/p"
    if (morning && key == 'P') return hour + 12;
    if (!morning && key == 'A') return hour - 12;
    return hour;
  }
  auto initial = [](const std::string& S) {
    return S.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(S[0])));
  };
  const char am = initial(FormatSettings.TimeAMString), pm = initial(FormatSettings.TimePMString);
  // When both locale texts start alike or are empty, the key cannot tell them apart, so each key
  // switches the half.
  if (am == pm) return morning ? hour + 12 : hour - 12;
  if (morning && key == pm) return hour + 12;
  if (!morning && key == am) return hour - 12;
  return hour;
}
