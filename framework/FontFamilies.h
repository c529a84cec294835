#pragma once
// What the font configuration says of the installed font families.

#include <string>
#include <vector>

// The installed families, each once: a family that two foundries provide is one name.
std::vector<std::string> InstalledFontFamilies();

// The installed family of that name (ignoring case), empty when none is installed.
std::string InstalledFontFamily(const std::string& Name);
// The installed family that stands in for a face of the original desktop ("MS Sans Serif",
// "Tahoma", "Courier New", "Times New Roman", ...): the face the name is drawn with here. Empty
// for other names that are not installed, and for an installed family (it stands for itself).
std::string StandInFontFamily(const std::string& Name);
// The family is drawn from outlines, so it scales to any size; false for bitmap-only
// families and for names of no installed family.
bool FontFamilyScalable(const std::string& Family);
