// The image button's face and shape: the picture stretched, tinted and dithered, its
// three-dimensional edge, and the region of its opaque pixels.

#include "controls/fcCommon.h"
#include "controls/fcImageButton.h"

// Renders a complete face into Bitmap. The picture is first drawn into a separate bitmap by
// DrawImage, then copied over and finished in one of two ways: with an edge along its outline, or
// on a background of the shadow colour. The separate bitmap keeps the transparent pixels intact
// for finding the outline.
void TfcCustomImageBtn::DrawFace(TfcBitmap* Bitmap, bool RegionPass, bool Down,
                                 TfcShadeStyle Style) {
  Bitmap->SetDimensions(Width(), Height());
  if (RespectPalette()) {
    Bitmap->ColorTable = GetImage(false)->ColorTable;
    Bitmap->PaletteFlags = GetImage(false)->PaletteFlags;
    Bitmap->RespectPalette = true;
  }
  // A button without width or height has nothing to draw on.
  if (Bitmap->Empty()) return;
  TCanvas* canvas = Bitmap->Canvas();
  TfcBitmap* up = GetImage(false);
  TfcBitmap* down = GetImage(true);
  // Without an up picture a dash-dot rectangle stands in, even when a down picture exists.
  if (up->Empty()) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Pen()->SetStyle(psDashDot);
    canvas->Pen()->SetColor(clBlack);
    canvas->Rectangle(0, 0, Bitmap->Width(), Bitmap->Height());
    return;
  }
  TfcBitmap face;
  face.RespectPalette = RespectPalette();
  DrawImage(Down && !down->Empty() ? down : up, &face, Down, false, Style);
  TPoint at{0, 0};
  // Only a borrowed up picture is shifted to look pressed; a real down picture stays at the
  // origin.
  if (Down && down->Empty()) at = {Offsets()->ImageDownX(), Offsets()->ImageDownY()};
  const TColor key = EffectiveTransparentColor(Down);
  if (Style == fbsHighlight || (Style == fbsFlat && PointInButton(-1, -1, false))) {
    canvas->Draw(0, 0, &face);
    DrawShapeBevel(&face, Bitmap, Down, key);
    return;
  }
  const TColor shadow = ShadeColors()->Shadow();
  canvas->Brush()->SetColor(shadow);
  canvas->Pen()->SetColor(shadow);
  canvas->Rectangle(0, 0, Bitmap->Width(), Bitmap->Height());
  // Either way the transparent pixels end in the shadow colour: the blend dither leaves them
  // undrawn over the filled rectangle, the other styles recolour them before drawing.
  if (FTransparentColor != fcNoTransparency) {
    if (Down && FDitherStyle == dsBlendDither) {
      face.SetTransparent(true);
      face.TransparentColor = key;
    } else {
      face.ApplyReplaceColor(fcColorToPixel(key), fcColorToPixel(shadow));
    }
  }
  canvas->Draw(at.X, at.Y, &face);
}

void TfcCustomImageBtn::DrawImage(TfcBitmap* Source, TfcBitmap* Target, bool Down, bool RegionOnly,
                                  TfcShadeStyle Style) {
  TSize size{Width(), Height()};
  if (size.cx < 1 || size.cy < 1) return;
  // Leaves two pixels for the shifted copy of the shape that CreateRegion adds: a 100 by 30 button
  // gets a 98 by 28 picture.
  if (Style == fbsRaised) size = {size.cx - 2, size.cy - 2};
  Target->SetDimensions(size.cx, size.cy);
  if (Target->Empty()) return;
  const bool tint = Color() != clNone;
  // Dithering marks a pressed toggle, meaning a button with a group index, and only when no down
  // picture shows that state.
  const bool dither = GroupIndex() > 0 && Down && FDitherColor != clNone && GetImage(true)->Empty();
  std::unique_ptr<TRegion> region;
  // CreateRegion itself calls DrawImage with RegionOnly set; the test here is what stops the two
  // from calling each other endlessly.
  if (!RegionOnly && (tint || dither)) region = CreateRegion(true, Down);
  TCanvas* canvas = Target->Canvas();
  canvas->StretchDraw(Rect(0, 0, size.cx, size.cy), Source);
  if (RegionOnly) return;
  if (tint) {
    canvas->SelectClipRgn(region.get());
    Target->TransparentColor = EffectiveTransparentColor(Down);
    // A system colour has to be resolved to real components before they can be taken apart.
    const TColor color = ColorToRGB(Color());
    Target->ApplyColorShift(GetRValue(color), GetGValue(color), GetBValue(color));
  }
  if (dither) {
    // CreateRegion moved the down region by two pixels, but the picture here starts at the origin,
    // so the shift is undone.
    if (region && Style == fbsRaised) region->Offset(-2, -2);
    canvas->SelectClipRgn(region.get());
    const TRect all = Rect(0, 0, Width(), Height());
    if (FDitherStyle == dsFill) {
      canvas->Brush()->SetColor(FDitherColor);
      canvas->FillRect(all);
    } else {
      fcDitherFill(canvas, all, FDitherStyle == dsDither ? TColor(0xC0C0C0) : clNone, FDitherColor);
    }
  }
  // Lifts the clipping so that later drawing on Target is not cut to the shape.
  canvas->SelectClipRgn(nullptr);
}

