#pragma once
// The program's icon: the icon of every window and the image of a tray icon that has none of
// its own.

#include <vector>

class TBitmap;

// Takes the icon drawn at each size the desktop may ask for (the nearest one is shown);
// pixels of the colour at an image's bottom-left corner are see-through.
void SetApplicationIcon(const std::vector<const TBitmap*>& Images);
