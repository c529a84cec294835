#pragma once
// Internal to the framework: a top-level window as the X server holds it, asked over Qt's own
// connection so that the answer comes after what Qt asked of the window before.

#include <functional>

#include <xcb/xcb.h>

class QWindow;

// Qt's connection to the X server; null on a platform without one.
xcb_connection_t* QtXcbConnection();
// The atom named Name on Connection's server.
xcb_atom_t XcbAtom(xcb_connection_t* Connection, const char* Name);

// Whether the server shows the window: it and every window it lies in (the window manager's
// frame) are mapped. Qt counts a window exposed once the window itself is mapped, which may be
// before a busy window manager maps the frame it put the window in. Always true off X.
bool ShownOnServer(QWindow* Window);

// Asks the window manager for a reply and waits until it came, calling Pump meanwhile: the
// window manager has then handled all that the program asked before (the windows it shows
// again framed, for one). False past TimeoutMs; true at once without a window manager that
// answers such a request.
bool AwaitWindowManager(int TimeoutMs, const std::function<void()>& Pump);
