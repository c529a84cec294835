/*
 * Makes a panel see-through by dividing the work among several messages: the erase is skipped,
 * Paint takes in what the parent shows and adds the bevels, and a move, a realignment or an
 * Invalidate has the parent's area redrawn as well. The overridable IsTransparent, not
 * FTransparent, decides in these places.
 */
#include "controls/fcTransparentPanel.h"

#include "framework/ParentBackground.h"
#include "framework/TypInfo.h"

namespace {

// Region builders skip the children whose Transparent reads true.
const bool TransparentPanelPublished = [] {
  using P = TfcCustomTransparentPanel;
  PublishBoolProp<P>(
      "Transparent", [](P* p) { return p->Transparent(); },
      [](P* p, bool v) { p->SetTransparent(v); });
  return true;
}();

}  // namespace

TfcCustomTransparentPanel::TfcCustomTransparentPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Exclude(csOpaque);
  SetBevelOuter(bvRaised);
}

void TfcCustomTransparentPanel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // While loading or before the handle exists there is nothing on screen to redraw.
  if (!ComponentState().Contains(csLoading) && HandleAllocated()) Invalidate();
}

void TfcCustomTransparentPanel::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  if (IsTransparent()) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TfcCustomTransparentPanel::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomPanel::AlignControls(AControl, Rect);
  if (IsTransparent()) Invalidate();
}

void TfcCustomTransparentPanel::WMMove(TMessage& Message) {
  TCustomPanel::WMMove(Message);
  // The pixels taken from the parent belong to the old position and must be fetched again.
  if (IsTransparent()) Invalidate();
}

// The parent's area under the panel is repainted first; the panel then takes the parent's
// new pixels when it paints, and its children paint over it.
void TfcCustomTransparentPanel::Invalidate() {
  TWinControl* parent = Parent();
  if (!IsTransparent() || !parent || !parent->HandleAllocated()) return TCustomPanel::Invalidate();
  const TRect bounds = BoundsRect();
  parent->InvalidateRect(&bounds, true);
  InvalidateRect(nullptr, true);
  // The repaint of the parent's area reaches under the children too, so they are invalidated in
  // turn.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TfcCustomTransparentPanel::WMEraseBkgnd(TMessage& Message) {
  if (IsTransparent()) Message.Result = 1;
}

void TfcCustomTransparentPanel::Paint() {
  if (!IsTransparent()) return TCustomPanel::Paint();
  PaintParentBackground(this, Canvas());
  TRect r = ClientRect();
  PaintBevels(r);
}
