/*
 * Classifies and rewrites link text by plain string tests that ignore case in scheme names.
 */
#include "grid/wwURLLink.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string Text) {
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Text;
}

}  // namespace

std::string WithMailToPrefix(const std::string& Address) {
  if (Lower(Address).find("mailto:") != std::string::npos) return Address;
  const size_t at = Address.find('@');
  const size_t dot = Address.find('.');
  if (at == std::string::npos || at == 0 || dot == std::string::npos || at > dot) return Address;
  return "MailTo:" + Address;
}

bool IsOpenableLink(const std::string& Address) {
  const std::string lower = Lower(Address);
  for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
    if (lower.rfind(scheme, 0) == 0) return true;
  return false;
}
