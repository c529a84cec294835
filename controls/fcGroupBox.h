#pragma once
// The fc group box: the class library's group box with an optional edit frame, a transparent
// mode, and a border of its own: the caption placed CaptionIndent pixels in, optionally with
// a raised box around it (BorderAroundLabel) or a border that starts below the caption
// (FullBorder). Without a caption it paints nothing but its background.

#include "controls/fcFramedControl.h"
#include "framework/GroupBox.h"

class TfcCustomGroupBox : public TfcFramedControl<TCustomGroupBox> {
  FW_CLASS(TfcCustomGroupBox, TCustomGroupBox)
 public:
  using TfcFramedControl::TfcFramedControl;

  bool BorderAroundLabel = false;
  // The 3-D look of the border; a single dark line without it.
  bool Ctl3D = true;

  int CaptionIndent() const { return FCaptionIndent; }
  // Never below 3.
  void SetCaptionIndent(int Value);
  bool FullBorder() const { return FFullBorder; }
  void SetFullBorder(bool Value);

 protected:
  void WMEraseBkgnd(TMessage& Message) override;
  void Paint() override;

 private:
  // The colour the box fills with: the frame's unfocused colour, or Color.
  TColor FillColor() const;
  void PaintLabelBox(TCanvas* Canvas, const TRect& Box, int X1, int X2);
  void PaintOutline(TCanvas* Canvas, const TRect& Box, int X1, int GapEnd);

  int FCaptionIndent = 8;
  bool FFullBorder = false;
};

class TfcGroupBox : public TfcCustomGroupBox {
  FW_CLASS(TfcGroupBox, TfcCustomGroupBox)
 public:
  using TfcCustomGroupBox::TfcCustomGroupBox;
};
