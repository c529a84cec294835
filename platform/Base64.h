#pragma once
// Base64 text of bytes and back (the standard alphabet with "=" padding).

#include <optional>
#include <string>
#include <string_view>

std::string EncodeBase64(std::string_view Bytes);
// Nothing when Text is not base64 (a stray character, a wrong length or misplaced padding).
std::optional<std::string> DecodeBase64(std::string_view Text);
