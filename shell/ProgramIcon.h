#pragma once
// The program's icon, drawn in code: a small camera, used for the windows and the tray.

#include <memory>

class TBitmap;

// The camera at Size × Size pixels on a fuchsia background, which the icon leaves clear.
std::unique_ptr<TBitmap> DrawProgramIcon(int Size);
// Makes the camera, at the sizes desktops and trays ask for, the program's icon.
void InstallProgramIcon();
