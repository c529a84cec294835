#pragma once
// Internal to the framework: states of a top-level window that the window manager keeps (kept
// above the others, modal for its owner), told through the window's state as desktops' window
// managers follow it.

class QWindow;

// Asks the window manager to set the state named State ("_NET_WM_STATE_ABOVE") of the shown
// Window, or to take it off. A hidden window is not asked: the window manager forgets a
// window's state as it lets go of the window, so the state is asked for again once the window
// is shown. Nothing happens on a platform without a window manager. Answers whether the window
// manager was asked.
bool TellWindowState(QWindow* Window, const char* State, bool On);
// Asks the window manager to keep the shown Window above the others, or to let it go back
// among them, as TellWindowState does.
bool TellKeptAbove(QWindow* Window, bool Above);
