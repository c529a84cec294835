// Splitting ";"-separated lists of field names.

#include "framework/db/FieldNames.h"

#include "framework/SysUtils.h"

// Cuts at each semicolon, trims the parts and drops empty ones: "A; B;;" gives "A" and "B".
// Duplicates stay, and an empty text gives an empty list.
std::vector<std::string> SplitFieldNames(const std::string& Names) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= Names.size()) {
    size_t end = Names.find(';', start);
    if (end == std::string::npos) end = Names.size();
    std::string name = Trim(Names.substr(start, end - start));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}
