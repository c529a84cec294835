#include "controls/fcTransparentPanel.h"

#include "framework/TypInfo.h"

namespace {

// Region builders skip the children whose Transparent reads true.
const bool Published = [] {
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
  FTransparent = true;
  SetBevelOuter(bvRaised);
}

void TfcCustomTransparentPanel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (!ComponentState().Contains(csLoading) && HandleAllocated()) Invalidate();
}

void TfcCustomTransparentPanel::Invalidate() {
  if (!IsTransparent() || !Parent() || !Parent()->HandleAllocated()) {
    TCustomPanel::Invalidate();
    return;
  }
  const TRect bounds = BoundsRect();
  Parent()->InvalidateRect(&bounds, true);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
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
  if (IsTransparent()) Invalidate();
}

void TfcCustomTransparentPanel::WMEraseBkgnd(TMessage& Message) {
  if (IsTransparent()) Message.Result = 1;
}

namespace {

void PaintBevel(TCanvas* Canvas, TRect& R, TBevelCut Cut, int Width) {
  if (Cut == bvNone) return;
  const bool lowered = Cut == bvLowered;
  Frame3D(Canvas, R, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
          Width);
}

}  // namespace

void TfcCustomTransparentPanel::Paint() {
  if (!IsTransparent()) {
    TCustomPanel::Paint();
    return;
  }
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  PaintBevel(canvas, r, BevelOuter(), BevelWidth());
  Frame3D(canvas, r, Color(), Color(), BorderWidth());
  PaintBevel(canvas, r, BevelInner(), BevelWidth());
  Update();
}
