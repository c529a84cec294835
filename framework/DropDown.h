#pragma once
// What every drop-down edit does alike, whichever control set it belongs to: the keys that
// open and close its list, the window bounds outside of which a click closes the list, the
// list following the edit when the edit's form moves on the screen, and the wheel scrolling
// a shown list.

#include <cstdint>

#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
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

// A shown list lies on the screen against its edit, so when the edit's form moves (placed by
// the window manager after the list opened, or dragged while the list is shown) Place puts the
// list again by the edit's own rules. Answers true when Message was that move
// (CM_WINDOWMOVED). Edit offers IsDroppedDown().
template <class TDropDownEdit, class TPlace>
bool FollowFormMove(const TDropDownEdit& Edit, const TMessage& Message, TPlace&& Place) {
  if (Message.Msg != CM_WINDOWMOVED) return false;
  if (Edit.IsDroppedDown()) Place();
  return true;
}

// The wheel follows the focus, which stays in the edit while its list is shown: a turn then
// scrolls the list, not the edit's parent beneath it. Answers true when Message was that turn.
// Edit offers IsDroppedDown(); List() answers the shown list's window.
// A turn the list has no use for (less than a notch, or none: a sideways swipe) goes from the
// list to its parent, the edit, and would come back here without end: it is used up instead.
template <class TDropDownEdit, class TList>
bool PassWheelToList(const TDropDownEdit& Edit, TMessage& Message, TList&& List) {
  if (Message.Msg != WM_MOUSEWHEEL || !Edit.IsDroppedDown()) return false;
  static bool passing = false;
  if (passing) return true;
  passing = true;
  const TScopeExit passed([] { passing = false; });
  Message.Result = List()->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
  return true;
}
