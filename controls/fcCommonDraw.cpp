// Drawing and region routines of the fc controls.

#include <algorithm>

#include "controls/fcCommon.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "framework/WinControl.h"
#include "imaging/fcPixel.h"

namespace {

// The raster operation that paints the brush where the source is white and keeps the
// destination where it is black.
constexpr TCopyMode DSPDxax = 0x00E20746;

TColor TopLeftColor(TfcBitmap* Bitmap) { return fcPixelToColor(Bitmap->RowTable()[0][0]); }

// The embossed grey look of a one-bit picture whose black pixels are the shape: a highlight
// copy one pixel down-right under a shadow copy.
void DrawEmbossed(TCanvas* Canvas, TBitmap* Mono, int X, int Y, int W, int H) {
  // A one-bit picture is drawn with its black pixels in the text colour and its white ones in the
  // background colour. White text on black therefore turns the shape into the white source that
  // DSPDxax fills with the brush, and the rest of Canvas is kept.
  Canvas->Brush()->SetColor(clBtnHighlight);
  Canvas->SetTextColor(clWhite);
  Canvas->SetBkColor(clBlack);
  Canvas->BitBlt(X + 1, Y + 1, W, H, Mono->Canvas(), 0, 0, DSPDxax);
  // The shadow goes on second, so it covers the highlight wherever the two copies overlap.
  Canvas->Brush()->SetColor(clBtnShadow);
  Canvas->SetTextColor(clWhite);
  Canvas->SetBkColor(clBlack);
  Canvas->BitBlt(X, Y, W, H, Mono->Canvas(), 0, 0, DSPDxax);
}

void ImageListDraw(TCustomImageList* ImageList, int Index, TCanvas* Canvas, int X, int Y,
                   uint32_t Style, bool Enabled, bool Even) {
  if (!ImageList || !ImageList->HandleAllocated()) return;
  if (Enabled) {
    // An odd X moves one pixel left, so 7 becomes 6 and 6 stays.
    if (Even && (X & 1)) --X;
    ImageList_DrawEx(ImageList, Index, Canvas, X, Y, 0, 0, fcImageListColor(ImageList->BkColor),
                     fcImageListColor(ImageList->BlendColor), Style);
    return;
  }
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(ImageList->Width(), ImageList->Height());
  ImageList_DrawEx(ImageList, Index, mono.Canvas(), 0, 0, 0, 0, 0, 0, ILD_MASK);
  DrawEmbossed(Canvas, &mono, X, Y, ImageList->Width(), ImageList->Height());
}

}  // namespace

void fcDrawTransparentBitmap(TCanvas* Canvas, const TRect& Rect, TfcBitmap* Bitmap,
                             TColor TransparentColor) {
  if (!Bitmap || Bitmap->Empty()) return;
  if (TransparentColor == -1) TransparentColor = TopLeftColor(Bitmap);
  TBitmap mask;
  {
    TfcBitmap masked;
    masked.Assign(Bitmap);
    masked.ApplyMask(fcColorToPixel(TransparentColor));
    mask.Assign(&masked);
  }
  mask.SetMonochrome(true);
  TBitmap picture;
  picture.Assign(Bitmap);
  fcDrawMaskedBitmap(Canvas, Rect, &picture, &mask, true);
}

void fcImageListDraw(TCustomImageList* ImageList, int Index, TCanvas* Canvas, int X, int Y,
                     uint32_t Style, bool Enabled) {
  ImageListDraw(ImageList, Index, Canvas, X, Y, Style, Enabled, false);
}

void fcImageListDrawEven(TCustomImageList* ImageList, int Index, TCanvas* Canvas, int X, int Y,
                         uint32_t Style, bool Enabled) {
  ImageListDraw(ImageList, Index, Canvas, X, Y, Style, Enabled, true);
}

void fcCreateDisabledBitmap(TBitmap* Source, TBitmap* Dest) {
  const int w = Source->Width(), h = Source->Height();
  if (Dest->Width() != w || Dest->Height() != h) Dest->SetSize(w, h);
  // The shape is the black pixels of Source, as a monochrome copy made against a black
  // background colour marks them (white) and nothing else.
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(w, h);
  // Source is read in full before Dest is painted. The test is for exact black, so 0x010101 is not
  // part of the shape.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mono.Canvas()->SetPixels(x, y, Source->Canvas()->Pixels(x, y) == clBlack ? clWhite : clBlack);
  TCanvas* canvas = Dest->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, w, h));
  canvas->Brush()->SetColor(clBtnHighlight);
  // The shape is white in mono, the reverse of DrawEmbossed, so the two colours are reversed as
  // well and white still takes the brush.
  canvas->SetTextColor(clBlack);
  canvas->SetBkColor(clWhite);
  canvas->BitBlt(1, 1, w, h, mono.Canvas(), 0, 0, DSPDxax);
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->SetTextColor(clBlack);
  canvas->SetBkColor(clWhite);
  canvas->BitBlt(0, 0, w, h, mono.Canvas(), 0, 0, DSPDxax);
}

