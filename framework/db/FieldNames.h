#pragma once
// Lists of field names as datasets take them: names separated by ";", blanks around a name
// ignored.

#include <string>
#include <vector>

// The names of Names in order; empty parts are left out.
std::vector<std::string> SplitFieldNames(const std::string& Names);
