/*
 * Keeps the button in the grid's corner and ties the indicator column to its width: a resize
 * writes the width less one into the grid and rebuilds the layout, while loading registers the
 * button and sets the same width without a rebuild.
 */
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
  // In a mirrored grid the indicator column is the rightmost.
  auto* mirrored = dynamic_cast<TwwCustomDBGrid*>(Parent());
  if (mirrored && !mirrored->UseRightToLeftAlignment()) mirrored = nullptr;
  const int left =
      mirrored ? mirrored->LayoutRect(Rect(0, 0, AWidth, AHeight)).Left : std::min(ALeft, 0);
  TSpeedButton::SetBounds(left, std::min(ATop, 0), AWidth, AHeight);
  // While loading, the parent need not be a grid yet; Loaded sets the column width afterwards.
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
