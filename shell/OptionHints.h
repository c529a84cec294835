#pragma once
// The one-sentence explanations the option inspectors show for their rows.

#include <string>

// The hint of the option row with the given key (TagString), compared exactly; empty for a
// key without one.
std::string GetOptionHint(const std::string& Key);
