#pragma once
// How a field of a typed kind (a number, a Boolean, a date or a time) reads a text: one way for
// a text another program stored and for one the program assigns, so that what is written reads
// back as it was meant, and a text the field cannot read is kept and shown as it stands
// instead of making a reader raise.

#include <optional>
#include <string>
#include <string_view>

#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

// Whether a field of DataType holds values of its own kind rather than texts or bytes.
bool IsTypedFieldType(TFieldType DataType);

// A text as a field of DataType reads it, blanks around ignored: a blank text is null; a text
// naming a value of the kind is that value (a number in the locale's form or the stored one;
// a date, a time or both in the locale's form or ISO-8601, a date field taking no time alone
// and a time field no date alone; a Boolean as ReadBooleanText reads it); any other text,
// nothing. A field of no typed kind reads every text as it stands.
std::optional<Variant> ReadTypedText(std::string_view Text, TFieldType DataType);
// A value as a field of DataType reads it: null stays null, a number stays a number (a Boolean
// field reads it as True unless 0), a text ReadTypedText reads is its value, and any other
// text stays that text.
Variant ReadAsFieldType(const Variant& Value, TFieldType DataType);
// A value assigned to a field of DataType: ReadAsFieldType's value, raising RaiseNotOfType's
// error for a text it cannot read.
Variant ConvertToFieldType(const Variant& Value, TFieldType DataType);
// Raises EConvertError saying that Text is no value of DataType's kind.
[[noreturn]] void RaiseNotOfType(const std::string& Text, TFieldType DataType);

// "True" or "False" or a beginning of either ("T", "fal"), in any case, blanks around ignored:
// that Boolean; a blank text: null (an empty Variant); any other text: nothing.
std::optional<Variant> ReadBooleanText(std::string_view Text);
// Raises EConvertError "'<Text>' is not a valid boolean value".
[[noreturn]] void RaiseNotBoolean(const std::string& Text);
