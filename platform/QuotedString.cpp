/*
 * Quotes in one pass over the bytes, so a"b becomes "a\"b".
 */
#include "platform/QuotedString.h"

std::string DoubleQuoted(const std::string& Text) {
  std::string quoted = "\"";
  for (char c : Text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}
