#pragma once
// Strings written in double quotes, as HTTP headers and the daemon's options files take them.

#include <string>

// Text in double quotes, each backslash and double quote in it escaped with a backslash.
std::string DoubleQuoted(const std::string& Text);
