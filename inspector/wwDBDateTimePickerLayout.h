#pragma once
// The token walk over a date-time format that both the picker's text and the places of its
// fields come from.

#include <string>
#include <vector>

#include "framework/SysUtils.h"
#include "inspector/wwDBDateTimePicker.h"

// The text of a format for one value, and the fields met on the way.
struct TDateTimeLayout {
  std::string Text;
  std::vector<TwwDTFieldLocation> Fields;
};

// Reads the token at Pos, which holds a field letter (a, d, h, m, n, s or y in any case);
// Pos ends on its last character. Letters come back in lower case ("m" after an hour as
// "n"), AM/PM markers ("am/pm", "a/p", "ampm") as written; an "a" that starts no marker
// gives "".
std::string ReadFormatToken(const std::string& Format, size_t& Pos);
bool IsAmPmToken(const std::string& Token);
// Replaces "c", "dddddd", "ddddd", "tt" and "t" by the locale's formats; with OmitMidnight
// "c" stands for the short date alone.
std::string ExpandDateTimeFormat(const std::string& Format, bool OmitMidnight);
// Whether the token is a field when the kind edits dates and (or) times.
bool TokenIsField(const std::string& Token, bool DateFields, bool TimeFields);
// What the token shows for Value.
std::string TokenText(const std::string& Token, TDateTime Value, bool TwelveHours);
// Walks the (expanded) format for Value, stopping after field StopAtField (0: the whole
// format).
TDateTimeLayout LayOutFormat(const std::string& Format, TDateTime Value, bool DateFields,
                             bool TimeFields, int StopAtField);
