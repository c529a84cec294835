// Effects that change each pixel from its own value, and the alpha blend of a second picture.
// Each tone curve is a table of one entry per byte value, built once per call. Every pixel
// depends on its own value only, so large pictures share their rows among the effect threads.

#include <cstring>

#include "framework/Exceptions.h"
#include "imaging/FcBitmap.h"
#include "imaging/fcRowBands.h"

template <typename TPixelOp>
void TfcBitmap::ForEachPixel(TPixelOp Pixel) {
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    for (int y = First; y <= Last; ++y) {
      TfcPixel* row = FRowTable[y];
      for (int x = 0; x < FWidth; ++x) Pixel(row[x]);
    }
  });
}

void TfcBitmap::MapBytes(const uint8_t (&Table)[256]) {
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    for (int y = First; y <= Last; ++y) {
      uint8_t* b = reinterpret_cast<uint8_t*>(FRowTable[y]);
      uint8_t* end = b + 3 * static_cast<size_t>(FWidth);
      // Eight bytes are read and written at a time; the lookups stay one per byte.
      for (; end - b >= 8; b += 8) {
        uint64_t word;
        std::memcpy(&word, b, 8);
        uint64_t mapped = 0;
        for (int i = 0; i < 8; ++i) mapped |= static_cast<uint64_t>(Table[(word >> (8 * i)) & 0xFF]) << (8 * i);
        std::memcpy(b, &mapped, 8);
      }
      for (; b < end; ++b) *b = Table[*b];
    }
  });
}

template <typename TByteOp>
void TfcBitmap::MapBytesBy(TByteOp Op) {
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    // A copy of the curve that the byte stores cannot alias, so that the loop vectorises.
    const TByteOp op = Op;
    for (int y = First; y <= Last; ++y) {
      uint8_t* b = reinterpret_cast<uint8_t*>(FRowTable[y]);
      for (int k = 0, n = 3 * FWidth; k < n; ++k) b[k] = op(b[k]);
    }
  });
}

// Below 256 in size the curve's products fit 16 bits, so it is computed in place, which
// vectorises, instead of looked up; the values are the table's.
void TfcBitmap::ApplyLightness(int L) {
  if (L > 0 && L < 256) {
    MapBytesBy([L](uint8_t b) { return static_cast<uint8_t>(b + (static_cast<uint16_t>((255 - b) * L) >> 8)); });
    return;
  }
  if (L < 0 && L > -256) {
    MapBytesBy([a = -L](uint8_t b) { return static_cast<uint8_t>(b - (static_cast<uint16_t>(b * a) >> 8)); });
    return;
  }
  uint8_t table[256];
  const int64_t amount = L < 0 ? -static_cast<int64_t>(L) : L;
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(L > 0 ? fcClampByte(i + ((255 - i) * amount) / 256)
                                          : fcClampByte(i - (i * amount) / 256));
  MapBytes(table);
}

void TfcBitmap::ApplySaturation(int S) {
  // The scaled table holds 16-bit values: a negative S would wrap them, and beyond 65535
  // every channel that differs from the grey already saturates.
  S = fcClampRange(S, 0, 65535);
  uint8_t third[256];
  uint16_t scaled[256];
  for (int i = 0; i < 256; ++i) {
    third[i] = static_cast<uint8_t>(i / 3);
    scaled[i] = static_cast<uint16_t>((i * S) / 256);
  }
  ForEachPixel([&](TfcPixel& p) {
    const int g = third[p.Blue] + third[p.Green] + third[p.Red];
    p.Blue = static_cast<uint8_t>(fcClampByte(g + scaled[p.Blue] - scaled[g]));
    p.Green = static_cast<uint8_t>(fcClampByte(g + scaled[p.Green] - scaled[g]));
    p.Red = static_cast<uint8_t>(fcClampByte(g + scaled[p.Red] - scaled[g]));
  });
}

void TfcBitmap::ApplyTint(int R, int G, int B) {
  uint8_t blue[256], green[256], red[256];
  for (int i = 0; i < 256; ++i) {
    blue[i] = static_cast<uint8_t>(fcClampByte(static_cast<int64_t>(i) + B));
    green[i] = static_cast<uint8_t>(fcClampByte(static_cast<int64_t>(i) + G));
    red[i] = static_cast<uint8_t>(fcClampByte(static_cast<int64_t>(i) + R));
  }
  ForEachPixel([&](TfcPixel& p) {
    p.Blue = blue[p.Blue];
    p.Green = green[p.Green];
    p.Red = red[p.Red];
  });
}

