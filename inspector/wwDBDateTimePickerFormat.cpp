// The picker's format: which format it shows, how the format is cut into tokens, which
// tokens are fields for the picker's kind, and where each field lies in the text. The text
// itself is made by the same walk over the format, so text and fields always agree.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/Edit.h"
#include "framework/db/Fields.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBDateTimePickerLayout.h"

namespace {

// std::tolower is undefined for a negative char, so the character passes through unsigned char
// first.
char Lower(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }

// Letters that may begin a token; the walk copies other characters as they stand. An 'a' is only a
// candidate, because ReadFormatToken still refuses it when no am/pm marker starts there.
bool IsFieldLetter(char C) {
  const char c = Lower(C);
  return c == 'a' || c == 'd' || c == 'h' || c == 'm' || c == 'n' || c == 's' || c == 'y';
}

// The format goes on at Pos with Pattern, compared without case.
bool StartsWithAt(const std::string& Format, size_t Pos, const char* Pattern) {
  // Only the format's side is lowered, so Pattern has to be given in lower case. A pattern that
  // would run past the end of the format does not match.
  for (size_t i = 0; Pattern[i]; ++i)
    if (Pos + i >= Format.size() || Lower(Format[Pos + i]) != Pattern[i]) return false;
  return true;
}

// Pads with zeros but never cuts: 7 in two digits gives "07", while 12 in one digit stays "12".
std::string Padded(int Value, int Digits) {
  std::string text = std::to_string(Value);
  return text.size() < static_cast<size_t>(Digits) ? std::string(Digits - text.size(), '0') + text
                                                   : text;
}

// Replaces every occurrence of From in one left-to-right pass.
std::string ReplaceAll(const std::string& Text, const std::string& From, const std::string& To) {
  std::string result;
  size_t pos = 0;
  // The search goes on after the match in Text and not inside the inserted text, so a replacement
  // that itself contains From is not expanded again.
  for (size_t found; (found = Text.find(From, pos)) != std::string::npos; pos = found + From.size())
    result += Text.substr(pos, found - pos) + To;
  return result + Text.substr(pos);
}

}  // namespace

// Reads the token that starts at Pos, which must lie inside Format, and leaves Pos on the token's
// last character. Callers depend on that, since the ++pos of their own loop then steps past the
// token.
std::string ReadFormatToken(const std::string& Format, size_t& Pos) {
  const char letter = Lower(Format[Pos]);
  if (letter == 'a') {
    for (const char* marker : {"am/pm", "a/p", "ampm"})
      if (StartsWithAt(Format, Pos, marker)) {
        // The marker is copied in the format's own case, because TokenText cuts the shown "am" or
        // "PM" out of the token itself.
        const size_t length = std::char_traits<char>::length(marker);
        std::string token = Format.substr(Pos, length);
        Pos += length - 1;
        return token;
      }
    // Pos has not moved, so LayOutFormat writes this single letter as plain text and goes on
    // behind it.
    return "";
  }
  const size_t start = Pos;
  while (Pos + 1 < Format.size() && Lower(Format[Pos + 1]) == letter) ++Pos;
  // Field tokens come back in lower case, which lets later code compare Token[0] and names such as
  // "mmm" directly.
  std::string token(Pos - start + 1, letter);
  // "mm" right after an hour ("hh:mm") means minutes.
  if (letter == 'm' && token.size() <= 2 && start >= 2 && Lower(Format[start - 2]) == 'h')
    token.assign(token.size(), 'n');
  return token;
}

bool IsAmPmToken(const std::string& Token) { return !Token.empty() && Lower(Token[0]) == 'a'; }

// Replaces the shorthand letters by the formats in FormatSettings. The order matters: "c" goes
// first because the formats it brings in may hold shorthands themselves, and the longer runs go
// before the shorter ones, or "ddddd" would match inside "dddddd" and "t" inside "tt".
std::string ExpandDateTimeFormat(const std::string& Format, bool OmitMidnight) {
  const TFormatSettings& fs = FormatSettings;
  std::string expanded =
      ReplaceAll(Format, "c",
                 OmitMidnight ? fs.ShortDateFormat : fs.ShortDateFormat + " " + fs.LongTimeFormat);
  expanded = ReplaceAll(expanded, "dddddd", fs.LongDateFormat);
  expanded = ReplaceAll(expanded, "ddddd", fs.ShortDateFormat);
  expanded = ReplaceAll(expanded, "tt", fs.LongTimeFormat);
  return ReplaceAll(expanded, "t", fs.ShortTimeFormat);
}

