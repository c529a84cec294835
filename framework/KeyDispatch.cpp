// The way of a key from the windowing system (or a posted key message) to a control: the
// preview (CN_KEYDOWN, which can mark the key handled), the key-down message (KeyDown, then
// the form's focus navigation and default buttons, then the control's own behaviour), the
// character the key types (KeyPress, then the control's own behaviour) and the key-up.

#include <QKeyEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/InputHold.h"
#include "framework/internal/KeyInput.h"

namespace {

// The watches now alive: each enters in its constructor and leaves in its destructor, so that
// WinControlDestroyed can find those that follow a dying control.
std::vector<TWinControlWatch*> Watches;

bool IsKeyMessage(unsigned Msg) {
  return Msg == WM_KEYDOWN || Msg == WM_KEYUP || Msg == WM_SYSKEYDOWN || Msg == WM_SYSKEYUP ||
         Msg == WM_CHAR;
}

// Takes one key message through the form's shortcuts, the preview, the message itself and the
// character. A handler at any of these steps may destroy the control, so the watch is asked again
// before Target is next used.
void RunKeyMessage(TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam,
                   unsigned CharCode) {
  TWinControlWatch watch(Target);
  if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN) {
    TCustomForm* form = GetParentForm(Target);
    // Shortcuts are tried on key-down only and before the control sees the key; a match ends it
    // here, with no preview, no KeyDown and no character.
    if (form && form->IsShortCut(static_cast<uint16_t>(WParam), KeyDataToShiftState(LParam)))
      return;
    if (!watch.Control()) return;
  }
  // The preview is the same message offset by CN_BASE, for key-up as well as key-down. A nonzero
  // answer ends the key; WM_CHAR has no preview.
  if (Msg != WM_CHAR && Target->Perform(CN_BASE + Msg, WParam, LParam) != 0) return;
  if (!watch.Control()) return;
  intptr_t used = Target->Perform(Msg, WParam, LParam);
  // The character follows only a WM_KEYDOWN answered with 0, so a key the control used types
  // nothing, and neither does WM_SYSKEYDOWN.
  if (Msg == WM_KEYDOWN && used == 0 && CharCode != 0 && watch.Control())
    Target->Perform(WM_CHAR, CharCode, LParam);
}

// The character a key event types: its text, unless Ctrl or Alt make it a control key.
unsigned CharCodeOf(const QKeyEvent* Event, uint16_t Key, TShiftState Shift) {
  if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    // UCS-4 gives a character beyond 16 bits as one code instead of two surrogates. Only the first
    // character of the text is used.
    QList<uint> text = Event->text().toUcs4();
    if (!text.isEmpty() && text[0] >= 0x20 && text[0] != 0x7F) return text[0];
  }
  // Control keys end up here because their text is below 0x20 or a modifier is held: Enter gives
  // 13, Ctrl+C gives 3. The cast keeps a negative char from turning into a huge code.
  return static_cast<unsigned char>(KeyToChar(Key, Shift));
}

