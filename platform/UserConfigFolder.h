#pragma once
// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when that is unset.

#include <string>

std::string UserConfigFolder();
