// The panel of an outlook page: a container that shows the bar's picture behind itself
// while transparent and the bar has an imager.

#include "controls/fcOutlookBar.h"
#include "controls/fcOutlookList.h"
#include "framework/Bitmap.h"
#include "imaging/fcImager.h"

TfcOutlookPanel::TfcOutlookPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle.Include(csAcceptsControls);
}

// Null unless the parent is an outlook bar, so callers test the result before using it.
TfcCustomOutlookBar* TfcOutlookPanel::OutlookBar() const {
  return dynamic_cast<TfcCustomOutlookBar*>(Parent());
}

void TfcOutlookPanel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Parent()) Parent()->Invalidate();
}

void TfcOutlookPanel::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  // A child that is not a TWinControl has no window and draws on the panel's own surface, so the
  // panel repaints once such a child has been aligned.
  if (AControl && !dynamic_cast<TWinControl*>(AControl)) Invalidate();
}

void TfcOutlookPanel::Dispatch(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  // A zero LParam marks a removal. The list that left may be the opaque one that made WMEraseBkgnd
  // skip the erase, so the background is painted afresh.
  if (Message.Msg == CM_CONTROLLISTCHANGE && !Message.LParam &&
      dynamic_cast<TfcCustomOutlookList*>(Message.ChangedControl()))
    Invalidate();
}

void TfcOutlookPanel::WMEraseBkgnd(TMessage& Message) {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* list = dynamic_cast<TfcCustomOutlookList*>(Controls(i));
    if (list && !list->Transparent()) {
      Message.Result = 1;
      return;
    }
  }
  TfcCustomOutlookBar* bar = OutlookBar();
  if (!FTransparent || (bar && !bar->Imager()))
    TCustomControl::WMEraseBkgnd(Message);
  else
    Message.Result = 1;
}

void TfcOutlookPanel::Paint() {
  TfcCustomOutlookBar* bar = OutlookBar();
  TCanvas* canvas = Canvas();
  if (bar && bar->Imager() && FTransparent) {
    // The bar's picture as it lies under this panel.
    TBitmap picture;
    picture.SetSize(bar->Width(), bar->Height());
    fcDrawImagerPicture(bar->Imager(), picture.Canvas(), Rect(0, 0, bar->Width(), bar->Height()));
    const TRect clip = canvas->ClipRect();
    TRect source = clip;
    // The clip is in panel coordinates, the picture in the bar's: with the panel at (4, 30), a
    // clip of (0, 0, 50, 20) reads (4, 30, 54, 50).
    OffsetRect(source, Left(), Top());
    canvas->CopyRect(clip, picture.Canvas(), source);
  }
  // Once the style is cleared this test fails, so the Invalidate below does not repeat at every
  // paint.
  if (TWinControl* parent = Parent(); parent && (parent->WindowStyle() & WS_CLIPCHILDREN)) {
    parent->SetWindowStyle(parent->WindowStyle() & ~WS_CLIPCHILDREN);
    Invalidate();
  }
  if (!bar || !bar->IsChangingPage()) return;
  const TRect barClip = bar->Canvas()->ClipRect();
  for (int i = 0; i < ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Controls(i));
    if (!child) continue;
    TRect r = child->BoundsRect();
    // Child bounds are relative to the panel and barClip to the bar, hence the shift before the
    // two are compared.
    OffsetRect(r, Left(), Top());
    TRect meet;
    if (IntersectRect(meet, r, barClip)) child->InvalidateRect(nullptr, false);
  }
}
