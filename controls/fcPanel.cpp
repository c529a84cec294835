#include "controls/fcPanel.h"

#include "framework/ParentBackground.h"
#include "framework/TypInfo.h"

namespace {

const bool Published = [] {
  PublishBoolProp<TfcCustomPanel>("Transparent", [](TfcCustomPanel* p) { return p->Transparent(); },
                                  [](TfcCustomPanel* p, bool v) { p->SetTransparent(v); });
  return true;
}();

// The look of the frame differs between the focused and the unfocused panel.
bool FocusLookDiffers(const TfcEditFrame* Frame) {
  return !(Frame->FocusBorders() - Frame->NonFocusBorders()).Empty() ||
         Frame->FocusStyle != Frame->NonFocusStyle();
}

}  // namespace

void fcStopClippingChildren(TWinControl* Control) {
  if (TWinControl* parent = Control->Parent()) parent->SetWindowStyle(parent->WindowStyle() & ~WS_CLIPCHILDREN);
  if (Control->HandleAllocated()) Control->SetWindowStyle(Control->WindowStyle() & ~WS_CLIPCHILDREN);
}

bool fcInvalidateTransparentArea(TWinControl* Control) {
  const TRect pending = Control->UpdateRect();
  TRect onParent = pending;
  OffsetRect(onParent, Control->Left(), Control->Top());
  Control->Parent()->InvalidateRect(&onParent, false);
  Control->InvalidateRect(&pending, false);
  return !IsRectEmpty(pending);
}

TfcCustomPanel::TfcCustomPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), FFrame(std::make_unique<TfcEditFrame>(this)) {}

TfcCustomPanel::~TfcCustomPanel() = default;

bool TfcCustomPanel::IsTransparent() const {
  return FTransparent && !ComponentState().Contains(csDesigning);
}

bool TfcCustomPanel::NeedsFocusRepaint() const {
  if (!FFrame->Enabled()) return false;
  if (FFrame->NonFocusColor != clNone) return FFrame->NonFocusColor != Color();
  return FFrame->NonFocusFontColor != clNone && FFrame->NonFocusFontColor != Font()->Color();
}

void TfcCustomPanel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (IsTransparent())
    ControlStyle.Exclude(csOpaque);
  else
    ControlStyle.Include(csOpaque);
  const TComponentState state = ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning) || !HandleAllocated()) return;
  Invalidate();
  fcStopClippingChildren(this);
  RecreateWnd();
}

void TfcCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  if (IsTransparent()) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TfcCustomPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  fcStopClippingChildren(this);
}

void TfcCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomPanel::AlignControls(AControl, Rect);
  if (IsTransparent()) Invalidate();
}

void TfcCustomPanel::WMMove(TMessage& Message) {
  TCustomPanel::WMMove(Message);
  if (IsTransparent()) Invalidate();
}

void TfcCustomPanel::Invalidate() {
  if (!IsTransparent() || !Parent() || !Parent()->HandleAllocated()) return TCustomPanel::Invalidate();
  if (!fcInvalidateTransparentArea(this)) InvalidateRect(nullptr, false);
}

void TfcCustomPanel::WMEraseBkgnd(TMessage& Message) {
  if (IsTransparent())
    Message.Result = 1;
  else
    TCustomPanel::WMEraseBkgnd(Message);
}

void TfcCustomPanel::CMTextChanged(TMessage& Message) {
  if (!ComponentState().Contains(csDesigning) || FTransparent) FFrame->InvalidateFrameArea(true, false);
  TCustomPanel::CMTextChanged(Message);
}

void TfcCustomPanel::FocusChanged(bool Focused) {
  FFocused = Focused;
  if (NeedsFocusRepaint()) Invalidate();
  if (!FFrame->Enabled() || !FocusLookDiffers(FFrame.get())) return;
  TRect inner = ClientRect();
  InflateRect(inner, -2, -2);
  ValidateRect(&inner);
  InvalidateRect(nullptr, false);
}

void TfcCustomPanel::CMEnter(TMessage& Message) {
  TCustomPanel::CMEnter(Message);
  FocusChanged(true);
}

void TfcCustomPanel::CMExit(TMessage& Message) {
  TCustomPanel::CMExit(Message);
  FocusChanged(false);
}

void TfcCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  if (IsTransparent()) PaintParentBackground(this, canvas);
  TRect r = ClientRect();
  const bool framed = FFrame->IsFrameEffective();
  if (framed) {
    const bool own = FFrame->NonFocusColor == clNone || FFocused;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(own ? Color() : FFrame->NonFocusColor);
    if (!FTransparent) canvas->FillRect(r);
    DrawEditFrame(this, FFrame.get(), canvas, FFocused);
  } else {
    PaintBevels(r);
    if (!FTransparent) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(r);
    }
  }
  canvas->SetFont(Font());
  if (framed && FFrame->NonFocusFontColor != clNone && !FFocused) canvas->Font()->SetColor(FFrame->NonFocusFontColor);
  PaintCaption(r);
}
