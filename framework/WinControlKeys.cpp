// The key messages of windowed controls: KeyDown, KeyPress and KeyUp with the form's preview,
// the keys a control leaves to its form, and the control's own behaviour after them.

#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Utf8.h"
#include "framework/WinControl.h"

// Answers whether the message was a key message, not whether a handler used up the key; that shows
// in Message.Result.
bool TWinControl::DispatchKeys(TMessage& Message) {
  switch (Message.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(Message); return true;
    case CN_KEYUP:
    case CN_SYSKEYUP: CNKeyUp(Message); return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(Message); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(Message); return true;
    case WM_CHAR: WMChar(Message); return true;
    case WM_GETDLGCODE: WMGetDlgCode(Message); return true;
    case CM_DIALOGKEY: CMDialogKey(Message); return true;
    default: return false;
  }
}

// The form's preview and then the control get the same key variable, so either can change it or
// end it by setting it to 0. A form that is itself the target skips the preview, or its handler
// would run twice for one key.
bool TWinControl::DoKeyDown(TMessage& Message) {
  auto key = static_cast<uint16_t>(Message.WParam);
  TShiftState shift = KeyDataToShiftState(Message.LParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview)
    static_cast<TWinControl*>(form)->KeyDown(key, shift);
  if (key != 0 && !ControlStyle.Contains(csNoStdEvents)) KeyDown(key, shift);
  // Later steps read the key from the message, so a replaced key counts from here on: if a handler
  // turned VK_RETURN into VK_TAB, OfferDialogKey treats it as Tab.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  auto key = static_cast<uint16_t>(Message.WParam);
  TShiftState shift = KeyDataToShiftState(Message.LParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview) static_cast<TWinControl*>(form)->KeyUp(key, shift);
  if (key != 0 && !ControlStyle.Contains(csNoStdEvents)) KeyUp(key, shift);
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  auto code = static_cast<char32_t>(Message.WParam);
  // The handlers take a single char, so a code from 0x80 up is shown to them as the first byte of
  // its UTF-8 form: U+00E9 arrives as 0xC3.
  const char typed = code < 0x80 ? static_cast<char>(code) : Utf8Encode(code)[0];
  char key = typed;
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview) static_cast<TWinControl*>(form)->KeyPress(key);
  if (key != 0 && !ControlStyle.Contains(csNoStdEvents)) KeyPress(key);
  // Written back only after a change; otherwise an untouched U+00E9 would be cut down to 0xC3. The
  // unsigned cast keeps a byte above 0x7F from turning negative.
  if (key != typed) Message.WParam = static_cast<unsigned char>(key);
  return key == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
  // The order matters: the event handlers come first, then the form's dialog keys, then the
  // accelerators, and the first taker stops the rest and the default handling.
  if (DoKeyDown(Message) || OfferDialogKey(Message) || OfferAccelerator(Message)) {
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
  if (DoKeyUp(Message)) {
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (DoKeyPress(Message)) {
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

bool TWinControl::OfferDialogKey(const TMessage& Message) {
  unsigned wanted;
  switch (Message.WParam) {
    case VK_TAB: wanted = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: wanted = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL: wanted = DLGC_WANTALLKEYS; break;
    default: return false;
  }
  // The control is asked first, and a key it claims stays with it. Only the flag of this key's
  // group counts: an answer of DLGC_WANTARROWS alone keeps VK_LEFT but still offers VK_TAB to the
  // form.
  if (Perform(WM_GETDLGCODE, 0, 0) & wanted) return false;
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0;
}

void TWinControl::CMDialogKey(TMessage& Message) { Broadcast(Message); }

namespace {

// Offers the accelerator to Parent's controls and theirs, in order; true once one took it.
bool SendDialogChar(const TWinControl* Parent, intptr_t Key) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    // Skipping here also skips everything inside the control, so an accelerator cannot reach a
    // control within a hidden or disabled panel.
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->Perform(CM_DIALOGCHAR, Key, 0) != 0) return true;
    if (auto* inner = dynamic_cast<TWinControl*>(control); inner && SendDialogChar(inner, Key))
      return true;
  }
  return false;
}

}  // namespace

bool TWinControl::OfferAccelerator(const TMessage& Message) {
  if (Message.Msg != WM_SYSKEYDOWN) return false;
  const intptr_t key = Message.WParam;
  // Letter and digit keys have the codes of their upper-case characters. The upper bounds matter:
  // VK_F4 is 0x73, the code of 's', and falls outside both ranges, so Alt+F4 goes on to the
  // default handling.
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  TCustomForm* form = GetParentForm(this);
  return form && SendDialogChar(form, key);
}
