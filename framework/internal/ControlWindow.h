#pragma once
// Internal to the framework: the windowing-system side of windowed controls. A control window
// presents its control's surface and turns the windowing system's input into the control's
// messages; every call from the windowing system into control code passes GuardedCall.

#include <cstdint>

#include "framework/Types.h"

class QObject;
class QWidget;
class TControl;
class TControlWindow;
class TCustomForm;
class TRegion;
class TWinControl;

// A window for Control inside Parent's window (a top-level window without one, with the
// form's frame and layering), hidden, at the control's bounds.
TControlWindow* CreateControlWindow(TWinControl* Control, TControlWindow* Parent);
QWidget* WidgetOf(TControlWindow* Window);
// The top-level window lets the mouse through to the windows under it, as a hint does.
void LetInputThrough(TControlWindow* Window);
// The control whose window Object is, or nil.
TWinControl* ControlOfWidget(QObject* Object);
// Detaches the window from its control and destroys it (later, when it is handling an event).
void DestroyControlWindow(TControlWindow* Window);
// A top-level window's Bounds place its frame: its title bar starts at their top left.
void PlaceControlWindow(TControlWindow* Window, const TRect& Bounds);
// Where a top-level window's client area starts inside its frame; (0, 0) for any other window.
TPoint ClientOffsetInFrame(const TControlWindow* Window);
// The widths of the frame a window manager drew around a top-level window, side by side
// (Left, Top, Right, Bottom); the frame it had last while the window is hidden; none for any
// other window, or where nothing frames it.
TRect FrameWidths(const TControlWindow* Window);
void ShowControlWindow(TControlWindow* Window, bool Visible);
// Asks for the part R of the surface to be shown again.
void PresentControlWindow(TControlWindow* Window, const TRect& R);
// Asks for the window and every window inside it to be shown again whole.
void PresentWindowTree(TControlWindow* Window);
void SetControlWindowMask(TControlWindow* Window, const TRegion* Region);
void RaiseWindow(TControlWindow* Window);
void LowerWindow(TControlWindow* Window);

void SetWindowTitle(TControlWindow* Window, const char* Title);
// Applies the form's frame, stay-on-top flag and translucency to its window.
void ApplyFormLook(TControlWindow* Window, const TCustomForm* Form);
enum TShownState { ssShownNormal, ssShownMinimized, ssShownMaximized };
void ShowTopLevelWindow(TControlWindow* Window, TShownState State);
// While its form is shown modally, the top-level window belongs to the window the user worked
// in as it opened, and tells the window manager so as it is shown (ModalOwner.h); Modal false
// lets it go.
void SetWindowModal(TControlWindow* Window, bool Modal);
// Whether a minimised top-level window goes back to maximised, as it was before.
bool RestoresMaximized(const TControlWindow* Window);
void ActivateWindow(TControlWindow* Window);

// The top-level form under a screen position, or nil.
TControl* TopLevelControlAt(TPoint ScreenPos);
// Shows the pointer shape of the control under the mouse.
void ShowCursorOf(TControl* Control);
// Processes events until Done answers true or the application ends.
template <class F>
void RunModalLoop(F Done);
void ProcessEventsOnce(bool Wait);

// Hands the windowing system's input events and presentation settings to the framework for
// the whole application (installed once, by Application->Initialize).
void InstallApplicationHooks();

// Runs Call on the GUI thread's event loop later.
void PostToEventLoop(void (*Call)(void*), void* Data);

template <class F>
void RunModalLoop(F Done) {
  while (!Done()) ProcessEventsOnce(true);
}
