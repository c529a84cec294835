#pragma once
// Window messages: the numbers controls dispatch on, and the record that carries them.
// The numbers keep their traditional values, so code that compares or offsets them
// (WM_USER + n, CN_BASE + WM_KEYDOWN) behaves as it always did.

#include <cstdint>

class TCanvas;
class TControl;
class TWinControl;

// A pointer carried in a message parameter, and back: messages that pass a structure or an
// object pass its address.
template <class T>
intptr_t PointerParam(T* Pointer) {
  return reinterpret_cast<intptr_t>(Pointer);
}
template <class T>
T* ParamPointer(intptr_t Param) {
  return reinterpret_cast<T*>(Param);
}

// The head of every notification (WM_NOTIFY, CN_NOTIFY): who sent it and which it is. The
// structure of each notification starts with it.
struct NMHDR {
  TWinControl* hwndFrom = nullptr;
  int code = 0;
};

struct TDragRec;

// What a CM_DRAG message tells the control under a drag.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop };

struct TMessage {
  unsigned Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;

  // Mouse messages carry the client position in LParam and the key flags (MK_*) in WParam.
  int16_t XPos() const { return static_cast<int16_t>(LParam & 0xFFFF); }
  int16_t YPos() const { return static_cast<int16_t>((LParam >> 16) & 0xFFFF); }
  unsigned Keys() const { return static_cast<unsigned>(WParam & 0xFFFF); }
  // WM_MOUSEWHEEL: the wheel distance in the high word of WParam (120 per notch).
  int16_t WheelDelta() const { return static_cast<int16_t>((WParam >> 16) & 0xFFFF); }

  // WM_PAINT, WM_ERASEBKGND: the canvas to draw on (nil: the control's own).
  TCanvas* DC() const { return ParamPointer<TCanvas>(WParam); }
  // CM_CONTROLCHANGE, CM_CONTROLLISTCHANGE: the control inserted or removed.
  TControl* ChangedControl() const { return ParamPointer<TControl>(WParam); }
  // WM_SETFOCUS: the control that lost the focus; WM_KILLFOCUS: the one that takes it.
  TWinControl* FocusedWnd() const { return ParamPointer<TWinControl>(WParam); }
  // CM_FOCUSCHANGED: the control now holding the focus in the form.
  TWinControl* FocusedControl() const { return ParamPointer<TWinControl>(LParam); }
  // CM_BUTTONPRESSED, CM_CANCELMODE: the control that sent the message.
  TControl* Sender() const { return ParamPointer<TControl>(LParam); }
  // WM_NOTIFY, CN_NOTIFY: the notification, as the structure its code says it is.
  template <class TNotify = NMHDR>
  TNotify* Notify() const {
    return ParamPointer<TNotify>(LParam);
  }
  // CM_DRAG: what happens (WParam) and the drag it concerns (LParam).
  TDragMessage DragMessage() const { return static_cast<TDragMessage>(WParam); }
  TDragRec* DragRec() const { return ParamPointer<TDragRec>(LParam); }
};
using TWMMouse = TMessage;

inline intptr_t PointToLParam(int X, int Y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(Y)) << 16) |
                               static_cast<uint16_t>(X));
}

// Key flags of mouse messages.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;
// The Alt key, which the traditional flags leave out (it was read from the keyboard state).
constexpr unsigned MK_ALT = 0x1000;

constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_SETREDRAW = 0x000B;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SYSCOLORCHANGE = 0x0015;
constexpr unsigned WM_ENDSESSION = 0x0016;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
constexpr unsigned WM_NEXTDLGCTL = 0x0028;
constexpr unsigned WM_DRAWITEM = 0x002B;
constexpr unsigned WM_MEASUREITEM = 0x002C;
constexpr unsigned WM_SETFONT = 0x0030;
constexpr unsigned WM_NOTIFY = 0x004E;
constexpr unsigned WM_CONTEXTMENU = 0x007B;
constexpr unsigned WM_NCDESTROY = 0x0082;
constexpr unsigned WM_NCPAINT = 0x0085;
constexpr unsigned WM_GETDLGCODE = 0x0087;
constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
constexpr unsigned WM_KEYFIRST = 0x0100;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCHAR = 0x0106;
constexpr unsigned WM_KEYLAST = 0x0108;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;
constexpr unsigned WM_MOUSEFIRST = 0x0200;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_MOUSELAST = 0x020A;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_CUT = 0x0300;
constexpr unsigned WM_COPY = 0x0301;
constexpr unsigned WM_PASTE = 0x0302;
constexpr unsigned WM_CLEAR = 0x0303;
constexpr unsigned WM_UNDO = 0x0304;
constexpr unsigned WM_USER = 0x0400;

// Messages of the control layer.
constexpr unsigned CM_BASE = 0xB000;
constexpr unsigned CM_ACTIVATE = CM_BASE + 0;
constexpr unsigned CM_DEACTIVATE = CM_BASE + 1;
constexpr unsigned CM_CANCELMODE = CM_BASE + 4;
constexpr unsigned CM_DIALOGKEY = CM_BASE + 5;
constexpr unsigned CM_DIALOGCHAR = CM_BASE + 6;
constexpr unsigned CM_FOCUSCHANGED = CM_BASE + 7;
constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr unsigned CM_HITTEST = CM_BASE + 10;
constexpr unsigned CM_VISIBLECHANGED = CM_BASE + 11;
constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr unsigned CM_COLORCHANGED = CM_BASE + 13;
constexpr unsigned CM_FONTCHANGED = CM_BASE + 14;
constexpr unsigned CM_CURSORCHANGED = CM_BASE + 15;
constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;
constexpr unsigned CM_BUTTONPRESSED = CM_BASE + 24;
constexpr unsigned CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr unsigned CM_ENTER = CM_BASE + 26;
constexpr unsigned CM_EXIT = CM_BASE + 27;
constexpr unsigned CM_DESIGNHITTEST = CM_BASE + 28;
constexpr unsigned CM_RELEASE = CM_BASE + 33;
constexpr unsigned CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr unsigned CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr unsigned CM_DRAG = CM_BASE + 41;
constexpr unsigned CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr unsigned CM_GETDATALINK = CM_BASE + 45;
constexpr unsigned CM_HINTSHOW = CM_BASE + 48;
constexpr unsigned CM_RECREATEWND = CM_BASE + 51;
constexpr unsigned CM_INVALIDATE = CM_BASE + 52;
constexpr unsigned CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr unsigned CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
// Sent to every control on a top-level window that the window manager moved (placing it as
// it is shown, or the user dragging it): what is placed on the screen against a control follows.
constexpr unsigned CM_WINDOWMOVED = CM_BASE + 62;
// Sent to a form whose window the window manager framed anew: the frame around its normal
// window (FramedBoundsRect) is known from now on, or has changed.
constexpr unsigned CM_WINDOWFRAMED = CM_BASE + 63;
constexpr unsigned CM_CONTROLCHANGE = CM_BASE + 54;

// Notifications a parent reflects back to the control they concern.
constexpr unsigned CN_BASE = 0xBC00;
constexpr unsigned CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr unsigned CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr unsigned CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr unsigned CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr unsigned CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr unsigned CN_CHAR = CN_BASE + WM_CHAR;
constexpr unsigned CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr unsigned CN_SYSKEYUP = CN_BASE + WM_SYSKEYUP;
constexpr unsigned CN_COMMAND = CN_BASE + WM_COMMAND;
