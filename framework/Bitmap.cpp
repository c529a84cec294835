/*
 * Holds a picture as size, stride, format, pixel bytes and colour table, with a canvas that draws
 * into those same bytes. Operations that change the size or the pixel layout build a new
 * TBitmapImage and hand it to Take, which moves it in and rebinds the canvas; the caller then
 * reports the change through Changed. Edits such as SetColorTable work in place and need no
 * rebinding. The canvas keeps raw pointers into both vectors, so replacing either without Rebind
 * would leave it drawing into freed memory.
 */
#include "framework/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/Exceptions.h"
#include "framework/internal/BitmapImage.h"
#include "framework/internal/Raster.h"

// ---- the image value ----

int TBitmapImage::BitCount(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf32bit: return 32;
    // Covers pf24bit, pfDevice and pfCustom.
    default: return 24;
  }
}

int TBitmapImage::StrideFor(int Width, int BitCount) {
  // A 5-5-5 pixel occupies 16 bits although BitCount reports 15. For example, 10 pixels of 24 bits
  // are 240 bits, rounded up to 8 words of 32 bits, so 32 bytes with 2 of padding. The sum is made
  // in 64 bits so that a large width does not overflow.
  const int64_t bits = static_cast<int64_t>(Width) * (BitCount == 15 ? 16 : BitCount);
  return static_cast<int>((bits + 31) / 32 * 4);
}

std::vector<TRGBQuad> TBitmapImage::StandardColors(int BitCount) {
  auto quad = [](int r, int g, int b) {
    return TRGBQuad{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
  };
  // The sixteen colours of the standard palette, in their usual order.
  static const int base[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                  {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<TRGBQuad> colors;
  if (BitCount == 1) return {quad(0, 0, 0), quad(255, 255, 255)};
  if (BitCount != 4 && BitCount != 8) return colors;
  for (const auto& c : base) colors.push_back(quad(c[0], c[1], c[2]));
  if (BitCount == 4) return colors;
  // Then a 6x6x6 colour cube and a ramp of greys.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) colors.push_back(quad(r * 51, g * 51, b * 51));
  // The 16 base colours and 216 cube colours leave 24 entries, greys from 8 to 238.
  for (int i = 0; colors.size() < 256; ++i)
    colors.push_back(quad(8 + i * 10, 8 + i * 10, 8 + i * 10));
  return colors;
}

TBitmapImage TBitmapImage::Blank(int Width, int Height, TPixelFormat Format) {
  TBitmapImage image;
  image.Width = Width;
  image.Height = Height;
  image.Format = Format;
  image.Stride = StrideFor(Width, BitCount(Format));
  image.Colors = StandardColors(BitCount(Format));
  image.Bits.assign(static_cast<size_t>(image.Stride) * Height, 0);
  if (image.Bits.empty()) return image;
  // A white 24-bit row is all 0xFF bytes but for the stride's padding; large pictures are made
  // blank before they are read in, so the fill must not cost a call per pixel.
  if (BitCount(Format) == 24) {
    for (int y = 0; y < Height; ++y)
      std::memset(image.Bits.data() + static_cast<size_t>(y) * image.Stride, 0xFF,
                  static_cast<size_t>(Width) * 3);
    return image;
  }
  // In the indexed formats a pixel holds a table index, not a colour: byte 0xFF in an 8-bit image
  // would be the last grey, 238, instead of white. So these formats go through WritePixel.
  TPixelBuffer buffer = image.Buffer();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) raster::WritePixel(buffer, x, y, 0xFFFFFF);
  return image;
}

TBitmapImage TBitmapImage::Converted(TPixelFormat Target) const {
  // The result gets the standard table of the target format; a custom table of this image is used
  // to read its pixels but not carried over.
  TBitmapImage result = Blank(Width, Height, Target);
  TPixelBuffer from = const_cast<TBitmapImage*>(this)->Buffer();
  TPixelBuffer to = result.Buffer();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) raster::WritePixel(to, x, y, raster::ReadPixel(from, x, y));
  return result;
}

// ---- TBitmap ----

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>()) {
  // Drawing on the canvas thus counts as a change of the bitmap itself.
  FCanvas->OnChange = [this](TObject*) { Changed(this); };
}

TBitmap::~TBitmap() = default;

TBitmapImage TBitmap::Image() const {
  // Copies the pixels and the table, so the result stays valid when the bitmap changes afterwards.
  return {FWidth, FHeight, FStride, FPixelFormat, FBits, FColors};
}

void TBitmap::Take(TBitmapImage&& Image) {
  FWidth = Image.Width;
  FHeight = Image.Height;
  FStride = Image.Stride;
  FPixelFormat = Image.Format;
  FBits = std::move(Image.Bits);
  FColors = std::move(Image.Colors);
  // Must come last, since it binds the canvas to the fields set above.
  Rebind();
}

