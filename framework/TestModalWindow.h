#pragma once
// The modal window on the screen, for tests on a desktop: how the X server and its window
// manager hold it against the window it belongs to, and closing it as its close button does.

#include <string>

#include "framework/Types.h"

class TControl;

namespace TestInput {

// How the modal window shown now (the uppermost modal dialog, else a form shown modally)
// stands to the form of Owner, once the window manager has handled all asked of it before:
// "above, active, owned" when the server stacks it over the form's window, the window manager
// gives it the keyboard and it names the form's window as its owner (WM_TRANSIENT_FOR); a
// part that does not hold reads "under", "inactive" or "not owned". "no modal window" while
// none is on the screen.
std::string ModalWindowStanding(TControl* Owner);
// Where the screen shows the modal window, its frame with it; empty while none is shown.
TRect ModalWindowFrame();
// Closes the modal window shown now as its frame's close button does; false when none is.
bool CloseModalWindow();

}  // namespace TestInput
