// Any text through the readers of dates, times and numbers that edits and options use:
// every reader answers, and a text read as a date, time or number converts without a fault.
// The first line is the text, the second a display format for formatted numbers.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/SysUtils.h"
#include "inspector/wwDateTimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const size_t lineEnd = input.find('\n');
  const std::string text(input.substr(0, lineEnd));
  const std::string format(lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1));

  TDateTime date = 0;
  TextToDateValue(text, date);
  TextToDateValueEpoch(text, date, 1950);
  int pos = 1;
  ReadTime(text, pos, date);
  if (IsDateText(text)) DateTextToValue(text);
  if (IsTimeText(text)) TimeTextToValue(text);
  if (IsDateTimeText(text)) DateTimeTextToValue(text);
  double number = 0;
  IsIntegerText(text);
  if (IsFloatText(text)) TryStrToFloat(text, number);
  FormattedTextToFloat(text, number, format);
  int whole = 0;
  TryStrToInt(text, whole);
  for (int caret : {0, static_cast<int>(text.size() / 2), static_cast<int>(text.size())}) {
    int start = 0, length = 0;
    for (bool timeOnly : {false, true})
      DateTimePartSelection(DateTimePartAtCaret(caret, text, timeOnly), text, timeOnly, start,
                            length);
  }
  return 0;
}
