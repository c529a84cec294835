#pragma once
// What the fc panel and group box share over their different class-library bases: an edit
// frame, the colours it gives the unfocused control, and a transparent mode in which the
// parent's painting shows through. TfcFramedControl<TBase> adds no class of its own to the
// class chain: the control it serves names TBase as its parent.

#include <memory>

#include "controls/fcEditFrame.h"
#include "framework/WinControl.h"

// WS_CLIPCHILDREN off for the control's parent and, once it has a window, the control.
void fcStopClippingChildren(TWinControl* Control);
// Invalidates the area a transparent control's pending update covers on its parent and on
// itself; returns false when nothing was pending.
bool fcInvalidateTransparentArea(TWinControl* Control);

template <class TBase>
class TfcFramedControl : public TBase {
 public:
  explicit TfcFramedControl(TComponent* AOwner)
      : TBase(AOwner), FFrame(std::make_unique<TfcEditFrame>(this)) {}

  TfcEditFrame* Frame() const { return FFrame.get(); }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // Transparent, and not being designed.
  virtual bool IsTransparent() const {
    return FTransparent && !this->ComponentState().Contains(csDesigning);
  }
  // The frame gives the unfocused control a colour or font colour of its own.
  virtual bool NeedsFocusRepaint() const;

  // With nothing pending the whole control repaints; otherwise a change of a transparent
  // control would never show.
  void Invalidate() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void WMMove(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // Records the focus and repaints where the frame's unfocused colours call for it.
  virtual void FocusChanged(bool Focused);

  std::unique_ptr<TfcEditFrame> FFrame;
  bool FFocused = false;
  bool FTransparent = false;
};

template <class TBase>
bool TfcFramedControl<TBase>::NeedsFocusRepaint() const {
  if (!FFrame->Enabled()) return false;
  if (FFrame->NonFocusColor != clNone) return FFrame->NonFocusColor != this->Color();
  return FFrame->NonFocusFontColor != clNone && FFrame->NonFocusFontColor != this->Font()->Color();
}

template <class TBase>
void TfcFramedControl<TBase>::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (IsTransparent())
    this->ControlStyle.Exclude(csOpaque);
  else
    this->ControlStyle.Include(csOpaque);
  const TComponentState state = this->ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning) || !this->HandleAllocated()) return;
  Invalidate();
  fcStopClippingChildren(this);
  this->RecreateWnd();
}

template <class TBase>
void TfcFramedControl<TBase>::Invalidate() {
  if (!IsTransparent() || !this->Parent() || !this->Parent()->HandleAllocated())
    return TBase::Invalidate();
  if (!fcInvalidateTransparentArea(this)) this->InvalidateRect(nullptr, false);
}

template <class TBase>
void TfcFramedControl<TBase>::CreateParams(TCreateParams& Params) {
  TBase::CreateParams(Params);
  if (IsTransparent()) Params.ExStyle |= WS_EX_TRANSPARENT;
}

template <class TBase>
void TfcFramedControl<TBase>::CreateWnd() {
  TBase::CreateWnd();
  fcStopClippingChildren(this);
}

template <class TBase>
void TfcFramedControl<TBase>::AlignControls(TControl* AControl, TRect& Rect) {
  TBase::AlignControls(AControl, Rect);
  if (IsTransparent()) Invalidate();
}

template <class TBase>
void TfcFramedControl<TBase>::WMMove(TMessage& Message) {
  TBase::WMMove(Message);
  if (IsTransparent()) Invalidate();
}

template <class TBase>
void TfcFramedControl<TBase>::WMEraseBkgnd(TMessage& Message) {
  if (IsTransparent())
    Message.Result = 1;
  else
    TBase::WMEraseBkgnd(Message);
}

template <class TBase>
void TfcFramedControl<TBase>::CMTextChanged(TMessage& Message) {
  if (!this->ComponentState().Contains(csDesigning) || FTransparent)
    FFrame->InvalidateFrameArea(true, false);
  TBase::CMTextChanged(Message);
}

template <class TBase>
void TfcFramedControl<TBase>::CMEnter(TMessage& Message) {
  TBase::CMEnter(Message);
  FocusChanged(true);
}

template <class TBase>
void TfcFramedControl<TBase>::CMExit(TMessage& Message) {
  TBase::CMExit(Message);
  FocusChanged(false);
}

template <class TBase>
void TfcFramedControl<TBase>::FocusChanged(bool Focused) {
  FFocused = Focused;
  if (NeedsFocusRepaint()) Invalidate();
}
