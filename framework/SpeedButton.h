#pragma once
// The speed button: a graphic control that shows a glyph and a caption on a button face and
// clicks when pressed and released over it. Buttons of one GroupIndex on one parent stay down
// one at a time; Flat buttons show their face only while the mouse is over them.

#include <memory>

#include "framework/Control.h"

class TBitmap;

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
  FW_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // The picture: NumGlyphs images side by side (up, disabled, pressed, down), each drawn
  // with the colour of the bitmap's bottom-left pixel left out.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  // Stays down (only in a group: GroupIndex not 0).
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  // A click may raise the down button of a group, leaving all up.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Pixels between the glyph and the caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  // How the button is shown now.
  TButtonState State() const { return FState; }
  // The mouse is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  void Click() override;

 protected:
  void Paint() override;
  // The press shows the button down; moving off and back shows it up and down again; the
  // release over the button clicks (and toggles Down in a group).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  // Disabling (or enabling) ends a press.
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  // Another button of the group went down (WParam its group, LParam the button).
  virtual void CMButtonPressed(TMessage& Message);

  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;

 private:
  void UpdateExclusive();
  void PaintGlyph(TCanvas* Canvas, int X, int Y);
  TSize GlyphSize() const;

  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  bool FDown = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FFlat = false;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
};
