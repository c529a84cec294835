/*
 * Lends out a canvas bound to the pixel buffer of a control's surface and presents the whole
 * control after each change.
 */
#include "framework/WindowDC.h"

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/WinControl.h"
#include "framework/internal/ControlWindow.h"

TCanvas* GetWindowDC(TWinControl* Control) {
  Control->HandleNeeded();
  TBitmap* surface = Control->Surface();
  if (!surface || surface->Empty()) return nullptr;
  auto* dc = new TCanvas;
  dc->Bind(surface->Canvas()->Buffer());
  // Holds the bare Control pointer, so the canvas must not be drawn on after the control is gone.
  dc->OnChange = [Control](TObject*) {
    if (Control->HandleAllocated() && Control->RedrawEnabled())
      PresentControlWindow(Control->Window(), Rect(0, 0, Control->Width(), Control->Height()));
  };
  return dc;
}

void ReleaseDC(TWinControl* Control, TCanvas* DC) { delete DC; }
