// Effects that mix a pixel with its neighbours (blur, sharpen, emboss, sponge) and effects
// that move pixels (flips, wave, rotation). The mixing effects work in place, row by row from
// the top and left to right, writing each pixel before computing the next: samples above and
// to the left are already changed, and the results depend on that order. Wave and rotation
// read only the unchanged picture and build their result in a scratch store kept with the
// bitmap, so that a frame does not cost a fresh allocation.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "framework/Random.h"
#include "imaging/fcBitmap.h"
#include "imaging/fcRowBands.h"

TfcPixel* TfcBitmap::ScratchPixels() {
  FScratch.resize(static_cast<size_t>(FWidth) * FHeight);
  return FScratch.data();
}

void TfcBitmap::TakeScratch() {
  fcForRowBands(FHeight, FWidth, [this](int First, int Last) {
    for (int y = First; y <= Last; ++y)
      std::memcpy(FRowTable[y], FScratch.data() + static_cast<size_t>(y) * FWidth,
                  3 * static_cast<size_t>(FWidth));
  });
}

namespace {

// A distance beyond the picture's larger side reaches the same clamped pixels as that side;
// holding it there keeps coordinate plus distance from overflowing. The mixing effects take
// the same samples on both sides of a pixel, so only the size of the distance matters.
int HeldDistance(int Distance, int W, int H) {
  const int reach = std::max(W, H);
  return std::abs(fcClampRange(Distance, -reach, reach));
}

// Byte k of the output is the mean of the bytes Offset before and after it in two rows that
// the pass does not write; the loop runs across the row so that it vectorises.
void BlurSpan(uint8_t* __restrict Out, const uint8_t* __restrict Lower,
              const uint8_t* __restrict Upper, int Offset, int Count) {
  for (int k = 0; k < Count; ++k)
    Out[k] = static_cast<uint8_t>(
        (Lower[k + Offset] + Upper[k + Offset] + Lower[k - Offset] + Upper[k - Offset]) >> 2);
}

}  // namespace

void TfcBitmap::BlurPixel(TfcPixel* Row, const TfcPixel* Lower, const TfcPixel* Upper, int R,
                          int X) const {
  const int a = fcClampRange(X + R, 0, FWidth - 1), b = fcClampRange(X - R, 0, FWidth - 1);
  const TfcPixel s1 = Lower[a], s2 = Upper[a], s3 = Lower[b], s4 = Upper[b];
  Row[X].Blue = static_cast<uint8_t>((s1.Blue + s2.Blue + s3.Blue + s4.Blue) >> 2);
  Row[X].Green = static_cast<uint8_t>((s1.Green + s2.Green + s3.Green + s4.Green) >> 2);
  Row[X].Red = static_cast<uint8_t>((s1.Red + s2.Red + s3.Red + s4.Red) >> 2);
}

void TfcBitmap::ApplyBlur(int R) {
  R = HeldDistance(R, FWidth, FHeight);
  if (R == 0) return;
  for (int y = 0; y < FHeight; ++y) {
    const TfcPixel* lower = FRowTable[fcClampRange(y + R, 0, FHeight - 1)];
    const TfcPixel* upper = FRowTable[fcClampRange(y - R, 0, FHeight - 1)];
    TfcPixel* row = FRowTable[y];
    // Only the first and the last row sample themselves; they keep the pixel order.
    if (y == 0 || y == FHeight - 1) {
      for (int x = 0; x < FWidth; ++x) BlurPixel(row, lower, upper, R, x);
      continue;
    }
    const int inner = std::min(R, FWidth), outer = std::max(FWidth - R, inner);
    for (int x = 0; x < inner; ++x) BlurPixel(row, lower, upper, R, x);
    BlurSpan(reinterpret_cast<uint8_t*>(row + inner),
             reinterpret_cast<const uint8_t*>(lower + inner),
             reinterpret_cast<const uint8_t*>(upper + inner), 3 * R, 3 * (outer - inner));
    for (int x = outer; x < FWidth; ++x) BlurPixel(row, lower, upper, R, x);
  }
}

void TfcBitmap::ApplyGaussianBlur(int N) {
  for (int r = N; r >= 1; --r) ApplyBlur(r);
}