std::unique_ptr<TRegion> TfcCustomImageBtn::CreateRegion(bool Force, bool Down) {
  if (FTransparentColor == fcNoTransparency) return nullptr;
  std::unique_ptr<TRegion> cached = TfcCustomBitBtn::CreateRegion(Force, Down);
  // Without Force the caller gets whatever is cached, possibly nothing. Building a region means
  // stretching and scanning the picture.
  if (!Force || cached) return cached;
  TfcBitmap* up = GetImage(false);
  TfcBitmap* down = GetImage(true);
  if (up->Empty()) return nullptr;
  TfcBitmap shape;
  shape.RespectPalette = RespectPalette();
  DrawImage(Down && !down->Empty() ? down : up, &shape, Down, true, ShadeStyle());
  std::unique_ptr<TRegion> region = fcRegionFromBitmap(&shape, EffectiveTransparentColor(Down));
  if (!region) return nullptr;
  if (ShadeStyle() == fbsRaised) {
    TRegion moved = *region;
    // With a 98 by 28 shape, the copy covers 2 to 100 across and 2 to 30 down. The down state uses
    // the copy alone, the up state the union of both, which fills the button's full size.
    moved.Offset(2, 2);
    *region = Down ? moved : TRegion::Combine(*region, moved, RGN_OR);
  }
  // Keeps the result for the next call; ImageChanged and SetTransparentColor discard it when it no
  // longer fits.
  SaveRegionData(*region, Down);
  return region;
}

void TfcCustomImageBtn::DrawShapeBevel(TfcBitmap* Source, TfcBitmap* Target, bool Down,
                                       TColor TransparentColor) {
  // The same indices address both bitmaps below, so their sizes must be equal.
  if (Source->Empty() || Source->Width() != Target->Width() || Source->Height() != Target->Height())
    return;
  TfcShadeColors* shades = ShadeColors();
  const TfcPixel hl = fcColorToPixel(shades->BtnHighlight()),
                 lt = fcColorToPixel(shades->Btn3DLight());
  const TfcPixel sh = fcColorToPixel(shades->BtnShadow()), bk = fcColorToPixel(shades->BtnBlack());
  // The outermost pixels of a run take a and d, the ones just inside take b and c.
  const TfcPixel a = Down ? bk : hl, b = Down ? sh : lt;  // start of a run
  const TfcPixel d = Down ? hl : bk, c = Down ? lt : sh;  // end of a run
  // Runs are looked up in a copy, so edge pixels already written cannot be taken for picture
  // content.
  TfcBitmap copy;
  copy.Assign(Source);
  const TfcPixel key =
      TransparentColor == -1 ? copy.RowTable()[0][0] : fcColorToPixel(TransparentColor);
  const int w = copy.Width(), h = copy.Height();
  const bool framed = Focused() || Default();
  const bool focusMark = Options().Contains(boFocusable) && Focused();
  auto walk = [&](int sx, int sy) {
    const int length = std::min(w - sx, h - sy);
    auto clear = [&](int k) { return copy.RowTable()[sy + k][sx + k] == key; };
    // Insets on short runs can point outside the diagonal, hence the range test.
    auto set = [&](int k, TfcPixel p) {
      if (k >= 0 && k < length) Target->RowTable()[sy + k][sx + k] = p;
    };
    int k = 0;
    while (k < length) {
      while (k < length && clear(k)) ++k;
      if (k >= length) return;
      int e = k + 1;
      while (e < length && !clear(e)) ++e;
      const int first = k, last = e - 1;
      // For a run from 4 to 9, pixels 4 and 5 get a and b, and 8 and 9 get c and d. A framed
      // button moves these inward to 5, 6, 7 and 8 and puts black on 4 and 9. Inner colours are
      // written first, so on a two-pixel run the outer ones win.
      int s = first, end = last;
      if (framed) ++s, --end;
      if (focusMark) {
        ++s;
        if (Down) set(s - 1, fcColorToPixel(clBlack));
      }
      set(end - 1, c);
      set(s + 1, b);
      set(end, d);
      set(s, a);
      if (framed) {
        set(first, bk);
        set(last, bk);
      }
      k = last + 1;
    }
  };
  // Starting points along the top row and then down the left column cover each pixel exactly once;
  // a 4 by 3 bitmap has 4 + 2 = 6 diagonals.
  for (int x = w - 1; x >= 0; --x) walk(x, 0);
  for (int y = 1; y < h; ++y) walk(0, y);
}

TColor TfcCustomImageBtn::GetFacePixel(TPoint Point) {
  TfcBitmap face;
  // Draws the whole face for a single pixel, so calling this in a loop is expensive.
  DrawFace(&face, false, Down(), ShadeStyle());
  if (face.Empty()) return clNone;
  return face.Canvas()->Pixels(Point.X, Point.Y);
}

void TfcCustomImageBtn::BakeShading() {
  TfcBitmap* up = GetImage(false);
  if (up->Empty()) return;
  TfcBitmap upFace, downFace;
  // Both faces must be finished before either picture is replaced, because DrawFace reads those
  // pictures.
  DrawFace(&upFace, false, false, fbsHighlight);
  DrawFace(&downFace, false, true, fbsHighlight);
  downFace.TransparentColor = EffectiveTransparentColor(false);
  if (std::unique_ptr<TRegion> region = CreateRegion(true, false))
    fcFillOutsideRegion(&downFace, *region);
  up->Assign(&upFace);
  FImageDown->Assign(&downFace);
  // The new pictures may have another outline, and a new window applies its region afresh.
  RecreateWnd();
}
