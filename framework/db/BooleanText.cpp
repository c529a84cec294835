// The one reader of Boolean texts.

#include "framework/db/BooleanText.h"

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

std::optional<Variant> ReadBooleanText(std::string_view Text) {
  const std::string text = Trim(Text);
  // Must come before the loop, where an empty text would match as a beginning of "True".
  if (text.empty()) return Variant();
  for (bool word : {true, false})
    if (SameText(text, std::string_view(word ? "True" : "False").substr(0, text.size())))
      return Variant(word);
  return std::nullopt;
}

Variant ReadAsBoolean(const Variant& Value) {
  if (Value.IsNull()) return Value;
  if (!Value.IsText()) return Variant(Value.AsBoolean());
  return ReadBooleanText(Value.AsString()).value_or(Value);
}

void RaiseNotBoolean(const std::string& Text) {
  throw EConvertError("'" + Text + "' is not a valid boolean value");
}