uint16_t KeypadKey(int Key) {
  // Qt::Key_5 gives 0x60 + 5 = 0x65, VK_NUMPAD5. Keys outside this table, such as the keypad's
  // Enter, give 0 and are left to SpecialKey.
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
    return static_cast<uint16_t>(VK_NUMPAD0 + Key - Qt::Key_0);
  switch (Key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

uint16_t SpecialKey(int Key) {
  switch (Key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab. Both become VK_TAB, and the Shift bit of the key data
    // tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Printer: return VK_PRINT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Cancel: return VK_CANCEL;
    default: break;
  }
  // The codes run on without a gap in both sets: F13 gives 0x70 + 12 = 0x7C.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
    return static_cast<uint16_t>(VK_F1 + Key - Qt::Key_F1);
  return 0;
}

TControl* TopLevelOf(TControl* Control) {
  while (Control && Control->Parent()) Control = Control->Parent();
  return Control;
}

// The control that gets a key typed into the window of WindowControl: the focused control
// when it sits in that window, else the form's active control, else the window's control.
TWinControl* KeyTarget(TWinControl* WindowControl) {
  TControl* top = TopLevelOf(WindowControl);
  TWinControl* focus = GetFocus();
  // Focus in another top-level control does not count, so a key typed into this window stays
  // within it.
  if (focus && TopLevelOf(focus) == top) return focus;
  auto* form = dynamic_cast<TCustomForm*>(top);
  if (form && form->ActiveControl()) return form->ActiveControl();
  return form ? form : WindowControl;
}

// A message waiting in the event loop. It holds a watch and not a bare pointer, since the control
// may be destroyed before delivery.
struct TPostedMessage {
  std::unique_ptr<TWinControlWatch> Target;
  TMessage Message;
};

void DeliverPosted(void* Data) {
  // Takes over the object PostMessage allocated, so it is freed on each way out, also when the
  // control is gone and the message is dropped.
  std::unique_ptr<TPostedMessage> posted(static_cast<TPostedMessage*>(Data));
  TWinControl* target = posted->Target->Control();
  if (!target) return;
  const TMessage& m = posted->Message;
  // A key posted while input is held waits with the user's.
  if (IsKeyMessage(m.Msg) && HoldPostedKey(target, m.Msg, m.WParam, m.LParam)) return;
  // Keys take the dispatch route so that a posted key gets the same shortcuts, preview and
  // character as a typed one; other messages go straight to the control.
  if (IsKeyMessage(m.Msg))
    DispatchKeyMessage(target, m.Msg, m.WParam, m.LParam);
  else
    target->Perform(m.Msg, m.WParam, m.LParam);
}

}  // namespace

TWinControlWatch::TWinControlWatch(TWinControl* Control) : FControl(Control) {
  Watches.push_back(this);
}

TWinControlWatch::~TWinControlWatch() { std::erase(Watches, this); }

// To be called while Control is being destroyed. The loop does not stop at the first match,
// because nested key messages and posted ones can each have a watch on the same control.
void WinControlDestroyed(TWinControl* Control) {
  for (TWinControlWatch* watch : Watches)
    if (watch->FControl == Control) watch->FControl = nullptr;
}

uint16_t VirtualKeyOf(const QKeyEvent* Event) {
  int key = Event->key();
  // The keypad comes first: its 5 and the 5 of the top row have the same Qt key, and only the
  // modifier separates VK_NUMPAD5 (0x65) from '5' (0x35).
  if (Event->modifiers() & Qt::KeypadModifier)
    if (uint16_t keypad = KeypadKey(key)) return keypad;
  if (uint16_t special = SpecialKey(key)) return special;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<uint16_t>(key);
  // '?' scans as 0x01BF, Shift in the high byte and VK_OEM_2 in the low one. Only the key is kept,
  // as the shift state travels in the key data.
  if (key > 0x20 && key < 0x7F)
    if (int16_t scan = VkKeyScan(static_cast<char>(key)); scan != -1) return scan & 0xFF;
  // A character without a key on the layout, such as 'é', travels as VK_PACKET; an event without
  // text gives 0, which DeliverKeyInput drops.
  return Event->text().isEmpty() ? 0 : VK_PACKET;
}

intptr_t KeyDataOf(const QKeyEvent* Event) {
  TShiftState shift;
  Qt::KeyboardModifiers modifiers = Event->modifiers();
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  auto data =
      static_cast<uint32_t>(ShiftStateToKeyData(shift, Event->type() == QEvent::KeyRelease));
  if (Event->isAutoRepeat()) data |= KF_REPEAT;
  // Masked to 8 bits so that a large scan code cannot spill into the flags above bit 23. A first
  // press with Shift and scan code 0x26 gives 0x02260001.
  data |= (Event->nativeScanCode() & 0xFF) << 16;
  return static_cast<intptr_t>(data);
}

// False means that there was no control or the event was no key press or release. A key that is
// dropped, having no code or a target that takes no input, still answers true.
bool DeliverKeyInput(TWinControl* WindowControl, QEvent* Event) {
  bool pressed = Event->type() == QEvent::KeyPress;
  if (!WindowControl || (!pressed && Event->type() != QEvent::KeyRelease)) return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  uint16_t vk = VirtualKeyOf(key);
  TWinControl* target = KeyTarget(WindowControl);
  if (vk == 0 || !TakesInput(target)) return true;
  intptr_t data = KeyDataOf(key);
  TShiftState shift = KeyDataToShiftState(data);
  bool alt = shift.Contains(ssAlt);
  unsigned msg = pressed ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  unsigned charCode = pressed ? CharCodeOf(key, vk, shift) : 0;
  // An event without a timestamp leaves the last message time standing.
  if (key->timestamp()) Application->SetMessageTime(static_cast<unsigned>(key->timestamp()));
  GuardedCall(target, [&] { RunKeyMessage(target, msg, vk, data, charCode); });
  return true;
}

// There is no event text here, so the character comes from the layout: WM_KEYDOWN with 0x41 gives
// 'a', or 'A' with the Shift bit set. For other messages it stays 0.
void DispatchKeyMessage(TWinControl* Control, unsigned Msg, intptr_t WParam, intptr_t LParam) {
  unsigned charCode = 0;
  if (Msg == WM_KEYDOWN)
    charCode = static_cast<unsigned char>(
        KeyToChar(static_cast<uint16_t>(WParam), KeyDataToShiftState(LParam)));
  RunKeyMessage(Control, Msg, WParam, LParam, charCode);
}

void PostMessage(TWinControl* Control, unsigned Msg, intptr_t WParam, intptr_t LParam) {
  auto* posted = new TPostedMessage{std::make_unique<TWinControlWatch>(Control),
                                    TMessage{Msg, WParam, LParam, 0}};
  PostToEventLoop(DeliverPosted, posted);
}
