#pragma once
// The look of the button an edit owns (the spin edit's button pair, the combo's button):
// flat, or flat and transparent. Each edit with a button refines RefreshButtonStyle to
// apply the look to its own window.

#include "framework/Persistent.h"

class TBitmap;
class TControl;
class TWinControl;

class TwwButtonEffects : public TPersistent {
  FW_CLASS(TwwButtonEffects, TPersistent)
 public:
  TwwButtonEffects(TWinControl* AEdit, TControl* AButton);

  TWinControl* Edit() const { return FEdit; }
  TControl* Button() const { return FButton; }

  // Transparent also makes the button flat.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);

 protected:
  // Applies the look to the edit after a change; nothing here.
  virtual void RefreshButtonStyle() {}

 private:
  TWinControl* FEdit;
  TControl* FButton;
  bool FTransparent = false;
  bool FFlat = false;
};

// The arrow of a flat or transparent drop-down button: a black triangle pointing down, its
// rows 7, 5, 3 and 1 pixels wide, on white.
void LoadDropDownGlyph(TBitmap* Glyph);
