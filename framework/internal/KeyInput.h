#pragma once
// Internal to the framework: how the windowing system's key events become key messages of
// the focused control, and how key code learns that a control it is working on went away.

#include <cstdint>

class QEvent;
class QKeyEvent;
class TWinControl;

// Installs the application event filter behind the thread hooks (Hooks.h), which also keeps
// the key state of GetKeyState.
void InstallInputHooks();

// Records a key (or mouse button) as down or up for GetKeyState.
void SetKeyDown(uint16_t VirtualKey, bool Down);

// The virtual-key code of a key event (VK_PACKET for a key that only carries a character).
uint16_t VirtualKeyOf(const QKeyEvent* Event);
// The key data of a key event (see Keyboard.h).
intptr_t KeyDataOf(const QKeyEvent* Event);

// A key event that reached the window of WindowControl goes to the control holding the focus
// in that window's form, through the key pipeline. Answers false for other events.
bool DeliverKeyInput(TWinControl* WindowControl, QEvent* Event);

// Remembers a control while key or focus code calls into it; Control() turns nil when the
// control is destroyed meanwhile.
class TWinControlWatch {
 public:
  explicit TWinControlWatch(TWinControl* Control);
  ~TWinControlWatch();
  TWinControlWatch(const TWinControlWatch&) = delete;
  TWinControlWatch& operator=(const TWinControlWatch&) = delete;
  TWinControl* Control() const { return FControl; }

 private:
  friend void WinControlDestroyed(TWinControl* Control);
  TWinControl* FControl;
};

// Tells the watches that Control is being destroyed.
void WinControlDestroyed(TWinControl* Control);
