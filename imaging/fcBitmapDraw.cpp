// Putting the pixels of a TfcBitmap onto other canvases: plain, stretched, smoothly
// stretched, tiled and transparent.

#include <cstring>

#include "imaging/fcBitmap.h"
#include "imaging/fcDrawRoutines.h"

void TfcBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  if (Rect.Width() == FWidth && Rect.Height() == FHeight) {
    // While FCopyingOut is set the pixels go out as they are, key-coloured ones included. Only
    // this same-size case looks at the flag; the stretching methods test Transparent() alone.
    if (Transparent() && !FCopyingOut)
      TransparentDraw(ACanvas, Rect);
    else
      ACanvas->BitBlt(Rect.Left, Rect.Top, FWidth, FHeight, FCanvas.get(), 0, 0, SRCCOPY);
  } else if (SmoothStretching) {
    SmoothStretchDraw(ACanvas, Rect);
  } else {
    StretchDrawImage(ACanvas, Rect);
  }
}

void TfcBitmap::StretchDrawImage(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  const TRect whole{0, 0, FWidth, FHeight};
  if (!Transparent()) {
    ACanvas->StretchBlt(Rect, FCanvas.get(), whole, SRCCOPY);
    return;
  }
  // The stretched copy keeps clNone as its key colour, so its own top-left pixel is the key.
  TfcBitmap stretched;
  stretched.SetSize(Rect.Width(), Rect.Height());
  if (stretched.Empty()) return;
  // Stretching comes before masking so that the mask, which TransparentDraw builds from the
  // stretched copy, matches the drawn pixels one for one.
  stretched.Canvas()->StretchBlt(TRect{0, 0, Rect.Width(), Rect.Height()}, FCanvas.get(), whole,
                                 SRCCOPY);
  stretched.TransparentDraw(ACanvas, Rect);
}

void TfcBitmap::SmoothStretchDraw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  TfcBitmap stretched;
  stretched.SetSize(Rect.Width(), Rect.Height());
  // SmoothStretchInto divides by the target's width and height, so an empty target must leave
  // here.
  if (stretched.Empty()) return;
  // Equal sizes are copied outright because SmoothStretchInto is no identity there: with both
  // widths 4 its step is 3 * 32768 / 4 = 24576, or 0.75 of a pixel, which would blur the picture.
  if (stretched.FWidth == FWidth && stretched.FHeight == FHeight)
    std::memcpy(stretched.FPixels.get(), FPixels.get(), FPixelDataSize);
  else
    SmoothStretchInto(stretched);
  if (Transparent())
    stretched.TransparentDraw(ACanvas, Rect);
  else
    ACanvas->Draw(Rect.Left, Rect.Top, &stretched);
}

// Bilinear stretch in 15-bit fixed point (0x8000 is 1.0). The steps span W - 1 and H - 1
// source intervals, so the right and lower neighbours always exist; a source one pixel wide
// or one row high samples its only column or row twice instead of reading past it.
void TfcBitmap::SmoothStretchInto(TfcBitmap& Target) const {
  const int dW = Target.FWidth, dH = Target.FHeight;
  // The shift is done in 64 bits because it would overflow an int on very wide pictures.
  // Stretching 5 columns to 8 gives 4 * 32768 / 8 = 16384, so column 7 samples at 3.5, between
  // columns 3 and 4.
  const int xStep = static_cast<int>((static_cast<int64_t>(FWidth - 1) << 15) / dW);
  const int yStep = static_cast<int>((static_cast<int64_t>(FHeight - 1) << 15) / dH);
  int yAcc = 0;
  for (int j = 0; j < dH; ++j, yAcc += yStep) {
    const int y0 = yAcc >> 15;
    const TfcPixel* upper = FRowTable[y0];
    const TfcPixel* lower = FRowTable[FHeight == 1 ? y0 : y0 + 1];
    const int fy = yAcc & 0x7FFF;
    const int wUp = 0x8000 - fy;
    TfcPixel* out = Target.FRowTable[j];
    int xAcc = 0;
    for (int i = 0; i < dW; ++i, xAcc += xStep) {
      const int x0 = xAcc >> 15;
      const int x1 = FWidth == 1 ? x0 : x0 + 1;
      const int fx = xAcc & 0x7FFF;
      // Weights are split by subtraction, so the four sum to exactly 0x8000 whatever was rounded
      // off, and the result cannot exceed 255. With fx = fy = 0x4000 each weight is 0x2000.
      const int wUR = (fx * wUp) >> 15;
      const int wUL = wUp - wUR;
      const int wLR = (fx * fy) >> 15;
      const int wLL = fy - wLR;
      const TfcPixel &ul = upper[x0], &ur = upper[x1], &ll = lower[x0], &lr = lower[x1];
      out[i].Blue = static_cast<uint8_t>(
          (ul.Blue * wUL + ur.Blue * wUR + ll.Blue * wLL + lr.Blue * wLR) >> 15);
      out[i].Green = static_cast<uint8_t>(
          (ul.Green * wUL + ur.Green * wUR + ll.Green * wLL + lr.Green * wLR) >> 15);
      out[i].Red =
          static_cast<uint8_t>((ul.Red * wUL + ur.Red * wUR + ll.Red * wLL + lr.Red * wLR) >> 15);
    }
  }
}

void TfcBitmap::TileDraw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  // Tiles are counted from the origin and drawn shifted back by Rect's corner. With tiles 4 wide
  // and Rect.Left 10, the tile at x = 8 lands on canvas column -2, so column 0 shows tile column
  // 2.
  for (int y = 0; y < Rect.Bottom; y += FHeight)
    for (int x = 0; x < Rect.Right; x += FWidth) ACanvas->Draw(x - Rect.Left, y - Rect.Top, this);
}

void TfcBitmap::TransparentDraw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  TBitmap copy;
  copy.SetPixelFormat(pf24bit);
  copy.SetSize(FWidth, FHeight);
  copy.Canvas()->BitBlt(0, 0, FWidth, FHeight, FCanvas.get(), 0, 0, SRCCOPY);
  fcDrawMaskedBitmap(ACanvas, Rect, &copy, GetMaskBitmap(), true);
}

// The mask is built on first use and reused while FTransparencyMask holds it; the caller gets a
// pointer that this bitmap still owns.
TBitmap* TfcBitmap::GetMaskBitmap() {
  if (FTransparencyMask) return FTransparencyMask.get();
  auto mask = std::make_unique<TBitmap>();
  TfcBitmap copy;
  copy.Assign(this);
  if (!copy.Empty()) {
    const TfcPixel key =
        TransparentColor == clNone ? copy.FRowTable[0][0] : fcColorToPixel(TransparentColor);
    copy.ApplyMask(key);
  }
  mask->Assign(&copy);
  mask->SetMonochrome(true);
  FTransparencyMask = std::move(mask);
  return FTransparencyMask.get();
}

void TfcBitmap::ResizeImage(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  TfcBitmap copy;
  // The old picture is saved before SetSize changes the store it lives in.
  copy.Assign(this);
  SetSize(AWidth, AHeight);
  FCanvas->StretchDraw(TRect{0, 0, AWidth, AHeight}, &copy);
}
