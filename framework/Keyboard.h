#pragma once
// The keyboard as controls see it: virtual-key codes with their traditional numeric values,
// the key data that travels with key messages, the state of the keys, the keyboard layout's
// mapping between keys and characters, and the dialog codes by which a control asks for
// keys that would otherwise move the focus.

#include <cstdint>

#include "framework/Control.h"

constexpr uint16_t VK_LBUTTON = 0x01;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_CANCEL = 0x03;
constexpr uint16_t VK_MBUTTON = 0x04;
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_SELECT = 0x29;
constexpr uint16_t VK_PRINT = 0x2A;
constexpr uint16_t VK_EXECUTE = 0x2B;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_HELP = 0x2F;
// Digits and letters are their upper-case characters: '0'..'9' (0x30..0x39), 'A'..'Z'.
constexpr uint16_t VK_LWIN = 0x5B;
constexpr uint16_t VK_RWIN = 0x5C;
constexpr uint16_t VK_APPS = 0x5D;
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_NUMPAD1 = 0x61;
constexpr uint16_t VK_NUMPAD2 = 0x62;
constexpr uint16_t VK_NUMPAD3 = 0x63;
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD5 = 0x65;
constexpr uint16_t VK_NUMPAD6 = 0x66;
constexpr uint16_t VK_NUMPAD7 = 0x67;
constexpr uint16_t VK_NUMPAD8 = 0x68;
constexpr uint16_t VK_NUMPAD9 = 0x69;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SEPARATOR = 0x6C;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F3 = 0x72;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
constexpr uint16_t VK_F6 = 0x75;
constexpr uint16_t VK_F7 = 0x76;
constexpr uint16_t VK_F8 = 0x77;
constexpr uint16_t VK_F9 = 0x78;
constexpr uint16_t VK_F10 = 0x79;
constexpr uint16_t VK_F11 = 0x7A;
constexpr uint16_t VK_F12 = 0x7B;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;
constexpr uint16_t VK_LSHIFT = 0xA0;
constexpr uint16_t VK_RSHIFT = 0xA1;
constexpr uint16_t VK_LCONTROL = 0xA2;
constexpr uint16_t VK_RCONTROL = 0xA3;
constexpr uint16_t VK_LMENU = 0xA4;
constexpr uint16_t VK_RMENU = 0xA5;
// Punctuation keys, named after the characters they type on the US layout.
constexpr uint16_t VK_OEM_1 = 0xBA;       // ;:
constexpr uint16_t VK_OEM_PLUS = 0xBB;    // =+
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr uint16_t VK_OEM_MINUS = 0xBD;   // -_
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr uint16_t VK_OEM_3 = 0xC0;       // `~
constexpr uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr uint16_t VK_OEM_5 = 0xDC;       // \|
constexpr uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr uint16_t VK_OEM_7 = 0xDE;       // '"
// A key that only carries a character (one the layout has no key code for).
constexpr uint16_t VK_PACKET = 0xE7;

// Key data (LParam of key messages): bits 0-15 repeat count, 16-23 scan code, 29 Alt held,
// 30 the key was down before, 31 the key is being released. Bits 25 and 26 carry Shift and
// Ctrl, so that a key message says its whole shift state wherever it is delivered.
constexpr uint32_t KF_SHIFTHELD = 0x02000000;
constexpr uint32_t KF_CTRLHELD = 0x04000000;
constexpr uint32_t KF_ALTDOWN = 0x20000000;
constexpr uint32_t KF_REPEAT = 0x40000000;
constexpr uint32_t KF_UP = 0x80000000;

TShiftState KeyDataToShiftState(intptr_t KeyData);
// The key data of one press (or, with Released, release) in the given shift state.
intptr_t ShiftStateToKeyData(TShiftState Shift, bool Released = false);

// The state of a key as the last input left it: negative while the key is down; bit 0 is
// the toggle, which flips at every press (Caps Lock and the like are on while it is set).
int16_t GetKeyState(int VirtualKey);
// The shift state of the keyboard and mouse buttons as the last input left it.
TShiftState GetShiftState();

// The key and shift state that type Ch on the keyboard layout: the key in the low byte, the
// shift state in the high byte (1 Shift, 2 Ctrl, 4 Alt); -1 when no key types it.
int16_t VkKeyScan(char Ch);
constexpr unsigned MAPVK_VK_TO_CHAR = 2;
// MAPVK_VK_TO_CHAR: the unshifted character of a key (letters upper-case), 0 for none.
unsigned MapVirtualKey(unsigned Code, unsigned MapType);
// The character a key types in a shift state: Ctrl with a letter gives its control
// character (Ctrl+A #1 .. Ctrl+Z #26); Tab, Enter, Escape and Backspace give #9, #13, #27
// and #8; keys that type nothing give 0.
char KeyToChar(uint16_t Key, TShiftState Shift);

// Answers to WM_GETDLGCODE: the keys a control keeps for itself instead of leaving them to
// the form's focus navigation and default and cancel buttons.
constexpr unsigned DLGC_WANTARROWS = 0x0001;
constexpr unsigned DLGC_WANTTAB = 0x0002;
constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
constexpr unsigned DLGC_HASSETSEL = 0x0008;
constexpr unsigned DLGC_WANTCHARS = 0x0080;
