#pragma once
// Internal to the framework: the picture of a drag, drawn over every window of the program.

#include "framework/Types.h"

class TBitmap;

// Shows Image with its top-left at a screen position, leaving out the pixels that are white
// in Mask (nil: none); a nil Image takes the picture away.
void SetDragOverlay(TBitmap* Image, TBitmap* Mask, TPoint ScreenPos);
