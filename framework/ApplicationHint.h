#pragma once
// The application's tooltips: when the mouse rests over a control whose ShowHint is on for
// the application's HintPause, the short part of its hint shows in a hint window below the
// pointer, until the pointer leaves the control, a button is pressed, HintHidePause passes
// or the application cancels the hint.

class TControl;
class THintWindow;

// Told by the mouse input after each mouse message: Control is under the pointer (nil when
// it left the program's windows); Pressed when the message was a button press.
void ApplicationHintMouse(TControl* Control, bool Pressed);
// Hides a shown hint and forgets the control, so that the next mouse message over it waits
// HintPause again and shows its hint as it is then.
void CancelApplicationHint();
// Told by a control that goes away.
void ApplicationHintControlFreed(TControl* Control);
// The window showing the hint, or nil while none is shown.
THintWindow* ApplicationHintWindow();
