#pragma once
// Internal to the framework: a modal window (a form shown modally, a message box, a dialog)
// belongs to the window the user worked in as it opened, and tells the window manager so. The
// window manager then keeps it over that window, in the layer kept above the others too, lets
// it take the keyboard as it opens, and hands it the keyboard at a click on the window it
// blocks.

class QWidget;
class QWindow;

// The window a modal window opening now belongs to: the active window, else the active form's,
// else the main form's; nil when there is none.
QWindow* ModalOwner();
// Makes the Qt dialog Dialog, about to be run modally, belong to the modal owner and ask for
// the keyboard as it is shown, also where the user was not working in the program a moment
// before (a dialog a timer opens).
void OwnModalDialog(QWidget* Dialog);
// Tells the window manager that the shown Window is modal for Owner (a form's window, for
// which Qt tells no owner or its own hidden leader window). Nothing happens without a window
// manager to tell.
void TellModalOwner(QWindow* Window, QWindow* Owner);
