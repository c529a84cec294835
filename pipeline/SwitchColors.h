#pragma once
// The colours of the buttons that switch a cycle or motion detection on and off.

#include "framework/Color.h"

constexpr TColor kCycleOnColor = clLime;
constexpr TColor kCycleOffColor = 0xC0DCC0;
// A cycle that is on but whose last run failed.
constexpr TColor kCycleFailingColor = clRed;

// The motion button shows off as a cycle's button does, and greyed while no source gives
// motion to detect.
constexpr TColor kMotionOffColor = kCycleOffColor;
constexpr TColor kMotionUnavailableColor = 0xDDDDDD;
