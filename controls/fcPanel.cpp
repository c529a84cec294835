#include "controls/fcPanel.h"

#include "framework/ParentBackground.h"
#include "framework/TypInfo.h"

namespace {

const bool PanelPublished = [] {
  PublishBoolProp<TfcCustomPanel>(
      "Transparent", [](TfcCustomPanel* p) { return p->Transparent(); },
      [](TfcCustomPanel* p, bool v) { p->SetTransparent(v); });
  return true;
}();

// The look of the frame differs between the focused and the unfocused panel.
bool FocusLookDiffers(const TfcEditFrame* Frame) {
  return !(Frame->FocusBorders() - Frame->NonFocusBorders()).Empty() ||
         Frame->FocusStyle != Frame->NonFocusStyle();
}

}  // namespace

// Besides the colours, the frame's sides and style can differ with the focus: the border
// repaints then, the inside stays.
void TfcCustomPanel::FocusChanged(bool Focused) {
  TfcFramedControl::FocusChanged(Focused);
  if (!FFrame->Enabled() || !FocusLookDiffers(FFrame.get())) return;
  TRect inner = ClientRect();
  InflateRect(inner, -2, -2);
  ValidateRect(&inner);
  InvalidateRect(nullptr, false);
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
  if (framed && FFrame->NonFocusFontColor != clNone && !FFocused)
    canvas->Font()->SetColor(FFrame->NonFocusFontColor);
  PaintCaption(r);
}
