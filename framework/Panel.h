#pragma once
// The class library's panel: a container that paints an outer and an inner bevel, a border
// of its own colour between them, its background and a one-line caption.

#include "framework/ControlTypes.h"
#include "framework/WinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Draws a 3-D frame of Width pixels inside R (top-left and bottom-right colours) and
// shrinks R by it.
void Frame3D(TCanvas* Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width);
// A bevel of the kind: lowered is shadow above and left, raised and space the reverse.
// Nothing for bvNone.
void DrawBevel(TCanvas* Canvas, TRect& R, TBevelCut Kind, int Width);

class TCustomPanel : public TCustomControl {
  FW_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

 protected:
  // Bevels and border, then the background and the caption centred vertically.
  void Paint() override;
  // The children sit inside the bevels and the border.
  void AdjustClientRect(TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;
  // Outer bevel, border and inner bevel onto R, shrinking it.
  void PaintBevels(TRect& R);
  // The caption in the middle line of R, placed by Alignment.
  void PaintCaption(const TRect& R);
  // A change of the frame's size realigns the children and repaints.
  virtual void FrameChanged();

 private:
  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

class TPanel : public TCustomPanel {
  FW_CLASS(TPanel, TCustomPanel)
 public:
  using TCustomPanel::TCustomPanel;
};
