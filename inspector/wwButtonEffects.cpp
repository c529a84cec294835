/*
 * Keeps the flat and transparent flags of an edit's button and passes changes on to the button's
 * properties by name. A setter stores the flag first, then writes the properties, calls
 * RefreshButtonStyle and repaints the button, so an override sees the new state.
 */
#include "inspector/wwButtonEffects.h"

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Control.h"
#include "inspector/wwEditFrame.h"

TwwButtonEffects::TwwButtonEffects(TWinControl* AEdit, TControl* AButton)
    : FEdit(AEdit), FButton(AButton) {}

void TwwButtonEffects::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  SetOrdPropertyByName(FButton, "Transparent", FFlat || FTransparent);
  SetOrdPropertyByName(FButton, "Flat", FFlat || FTransparent);
  RefreshButtonStyle();
  if (FButton) FButton->Invalidate();
}

void TwwButtonEffects::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  // Turning Flat off while Transparent is on still writes true, so the button stays flat.
  SetOrdPropertyByName(FButton, "Flat", FFlat || FTransparent);
  RefreshButtonStyle();
  if (FButton) FButton->Invalidate();
}

void LoadDropDownGlyph(TBitmap* Glyph) {
  Glyph->SetSize(10, 8);
  TCanvas* canvas = Glyph->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 10, 8));
  // Row 0 covers x 2 to 8 at y 3; row 3 is the single pixel x 5 at y 6.
  for (int row = 0; row < 4; ++row)
    for (int x = 2 + row; x <= 8 - row; ++x) canvas->SetPixels(x, 3 + row, clBlack);
}
