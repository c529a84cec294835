#include "grid/wwIButton.h"

#include <algorithm>

#include "framework/Exceptions.h"
#include "grid/wwCustomDBGrid.h"

namespace {

TwwCustomDBGrid* GridOf(TControl* Button) {
  auto* grid = dynamic_cast<TwwCustomDBGrid*>(Button->Parent());
  if (!grid) throw EInvalidCast("Invalid class typecast");
  return grid;
}

}  // namespace

void TwwIButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool resized = AWidth != Width() || AHeight != Height();
  TSpeedButton::SetBounds(std::min(ALeft, 0), std::min(ATop, 0), AWidth, AHeight);
  if (!resized || !Parent() || ComponentState().Contains(csLoading)) return;
  TwwCustomDBGrid* grid = GridOf(this);
  grid->FIndicatorColWidth = Width() - 1;
  grid->RebuildLayout();
}

void TwwIButton::Loaded() {
  TSpeedButton::Loaded();
  auto* grid = dynamic_cast<TwwCustomDBGrid*>(Parent());
  if (!grid) return;
  grid->SetIndicatorButton(this);
  grid->FIndicatorColWidth = Width() - 1;
}