// A token that is no field for the picker's kind still yields text in LayOutFormat; it just cannot
// be selected or edited. The am/pm test stands first because that token may begin with a capital.
bool TokenIsField(const std::string& Token, bool DateFields, bool TimeFields) {
  if (IsAmPmToken(Token)) return TimeFields;
  switch (Token[0]) {
    case 'd':
    case 'm':
    case 'y': return DateFields;
    case 'h':
    case 'n':
    case 's': return TimeFields;
    default: return false;
  }
}

std::string TokenText(const std::string& Token, TDateTime Value, bool TwelveHours) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(Value, year, month, day);
  DecodeTime(Value, hour, minute, second, msec);
  const TFormatSettings& fs = FormatSettings;
  const int length = static_cast<int>(Token.size());
  if (IsAmPmToken(Token)) {
    const bool morning = hour < 12;
    // The length tells the markers apart: "a/p" gives one letter from index 0 or 2, "am/pm" two
    // letters from index 0 or 3, and "ampm" takes the strings in FormatSettings.
    if (length == 3) return Token.substr(morning ? 0 : 2, 1);
    if (length == 5) return Token.substr(morning ? 0 : 3, 2);
    return morning ? fs.TimeAMString : fs.TimePMString;
  }
  switch (Token[0]) {
    case 'd':
      if (length <= 2) return Padded(day, length);
      // DayOfWeek counts from 1 and the name array from 0. A year of 0 means no date was decoded,
      // so the first name is used instead of a computed index.
      return (length == 3 ? fs.ShortDayNames : fs.LongDayNames)[year ? DayOfWeek(Value) - 1 : 0];
    case 'm':
      if (length <= 2) return Padded(month, length);
      // A month of 0 is raised to 1 to keep the index from falling to -1.
      return (length == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[std::max(month, 1) - 1];
    // One or two letters show two digits, so 2007 becomes "07"; three or more show the year in
    // four.
    case 'y': return length <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
    case 'h': {
      // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
      const int shown = TwelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
      return Padded(shown, std::min(length, 2));
    }
    case 'n': return Padded(minute, std::min(length, 2));
    default: return Padded(second, std::min(length, 2));
  }
}

// Makes the text and the field list in one pass. StopAtField counts from 1 and ends the walk just
// behind that field; 0 never equals the count tested, so it lays out the whole format.
TDateTimeLayout LayOutFormat(const std::string& Format, TDateTime Value, bool DateFields,
                             bool TimeFields, int StopAtField) {
  TDateTimeLayout layout;
  // Settled before the walk because the hour usually comes before the marker that decides how it
  // is shown.
  const bool twelveHours = TwwDBCustomDateTimePicker::HasAmPmMarker(Format);
  for (size_t pos = 0; pos < Format.size(); ++pos) {
    std::string token = IsFieldLetter(Format[pos]) ? ReadFormatToken(Format, pos) : "";
    if (token.empty()) {
      layout.Text += Format[pos];
      continue;
    }
    const std::string text = TokenText(token, Value, twelveHours);
    if (TokenIsField(token, DateFields, TimeFields)) {
      // Start is the length of the text so far. TextUpTo holds everything up to and including this
      // field, which callers compare with the shown text to learn whether the field is visible.
      layout.Fields.push_back({static_cast<int>(layout.Text.size()), static_cast<int>(text.size()),
                               token, layout.Text + text});
      if (static_cast<int>(layout.Fields.size()) == StopAtField) {
        layout.Text += text;
        return layout;
      }
    }
    layout.Text += text;
  }
  return layout;
}

// --- The picker's format ---------------------------------------------------------------------

std::string TwwDBCustomDateTimePicker::ResolveFormat(bool WithDefault) const {
  // The picker's own format wins over the field's, and the field's over the defaults. Without
  // WithDefault the caller gets an empty string when neither is set.
  if (!FDisplayFormat.empty()) return FDisplayFormat;
  const auto* field = dynamic_cast<const TDateTimeField*>(Field());
  if (field && !field->DisplayFormat().empty()) return field->DisplayFormat();
  if (!WithDefault) return "";
  const TFormatSettings& fs = FormatSettings;
  const bool isShort = FDateFormat == dfShort;
  // The unbound kind counts only while there is no field; a bound field's data type replaces it.
  TwwDTEditDataType kind = FUnboundDataType;
  if (Field()) {
    const TFieldType type = Field()->DataType();
    kind = type == ftTime ? wwDTEdtTime : type == ftDate ? wwDTEdtDate : wwDTEdtDateTime;
  }
  switch (kind) {
    case wwDTEdtTime: return isShort ? fs.ShortTimeFormat : fs.LongTimeFormat;
    case wwDTEdtDate: return isShort ? fs.ShortDateFormat : fs.LongDateFormat;
    default: return isShort ? "c" : fs.LongDateFormat + " " + fs.LongTimeFormat;
  }
}

