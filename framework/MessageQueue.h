#pragma once
// Posting messages to a control: a posted message is performed once the events queued before
// it were processed, as a message posted to a window's queue is.

#include <cstdint>
#include <string>

class TWinControl;

// Posts Msg to Control. Key messages (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP,
// WM_CHAR) arrive as typed keys do: the preview, the message, and after a key-down that
// nothing used, the character the key types (the hooks see only real input). A message
// for a control destroyed meanwhile is dropped.
void PostMessage(TWinControl* Control, unsigned Msg, intptr_t WParam, intptr_t LParam);

// Handles the events pending now, once, and answers whether an Esc key was pressed among
// them. Only that press is taken: every other key event, typed or posted, is put back in its
// order and reaches its control afterwards. A long loop polls this to let the user break off.
bool pollEscapePressed();

// Runs a key message through the key pipeline of Control at once, as PostMessage does later.
void DispatchKeyMessage(TWinControl* Control, unsigned Msg, intptr_t WParam, intptr_t LParam);

// A message number of the process's own for Name: the same number for the same name on
// every call, numbers from 0xC000 on, a different one for each name.
unsigned RegisterWindowMessage(const std::string& Name);
