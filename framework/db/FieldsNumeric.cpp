// The number fields: their ranges, the characters an editor takes, and their display formats.

#include <cstdint>
#include <limits>

#include "framework/db/Fields.h"
#include "framework/db/TypedText.h"

namespace {

// The limits and default width of an integer field, chosen by its data type. ConvertValue checks a
// number against the limits before it is accepted, and DefaultWidth takes the width from the same
// row.
struct TIntegerRange {
  int64_t Min;
  int64_t Max;
  int DisplayWidth;
};

TIntegerRange RangeOf(TFieldType DataType) {
  switch (DataType) {
    case ftSmallint: return {-32768, 32767, 6};
    case ftWord: return {0, 65535, 5};
    case ftLargeint:
      return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 15};
    // Every other type gets the signed 32-bit range. Width 11 just holds "-2147483648".
    default: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 11};
  }
}

}  // namespace

TNumericField::TNumericField(TComponent* AOwner, TFieldType ADataType) : TField(AOwner, ADataType) {
  SetAlignment(TypeAlignment());
}

void TNumericField::SetDisplayFormat(const std::string& Value) {
  // Setting the same format again must not trigger another LayoutChanged.
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  LayoutChanged();
}

// A text the field cannot read, stored by another program, shows as it stands.
std::string TNumericField::GetText(bool Display) const {
  Variant value = Value();
  if (value.IsNull()) return "";
  // Tested before the display format, because FormatFloat needs a number.
  if (value.IsText()) return value.AsString();
  // Only the displayed text uses the format; the editor gets the plain value.
  if (Display && !FDisplayFormat.empty()) return FormatFloat(FDisplayFormat, value.AsFloat());
  return value.AsString();
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType ADataType)
    : TNumericField(AOwner, ADataType) {}

bool TIntegerField::IsValidChar(char InputChar) const {
  // Judges one character without its place, so each character of "1-2" passes here. Whether the
  // whole text is a number is left to ConvertValue.
  return (InputChar >= '0' && InputChar <= '9') || InputChar == '+' || InputChar == '-';
}

Variant TIntegerField::ConvertValue(const Variant& Value) const {
  const Variant read = ConvertToFieldType(Value, DataType());
  if (read.IsNull()) return read;
  const int64_t number = read.AsInteger();
  TIntegerRange range = RangeOf(DataType());
  // The check is made on 64 bits, before any narrowing: 70000 for an ftWord field is refused, not
  // wrapped to 4464. Both limits are themselves allowed, and a null has already returned above.
  if (number < range.Min || number > range.Max)
    DatabaseError(IntToStr(number) + " is not a valid value for field '" + DisplayName() +
                  "'. The allowed range is " + IntToStr(range.Min) + " to " + IntToStr(range.Max));
  return Variant(number);
}

int TIntegerField::DefaultWidth() const { return RangeOf(DataType()).DisplayWidth; }

bool TFloatField::IsValidChar(char InputChar) const {
  // The separator is looked up on each call, so a change to FormatSettings applies at once. E and
  // e allow exponents such as 1E5.
  return (InputChar >= '0' && InputChar <= '9') || InputChar == '+' || InputChar == '-' ||
         InputChar == FormatSettings.DecimalSeparator || InputChar == 'E' || InputChar == 'e';
}

Variant TFloatField::ConvertValue(const Variant& Value) const {
  const Variant read = ConvertToFieldType(Value, DataType());
  return read.IsNull() ? read : Variant(read.AsFloat());
}
