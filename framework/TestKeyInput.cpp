/*
 * Turns virtual keys and text into Qt key events for the top-level window above a control.
 * KeyDown, KeyUp and KeyPress send them at once, so the handling has run when they return, while
 * QueueKeyPress posts them for a later pass of the event loop. Both ways get key, modifiers and
 * text from Describe. TypeText maps characters back to virtual keys where VkKeyScan finds one and
 * sends events carrying just the text for the rest.
 */
#include "framework/TestKeyInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/WinControl.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/TestModifiers.h"

namespace TestInput {

namespace {

int QtSpecialKey(uint16_t Key) {
  switch (Key) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_APPS: return Qt::Key_Menu;
    case VK_CAPITAL: return Qt::Key_CapsLock;
    case VK_NUMLOCK: return Qt::Key_NumLock;
    case VK_SCROLL: return Qt::Key_ScrollLock;
    default: break;
  }
  // Both sets number the function keys in sequence, so VK_F5 gives Qt::Key_F1 + 4, which is
  // Qt::Key_F5.
  if (Key >= VK_F1 && Key <= VK_F12) return Qt::Key_F1 + (Key - VK_F1);
  // Zero tells Describe to derive the key from its character instead.
  return 0;
}

QWidget* TopWindow(TControl* Control) {
  while (Control->Parent()) Control = Control->Parent();
  auto* top = dynamic_cast<TWinControl*>(Control);
  if (!top) throw EInvalidOperation("Control has no window");
  // The handle must exist before Window() is turned into a widget.
  top->HandleNeeded();
  return WidgetOf(top->Window());
}

void SendKey(TControl* Control, QEvent::Type Type, int QtKey, Qt::KeyboardModifiers Modifiers,
             const QString& Text) {
  QKeyEvent event(Type, QtKey, Modifiers, Text);
  QApplication::sendEvent(TopWindow(Control), &event);
}

// The Qt key and text of a virtual key pressed in a shift state.
void Describe(uint16_t Key, TShiftState Shift, int& QtKey, Qt::KeyboardModifiers& Modifiers,
              QString& Text) {
  Modifiers = QtModifiers(Shift);
  char ch = KeyToChar(Key, Shift);
  // The cast keeps a character above 0x7F from being sign-extended into a wrong code point.
  Text = ch ? QString(QChar(static_cast<unsigned char>(ch))) : QString();
  if ((QtKey = QtSpecialKey(Key))) return;
  // Keypad keys take the code of the character they type without Shift, and the keypad modifier
  // tells them from the main row: a '5' becomes Qt::Key_5 with KeypadModifier.
  if (Key >= VK_NUMPAD0 && Key <= VK_DIVIDE) {
    Modifiers |= Qt::KeypadModifier;
    QtKey = static_cast<unsigned char>(KeyToChar(Key, {}));
    return;
  }
  // Ctrl and Alt are left out here so that they cannot change which key is reported. Letters use
  // the virtual key itself, as Qt::Key_A to Qt::Key_Z are the capitals' codes with or without
  // Shift.
  char shown = KeyToChar(Key, Shift - TShiftState{ssCtrl, ssAlt});
  QtKey = Key >= 'A' && Key <= 'Z' ? Key : static_cast<unsigned char>(shown);
}

void SendVirtualKey(TControl* Control, QEvent::Type Type, uint16_t Key, TShiftState Shift) {
  int qtKey = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  Describe(Key, Shift, qtKey, modifiers, text);
  SendKey(Control, Type, qtKey, modifiers, text);
}

}  // namespace

void QueueKeyPress(TControl* Control, uint16_t Key, TShiftState Shift) {
  int qtKey = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  Describe(Key, Shift, qtKey, modifiers, text);
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(TopWindow(Control), new QKeyEvent(type, qtKey, modifiers, text));
}

void KeyDown(TControl* Control, uint16_t Key, TShiftState Shift) {
  SendVirtualKey(Control, QEvent::KeyPress, Key, Shift);
}

void KeyUp(TControl* Control, uint16_t Key, TShiftState Shift) {
  SendVirtualKey(Control, QEvent::KeyRelease, Key, Shift);
}

void KeyPress(TControl* Control, uint16_t Key, TShiftState Shift) {
  KeyDown(Control, Key, Shift);
  KeyUp(Control, Key, Shift);
}

void TypeText(TControl* Control, const std::string& Text) {
  // UCS-4 keeps a character beyond the 16-bit range as one key press instead of two surrogates.
  for (uint ch : QString::fromUtf8(Text).toUcs4()) {
    int16_t scan = ch < 0x80 ? VkKeyScan(static_cast<char>(ch)) : -1;
    if (scan == -1) {
      QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
      SendKey(Control, QEvent::KeyPress, Qt::Key_unknown, {}, text);
      SendKey(Control, QEvent::KeyRelease, Qt::Key_unknown, {}, text);
      continue;
    }
    TShiftState shift;
    // The low byte is the virtual key and the bits above it the shift state: 0x141 presses key
    // 0x41 with Shift.
    if (scan & 0x100) shift.Include(ssShift);
    if (scan & 0x200) shift.Include(ssCtrl);
    KeyPress(Control, static_cast<uint16_t>(scan & 0xFF), shift);
  }
}

}  // namespace TestInput
