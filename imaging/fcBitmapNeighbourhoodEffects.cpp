// Effects that mix a pixel with its neighbours (blur, sharpen, emboss, sponge) and effects
// that move pixels (flips, wave, rotation). The mixing effects work in place, row by row from
// the top and left to right, writing each pixel before computing the next: samples above and
// to the left are already changed, and the results depend on that order. Wave and rotation
// read only the unchanged picture and build their result in a temporary.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "framework/Random.h"
#include "imaging/fcBitmap.h"

std::unique_ptr<TfcBitmap> TfcBitmap::NewWhiteBitmap(int AWidth, int AHeight) {
  auto bitmap = std::make_unique<TfcBitmap>();
  bitmap->SetSize(AWidth, AHeight);
  if (bitmap->Empty()) throw std::bad_alloc();
  return bitmap;
}

void TfcBitmap::TakePixels(const TfcBitmap& Source) {
  for (int y = 0; y < FHeight; ++y)
    std::memcpy(FRowTable[y], Source.FRowTable[y], 3 * static_cast<size_t>(FWidth));
}

namespace {

// A distance beyond the picture's larger side reaches the same clamped pixels as that side;
// holding it there keeps coordinate plus distance from overflowing.
int HeldDistance(int Distance, int W, int H) {
  const int reach = std::max(W, H);
  return fcClampRange(Distance, -reach, reach);
}

}  // namespace

void TfcBitmap::ApplyBlur(int R) {
  R = HeldDistance(R, FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y) {
    const TfcPixel* lower = FRowTable[fcClampRange(y + R, 0, FHeight - 1)];
    const TfcPixel* upper = FRowTable[fcClampRange(y - R, 0, FHeight - 1)];
    TfcPixel* row = FRowTable[y];
    for (int x = 0; x < FWidth; ++x) {
      const int a = fcClampRange(x + R, 0, FWidth - 1), b = fcClampRange(x - R, 0, FWidth - 1);
      const TfcPixel s1 = lower[a], s2 = upper[a], s3 = lower[b], s4 = upper[b];
      row[x].Blue = static_cast<uint8_t>((s1.Blue + s2.Blue + s3.Blue + s4.Blue) >> 2);
      row[x].Green = static_cast<uint8_t>((s1.Green + s2.Green + s3.Green + s4.Green) >> 2);
      row[x].Red = static_cast<uint8_t>((s1.Red + s2.Red + s3.Red + s4.Red) >> 2);
    }
  }
}

void TfcBitmap::ApplyGaussianBlur(int N) {
  for (int r = N; r >= 1; --r) ApplyBlur(r);
}

namespace {

// 2 * centre - (sum of the other eight) / 8, the division truncating toward zero.
uint8_t Sharpened(int Centre, int Others) {
  return static_cast<uint8_t>(fcClampByte((256 * Centre - 16 * Others) / 128));
}

}  // namespace

void TfcBitmap::ApplySharpen(int D) {
  D = HeldDistance(D, FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y) {
    const TfcPixel* up = FRowTable[fcClampRange(y - D, 0, FHeight - 1)];
    const TfcPixel* down = FRowTable[fcClampRange(y + D, 0, FHeight - 1)];
    TfcPixel* row = FRowTable[y];
    for (int x = 0; x < FWidth; ++x) {
      const int l = fcClampRange(x - D, 0, FWidth - 1), r = fcClampRange(x + D, 0, FWidth - 1);
      const TfcPixel others[8] = {up[l], up[x], up[r], row[l], row[r], down[l], down[x], down[r]};
      const TfcPixel centre = row[x];
      int blue = 0, green = 0, red = 0;
      for (const TfcPixel& p : others) {
        blue += p.Blue;
        green += p.Green;
        red += p.Red;
      }
      row[x] = TfcPixel{Sharpened(centre.Blue, blue), Sharpened(centre.Green, green),
                        Sharpened(centre.Red, red)};
    }
  }
}

void TfcBitmap::ApplyEmboss() {
  if (Empty()) return;
  // Each pixel is compared with the one below and to the right, which is still unchanged;
  // the last two rows compare with pixel 1 of the last row as it was before the pass.
  const std::vector<TfcPixel> lastRow(FRowTable[FHeight - 1], FRowTable[FHeight - 1] + FWidth);
  const int second = std::min(1, FWidth - 1);
  for (int y = 0; y < FHeight; ++y) {
    TfcPixel* row = FRowTable[y];
    for (int x = 0; x < FWidth; ++x) {
      const TfcPixel ref = y <= FHeight - 3   ? FRowTable[y + 1][std::min(x + 1, FWidth - 1)]
                           : y == FHeight - 2 ? FRowTable[FHeight - 1][second]
                                              : lastRow[second];
      row[x].Blue = static_cast<uint8_t>((row[x].Blue + 255 - ref.Blue) >> 1);
      row[x].Green = static_cast<uint8_t>((row[x].Green + 255 - ref.Green) >> 1);
      row[x].Red = static_cast<uint8_t>((row[x].Red + 255 - ref.Red) >> 1);
    }
  }
}

