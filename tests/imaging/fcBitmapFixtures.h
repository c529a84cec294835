#pragma once
// Tiny pictures for the effects bitmap tests, written and read pixel by pixel.

#include <initializer_list>
#include <ostream>
#include <vector>

#include "framework/GraphicsObjects.h"
#include "imaging/fcBitmap.h"

// A W x H bitmap whose pixels are Pixels in row order.
inline void FillPixels(TfcBitmap& Bitmap, int W, int H, std::initializer_list<TfcPixel> Pixels) {
  Bitmap.SetSize(W, H);
  auto it = Pixels.begin();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Bitmap.RowTable()[y][x] = *it++;
}

// A bitmap whose every channel of pixel (x, y) holds Values[y * W + x] (a grey picture).
inline void FillGrey(TfcBitmap& Bitmap, int W, int H, std::initializer_list<int> Values) {
  Bitmap.SetSize(W, H);
  auto it = Values.begin();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x, ++it) {
      const auto v = static_cast<uint8_t>(*it);
      Bitmap.RowTable()[y][x] = TfcPixel{v, v, v};
    }
}

inline std::vector<TfcPixel> ReadPixels(const TfcBitmap& Bitmap) {
  std::vector<TfcPixel> pixels;
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x) pixels.push_back(Bitmap.RowTable()[y][x]);
  return pixels;
}

// The blue channel of every pixel, row by row (enough for grey pictures).
inline std::vector<int> ReadGrey(const TfcBitmap& Bitmap) {
  std::vector<int> values;
  for (const TfcPixel& p : ReadPixels(Bitmap)) values.push_back(p.Blue);
  return values;
}

constexpr uint8_t PaddingSentinel = 0xA5;

// Writes the sentinel into every padding byte.
inline void MarkPadding(TfcBitmap& Bitmap) {
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int i = 0; i < Bitmap.RowPadding(); ++i)
      Bitmap.PixelData()[y * Bitmap.RowStride() + 3 * Bitmap.Width() + i] = PaddingSentinel;
}

inline bool PaddingIntact(const TfcBitmap& Bitmap) {
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int i = 0; i < Bitmap.RowPadding(); ++i)
      if (Bitmap.PixelData()[y * Bitmap.RowStride() + 3 * Bitmap.Width() + i] != PaddingSentinel)
        return false;
  return true;
}

inline void PrintTo(const TfcPixel& p, std::ostream* os) {
  *os << "(" << int(p.Blue) << "," << int(p.Green) << "," << int(p.Red) << ")";
}

// A graphic of a fixed size that fills what it is asked to draw with one colour and
// records where it was drawn.
class TSolidGraphic : public TGraphic {
  FW_CLASS(TSolidGraphic, TGraphic)
 public:
  TSolidGraphic(int W, int H, TColor Color) : FW(W), FH(H), FColor(Color) {}
  TGraphic* NewInstance() const override { return new TSolidGraphic(FW, FH, FColor); }
  bool Empty() const override { return FW == 0 || FH == 0; }
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  void SetWidth(int Value) override { FW = Value; }
  void SetHeight(int Value) override { FH = Value; }
  void Draw(TCanvas* ACanvas, const TRect& Rect) override {
    Drawn.push_back(Rect.TopLeft());
    ACanvas->Brush()->SetColor(FColor);
    ACanvas->FillRect(Rect);
  }
  void LoadFromStream(TStream*) override {}
  void SaveToStream(TStream*) override {}
  std::vector<TPoint> Drawn;

 private:
  int FW, FH;
  TColor FColor;
};
