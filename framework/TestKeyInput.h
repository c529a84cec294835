#pragma once
// Synthetic keyboard input for tests: keys go through the windowing system's event path to
// the form of the control named, where the control holding the focus gets them, as a
// person's typing would. The form must be shown.

#include <cstdint>
#include <string>

#include "framework/Control.h"

namespace TestInput {

void KeyDown(TControl* Control, uint16_t Key, TShiftState Shift = {});
void KeyUp(TControl* Control, uint16_t Key, TShiftState Shift = {});
// Down and up.
void KeyPress(TControl* Control, uint16_t Key, TShiftState Shift = {});
// Down and up, waiting in the queue as keys the windowing system has not handed out yet: they
// reach the focused control when messages are next processed.
void QueueKeyPress(TControl* Control, uint16_t Key, TShiftState Shift = {});
// Types each character of the UTF-8 Text with the key (and Shift) that types it; characters
// without a key of their own arrive as VK_PACKET.
void TypeText(TControl* Control, const std::string& Text);

}  // namespace TestInput
