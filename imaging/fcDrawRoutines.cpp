/*
 * Blits, places and tiles pictures through canvas calls and keeps no state between calls. The
 * masked blit has one core that works on the target itself or on a copy of its area. Both
 * proportional rectangles come from one helper, which also works out the shift that only the
 * centred one applies.
 */
#include "imaging/fcDrawRoutines.h"

#include <cstdint>
#include <utility>

bool fcIsClassByName(const TClassInfo* Class, std::string_view Name) {
  for (; Class; Class = Class->Parent)
    if (SameTextAscii(Class->Name, Name)) return true;
  return false;
}

namespace {

// Mask pixels become the text colour (0 bits) and the background colour (1 bits).
constexpr TCopyMode DestAndNotSource = 0x00220326;

// The two XOR blits cancel out where the middle blit leaves the target alone. With a target of C0
// and a bitmap of 35 (hex) the first gives F5. A white mask pixel clears that to 00 and the last
// blit leaves 35; a black one keeps F5 and the last blit brings back C0.
void MaskedBlits(TCanvas* Target, int X, int Y, int W, int H, TBitmap* Bitmap, TBitmap* Mask) {
  Target->SetBkColor(clWhite);
  Target->SetTextColor(clBlack);
  Target->BitBlt(X, Y, W, H, Bitmap->Canvas(), 0, 0, SRCINVERT);
  Target->BitBlt(X, Y, W, H, Mask->Canvas(), 0, 0, DestAndNotSource);
  Target->BitBlt(X, Y, W, H, Bitmap->Canvas(), 0, 0, SRCINVERT);
}

}  // namespace

void fcDrawMaskedBitmap(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, TBitmap* Mask,
                        bool Offscreen) {
  const TColor oldBk = Canvas->BkColor();
  const TColor oldText = Canvas->TextColor();
  const int w = fcRectWidth(Rect), h = fcRectHeight(Rect);
  if (Offscreen) {
    TBitmap area;
    area.SetPixelFormat(pf24bit);
    area.SetSize(w, h);
    area.Canvas()->BitBlt(0, 0, w, h, Canvas, Rect.Left, Rect.Top, SRCCOPY);
    MaskedBlits(area.Canvas(), 0, 0, w, h, Bitmap, Mask);
    Canvas->BitBlt(Rect.Left, Rect.Top, w, h, area.Canvas(), 0, 0, SRCCOPY);
  } else {
    MaskedBlits(Canvas, Rect.Left, Rect.Top, w, h, Bitmap, Mask);
  }
  Canvas->SetBkColor(oldBk);
  Canvas->SetTextColor(oldText);
}

namespace {

// Either the width or the height of the result is that of the bounds; Offset receives the
// shift that centres it on the other axis.
TRect ProportionalRect(const TRect& Bounds, int W, int H, int& Offset, bool& Tall) {
  const int bw = fcRectWidth(Bounds), bh = fcRectHeight(Bounds);
  Offset = 0;
  Tall = false;
  if (bw <= 0 || bh <= 0 || W <= 0 || H <= 0) return TRect{};
  // The axis with the larger picture-to-bounds ratio is filled. A 50 by 200 picture in 100 by 100
  // has ratios 0.5 and 2, so it is tall: height 100, width 50 * 100 / 200 = 25, offset 37.5 cut to
  // 37.
  Tall = static_cast<double>(H) / bh >= static_cast<double>(W) / bw;
  if (Tall) {
    Offset = static_cast<int>((bw - static_cast<double>(bh) / H * W) / 2);
    return TRect{0, 0, static_cast<int>(static_cast<int64_t>(W) * bh / H), bh};
  }
  Offset = static_cast<int>((bh - static_cast<double>(bw) / W * H) / 2);
  return TRect{0, 0, bw, static_cast<int>(static_cast<int64_t>(H) * bw / W)};
}

}  // namespace

TRect fcProportionalRect(const TRect& Bounds, int W, int H) {
  int offset;
  bool tall;
  return ProportionalRect(Bounds, W, H, offset, tall);
}

TRect fcProportionalCenterRect(const TRect& Bounds, int W, int H) {
  int offset;
  bool tall;
  TRect r = ProportionalRect(Bounds, W, H, offset, tall);
  // A very thin picture can round to a width or height of 0 and is returned unshifted.
  if (IsRectEmpty(r)) return r;
  if (tall)
    OffsetRect(r, offset, 0);
  else
    OffsetRect(r, 0, offset);
  return r;
}

void fcTileDraw(TGraphic* Graphic, TCanvas* Canvas, const TRect& Rect) {
  if (!Graphic) return;
  int gw = Graphic->Width(), gh = Graphic->Height();
  if (gw <= 0 || gh <= 0) return;
  const int w = fcRectWidth(Rect), h = fcRectHeight(Rect);
  // The last tile may reach past Rect, since nothing here clips: a width of 100 and a graphic 30
  // wide draw at 0, 30, 60 and 90.
  for (int x = 0; x < w; x += gw) {
    for (int y = 0; y < h; y += gh) {
      Canvas->Draw(x, y, Graphic);
      // A graphic may change its size as it is drawn; an empty one ends the tiling.
      gw = Graphic->Width();
      gh = Graphic->Height();
      if (gw <= 0 || gh <= 0) return;
    }
  }
}

void ApplyPaletteSwap(TRGBQuad* Entries, int Count) {
  for (int i = Count - 1; i >= 0; --i) {
    std::swap(Entries[i].rgbBlue, Entries[i].rgbRed);
    Entries[i].rgbReserved = 0;
  }
}
