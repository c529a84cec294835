#pragma once
// The end of the desktop session. When the user logs off or the machine shuts down, the
// session sends the program SIGTERM; while the message loop runs (Application->Run), that
// signal reaches the main form as WM_ENDSESSION (WParam 1: the session ends) on the GUI
// thread, and the message loop ends after the form has handled it.

// Installed by Application->Run for the time of the loop; the previous handling of SIGTERM
// comes back on removal unless the signal is to be caught on (KeepCatching).
void InstallSessionEndHandler();
void RemoveSessionEndHandler(bool KeepCatching = false);
// Catches SIGTERM from now on. One that comes before the loop runs ends at once every loop the
// start-up runs (a menu, a modal form) and Terminates the application; the main form hears of
// it when the handler is installed. One that comes after the loop changes nothing.
void CatchSessionEndSignal();
