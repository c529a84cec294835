#pragma once
// The user's own folders: configuration ($XDG_CONFIG_HOME, or ~/.config when that is unset)
// and data ($XDG_DATA_HOME, or ~/.local/share).

#include <string>

std::string UserConfigFolder();
std::string UserDataFolder();
