#include "inspector/wwButtonEffects.h"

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
  SetOrdPropertyByName(FButton, "Flat", FFlat || FTransparent);
  RefreshButtonStyle();
  if (FButton) FButton->Invalidate();
}
