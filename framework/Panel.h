#pragma once
// The panel: a windowed control that holds other controls and shows a beveled frame, a border
// in its colour and an optional caption.

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Draws a frame Width pixels wide around Rect (top and left edges in TopColor, bottom and
// right in BottomColor) and shrinks Rect by it.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

class TCustomPanel : public TCustomControl {
  FW_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  // Pixels between the outer and the inner bevel, painted in Color.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  // The bevels, the border and the caption; the background in Color.
  void Paint() override;
  // The client area lies inside the border and both bevels.
  void AdjustClientRect(TRect& Rect) override;
  // A change of the frame's size realigns the children and repaints.
  virtual void FrameChanged();
  void CMTextChanged(TMessage& Message) override;

 private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
  FW_CLASS(TPanel, TCustomPanel)
 public:
  using TCustomPanel::TCustomPanel;
};
