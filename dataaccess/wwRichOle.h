#pragma once
// The container side of the rich edit control's embedded objects. The desktop here has no
// object interface for rich text, so the control cannot fetch one: every control works as
// with reoDisableOLE and embeds nothing. What keeps a meaning is the container's callback:
// the effect a drop of text gets from the keys held, and the control's own pop-up menu,
// shown once for each press of the mouse.

#include <cstdint>

class TwwCustomRichEdit;

// Effects of a drop: a set of these bits.
constexpr uint32_t DROPEFFECT_NONE = 0;
constexpr uint32_t DROPEFFECT_COPY = 1;
constexpr uint32_t DROPEFFECT_MOVE = 2;
constexpr uint32_t DROPEFFECT_LINK = 4;

// Answers of the callback.
constexpr int32_t S_OK = 0;

class TRichEditOleCallback {
 public:
  explicit TRichEditOleCallback(TwwCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}

  // Drag is set when the drag starts (the effects are then left as offered). Otherwise the
  // keys of KeyState (MK_ flags) choose link (Ctrl+Shift), copy (Ctrl) or move; Effect
  // becomes that one alone when it offers it, else stays.
  int32_t GetDragDropEffect(bool Drag, uint32_t KeyState, uint32_t& Effect) const;
  // Shows the control's pop-up menu at the mouse when a press of the mouse is waiting for
  // it and the control has one; the press is then used up. Menu (a menu of the desktop's
  // own) is always none.
  int32_t GetContextMenu(uintptr_t& Menu) const;

 private:
  TwwCustomRichEdit* FRichEdit;
};

// Fetch the control's object interface and register its callback; 0 when the desktop gives
// none, which is always the case here.
int GetRichEditOleInterface(TwwCustomRichEdit* RichEdit);
int SetRichEditOleCallback(TwwCustomRichEdit* RichEdit, TRichEditOleCallback* Callback);
