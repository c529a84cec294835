#pragma once
// Pixel offsets of the glyph and of the caption of the library's check boxes and radio
// buttons. A change repaints the control they belong to.

#include "framework/Persistent.h"

class TComponent;
class TWinControl;

class TwwWinButtonIndents : public TPersistent {
  FW_CLASS(TwwWinButtonIndents, TPersistent)
 public:
  // The owner is the control whose indents these are when it is a windowed control.
  explicit TwwWinButtonIndents(TComponent* AOwner);

  // Copies the four offsets of another indents object through their writers.
  void Assign(TPersistent* Source) override;

  TWinControl* Control() const { return FControl; }
  int ButtonX() const { return FButtonX; }
  void SetButtonX(int Value) { SetOffset(FButtonX, Value); }
  int ButtonY() const { return FButtonY; }
  void SetButtonY(int Value) { SetOffset(FButtonY, Value); }
  int TextX() const { return FTextX; }
  void SetTextX(int Value) { SetOffset(FTextX, Value); }
  int TextY() const { return FTextY; }
  void SetTextY(int Value) { SetOffset(FTextY, Value); }

 protected:
  // An offset changed while a control is attached: the control repaints.
  virtual void Changed();

 private:
  void SetOffset(int& Field, int Value);

  TWinControl* FControl = nullptr;
  int FButtonX = 0;
  int FButtonY = 0;
  int FTextX = 0;
  int FTextY = 0;
};
