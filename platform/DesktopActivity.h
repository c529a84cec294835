#pragma once
// What the person at the desktop is doing, as the screen-saver mode watches it: where the
// pointer is and which keys and mouse buttons are down, over the whole desktop and not only
// over this program's windows. On X11 it asks the display server; a desktop that does not let
// a program watch its input (Wayland, no display at all) gives no source. GUI thread only.

#include <bitset>
#include <functional>
#include <memory>

#include "framework/Types.h"

// The desktop's input at one moment. Key codes run from 0 to 254: the mouse buttons are
// 1 (left), 2 (right) and 4 (middle), the keyboard's keys the display's key codes from 8 on.
struct TDesktopInput {
  TPoint Cursor{0, 0};
  std::bitset<255> KeysDown;
};

class TDesktopActivity {
 public:
  virtual ~TDesktopActivity() = default;
  // False when the desktop did not answer.
  virtual bool Read(TDesktopInput& Input) = 0;
};

using TDesktopActivityFactory = std::function<std::unique_ptr<TDesktopActivity>()>;

// The source of this desktop; none where it cannot be watched.
std::unique_ptr<TDesktopActivity> OpenDesktopActivity();

// For tests: OpenDesktopActivity answers what Factory makes from now on; an empty factory
// gives the desktop's own source back. Returns the factory installed before.
TDesktopActivityFactory SetDesktopActivityFactory(TDesktopActivityFactory Factory);
