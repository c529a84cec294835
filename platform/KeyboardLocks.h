#pragma once
// Whether Caps Lock and Num Lock are on, as the display server keeps them for the whole
// desktop: a program sees no lock key pressed before it started or while another window had
// the focus. GUI thread only.

#include <string>

struct TKeyboardLocks {
  bool CapsLock = false;
  bool NumLock = false;
};

// False where no X11 server answers (no display, Wayland): the caller then keeps to what
// its own windows saw. Display names the server (":1"); empty means the desktop's (DISPLAY).
bool ReadKeyboardLocks(TKeyboardLocks& Locks, const std::string& Display = "");
