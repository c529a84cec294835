/*
 * Adds an edit mask, an undo value and change checks to the plain edit. The text holds the mask's
 * literals and blanks, and EditValue and SetEditValue convert between it and the bare value.
 * Entering stores the text for Reset, and leaving validates it.
 */
#include "framework/MaskEdit.h"

#include "framework/Keyboard.h"

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
  if (Value == FEditMask) return;
  // Read before the mask changes, since the old mask is needed to take its literals and blanks out
  // of the text.
  const std::string value = EditValue();
  FEditMask = Value;
  if (IsMasked()) SetText(TEditMask(FEditMask).Format(value));
  Invalidate();
}

std::string TCustomMaskEdit::EditValue() const {
  return IsMasked() ? TEditMask(FEditMask).ValueOf(Text()) : Text();
}

void TCustomMaskEdit::SetEditValue(const std::string& Value) {
  SetText(IsMasked() ? TEditMask(FEditMask).Format(Value) : Value);
}

void TCustomMaskEdit::Reset() {
  if (!Modified()) return;
  SetEditText(FOldValue);
  SetModified(false);
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  const int missing = TEditMask(FEditMask).FirstMissing(Text());
  if (missing < 0) return;
  SelectMaskPosition(missing);
  throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::CMEnter(TMessage& Message) {
  // Stored before the inherited handling, so a change made during it can still be reverted by
  // Reset.
  FOldValue = EditText();
  TCustomEdit::CMEnter(Message);
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
  // An exception here skips the inherited exit handling.
  ValidateEdit();
  TCustomEdit::CMExit(Message);
}

namespace {

// The messages by which the user changes the text.
bool Modifies(const TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: return true;
    case WM_CHAR:
      return Message.WParam >= 0x20 || Message.WParam == '\b' || Message.WParam == 22 ||
             Message.WParam == 24 || Message.WParam == 26 || Message.WParam == '\r';
    // Delete needs its own case because it arrives as a key press without a WM_CHAR.
    case WM_KEYDOWN: return Message.WParam == VK_DELETE;
    default: return false;
  }
}

}  // namespace

void TCustomMaskEdit::DefaultHandler(TMessage& Message) {
  // A refused change is dropped before masked typing or the inherited edit sees it. EditCanModify
  // is not asked for a read-only edit.
  if (Modifies(Message) && !ReadOnly() && !EditCanModify()) return;
  if (IsMasked() && HandleMaskedInput(Message)) return;
  TCustomEdit::DefaultHandler(Message);
}
