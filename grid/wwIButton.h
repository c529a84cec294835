#pragma once
// The indicator button: a speed button over the data grid's indicator column, in the title
// row's corner. The indicator column takes the button's width less one, so the button always
// covers it exactly; a click does only what the button's own OnClick says.

#include "framework/SpeedButton.h"

class TwwIButton : public TSpeedButton {
  FW_CLASS(TwwIButton, TSpeedButton)
 public:
  using TSpeedButton::TSpeedButton;

  // Left and top stay at most 0 (the corner); a new size in a grid relays the grid out.
  // Raises EInvalidCast when the button, loaded, sits on something that is no data grid.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  // Registers the button as its grid's IndicatorButton.
  void Loaded() override;
};
