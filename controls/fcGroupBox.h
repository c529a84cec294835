#pragma once
// The fc group box: the class library's group box with an optional edit frame, a transparent
// mode, and a border of its own: the caption placed CaptionIndent pixels in, optionally with
// a raised box around it (BorderAroundLabel) or a border that starts below the caption
// (FullBorder). Without a caption it paints nothing but its background.

#include <memory>

#include "controls/fcEditFrame.h"
#include "framework/GroupBox.h"

class TfcCustomGroupBox : public TCustomGroupBox {
  FW_CLASS(TfcCustomGroupBox, TCustomGroupBox)
 public:
  explicit TfcCustomGroupBox(TComponent* AOwner);
  ~TfcCustomGroupBox() override;

  bool BorderAroundLabel = false;
  // The 3-D look of the border; a single dark line without it.
  bool Ctl3D = true;

  TfcEditFrame* Frame() const { return FFrame.get(); }
  int CaptionIndent() const { return FCaptionIndent; }
  // Never below 3.
  void SetCaptionIndent(int Value);
  bool FullBorder() const { return FFullBorder; }
  void SetFullBorder(bool Value);
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  virtual bool IsTransparent() const;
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
  // The colour the box fills with: the frame's unfocused colour, or Color.
  TColor FillColor() const;
  void PaintLabelBox(TCanvas* Canvas, const TRect& Box, int X1, int X2);
  void PaintOutline(TCanvas* Canvas, const TRect& Box, int X1, int GapEnd);

  std::unique_ptr<TfcEditFrame> FFrame;
  bool FFocused = false;
  int FCaptionIndent = 8;
  bool FFullBorder = false;
  bool FTransparent = false;
};

class TfcGroupBox : public TfcCustomGroupBox {
  FW_CLASS(TfcGroupBox, TfcCustomGroupBox)
 public:
  using TfcCustomGroupBox::TfcCustomGroupBox;
};
