#pragma once
// The fc panel: the class library's panel with an optional edit frame (its own border sides
// and style, and other colours while it does not hold the focus) and a transparent mode in
// which the parent's painting shows through.

#include <memory>

#include "controls/fcEditFrame.h"
#include "framework/Panel.h"

class TfcCustomPanel : public TCustomPanel {
  FW_CLASS(TfcCustomPanel, TCustomPanel)
 public:
  explicit TfcCustomPanel(TComponent* AOwner);
  ~TfcCustomPanel() override;

  TfcEditFrame* Frame() const { return FFrame.get(); }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  // Transparent, and not being designed.
  virtual bool IsTransparent() const;
  // The frame gives the unfocused panel a colour or font colour of its own.
  virtual bool NeedsFocusRepaint() const;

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
  void Paint() override;

 private:
  void FocusChanged(bool Focused);

  std::unique_ptr<TfcEditFrame> FFrame;
  bool FFocused = false;
  bool FTransparent = false;
};

class TfcPanel : public TfcCustomPanel {
  FW_CLASS(TfcPanel, TfcCustomPanel)
 public:
  using TfcCustomPanel::TfcCustomPanel;
};

// Shared by the fc panel and group box.
// WS_CLIPCHILDREN off for the control's parent and, once it has a window, the control.
void fcStopClippingChildren(TWinControl* Control);
// Invalidates the area a transparent control's pending update covers on its parent and on
// itself; returns false when nothing was pending.
bool fcInvalidateTransparentArea(TWinControl* Control);
