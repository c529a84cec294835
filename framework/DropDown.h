#pragma once
// What every drop-down edit does alike, whichever control set it belongs to: the keys that
// open and close its list, and the window bounds outside of which a click closes the list.

#include <cstdint>

#include "framework/Keyboard.h"
#include "framework/Types.h"

class TWinControl;

// The window of a control in screen coordinates, its border included.
TRect ScreenBounds(const TWinControl* Control);

// F4, or Alt with the up or down arrow, opens the list or closes a shown one taking its value;
// Enter or Escape without Alt closes a shown list, taking or dropping its value. Clears Key and
// answers true when it acted on it. Edit offers IsDroppedDown(), DropDown() and CloseUp(bool).
template <class TDropDownEdit>
bool HandleDropDownKey(TDropDownEdit& Edit, uint16_t& Key, bool Alt) {
  if ((Key == VK_F4 && !Alt) || ((Key == VK_UP || Key == VK_DOWN) && Alt)) {
    if (Edit.IsDroppedDown())
      Edit.CloseUp(true);
    else
      Edit.DropDown();
  } else if ((Key == VK_RETURN || Key == VK_ESCAPE) && !Alt && Edit.IsDroppedDown()) {
    Edit.CloseUp(Key == VK_RETURN);
  } else {
    return false;
  }
  Key = 0;
  return true;
}
