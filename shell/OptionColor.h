#pragma once
// The colour an option row holds, in every form the rows take: a colour's name without its
// "cl" ("Aqua", "None"), the colour combo's text for a colour it added ("RGB: r, g, b") or
// "$" and a hexadecimal number as a hand-edited settings file may have it.

#include <string>

#include "framework/Color.h"

// False, with Color untouched, for a text that is none of these forms.
bool OptionTextToColor(const std::string& Text, TColor& Color);