void fcDrawEllipsisButton(TCanvas* Canvas, const TRect& Rect, TButtonState ButtonState,
                          TControlState ControlState, bool Transparent, bool Flat) {
  const bool down = ButtonState == bsDown;
  uint32_t flags = down && !ControlState.Contains(csPaintCopy) ? BF_FLAT : 0;
  // BF_MIDDLE fills the interior, so a transparent button leaves what lies beneath it visible.
  // With Flat no edge is drawn and the flags go unused.
  if (!Transparent) flags |= BF_MIDDLE;
  if (!Flat) {
    TRect r = Rect;
    Canvas->DrawEdge(r, EDGE_RAISED, flags | BF_RECT);
  }
  const int d = down ? 1 : 0;
  // Each dot is a square of about an eighth of the width, at least one pixel. An unpressed Rect 17
  // wide and 17 high gives w = 18 / 8 = 2, x = Left + 7 and y = Top + 8, so the dots start at Left
  // + 3, Left + 7 and Left + 11.
  const int w =
      std::max(1, static_cast<int>(static_cast<unsigned>(Rect.Right + 1 - Rect.Left) >> 3));
  const int x =
      Rect.Left + d + static_cast<int>(static_cast<unsigned>(Rect.Right - Rect.Left) >> 1) - 1;
  const int y =
      Rect.Top + d + static_cast<int>(static_cast<unsigned>(Rect.Bottom + 1 - Rect.Top) >> 1) - 1;
  Canvas->PatBlt(x, y, w, w, BLACKNESS);
  Canvas->PatBlt(x - 2 * w, y, w, w, BLACKNESS);
  Canvas->PatBlt(x + 2 * w, y, w, w, BLACKNESS);
}

void fcDrawComboButton(TCanvas* Canvas, const TRect& Rect, TButtonState ButtonState,
                       TControlState ControlState, bool Enabled) {
  uint32_t state = DFCS_SCROLLCOMBOBOX;
  if (!Enabled)
    state |= DFCS_INACTIVE;
  else if (ButtonState != bsUp && !ControlState.Contains(csPaintCopy))
    state |= DFCS_PUSHED | DFCS_FLAT;
  TRect r = Rect;
  Canvas->DrawFrameControl(r, DFC_SCROLL, state);
}

std::unique_ptr<TBrush> fcCreateDitherBrush() {
  TBitmap pattern;
  pattern.SetMonochrome(true);
  pattern.SetSize(8, 8);
  // A checkerboard of single pixels that starts white at (0, 0); fcDitherFill relies on that
  // corner when Color1 is clNone.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pattern.Canvas()->SetPixels(x, y, ((x + y) & 1) == 0 ? clWhite : clBlack);
  auto brush = std::make_unique<TBrush>();
  brush->SetBitmap(&pattern);
  return brush;
}

void fcDitherFill(TCanvas* Canvas, const TRect& Rect, TColor Color1, TColor Color2) {
  if (Color2 == clNone) throw EInvalidOperation("Color2 cannot be clNone");
  if (Color1 == clNone) {
    TfcBitmap temporary;
    temporary.SetDimensions(fcRectWidth(Rect), fcRectHeight(Rect));
    if (temporary.Empty()) return;
    // The filler is a colour the dots cannot have, so that it alone turns transparent.
    const TColor filler = ~ColorToRGB(Color2) & 0xFFFFFF;
    // The complement differs from Color2 in each of the 24 bits, so 0x0000FF gives 0xFFFF00. Being
    // no wider than that, it is not clNone, and the nested call takes the plain path.
    fcDitherFill(temporary.Canvas(), Bounds(0, 0, temporary.Width(), temporary.Height()), filler,
                 Color2);
    // The pattern starts with a Color1 pixel, so the top-left pixel is the filler as the bitmap
    // stores it.
    fcDrawTransparentBitmap(Canvas, Rect, &temporary, TopLeftColor(&temporary));
    return;
  }
  Canvas->SaveDC();
  const std::unique_ptr<TBrush> dither = fcCreateDitherBrush();
  TBrush previous;
  previous.Assign(Canvas->Brush());
  Canvas->SetBrush(dither.get());
  // White pattern pixels take the background colour and black ones the text colour, so Color1
  // lands where x + y is even.
  Canvas->SetTextColor(ColorToRGB(Color2));
  Canvas->SetBkColor(ColorToRGB(Color1));
  Canvas->FillRect(Rect);
  Canvas->SetBrush(&previous);
  Canvas->BkMode();  // takes the brush back in before the saved colours return
  Canvas->RestoreDC(-1);
}