namespace {

// 2 * centre - (sum of the other eight) / 8, the division truncating toward zero; as
// (256 * centre - 16 * others) / 128 reduces to (16 * centre - others) / 8 exactly.
inline uint8_t Sharpened(int Centre, int Others) {
  return static_cast<uint8_t>(fcClampByte((16 * Centre - Others) / 8));
}

// The result of a pixel byte from its Known part (16 * centre less the seven samples that the
// pass has not written when the row begins) and its left sample.
inline uint8_t SharpenedFrom(int Known, int Left) {
  const int v = (Known - Left) / 8;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Below this distance the blocks of D pixels that the pass can compute at once are too short
// to vectorise: the row is written pixel by pixel from its Known bytes instead.
constexpr int kBlockedSharpenDistance = 6;

// The nine samples of a run of pixels as byte pointers that advance with the run: left,
// centre and right in the row above, the row itself and the row below.
struct TSharpenSamples {
  const uint8_t *UpL, *Up, *UpR, *RowL, *Row, *RowR, *DownL, *Down, *DownR;
};

// A run of pixels none of which is a sample of another: Out receives the results, the loop
// runs across the bytes so that it vectorises. Sums of eight bytes and 16 times a byte fit
// 16-bit lanes.
void SharpenRun(uint8_t* __restrict Out, const TSharpenSamples& S, int Count) {
  const TSharpenSamples s = S;
  for (int k = 0; k < Count; ++k) {
    const auto others = static_cast<int16_t>(s.UpL[k] + s.Up[k] + s.UpR[k] + s.RowL[k] + s.RowR[k] +
                                             s.DownL[k] + s.Down[k] + s.DownR[k]);
    const auto v = static_cast<int16_t>(static_cast<int16_t>(16 * s.Row[k] - others) / 8);
    Out[k] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

// Known bytes of columns whose samples need no clamping, across the row so that the loop
// vectorises: 16 * centre less the right sample and the three samples above and below.
void SharpenKnownSpan(int16_t* __restrict Known, const uint8_t* __restrict Up,
                      const uint8_t* __restrict Row, const uint8_t* __restrict Down, int Offset,
                      int Count) {
  for (int k = 0; k < Count; ++k)
    Known[k] = static_cast<int16_t>(16 * Row[k] -
                                    (Up[k - Offset] + Up[k] + Up[k + Offset] + Row[k + Offset] +
                                     Down[k - Offset] + Down[k] + Down[k + Offset]));
}

// Writes a row of W pixels from its Known bytes, left to right, D < kBlockedSharpenDistance.
// Column 0 takes itself as its left sample, columns 1 .. D - 1 take column 0 as written, the
// others the pixel D to their left as written. At distance 1 each result waits for the one
// before it, so the three channels are carried in registers: a round trip through memory
// would double the wait.
void SharpenShortRow(uint8_t* Row, const int16_t* Known, int W, int D) {
  for (int c = 0; c < 3; ++c) Row[c] = SharpenedFrom(Known[c], Row[c]);
  if (D > 1) {
    const int first = std::min(D, W);
    for (int k = 3; k < 3 * first; ++k) Row[k] = SharpenedFrom(Known[k], Row[k % 3]);
    for (int k = 3 * D; k < 3 * W; ++k) Row[k] = SharpenedFrom(Known[k], Row[k - 3 * D]);
    return;
  }
  int blue = Row[0], green = Row[1], red = Row[2];
  for (int k = 3; k < 3 * W; k += 3) {
    blue = SharpenedFrom(Known[k], blue);
    green = SharpenedFrom(Known[k + 1], green);
    red = SharpenedFrom(Known[k + 2], red);
    Row[k] = static_cast<uint8_t>(blue);
    Row[k + 1] = static_cast<uint8_t>(green);
    Row[k + 2] = static_cast<uint8_t>(red);
  }
}

// Bytes of Count copies of one pixel, for the samples that the edge clamps to one column.
void Repeat(std::vector<uint8_t>& Bytes, TfcPixel Pixel, int Count) {
  Bytes.resize(3 * static_cast<size_t>(Count));
  for (int i = 0; i < Count; ++i) std::memcpy(&Bytes[3 * static_cast<size_t>(i)], &Pixel, 3);
}

const uint8_t* Bytes(const TfcPixel* Pixel) { return reinterpret_cast<const uint8_t*>(Pixel); }

}  // namespace

void TfcBitmap::SharpenPixel(TfcPixel* Row, const TfcPixel* Up, const TfcPixel* Down, int D,
                             int X) const {
  const int l = fcClampRange(X - D, 0, FWidth - 1), r = fcClampRange(X + D, 0, FWidth - 1);
  const TfcPixel others[8] = {Up[l], Up[X], Up[r], Row[l], Row[r], Down[l], Down[X], Down[r]};
  const TfcPixel centre = Row[X];
  int blue = 0, green = 0, red = 0;
  for (const TfcPixel& p : others) {
    blue += p.Blue;
    green += p.Green;
    red += p.Red;
  }
  Row[X] = TfcPixel{Sharpened(centre.Blue, blue), Sharpened(centre.Green, green),
                    Sharpened(centre.Red, red)};
}

// The Known bytes of a whole row before any of its pixels is written: the columns near the
// edges clamp their samples, the others take them D pixels away.
void TfcBitmap::SharpenKnown(int16_t* Known, const TfcPixel* Up, const TfcPixel* Row,
                             const TfcPixel* Down, int D) const {
  auto clamped = [&](int X) {
    const int l = fcClampRange(X - D, 0, FWidth - 1), r = fcClampRange(X + D, 0, FWidth - 1);
    const TfcPixel samples[7] = {Up[l], Up[X], Up[r], Row[r], Down[l], Down[X], Down[r]};
    int blue = 0, green = 0, red = 0;
    for (const TfcPixel& p : samples) {
      blue += p.Blue;
      green += p.Green;
      red += p.Red;
    }
    Known[3 * X] = static_cast<int16_t>(16 * Row[X].Blue - blue);
    Known[3 * X + 1] = static_cast<int16_t>(16 * Row[X].Green - green);
    Known[3 * X + 2] = static_cast<int16_t>(16 * Row[X].Red - red);
  };
  const int inner = std::min(D, FWidth), outer = std::max(FWidth - D, inner);
  for (int x = 0; x < inner; ++x) clamped(x);
  SharpenKnownSpan(Known + 3 * inner, Bytes(Up + inner), Bytes(Row + inner), Bytes(Down + inner),
                   3 * D, 3 * (outer - inner));
  for (int x = outer; x < FWidth; ++x) clamped(x);
}

// A row of more than 2D pixels, D >= kBlockedSharpenDistance. Every pixel takes its left
// sample from this pass and its centre and right samples from the picture, so runs of at most
// D pixels are computed at once: columns 1 .. D - 1 (left samples clamped to column 0, already
// written), the middle in blocks of D, and columns W - D .. W - 2 (right samples clamped to
// column W - 1, not yet written).
void TfcBitmap::SharpenRowInBlocks(TfcPixel* Row, const TfcPixel* Up, const TfcPixel* Down, int D,
                                   TSharpenScratch& Scratch) const {
  const int w = FWidth;
  auto run = [&](int X, int Count, const TSharpenSamples& Samples) {
    SharpenRun(Scratch.Block.data(), Samples, 3 * Count);
    std::memcpy(Row + X, Scratch.Block.data(), 3 * static_cast<size_t>(Count));
  };
  std::vector<uint8_t>&upEdge = Scratch.UpEdge, &rowEdge = Scratch.RowEdge,
  &downEdge = Scratch.DownEdge;
  SharpenPixel(Row, Up, Down, D, 0);
  Repeat(upEdge, Up[0], D);
  Repeat(rowEdge, Row[0], D);
  Repeat(downEdge, Down[0], D);
  run(1, D - 1,
      {upEdge.data(), Bytes(Up + 1), Bytes(Up + 1 + D), rowEdge.data(), Bytes(Row + 1),
       Bytes(Row + 1 + D), downEdge.data(), Bytes(Down + 1), Bytes(Down + 1 + D)});
  for (int x = D; x < w - D; x += D)
    run(x, std::min(D, w - D - x),
        {Bytes(Up + x - D), Bytes(Up + x), Bytes(Up + x + D), Bytes(Row + x - D), Bytes(Row + x),
         Bytes(Row + x + D), Bytes(Down + x - D), Bytes(Down + x), Bytes(Down + x + D)});
  Repeat(upEdge, Up[w - 1], D);
  Repeat(rowEdge, Row[w - 1], D);
  Repeat(downEdge, Down[w - 1], D);
  const int x = w - D;
  run(x, D - 1,
      {Bytes(Up + x - D), Bytes(Up + x), upEdge.data(), Bytes(Row + x - D), Bytes(Row + x),
       rowEdge.data(), Bytes(Down + x - D), Bytes(Down + x), downEdge.data()});
  SharpenPixel(Row, Up, Down, D, w - 1);
}

void TfcBitmap::ApplySharpen(int D) {
  D = HeldDistance(D, FWidth, FHeight);
  if (D == 0) return;
  TSharpenScratch scratch;
  if (D < kBlockedSharpenDistance)
    scratch.Known.resize(3 * static_cast<size_t>(FWidth));
  else
    scratch.Block.resize(3 * static_cast<size_t>(D));
  for (int y = 0; y < FHeight; ++y) {
    const TfcPixel* up = FRowTable[fcClampRange(y - D, 0, FHeight - 1)];
    const TfcPixel* down = FRowTable[fcClampRange(y + D, 0, FHeight - 1)];
    TfcPixel* row = FRowTable[y];
    // The first and the last row sample themselves above or below: they keep the pixel
    // order. Every other row takes only its left samples from this pass.
    if (y == 0 || y == FHeight - 1) {
      for (int x = 0; x < FWidth; ++x) SharpenPixel(row, up, down, D, x);
    } else if (D < kBlockedSharpenDistance) {
      SharpenKnown(scratch.Known.data(), up, row, down, D);
      SharpenShortRow(reinterpret_cast<uint8_t*>(row), scratch.Known.data(), FWidth, D);
    } else if (FWidth > 2 * D) {
      SharpenRowInBlocks(row, up, down, D, scratch);
    } else {
      // No middle: the pixel order.
      for (int x = 0; x < FWidth; ++x) SharpenPixel(row, up, down, D, x);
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

const TfcPixel White{255, 255, 255};

}  // namespace

void TfcBitmap::ApplyWave(bool Wrap, long double XDiv, long double YDiv, long double Ratio) {
  if (Empty() || XDiv == 0 || YDiv == 0) return;
  TfcPixel* target = ScratchPixels();
  // Every target row is shifted sideways by its row shift and every column vertically by
  // its column shift; with Wrap the column shift gives the column's first source row.
  std::vector<int> rowShift(FHeight), columnShift(FWidth);
  for (int j = 0; j < FHeight; ++j) rowShift[j] = fcRound(Ratio * std::sin(j / YDiv));
  for (int x = 0; x < FWidth; ++x) {
    int shift = fcRound(Ratio * std::sin(x / XDiv));
    // The first source row wraps with H - 1 when the shift is H or more; a picture of one
    // row has only row 0 to wrap to.
    if (Wrap && shift < 0)
      shift = WrapBelow(shift, FHeight);
    else if (Wrap && shift >= FHeight)
      shift = FHeight > 1 ? shift % (FHeight - 1) : 0;
    columnShift[x] = shift;
  }
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    for (int j = First; j <= Last; ++j) {
      TfcPixel* out = target + static_cast<size_t>(j) * FWidth;
      const int shift = rowShift[j];
      for (int x = 0; x < FWidth; ++x) {
        int sx = x + shift;
        int sy = columnShift[x] + j;
        if (Wrap) {
          // The first source row lies in 0 .. H - 1, so one step back wraps the row.
          if (sx < 0 || sx >= FWidth) sx = sx < 0 ? WrapBelow(sx, FWidth) : sx % FWidth;
          if (sy >= FHeight) sy -= FHeight;
        } else if (sy < 0 || sy >= FHeight || sx < 0 || sx >= FWidth) {
          out[x] = White;
          continue;
        }
        out[x] = FRowTable[sy][sx];
      }
    }
  });
  TakeScratch();
}

namespace {

// The nearest whole number, ties to the even one, for |v| < 2^31: adding and taking away
// 1.5 * 2^52 leaves no fraction bits, so the addition rounds in the current mode, which the
// program never changes from to-nearest-even.
inline int RoundedToEven(double v) {
  constexpr double shifter = 6755399441055744.0;
  return static_cast<int>((v + shifter) - shifter);
}

// The rotation's mapping: target pixel centres in half-pixel units about the centre, turned
// by the angle's sine and cosine, rounded to whole half-pixel units and brought back to
// pixels. The products and sums are defined in extended precision. Doubles round the same
// way except within a hair of a .5 tie (their error stays below 2^-24 while coordinates stay
// within Reach), so a row is computed in doubles and again in extended precision only when
// one of its values comes that close to a tie.
struct TRotationMap {
  static constexpr int Reach = 1 << 22;
  int W, H, Cx, Cy;
  double S, C;
  bool Fast;

  // Source column and row of every pixel of target row J; -1 where the source lies outside.
  // Dx holds the columns' centres, 2 (i - Cx) + 1. A value is near a tie when it rounds
  // differently a hair below and a hair above; otherwise both give its rounding.
  void Row(int J, const double* Dx, int* Sx, int* Sy) const {
    int ties = !Fast;
    if (Fast) {
      // Locals, so that the stores through Sx and Sy cannot alias them and the loop vectorises.
      const int w = W, cx = Cx, cy = Cy;
      const double c = C, s = S, dy = 2.0 * (J - cy) + 1, dyS = dy * s, dyC = dy * c;
      constexpr double hair = 1.0 / (1 << 20);
      for (int i = 0; i < w; ++i) {
        const double u = Dx[i] * c - dyS, v = Dx[i] * s + dyC;
        const int ru = RoundedToEven(u - hair), rv = RoundedToEven(v - hair);
        ties |= (ru ^ RoundedToEven(u + hair)) | (rv ^ RoundedToEven(v + hair));
        Sx[i] = (ru - 1) / 2 + cx;
        Sy[i] = (rv - 1) / 2 + cy;
      }
    }
    if (ties) {
      const long double dy = 2 * static_cast<long double>(J - Cy) + 1;
      for (int i = 0; i < W; ++i) {
        const long double dx = 2 * static_cast<long double>(i - Cx) + 1;
        Sx[i] = Inside((fcRound(dx * C - dy * S) - int64_t{1}) / 2 + Cx, W);
        Sy[i] = Inside((fcRound(dx * S + dy * C) - int64_t{1}) / 2 + Cy, H);
      }
    }
  }

  static int Inside(int64_t V, int Size) { return V >= 0 && V < Size ? static_cast<int>(V) : -1; }
};

}  // namespace

void TfcBitmap::ApplyRotate(TPoint Center, long double Angle) {
  if (Empty()) return;
  const int cx = Center.X < 0 ? FWidth / 2 : Center.X;
  const int cy = Center.Y < 0 ? FHeight / 2 : Center.Y;
  TfcPixel* target = ScratchPixels();
  const long double theta = -Angle * std::numbers::pi_v<long double> / 180;
  const TRotationMap map{FWidth,
                         FHeight,
                         cx,
                         cy,
                         static_cast<double>(std::sin(theta)),
                         static_cast<double>(std::cos(theta)),
                         std::max({FWidth, FHeight, cx, cy}) <= TRotationMap::Reach};
  // Target pixels with no source keep the colour of the picture's top-left pixel.
  const TfcPixel background = FRowTable[0][0];
  std::vector<double> dx(FWidth);
  for (int i = 0; i < FWidth; ++i) dx[i] = 2.0 * (i - cx) + 1;
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    std::vector<int> sx(FWidth), sy(FWidth);
    for (int j = First; j <= Last; ++j) {
      map.Row(j, dx.data(), sx.data(), sy.data());
      TfcPixel* out = target + static_cast<size_t>(j) * FWidth;
      for (int i = 0; i < FWidth; ++i)
        out[i] = static_cast<unsigned>(sx[i]) < static_cast<unsigned>(FWidth) &&
                         static_cast<unsigned>(sy[i]) < static_cast<unsigned>(FHeight)
                     ? FRowTable[sy[i]][sx[i]]
                     : background;
    }
  });
  TakeScratch();
}