// Expands without dropping midnight, so time fields are counted and located even when the shown
// text leaves them out. VisibleFieldCount and IsTextComplete bridge that difference.
std::string TwwDBCustomDateTimePicker::ExpandFormat() const {
  return ExpandDateTimeFormat(ResolveFormat(true), false);
}

bool TwwDBCustomDateTimePicker::HasAmPmMarker(const std::string& Format) {
  return Format.find_first_of("aA") != std::string::npos;
}

// Works on the expanded format and reads whole tokens, so the "mm" of "hh:mm" is read as minutes
// and does not count as a date part.
bool TwwDBCustomDateTimePicker::HasDatePart(const std::string& Format) const {
  if (Format.empty()) return true;
  const std::string expanded = ExpandDateTimeFormat(Format, false);
  for (size_t pos = 0; pos < expanded.size(); ++pos) {
    if (!IsFieldLetter(expanded[pos])) continue;
    const std::string token = ReadFormatToken(expanded, pos);
    if (!token.empty() && (token[0] == 'd' || token[0] == 'y' || token[0] == 'm')) return true;
  }
  return false;
}

// Looks at the unexpanded letters, so T and C count as well: both stand for formats with a time. A
// lone M does not count.
bool TwwDBCustomDateTimePicker::HasTimePart(const std::string& Format) {
  if (Format.empty()) return true;
  return std::any_of(Format.begin(), Format.end(), [](char C) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    return c == 'H' || c == 'N' || c == 'S' || c == 'T' || c == 'C';
  });
}

int TwwDBCustomDateTimePicker::FieldCount(const std::string& Format) const {
  return static_cast<int>(
      LayOutFormat(Format, CurrentValue, !IsTimeKind(), !IsDateKind(), 0).Fields.size());
}

// N counts from 1. A field that does not exist comes back with an empty Token, which callers use
// as the end of the list.
TwwDTFieldLocation TwwDBCustomDateTimePicker::LocateField(int N, TDateTime Value) const {
  const TDateTimeLayout layout =
      LayOutFormat(ExpandFormat(), Value, !IsTimeKind(), !IsDateKind(), N);
  if (N < 1 || static_cast<int>(layout.Fields.size()) < N) return {};
  return layout.Fields[N - 1];
}

std::string TwwDBCustomDateTimePicker::FormatText(const std::string& Format,
                                                  TDateTime Value) const {
  // A value without a fraction is midnight. This matters only for "c", which then shows the date
  // alone.
  const bool midnight = Value - std::trunc(Value) == 0;
  return LayOutFormat(ExpandDateTimeFormat(Format, midnight), Value, !IsTimeKind(), !IsDateKind(),
                      0)
      .Text;
}

bool TwwDBCustomDateTimePicker::IsShortDateTimeFormat() const {
  return IsDateTimeKind() &&
         (FDisplayFormat == "c" || (FDisplayFormat.empty() && FDateFormat == dfShort));
}

// Under the short date-time format the text may end after the date. With "m/d/yyyy h:nn" and the
// text "3/5/2024", the third field's TextUpTo is 8 characters long like the text, so the count is
// 3. It is at least 1, even for an empty text.
int TwwDBCustomDateTimePicker::VisibleFieldCount() const {
  if (!IsShortDateTimeFormat()) return FieldCount(ExpandFormat());
  const size_t shown = Text().size();
  int n = 1;
  for (;; ++n) {
    const TwwDTFieldLocation field = LocateField(n, CurrentValue);
    if (field.Token.empty()) return std::max(n - 1, 1);
    if (field.TextUpTo.size() >= shown) return n;
  }
}

// Compares lengths only: the text is complete when it reaches the end of the last field the format
// has.
bool TwwDBCustomDateTimePicker::IsTextComplete() const {
  if (!IsShortDateTimeFormat()) return true;
  const TwwDTFieldLocation last = LocateField(FieldCount(ExpandFormat()), CurrentValue);
  return Text().size() >= last.TextUpTo.size();
}

void TwwDBCustomDateTimePicker::SelectField() { SelectField(CurrentValue); }

void TwwDBCustomDateTimePicker::SelectField(TDateTime Value) {
  // A new selection can be typed over again, so the block on further digits set by TypeDigitKey
  // ends here.
  FilledToEnd = false;
  if (!CanModifyValue()) {
    // A picker that cannot be changed has no current field to show, so its whole text is selected;
    // with the list open nothing is.
    SelectAll();
  } else if (IsDroppedDown()) {
    SetSelStart(0);
    SetSelLength(0);
  } else {
    const TwwDTFieldLocation field = LocateField(FieldIndex, Value);
    SetSelStart(field.Start);
    SetSelLength(field.Length);
  }
  HidePickerCaret();
}
