#pragma once
// How a Boolean field reads a text and a value, one way for a value another program stored and
// for one the program assigns, so that what is written reads back as it was meant.

#include <optional>
#include <string>
#include <string_view>

#include "framework/db/Variant.h"

// "True" or "False" or a beginning of either ("T", "fal"), in any case, blanks around ignored:
// that Boolean; a blank text: null (an empty Variant); any other text: nothing.
std::optional<Variant> ReadBooleanText(std::string_view Text);
// A value as a Boolean field reads it: null stays null, a number is True unless 0, a text
// ReadBooleanText reads is its Boolean or null, and any other text stays that text.
Variant ReadAsBoolean(const Variant& Value);
// Raises EConvertError "'<Text>' is not a valid boolean value".
[[noreturn]] void RaiseNotBoolean(const std::string& Text);