void TfcBitmap::ApplySponge(int N) {
  for (int y = 0; y < FHeight; ++y) {
    TfcPixel* row = FRowTable[y];
    for (int x = 0; x < FWidth; ++x) {
      // Three draws in this order: the reach, then the column offset, then the row offset.
      // Offsets are summed in 64 bits so that a huge N cannot overflow them.
      const int64_t r = Random(N);
      const int span = static_cast<int>(std::min<int64_t>(2 * r, INT_MAX));
      const auto sx = static_cast<int>(std::clamp<int64_t>(x + r - Random(span), 0, FWidth - 1));
      const auto sy = static_cast<int>(std::clamp<int64_t>(y + r - Random(span), 0, FHeight - 1));
      row[x] = FRowTable[sy][sx];
    }
  }
}

void TfcBitmap::ApplyFlip(bool Horizontal) {
  if (Empty()) return;
  if (Horizontal) {
    for (int y = 0; y < FHeight; ++y) {
      TfcPixel* row = FRowTable[y];
      for (int x = 0; x <= (FWidth - 1) / 2; ++x) std::swap(row[x], row[FWidth - 1 - x]);
    }
    return;
  }
  // Rows are exchanged through a buffer of one row; the padding stays where it is.
  std::vector<TfcPixel> buffer(FWidth);
  const size_t bytes = 3 * static_cast<size_t>(FWidth);
  for (int y = 0; y <= (FHeight - 1) / 2; ++y) {
    std::memcpy(buffer.data(), FRowTable[y], bytes);
    std::memcpy(FRowTable[y], FRowTable[FHeight - 1 - y], bytes);
    std::memcpy(FRowTable[FHeight - 1 - y], buffer.data(), bytes);
  }
}

namespace {

// A source row or column below 0, brought back in from the far side the way the wave does
// it: counting back from Size - 1.
int WrapBelow(int Value, int Size) { return (Size - 1) - ((-Value) % Size); }

}  // namespace

void TfcBitmap::ApplyWave(bool Wrap, long double XDiv, long double YDiv, long double Ratio) {
  if (Empty() || XDiv == 0 || YDiv == 0) return;
  std::unique_ptr<TfcBitmap> target = NewWhiteBitmap(FWidth, FHeight);
  std::vector<int> rowShift(FHeight);
  for (int j = 0; j < FHeight; ++j) rowShift[j] = fcRound(Ratio * std::sin(j / YDiv));
  for (int x = 0; x < FWidth; ++x) {
    const int columnShift = fcRound(Ratio * std::sin(x / XDiv));
    if (!Wrap) {
      for (int j = 0; j < FHeight; ++j) {
        const int sy = j + columnShift;
        if (sy >= FHeight) break;
        const int sx = x + rowShift[j];
        if (sy < 0 || sx < 0 || sx >= FWidth) continue;
        target->FRowTable[j][x] = FRowTable[sy][sx];
      }
      continue;
    }
    // The first source row wraps with H - 1 when the shift is H or more; a picture of one
    // row has only row 0 to wrap to.
    int sy = columnShift;
    if (sy < 0)
      sy = WrapBelow(sy, FHeight);
    else if (sy >= FHeight)
      sy = FHeight > 1 ? sy % (FHeight - 1) : 0;
    for (int j = 0; j < FHeight; ++j) {
      int sx = x + rowShift[j];
      if (sx < 0)
        sx = WrapBelow(sx, FWidth);
      else if (sx >= FWidth)
        sx %= FWidth;
      target->FRowTable[j][x] = FRowTable[sy][sx];
      if (++sy >= FHeight) sy = 0;
    }
  }
  TakePixels(*target);
}

void TfcBitmap::ApplyRotate(TPoint Center, long double Angle) {
  if (Empty()) return;
  const int cx = Center.X < 0 ? FWidth / 2 : Center.X;
  const int cy = Center.Y < 0 ? FHeight / 2 : Center.Y;
  std::unique_ptr<TfcBitmap> target = NewWhiteBitmap(FWidth, FHeight);
  const TfcPixel background = FRowTable[0][0];
  for (int j = 0; j < FHeight; ++j)
    for (int i = 0; i < FWidth; ++i) target->FRowTable[j][i] = background;
  const long double theta = -Angle * std::numbers::pi_v<long double> / 180;
  const double s = static_cast<double>(std::sin(theta));
  const double c = static_cast<double>(std::cos(theta));
  for (int j = 0; j < FHeight; ++j) {
    // Pixel centres in half-pixel units about the point (cx, cy).
    const long double dy = 2 * static_cast<long double>(j - cy) + 1;
    for (int i = 0; i < FWidth; ++i) {
      const long double dx = 2 * static_cast<long double>(i - cx) + 1;
      const int sx = (fcRound(dx * c - dy * s) - 1) / 2 + cx;
      const int sy = (fcRound(dx * s + dy * c) - 1) / 2 + cy;
      if (sx >= 0 && sx < FWidth && sy >= 0 && sy < FHeight)
        target->FRowTable[j][i] = FRowTable[sy][sx];
    }
  }
  TakePixels(*target);
}
