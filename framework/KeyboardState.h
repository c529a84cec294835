#pragma once
// The state of the whole keyboard at once, as the thread keeps it for GetKeyState.

#include <array>
#include <cstdint>

// Indexed by virtual-key code: bit 7 set while the key is down, bit 0 its toggle.
using TKeyboardState = std::array<uint8_t, 256>;

void GetKeyboardState(TKeyboardState& State);
// Makes State the state GetKeyState and GetShiftState read, until the next input changes it.
void SetKeyboardState(const TKeyboardState& State);
