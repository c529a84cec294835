#pragma once
// A raster picture in one of the bitmap pixel formats, with a colour table for the indexed
// formats, a canvas drawing straight into its pixels, and the Windows bitmap file format.
//
// Pixels are held top-down, each row padded to a multiple of 4 bytes; for pf24bit (and
// pfDevice) a row is W blue-green-red triples followed by W mod 4 padding bytes.

#include <memory>
#include <span>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Graphic.h"

struct TBitmapImage;

enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
// tmAuto takes the transparent colour from the bottom-left pixel; tmFixed uses TransparentColor.
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
  FW_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;

  TGraphic* NewInstance() const override { return new TBitmap; }
  // Copies another bitmap (format, size, pixels, colour table, transparency); nullptr
  // empties this one.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FWidth == 0 || FHeight == 0; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Resizing keeps the pixels of the common area; new pixels are white.
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);

  // Changing the format converts the pixels (to the nearest table colour for indexed
  // formats). A fresh indexed table holds the standard colours of its size.
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  // Bits per pixel of the store (15 for the 5-5-5 sixteen-bit format).
  int BitCount() const;
  // A one-bit bitmap with a black and white table.
  bool Monochrome() const;
  void SetMonochrome(bool Value);

  // The colour table: 2, 16 or 256 entries for the indexed formats, none otherwise.
  const std::vector<TRGBQuad>& ColorTable() const { return FColors; }
  // Replaces entries from Start on; returns how many were set (0 without a table).
  int SetColorTable(int Start, std::span<const TRGBQuad> Colors);

  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // The canvas drawing into this bitmap's pixels.
  TCanvas* Canvas() { return FCanvas.get(); }
  // The first byte of pixel row Row (0 = top); raises EInvalidGraphicOperation out of range.
  uint8_t* ScanLine(int Row);
  int RowStride() const { return FStride; }
  // Writes every row as 24-bit blue-green-red pixels into Dest (rows DestStride bytes
  // apart, top row first), whatever the format; bytes past 3 * Width are left alone.
  void ReadPixels24(uint8_t* Dest, int DestStride) const;

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

  // Windows bitmap files: 1, 4, 8, 16, 24 and 32 bits, uncompressed or with bit fields.
  // A stream that is not such a file raises EInvalidGraphic and leaves the bitmap unchanged.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 private:
  TBitmapImage Image() const;
  void Take(TBitmapImage&& Image);
  void Rebind();

  int FWidth = 0;
  int FHeight = 0;
  int FStride = 0;
  TPixelFormat FPixelFormat = pfDevice;
  std::vector<uint8_t> FBits;
  std::vector<TRGBQuad> FColors;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::unique_ptr<TCanvas> FCanvas;
};
