// The fc button's painting: the face, glyph and caption composed in one off-screen bitmap.

#include "controls/fcButton.h"
#include "controls/fcCommon.h"
#include "framework/ImageList.h"

// Paints the button in one pass, for a paint request as well as for RepaintNow, which the input
// code uses to show a new state at once. Draw has the face drawn into a bitmap, lays the glyph and
// caption over it and copies the result to the target, so no half-drawn state shows. The layout
// step leaves its results in FTextRect and FGlyphRect, which the later drawing steps read, so it
// must run before them.
void TfcCustomBitBtn::Paint() { DrawItem(Canvas()); }

void TfcCustomBitBtn::DrawItem(TCanvas* Canvas) {
  if (IsDestroying() || Width() <= 0 || Height() <= 0) return;
  Draw(Canvas);
}

void TfcCustomBitBtn::RepaintNow() {
  // Painting outside a paint request needs an existing window; without one nothing is lost, as the
  // first paint will show the current state.
  if (!HandleAllocated()) return;
  DrawItem(Canvas());
}

void TfcCustomBitBtn::Draw(TCanvas* Target) {
  const bool down = ShownDown();
  TfcBitmap bitmap;
  bitmap.AllowHalftone = HalftoneDraw;
  TfcShadeStyle style = FShadeStyle;
  // A flat button gets the normal face while it is being clicked.
  if (style == fbsFlat && FClicking) style = fbsNormal;
  DrawFace(&bitmap, false, down, style);
  if (bitmap.Empty()) return;
  DrawContent(bitmap.Canvas(), FTextRect);
  Target->Draw(0, 0, &bitmap);
  // The caption is drawn once more, straight onto the target, in the rectangle that DrawContent
  // has just computed.
  if (FSmoothFont) {
    FTextOptions->Canvas = Target;
    DrawCaption(Target, FTextRect);
  }
}

void TfcCustomBitBtn::DrawContent(TCanvas* Canvas, TRect& TextRect) {
  TRect r = ClientRect();
  InflateRect(r, -2, -2);
  FTextOptions->Canvas = Canvas;
  FTextOptions->SetText(Caption());
  FTextOptions->SetDrawRect(r);
  TRect measured;
  // The text is measured before the layout, because its size decides where both caption and glyph
  // go.
  FTextOptions->CalcRect(true, measured);
  CalcButtonLayout(Canvas, r, {measured.Width(), measured.Height()}, FGlyphRect, TextRect);
  // Offsets or a long caption can push the text past the edges; it is cut to the client area here,
  // before it is drawn and before the focus frame is taken from it.
  TextRect.Left = std::max(TextRect.Left, 0);
  TextRect.Top = std::max(TextRect.Top, 0);
  TextRect.Right = std::min(TextRect.Right, ClientWidth());
  TextRect.Bottom = std::min(TextRect.Bottom, ClientHeight());
  if (!FGlyph->Empty()) DrawGlyph(Canvas, FGlyphRect);
  DrawCaption(Canvas, TextRect);
  if (FOptions.Contains(boFocusRect) && FOptions.Contains(boFocusable) && Focused()) {
    TRect around;
    UnionRect(around, TextRect, FGlyphRect);
    InflateRect(around, 2, 2);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(clBlack);
    Canvas->DrawFocusRect(around);
  }
}

void TfcCustomBitBtn::DrawCaption(TCanvas* Canvas, const TRect& TextRect) {
  // A clear brush keeps the face visible behind the letters.
  Canvas->Brush()->SetStyle(bsClear);
  FTextOptions->Canvas = Canvas;
  FTextOptions->SetDrawRect(TextRect);
  FTextOptions->Draw();
}

