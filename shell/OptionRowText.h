#pragma once
// The text of an option row, found by its key (TagString), as the settings file and the option
// handlers read and write it.

#include <string>

class TwwDataInspector;

// The row's text; empty when the inspector has no row of that key.
std::string OptionText(TwwDataInspector* Inspector, const std::string& Key);
// A row that does not exist is left unwritten.
void SetOptionText(TwwDataInspector* Inspector, const std::string& Key, const std::string& Text);
