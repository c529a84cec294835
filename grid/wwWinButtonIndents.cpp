/*
 * Keeps four offsets whose setters share one path, which stores a differing value and then
 * invalidates the owning control.
 */
#include "grid/wwWinButtonIndents.h"

#include "framework/WinControl.h"

TwwWinButtonIndents::TwwWinButtonIndents(TComponent* AOwner)
    : FControl(dynamic_cast<TWinControl*>(AOwner)) {}

void TwwWinButtonIndents::Assign(TPersistent* Source) {
  auto* indents = dynamic_cast<TwwWinButtonIndents*>(Source);
  if (!indents) return TPersistent::Assign(Source);
  SetButtonX(indents->ButtonX());
  SetButtonY(indents->ButtonY());
  SetTextX(indents->TextX());
  SetTextY(indents->TextY());
}

void TwwWinButtonIndents::SetOffset(int& Field, int Value) {
  if (Value == Field) return;
  Field = Value;
  // Changed dereferences FControl unchecked, and FControl is null when the owner is no windowed
  // control.
  if (FControl) Changed();
}

void TwwWinButtonIndents::Changed() { FControl->Invalidate(); }