void fcCalcGlyphTextLayout(TPoint Center, TRect* TextRect, TRect* GlyphRect, TSize TextSize,
                           TSize GlyphSize, TButtonLayout Layout, int Spacing) {
  if (GlyphSize.cx == 0 || GlyphSize.cy == 0) Spacing = (Spacing - 6) / 2;
  struct TFlags {
    int TextX, TextY, GlyphX, GlyphY;
  };
  // One row for each Layout, which must lie in 0 to 3: glyph left of, right of, above and below
  // the text. Flag 1 counts the glyph in the run, 2 counts the text, and 4 puts the item after the
  // other one.
  static const TFlags table[] = {{7, 2, 3, 1}, {3, 2, 7, 1}, {2, 7, 1, 3}, {2, 3, 1, 7}};
  const TFlags& f = table[Layout];
  // One axis: the run of the items flagged into it, centred on C; an item flagged "after"
  // starts past the other item and the spacing.
  auto coordinate = [Spacing](int C, int Flags, int Glyph, int Text, int Other) {
    // Spacing counts only where both items share the run. With C 50, a glyph of 16, a text of 30
    // and Spacing 4 the run is 50 long: the glyph starts at 25 and the text at 25 + 4 + 16 = 45.
    const int s = (Flags & 3) == 3 ? Spacing : 0;
    const int g = Flags & 1 ? Glyph : 0;
    const int t = Flags & 2 ? Text : 0;
    const int a = Flags & 4 ? Spacing + Other : 0;
    return C - (s + g + t) / 2 + a;
  };
  // Centring takes the glyph as one pixel taller than it is. Alone on the axis, a height of 15
  // starts at C - 8 instead of C - 7, while 16 starts at C - 8 either way.
  const int glyphRunHeight = GlyphSize.cy + 1;
  if (TextRect) {
    const int x = coordinate(Center.X, f.TextX, GlyphSize.cx, TextSize.cx, GlyphSize.cx);
    const int y = coordinate(Center.Y, f.TextY, glyphRunHeight, TextSize.cy, GlyphSize.cy);
    *TextRect = Rect(x, y, x + TextSize.cx, y + TextSize.cy);
  }
  if (GlyphRect) {
    const int x = coordinate(Center.X, f.GlyphX, GlyphSize.cx, TextSize.cx, TextSize.cx);
    const int y = coordinate(Center.Y, f.GlyphY, glyphRunHeight, TextSize.cy, TextSize.cy);
    *GlyphRect = Rect(x, y, x + GlyphSize.cx, y + GlyphSize.cy);
  }
}

// ---- regions ----

std::unique_ptr<TRegion> fcRegionFromBitmap(TfcBitmap* Bitmap, TColor TransparentColor) {
  // The result is null for a missing or empty bitmap, and also when no pixel differs from the key,
  // so callers must test it.
  if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return nullptr;
  if (TransparentColor == -1) TransparentColor = TopLeftColor(Bitmap);
  const TColor key = ColorToRGB(TransparentColor);
  std::vector<TRect> runs;
  for (int y = 0; y < Bitmap->Height(); ++y) {
    const TfcPixel* row = Bitmap->RowTable()[y];
    for (int x = 0; x < Bitmap->Width();) {
      if (fcPixelToColor(row[x]) == key) {
        ++x;
        continue;
      }
      // A run is half-open: opaque pixels 2, 3 and 4 give a rectangle from 2 to 5, one pixel high.
      const int start = x;
      while (x < Bitmap->Width() && fcPixelToColor(row[x]) != key) ++x;
      runs.push_back(Rect(start, y, x, y + 1));
    }
  }
  if (runs.empty()) return nullptr;
  return std::make_unique<TRegion>(TRegion::FromRects(runs));
}

void fcCombineChildRegions(TWinControl* Parent, TRegion& Region, TRegionCombine Mode,
                           TPoint Offset) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (fcGetOrdProp(child, "Transparent") != 0) continue;
    TRect r = child->BoundsRect();
    // Controls without a window of their own are cut at the parent's right and bottom edges;
    // windowed ones keep their full bounds. The cut comes before the offset because it is made in
    // the parent's coordinates.
    if (!dynamic_cast<TWinControl*>(child)) {
      r.Right = std::min(r.Right, Parent->Width());
      r.Bottom = std::min(r.Bottom, Parent->Height());
    }
    OffsetRect(r, Offset.X, Offset.Y);
    Region = TRegion::Combine(Region, TRegion(r), Mode);
  }
}

void fcFillOutsideRegion(TfcBitmap* Bitmap, const TRegion& Region) {
  if (!Bitmap || Bitmap->Empty()) return;
  const TRegion outside =
      TRegion::Combine(TRegion(Rect(0, 0, Bitmap->Width(), Bitmap->Height())), Region, RGN_DIFF);
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetColor(Bitmap->TransparentColor);
  for (const TRect& r : outside.Rects()) canvas->FillRect(r);
}
