#pragma once
// The settings dialogs of the capture window, made of the framework's controls and shown
// modally through its dialog entry point (so a test answers them like a person would).
//
// The format dialog: the list "ListBoxSizes" of the sizes ("320 x 240"), the current one
// selected, and the buttons "ButtonOK" and "ButtonCancel".
// The source dialog: per control a caption and a track bar ("TrackBar" + the control's name
// without blanks) or, for a switch, a toggle button ("Switch" + the name), each change
// applied at once; the button "ButtonClose". Enter and Escape answer both dialogs.

#include <functional>
#include <vector>

#include "platform/CaptureDriver.h"

// True, with the size in Chosen, when the user picked a size and pressed OK.
bool RunFrameSizeDialog(const std::vector<TFrameSize>& Sizes, TFrameSize Current,
                        TFrameSize& Chosen);
// Apply(Id, Value) is called on the GUI thread for every change the user makes.
void RunControlsDialog(std::vector<TCaptureControl> Controls,
                       const std::function<void(int Id, int Value)>& Apply);