// Finds the centre point of glyph and caption as one block, has them placed around it, then
// applies the offsets. A margin of -1 stands for 4, and the gap counts only when there is both a
// glyph and a caption.
void TfcCustomBitBtn::CalcButtonLayout(TCanvas* Canvas, const TRect& Client, TSize TextSize,
                                       TRect& GlyphRect, TRect& TextRect) {
  const bool down = ShownDown();
  const int margin = FMargin == -1 ? 4 : FMargin;
  const TSize glyph = FGlyph->Empty() ? TSize{0, 0} : TSize{GlyphWidth(), FGlyph->Height()};
  const int gap = !Caption().empty() && !FGlyph->Empty() ? FSpacing : 0;
  // Text 40, glyph 16 and gap 4 give a half width of 30. Left-justified with margin 4 the centre
  // is at 34, so the block starts at 4; right-justified in a width of 100 it is at 66 and the
  // block ends at 96.
  const int half = (TextSize.cx + glyph.cx + gap) / 2;
  TPoint anchor{Width() / 2, Height() / 2};
  if (FTextOptions->Alignment() == taLeftJustify) anchor.X = half + margin;
  if (FTextOptions->Alignment() == taRightJustify) anchor.X = Width() - margin - half;
  fcCalcGlyphTextLayout(anchor, &TextRect, &GlyphRect, TextSize, glyph, FLayout, gap);
  OffsetRect(TextRect, FOffsets->TextX(), FOffsets->TextY());
  OffsetRect(GlyphRect, FOffsets->GlyphX(), FOffsets->GlyphY());
  // While down, both parts move by the same amounts, so the distance between them stays the same.
  if (!down) return;
  OffsetRect(TextRect, FOffsets->TextDownX(), FOffsets->TextDownY());
  OffsetRect(GlyphRect, FOffsets->TextDownX(), FOffsets->TextDownY());
}

// The cells of the strip are normal, disabled, down and hot. The image list is always drawn
// at an even x, so a glyph bound for an odd x is moved one pixel right inside its image.
void TfcCustomBitBtn::DrawGlyph(TCanvas* Canvas, const TRect& GlyphRect) {
  const int width = GlyphWidth();
  const int height = FGlyph->Height();
  if (width <= 0 || height <= 0) return;
  int cell = 0;
  // Disabled wins over down, and down over hot. A state whose cell the strip lacks falls through
  // to the next test and in the end to the normal cell.
  if (!Enabled() && FNumGlyphs >= 2)
    cell = 1;
  else if (ShownDown() && FNumGlyphs > 2)
    cell = 2;
  else if (FNumGlyphs > 3 && PointInButton(-1, -1, false))
    cell = 3;
  // A disabled glyph with a single cell is left out, since it is drawn below at its exact
  // position.
  const bool odd = (GlyphRect.Left & 1) != 0 && (Enabled() || FNumGlyphs > 1);
  const int shift = odd ? 1 : 0;
  TImageList list(nullptr);
  list.SetWidth(width + shift);
  list.SetHeight(height);
  TBitmap work;
  work.SetPixelFormat(pf24bit);
  work.SetSize(width + shift, height);
  if (!Enabled() && FNumGlyphs <= 1) {
    fcCreateDisabledBitmap(FGlyph.get(), &work);
    list.AddMasked(&work, work.TransparentColor());
    fcImageListDraw(&list, 0, Canvas, GlyphRect.Left, GlyphRect.Top, ILD_NORMAL, true);
    return;
  }
  // For a cell width of 16, cell 2 is taken from x 32 up to 48.
  const TRect source = Rect(cell * width, 0, (cell + 1) * width, height);
  work.Canvas()->CopyRect(Rect(0, 0, width, height), FGlyph->Canvas(), source);
  if (odd) {
    // The spare first column gets the transparent colour and the image starts at column 1. A glyph
    // meant for x = 7 is thus drawn from 6 and its first real column lands on 7.
    work.Canvas()->Brush()->SetColor(work.TransparentColor());
    work.Canvas()->FillRect(Rect(0, 0, 1, height));
    work.Canvas()->CopyRect(Rect(1, 0, width + 1, height), FGlyph->Canvas(), source);
  }
  list.AddMasked(&work, clDefault);
  fcImageListDrawEven(&list, 0, Canvas, GlyphRect.Left, GlyphRect.Top, ILD_NORMAL, true);
}
