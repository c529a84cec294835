#pragma once
// Whether a settings file can be taken as one before it is loaded, and setting aside one
// that cannot, so that the settings written at the next exit never replace the user's data.

#include <string>

// Why the file at Path is no settings file, or "" when it is one (a missing or empty file
// is). Faults: it cannot be read (no rights, or a folder in its place), it holds a NUL byte,
// or it has none of the sections "Image", "Options", "Relay". Text that is not UTF-8 is no
// fault: settings files of old were written in the desktop's 8-bit code page.
std::string SettingsFileFault(const std::string& Path);

// Renames the file at Path to Path + ".bad", or the first free of ".bad1", ".bad2", ...
// (up to ".bad99", which is replaced once every name is taken). Returns the new name, or ""
// when the file could not be renamed.
std::string SetSettingsFileAside(const std::string& Path);
