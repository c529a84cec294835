// The one reader of texts for the typed fields.

#include "framework/db/TypedText.h"

#include <charconv>
#include <cmath>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "framework/db/Fields.h"
#include "framework/db/SQLiteStatement.h"

namespace {

bool IsDateTimeKind(TFieldType DataType) {
  return DataType == ftDate || DataType == ftTime || DataType == ftDateTime ||
         DataType == ftTimeStamp;
}

bool IsWholeKind(TFieldType DataType) {
  return DataType == ftSmallint || DataType == ftInteger || DataType == ftWord ||
         DataType == ftAutoInc || DataType == ftLargeint;
}

bool IsFractionKind(TFieldType DataType) {
  return DataType == ftFloat || DataType == ftCurrency || DataType == ftBCD || DataType == ftFMTBcd;
}

std::optional<Variant> ReadWholeText(std::string_view Text) {
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  int64_t whole = 0;
  const char* end = Text.data() + Text.size();
  const auto [stop, error] = std::from_chars(Text.data(), end, whole);
  if (Text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return Variant(whole);
}

// The locale's form, or the form other programs store (a point before the decimals).
std::optional<Variant> ReadFractionText(std::string_view Text) {
  double number = 0;
  if (TryStrToFloat(Text, number)) return Variant(number);
  const char* end = Text.data() + Text.size();
  const auto [stop, error] = std::from_chars(Text.data(), end, number);
  if (Text.empty() || error != std::errc() || stop != end || !std::isfinite(number))
    return std::nullopt;
  return Variant(number);
}

// What an ISO-8601 text holds: a time when it starts with one, else a date, with a time after it.
TFieldType IsoKind(std::string_view Text) {
  if (Text.size() >= 5 && Text[2] == ':') return ftTime;
  return Text.size() > 10 ? ftDateTime : ftDate;
}

// A date field reads no time alone (it would be the first day of the calendar) and a time field
// no date alone (it would be midnight); a date with a time fits every kind.
bool FitsKind(TFieldType Held, TFieldType DataType) {
  if (DataType == ftDate) return Held != ftTime;
  if (DataType == ftTime) return Held != ftDate;
  return true;
}

bool TryReadDateTime(const std::string& Text, double& Value, TFieldType& Held) {
  if (TryIsoToDateTime(Text, Value)) {
    Held = IsoKind(Text);
    return true;
  }
  return TryTextToDateTime(Text, Value, &Held);
}

// The stored form, the one read most, is tried first as it stands, with no copy.
std::optional<Variant> ReadDateTimeText(std::string_view Text, TFieldType DataType) {
  double value = 0;
  TFieldType held = ftUnknown;
  if (TryIsoToDateTime(Text, value)) {
    held = IsoKind(Text);
  } else {
    const std::string text = Trim(Text);
    if (text.empty()) return Variant();
    if (!TryReadDateTime(text, value, held)) return std::nullopt;
  }
  if (!FitsKind(held, DataType)) return std::nullopt;
  return Variant(value);
}

}  // namespace

bool IsTypedFieldType(TFieldType DataType) {
  return IsDateTimeKind(DataType) || IsWholeKind(DataType) || IsFractionKind(DataType) ||
         DataType == ftBoolean;
}

std::optional<Variant> ReadTypedText(std::string_view Text, TFieldType DataType) {
  if (!IsTypedFieldType(DataType)) return Variant(std::string(Text));
  if (IsDateTimeKind(DataType)) return ReadDateTimeText(Text, DataType);
  const std::string text = Trim(Text);
  if (text.empty()) return Variant();
  if (DataType == ftBoolean) return ReadBooleanText(text);
  if (IsWholeKind(DataType)) return ReadWholeText(text);
  return ReadFractionText(text);
}

Variant ReadAsFieldType(const Variant& Value, TFieldType DataType) {
  if (Value.IsNull()) return Value;
  if (!Value.IsText()) return DataType == ftBoolean ? Variant(Value.AsBoolean()) : Value;
  return ReadTypedText(Value.AsString(), DataType).value_or(Value);
}

Variant ConvertToFieldType(const Variant& Value, TFieldType DataType) {
  const Variant read = ReadAsFieldType(Value, DataType);
  if (read.IsText() && IsTypedFieldType(DataType)) RaiseNotOfType(read.AsString(), DataType);
  return read;
}

void RaiseNotOfType(const std::string& Text, TFieldType DataType) {
  if (DataType == ftBoolean) RaiseNotBoolean(Text);
  const char* kind = IsWholeKind(DataType)      ? "integer value"
                     : IsFractionKind(DataType) ? "floating point value"
                                                : "date and time";
  throw EConvertError("'" + Text + "' is not a valid " + kind);
}

std::optional<Variant> ReadBooleanText(std::string_view Text) {
  const std::string text = Trim(Text);
  if (text.empty()) return Variant();
  for (bool word : {true, false})
    if (SameText(text, std::string_view(word ? "True" : "False").substr(0, text.size())))
      return Variant(word);
  return std::nullopt;
}

void RaiseNotBoolean(const std::string& Text) {
  throw EConvertError("'" + Text + "' is not a valid boolean value");
}
