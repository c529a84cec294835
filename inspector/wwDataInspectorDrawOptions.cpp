/*
 * Setters of the indicator row and of the button glyphs, which store a value and have the
 * inspector refresh just what depends on it. Switching the row on or off rebuilds the rows, its
 * other settings touch row 0 alone, and a new glyph repaints the whole control.
 */
#include "inspector/wwDataInspectorDrawOptions.h"

#include "inspector/wwDataInspector.h"

// ----- TwwInspectorIndicatorRow -------------------------------------------------------------

void TwwInspectorIndicatorRow::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  FInspector->RebuildRows();
}

void TwwInspectorIndicatorRow::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  InvalidateCaptionCell();
}

void TwwInspectorIndicatorRow::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // The paint options keep their own copy of the colour, so both are set before the row is
  // invalidated.
  FInspector->PaintOptions()->FixedRowColor = Value;
  FInspector->PaintOptions()->RebuildPending = true;
  FInspector->InvalidateIndicatorRow();
}

void TwwInspectorIndicatorRow::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  // With the indicator off, row 0 is no indicator row, so the height is only stored.
  if (FEnabled && FInspector->RowCount() > 0) FInspector->SetRowHeights(0, Value);
}

void TwwInspectorIndicatorRow::SetTextAlignment(TAlignment Value) {
  if (Value == FTextAlignment) return;
  FTextAlignment = Value;
  InvalidateCaptionCell();
}

void TwwInspectorIndicatorRow::InvalidateCaptionCell() {
  if (FEnabled) FInspector->InvalidateCellArea(0, 0);
}

// ----- TwwInspectorButtonOptions ------------------------------------------------------------

TwwInspectorButtonOptions::TwwInspectorButtonOptions(TwwDataInspector* Inspector)
    : FInspector(Inspector),
      FExpandGlyph(std::make_unique<TBitmap>()),
      FCollapseGlyph(std::make_unique<TBitmap>()) {}

TwwInspectorButtonOptions::~TwwInspectorButtonOptions() = default;

void TwwInspectorButtonOptions::SetExpandGlyph(TBitmap* Value) {
  // The bitmap object stays the same and takes Value through Assign, so pointers from
  // ExpandGlyph() remain valid.
  FExpandGlyph->Assign(Value);
  FInspector->Invalidate();
}

void TwwInspectorButtonOptions::SetCollapseGlyph(TBitmap* Value) {
  FCollapseGlyph->Assign(Value);
  FInspector->Invalidate();
}
