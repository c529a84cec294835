// The framed buttons' shared window parameters and pointer handling.

#include "grid/wwFramedButton.h"

#include "framework/ButtonControl.h"
#include "framework/WinControl.h"
#include "inspector/wwEditFrame.h"

void SetOwnerDrawnButtonParams(TCreateParams& Params, bool Transparent) {
  if (Transparent) Params.ExStyle |= WS_EX_TRANSPARENT;
  // The button type is a number held in the low bits, not a set of flags, so the old type is
  // cleared before BS_OWNERDRAW goes in. Or-ing over it could give a third type; the other style
  // bits stay.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  Params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

bool IsPointerStillOver(TControl* Control) {
  return PtInRect(Control->ClientRect(), Control->ScreenToClient(GetCursorPos()));
}

bool RunMouseHandler(const TNotifyEvent& Handler, TObject* Sender) {
  try {
    if (Handler) Handler(Sender);
  } catch (...) {
    // Whatever the handler throws ends here. An unassigned handler counts as a success.
    return false;
  }
  return true;
}

void ShowFrameUnderPointer(TWinControl* Button, TwwEditFrame* Frame, bool AlwaysTransparent,
                           TCanvas* Canvas) {
  if (Frame->IsFrameEffective() && !Button->Focused() && Frame->MouseEnterSameAsFocus)
    PaintFrameBorder(Frame, true, AlwaysTransparent, Canvas);
}