void TfcBitmap::ApplyColorShift(int R, int G, int B) {
  const bool keyed = TransparentColor != clNone;
  const TfcPixel key = keyed ? fcColorToPixel(TransparentColor) : TfcPixel{};
  const int64_t dr = static_cast<int64_t>(R) - 192, dg = static_cast<int64_t>(G) - 192,
                db = static_cast<int64_t>(B) - 192;
  ForEachPixel([&](TfcPixel& p) {
    if (keyed && p == key) return;
    p.Blue = static_cast<uint8_t>(fcClampByte(p.Blue + db));
    p.Green = static_cast<uint8_t>(fcClampByte(p.Green + dg));
    p.Red = static_cast<uint8_t>(fcClampByte(p.Red + dr));
  });
}

void TfcBitmap::ApplyContrast(int C) {
  // 127 belongs to the upper branch, so it moves up by C / 256 like the values above it.
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    const int64_t shift = (static_cast<int64_t>(i < 128 ? 128 - i : i - 128) * C) / 256;
    table[i] = static_cast<uint8_t>(fcClampByte(i < 127 ? i - shift : i + shift));
  }
  MapBytes(table);
}

void TfcBitmap::ApplyGrayScale() {
  ForEachPixel([](TfcPixel& p) {
    const auto g = static_cast<uint8_t>(p.Blue / 3 + p.Green / 3 + p.Red / 3);
    p = TfcPixel{g, g, g};
  });
}

void TfcBitmap::ApplyInvert() {
  MapBytesBy([](uint8_t b) { return static_cast<uint8_t>(255 - b); });
}

void TfcBitmap::ApplyMask(TfcPixel Key) {
  static constexpr TfcPixel black{0, 0, 0}, white{255, 255, 255};
  ForEachPixel([&](TfcPixel& p) { p = p == Key ? black : white; });
}

void TfcBitmap::ApplyReplaceColor(TfcPixel From, TfcPixel To) {
  ForEachPixel([&](TfcPixel& p) {
    if (p == From) p = To;
  });
}

namespace {

// The blend's table computed in place, byte by byte, so that the loop vectorises.
void BlendBytes(uint8_t* __restrict Row, const uint8_t* __restrict Over, int Amount, int Count) {
  for (int k = 0; k < Count; ++k) Row[k] = static_cast<uint8_t>(Row[k] + ((Amount * (Over[k] - Row[k])) >> 8));
}

}  // namespace

void TfcBitmap::ApplyAlphaBlend(TfcBitmap* Blend, uint8_t Amount, bool Stretch) {
  if (Empty() || !Blend) return;
  const TfcBitmap* source = Blend;
  if (Blend->Width() != FWidth || Blend->Height() != FHeight) {
    if (!Stretch)
      throw EInvalidOperation("In Alpha Blend, Blend Bitmap must be same dimensions as Current Bitmap");
    source = &Blend->StretchedCopy(FWidth, FHeight);
  }
  // A picture blended over itself stays as it is.
  if (source == this) return;
  // delta[d + 255] = floor(Amount * d / 256); the shift of a negative value rounds down.
  int delta[511];
  for (int d = -255; d <= 255; ++d) delta[d + 255] = (Amount * d) >> 8;
  // A stretched copy carries the blend picture's key: its own top-left pixel.
  const bool keyed = Blend->Transparent();
  const TfcPixel key = source->FRowTable[0][0];
  fcForRowBands(FHeight, FWidth, [&](int First, int Last) {
    for (int y = First; y <= Last; ++y) {
      TfcPixel* row = FRowTable[y];
      const TfcPixel* over = source->FRowTable[y];
      if (!keyed) {
        BlendBytes(reinterpret_cast<uint8_t*>(row), reinterpret_cast<const uint8_t*>(over), Amount, 3 * FWidth);
        continue;
      }
      for (int x = 0; x < FWidth; ++x) {
        if (keyed && over[x] == key) continue;
        row[x].Blue = static_cast<uint8_t>(row[x].Blue + delta[over[x].Blue - row[x].Blue + 255]);
        row[x].Green = static_cast<uint8_t>(row[x].Green + delta[over[x].Green - row[x].Green + 255]);
        row[x].Red = static_cast<uint8_t>(row[x].Red + delta[over[x].Red - row[x].Red + 255]);
      }
    }
  });
}
