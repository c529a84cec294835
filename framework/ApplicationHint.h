#pragma once
// The application's tooltips: when the mouse rests over a control whose ShowHint is on for
// the application's HintPause, the short part of its hint shows in a hint window below the
// pointer, until the pointer leaves the control, a button is pressed, HintHidePause passes
// or the application cancels the hint.

#include <functional>

#include "framework/Object.h"

class TControl;
class THintWindow;

// The class of the windows that show the application's hints, and how to make one.
struct THintWindowClass {
  const TClassInfo* Info = nullptr;
  std::function<THintWindow*()> Create;

  bool operator==(const THintWindowClass& Other) const { return Info == Other.Info; }
};

template <class C>
THintWindowClass HintWindowClassOf() {
  return {C::StaticClassInfo(), [] { return static_cast<THintWindow*>(new C(nullptr)); }};
}

// The class of the next hint window the application shows; THintWindow at the start.
THintWindowClass ApplicationHintWindowClass();
void SetApplicationHintWindowClass(const THintWindowClass& Value);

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
