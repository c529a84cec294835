/*
 * Configures and paints a push button whose glyph and caption are placed as one group. The setters
 * store a value and invalidate, and a stock kind fills in several of them at once. When painting,
 * PaintContent measures the caption and one glyph cell, centres both on each axis, then lets
 * PlaceAlong replace the position on the axis the layout runs along.
 */
#include "framework/BitBtn.h"

#include <algorithm>

#include "framework/ButtonGlyph.h"
#include "framework/Canvas.h"

namespace {

// Where glyph and caption start along one axis of Extent pixels: Margin from the glyph's
// edge, Spacing between them (-1 for either: as centred as the other allows).
void PlaceAlong(int Extent, int Glyph, int Text, int Margin, int Spacing, bool GlyphFirst,
                int& GlyphPos, int& TextPos) {
  // With only one of the two present there is no gap to keep; a Spacing of -1 also becomes 0 here,
  // so a lone caption is simply centred.
  if (Glyph == 0 || Text == 0) Spacing = 0;
  if (Margin == -1 && Spacing == -1) {
    // Three equal gaps: with Extent 75, Glyph 18 and Text 27 each is 10, so the glyph starts at 10
    // and the text at 38.
    Margin = (Extent - Glyph - Text) / 3;
    Spacing = Margin;
  } else if (Margin == -1) {
    Margin = (Extent - Glyph - Spacing - Text) / 2;
  } else if (Spacing == -1) {
    Spacing = (Extent - Margin - Glyph - Text) / 2;
  }
  GlyphPos = GlyphFirst ? Margin : Extent - Margin - Glyph;
  TextPos = GlyphFirst ? Margin + Glyph + Spacing : GlyphPos - Spacing - Text;
}

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == FKind) return;
  // Going back to bkCustom keeps the caption, glyph and flags of the previous kind.
  if (Value != bkCustom) {
    SetDefault(Value == bkOK || Value == bkYes);
    SetCancel(Value == bkCancel || Value == bkNo);
    SetCaption(BitBtnKindCaption(Value));
    SetModalResult(BitBtnKindModalResult(Value));
    LoadBitBtnKindGlyph(Value, FGlyph.get());
    // The stock bitmaps hold two cells; with a count of 1, GlyphSize would take both as one wide
    // image.
    SetNumGlyphs(2);
  }
  FKind = Value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  if (Value < -1 || Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  if (Value < -1 || Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

TSize TBitBtn::GlyphSize() const {
  if (FGlyph->Empty()) return {0, 0};
  // SetNumGlyphs keeps the count within 1 to 4, so the division never meets zero.
  return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

void TBitBtn::PaintContent(TCanvas* Canvas, const TRect& R, int Offset) {
  TRect text = R;
  if (!Caption().empty()) Canvas->DrawText(Caption(), text, DT_CALCRECT | DT_SINGLELINE);
  const TSize textSize = Caption().empty() ? TSize{0, 0} : TSize{text.Width(), text.Height()};
  const TSize glyph = GlyphSize();
  const bool across = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  const bool glyphFirst = FLayout == blGlyphLeft || FLayout == blGlyphTop;
  TPoint g{R.Left + (R.Width() - glyph.cx) / 2, R.Top + (R.Height() - glyph.cy) / 2};
  TPoint t{R.Left + (R.Width() - textSize.cx) / 2, R.Top + (R.Height() - textSize.cy) / 2};
  if (across) {
    PlaceAlong(R.Width(), glyph.cx, textSize.cx, FMargin, FSpacing, glyphFirst, g.X, t.X);
    // PlaceAlong counts from 0, so the origin of R is added afterwards.
    g.X += R.Left;
    t.X += R.Left;
  } else {
    PlaceAlong(R.Height(), glyph.cy, textSize.cy, FMargin, FSpacing, glyphFirst, g.Y, t.Y);
    g.Y += R.Top;
    t.Y += R.Top;
  }
  if (glyph.cx > 0) {
    // Disabled takes precedence over pushed.
    const int index = !Enabled() ? 1 : Pushed() ? 2 : 0;
    DrawButtonGlyph(Canvas, FGlyph.get(), FNumGlyphs, index, g.X + Offset, g.Y + Offset);
  }
  PaintCaption(Canvas, t.X + Offset, t.Y + Offset);
}
