// The rich edit control's container callback.

#include "dataaccess/wwRichOle.h"

#include "dataaccess/wwRichEdit.h"
#include "framework/Menus.h"
#include "framework/Messages.h"

int32_t TRichEditOleCallback::GetDragDropEffect(bool Drag, uint32_t KeyState,
                                                uint32_t& Effect) const {
  if (Drag) return S_OK;
  uint32_t wanted = DROPEFFECT_MOVE;
  // Both keys are tested first, because Ctrl+Shift would also satisfy the test for Ctrl alone.
  if ((KeyState & MK_CONTROL) && (KeyState & MK_SHIFT))
    wanted = DROPEFFECT_LINK;
  else if (KeyState & MK_CONTROL)
    wanted = DROPEFFECT_COPY;
  // Copy and move offered (3) with Ctrl held gives 1; with Ctrl+Shift link (4) is not among them,
  // so 3 stays.
  if (Effect & wanted) Effect = wanted;
  return S_OK;
}

int32_t TRichEditOleCallback::GetContextMenu(uintptr_t& Menu) const {
  Menu = 0;
  if (!FRichEdit->FPopupPending || !FRichEdit->PopupMenu()) return S_OK;
  const TPoint at = GetCursorPos();
  TPopupMenu* menu = FRichEdit->GetPopupMenu();
  if (menu) menu->Popup(at.X, at.Y);
  // Used up even when GetPopupMenu gives null; a press without a PopupMenu stays pending.
  FRichEdit->FPopupPending = false;
  return S_OK;
}

int GetRichEditOleInterface(TwwCustomRichEdit* /*RichEdit*/) { return 0; }

int SetRichEditOleCallback(TwwCustomRichEdit* /*RichEdit*/, TRichEditOleCallback* /*Callback*/) {
  return 0;
}
