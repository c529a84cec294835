#pragma once
// What the library's check box and radio button do alike with their edit frame: an owner-drawn
// window that the parent paints beneath while the frame is transparent, and a frame that
// answers the pointer. The two stand on different framework buttons, so they share these
// routines rather than a base class; also the properties both publish alike.

#include "framework/Control.h"
#include "framework/TypInfo.h"

class TCanvas;
class TWinControl;
class TwwEditFrame;
struct TCreateParams;

// An owner-drawn button window, transparent while Transparent, not redrawn whole on resizing.
void SetOwnerDrawnButtonParams(TCreateParams& Params, bool Transparent);
// A leave reported while the pointer is still over Control (over a child) is not one.
bool IsPointerStillOver(TControl* Control);
// Runs the user's Handler; false when it raised, and the frame is then left as it is.
bool RunMouseHandler(const TNotifyEvent& Handler, TObject* Sender);
// An unfocused Button whose frame takes the pointer for the focus draws its focused border.
void ShowFrameUnderPointer(TWinControl* Button, TwwEditFrame* Frame, bool AlwaysTransparent,
                           TCanvas* Canvas);

// Frame, Indents and AlwaysTransparent of a framed button C, published in that order.
template <class C>
void PublishButtonFrame() {
  PublishObjectProp<C>("Frame", [](C* c) { return c->Frame(); });
  PublishObjectProp<C>("Indents", [](C* c) { return c->Indents(); });
  PublishBoolProp<C>(
      "AlwaysTransparent", [](C* c) { return c->AlwaysTransparent(); },
      [](C* c, bool v) { c->SetAlwaysTransparent(v); });
}

// OnMouseEnter and OnMouseLeave of a framed button C.
template <class C>
void PublishMouseEnterLeave() {
  PublishMethodProp<C>("OnMouseEnter", [](C* c) { return c->OnMouseEnter; });
  PublishMethodProp<C>("OnMouseLeave", [](C* c) { return c->OnMouseLeave; });
}
