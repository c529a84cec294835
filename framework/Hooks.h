#pragma once
// Thread keyboard and mouse hooks: procedures that see every key and mouse message of the GUI
// thread's input before the control it is meant for, and pass it on or swallow it.
//
// The newest hook of a kind is called first; it passes the message on with CallNextHookEx
// (which calls the next older hook and answers its answer) and swallows it by answering
// non-zero. Messages posted or sent by code do not pass through hooks, only input does.

#include <cstdint>
#include <functional>

#include "framework/Types.h"

class TWinControl;

constexpr int WH_KEYBOARD = 2;
constexpr int WH_MOUSE = 7;
// The code every hook call carries.
constexpr int HC_ACTION = 0;
// Hit-test code of mouse hooks: the point lies in a window's client area.
constexpr unsigned HTCLIENT = 1;

// Keyboard hooks get the virtual-key code in WParam and the key data (Keyboard.h) in LParam;
// bit 31 of the key data is set for a release. Mouse hooks get the mouse message in WParam
// (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) and a MOUSEHOOKSTRUCT* in LParam.
using THookProc = std::function<intptr_t(int Code, intptr_t WParam, intptr_t LParam)>;

struct MOUSEHOOKSTRUCT {
  TPoint pt;          // screen position
  TWinControl* hwnd;  // the window under the pointer, or nil
  unsigned wHitTestCode;
  uintptr_t dwExtraInfo;
};

struct THookRecord;
using HHOOK = THookRecord*;

// Installs a hook of kind IdHook (WH_KEYBOARD or WH_MOUSE) for the GUI thread; raises
// EInvalidOperation for other kinds and for an empty procedure.
HHOOK SetWindowsHookEx(int IdHook, THookProc Proc);
// Removes a hook (also from inside a hook call); false for a handle that is not installed.
bool UnhookWindowsHookEx(HHOOK Hook);
// Passes a hook call on to the next older hook of the same kind; 0 when there is none.
intptr_t CallNextHookEx(HHOOK Hook, int Code, intptr_t WParam, intptr_t LParam);

// Feeds a press (or release) of a key into the input as if it had been typed: the key state
// (GetKeyState) follows and the keyboard hooks see it; no control receives it.
void InjectKeyInput(uint16_t VirtualKey, bool Released);