void TBitmap::Rebind() {
  if (Empty()) {
    FCanvas->Unbind();
    return;
  }
  FCanvas->Bind(TPixelBuffer{FBits.data(), FWidth, FHeight, FStride, BitCount(), FColors.data(),
                             static_cast<int>(FColors.size())});
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    // Emptying keeps the pixel format.
    Take(TBitmapImage::Blank(0, 0, FPixelFormat));
    Changed(this);
    return;
  }
  auto* source = dynamic_cast<TBitmap*>(Source);
  if (!source) {
    TGraphic::Assign(Source);
    return;
  }
  // The same object already holds everything, so nothing is copied or reported.
  if (source == this) return;
  Take(source->Image());
  // Colour and mode are set before Changed runs, so whoever reacts to it sees the finished state.
  FTransparentColor = source->FTransparentColor;
  FTransparentMode = source->FTransparentMode;
  if (Transparent() != source->Transparent())
    SetTransparent(source->Transparent());
  else
    Changed(this);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  TBitmapImage image = TBitmapImage::Blank(AWidth, AHeight, FPixelFormat);
  // Pixels of an indexed bitmap are numbers into its own table, so the table must go along with
  // the copied rows.
  if (!FColors.empty()) image.Colors = FColors;
  // Keep the common area, read where it is: rows of whole bytes at once, then pixel by pixel.
  const TPixelBuffer& from = FCanvas->Buffer();
  // Taken after the table was replaced, so that pixels are written against the colours the image
  // keeps.
  TPixelBuffer to = image.Buffer();
  // Going from 100 by 50 to 80 by 60 copies 80 by 50 pixels; the ten rows below stay as Blank made
  // them.
  const int w = std::min(AWidth, FWidth), h = std::min(AHeight, FHeight);
  const int bits = BitCount() == 15 ? 16 : BitCount();
  for (int y = 0; y < h; ++y) {
    // Below 8 bits several pixels share a byte, and copying whole bytes could overwrite new pixels
    // to the right of the common area.
    if (bits >= 8) {
      std::memcpy(image.Bits.data() + static_cast<size_t>(y) * image.Stride,
                  FBits.data() + static_cast<size_t>(y) * FStride,
                  static_cast<size_t>(w) * bits / 8);
      continue;
    }
    for (int x = 0; x < w; ++x) raster::WritePixel(to, x, y, raster::ReadPixel(from, x, y));
  }
  Take(std::move(image));
  Changed(this);
}

int TBitmap::BitCount() const { return TBitmapImage::BitCount(FPixelFormat); }

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat || Value == pfCustom) return;
  // pfDevice and pf24bit have the same layout, so only the name of the format changes.
  if (TBitmapImage::BitCount(Value) == BitCount()) {
    FPixelFormat = Value;
    Changed(this);
    return;
  }
  Take(Image().Converted(Value));
  Changed(this);
}

bool TBitmap::Monochrome() const {
  return FPixelFormat == pf1bit && FColors.size() == 2 && FColors[0] == TRGBQuad{0, 0, 0, 0} &&
         FColors[1] == TRGBQuad{255, 255, 255, 0};
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  if (!Value) {
    SetPixelFormat(pfDevice);
    return;
  }
  // SetPixelFormat would return early for a pf1bit bitmap with other colours in its table;
  // converting directly gives it the black and white one.
  Take(Image().Converted(pf1bit));
  Changed(this);
}

int TBitmap::SetColorTable(int Start, std::span<const TRGBQuad> Colors) {
  const int size = static_cast<int>(FColors.size());
  if (Start < 0 || Start >= size) return 0;
  // Surplus colours are dropped: with 256 entries and Start 250, ten colours set six. The vector
  // keeps its size, so the canvas's pointer to it stays valid.
  const int count = std::min(static_cast<int>(Colors.size()), size - Start);
  std::copy_n(Colors.begin(), count, FColors.begin() + Start);
  if (count > 0) Changed(this);
  return count;
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clDefault;
  // Read anew on every call, so in automatic mode the colour follows whatever is drawn on that
  // pixel.
  return FCanvas->Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  const TTransparentMode mode = Value == clDefault ? tmAuto : tmFixed;
  if (Value == FTransparentColor && mode == FTransparentMode) return;
  FTransparentColor = Value;
  FTransparentMode = mode;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  // Switching to tmFixed keeps the colour the bottom-left pixel has at this moment.
  SetTransparentColor(Value == tmAuto ? clDefault : TransparentColor());
}

uint8_t* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
  // The pointer holds only until the pixels are replaced, as by SetSize or Assign, and writing
  // through it does not call Changed.
  return FBits.data() + static_cast<size_t>(Row) * FStride;
}

void TBitmap::ReadPixels24(uint8_t* Dest, int DestStride) const {
  const TPixelBuffer from = FCanvas->Buffer();
  for (int y = 0; y < FHeight; ++y) {
    // The offset is signed, so a negative DestStride with Dest at the last row fills the
    // destination bottom-up.
    uint8_t* row = Dest + static_cast<ptrdiff_t>(y) * DestStride;
    if (BitCount() == 24) {
      std::memcpy(row, FBits.data() + static_cast<size_t>(y) * FStride,
                  static_cast<size_t>(3) * FWidth);
      continue;
    }
    for (int x = 0; x < FWidth; ++x) {
      const uint32_t c = raster::ReadPixel(from, x, y);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  const TRect whole{0, 0, FWidth, FHeight};
  const TColor key = TransparentColor();
  if (Transparent() && key != clNone)
    ACanvas->TransparentStretchBlt(Rect, FCanvas.get(), whole, key);
  else
    ACanvas->StretchBlt(Rect, FCanvas.get(), whole, ACanvas->CopyMode());
}

void TBitmap::LoadFromStream(TStream* Stream) {
  // The reader either returns a complete image or throws before Take runs, which is why a bad
  // stream leaves the bitmap as it was.
  Take(ReadBitmapFile(Stream));
  Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) { WriteBitmapFile(Stream, Image()); }
