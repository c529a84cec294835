#pragma once
// The desktop's screens and a window's frame on them, for placing top-level windows.

#include <vector>

#include "framework/Types.h"

class TCustomForm;

// The work area of every screen of the desktop (without the panels that reserve its edges),
// the primary screen's first.
std::vector<TRect> ScreenWorkAreas();

// The form's window as the screen shows it: its Left and Top, and its size with the frame the
// window manager draws around it (the frame it had last while hidden; none where nothing
// frames it).
TRect FramedBoundsRect(const TCustomForm* Form);
