#pragma once
// Internal to the framework: a top-level window kept above the others by the window manager,
// told through the window's state as desktops' window managers follow it.

class QWindow;

// Asks the window manager to keep the shown Window above the others, or to let it go back
// among them. A hidden window is not asked: the window manager forgets a window's state as it
// lets go of the window, so the state is asked for again once the window is shown. Nothing
// happens on a platform without a window manager. Answers whether the window manager was asked.
bool TellKeptAbove(QWindow* Window, bool Above);
