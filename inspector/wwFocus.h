#pragma once
// Whether a control can be given the focus now. A control whose write
// failed as it lost the focus keeps the user in it, but only where it can: a record gone back
// hides a grid's cell control, and a form closing hides its controls, as they lose the focus.
// Focusing one of those would raise and put its own error in place of the one being told.

class TWinControl;

// The control, its parents and its form are shown and enabled (a control on no form: never).
bool CanTakeFocus(const TWinControl* Control);
