#pragma once
// The working picture of the program: a graphic whose pixels are always a 24-bit, top-down
// store (blue, green, red; rows padded to a multiple of 4 bytes) that code reads and writes
// directly through a table of row starts, while a canvas bound to the same bytes lets
// ordinary drawing calls paint into it. The image effects rewrite the store in place.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Graphic.h"
#include "imaging/fcChangeLink.h"
#include "imaging/fcPixel.h"

class TfcBitmap : public TGraphic {
  FW_CLASS(TfcBitmap, TGraphic)
 public:
  TfcBitmap();
  ~TfcBitmap() override;

  TGraphic* NewInstance() const override { return new TfcBitmap; }

  // A non-empty framework bitmap is loaded with its format and transparency; nothing or an
  // empty bitmap empties this one; other graphics are drawn into a bitmap first; a TfcBitmap
  // copies itself here (AssignTo).
  void Assign(TPersistent* Source) override;
  // Runs only while MuteChanges is off: OnChange, then every registered link.
  void Changed(TObject* Sender) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool Empty() const override { return !FPixels; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int Value) override { SetDimensions(Value, FHeight); }
  void SetHeight(int Value) override { SetDimensions(FWidth, Value); }
  // Windows bitmap files of any depth; a stream holding something else raises and leaves
  // this bitmap as it was.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

  // Life cycle of the pixel store.
  virtual void FreeImage();
  virtual void NotifyChangeLinks();
  // A link registered twice is called twice; unregistering removes one registration.
  virtual void RegisterChanges(TfcChangeLink* Link);
  virtual void UnRegisterChanges(TfcChangeLink* Link);
  virtual void Clear() { FreeImage(); }
  virtual void FreeMemoryImage();
  // A new store of that size, every byte 255; a side of 0 or less leaves the bitmap empty.
  virtual void SetSize(int AWidth, int AHeight);
  virtual void LoadFromBitmap(TBitmap* Bitmap);
  virtual void LoadFromGraphic(TGraphic* Graphic);
  virtual void AssignGraphic(TGraphic* Graphic);
  // Rebuilds the store from Size bytes laid out as this class lays out Dimensions; data of
  // another length raises EInvalidGraphicOperation before anything changes.
  virtual void LoadFromMemory(const uint8_t* Data, int Size, TSize Dimensions);
  // Bitmap takes SourcePixelFormat, this size, ColorTable and a copy of every pixel.
  virtual void SaveToBitmap(TBitmap* Bitmap);
  // SetSize unless the size is already that (the pixels are then kept).
  virtual void SetDimensions(int AWidth, int AHeight);
  // Changes the size and stretches the present picture over it.
  virtual void ResizeImage(int AWidth, int AHeight);
  // Moves the pixels to a heap copy and empties the bitmap until RestoreFromMemory.
  virtual void SaveToMemory();

  // Drawing onto another canvas.
  virtual void SmoothStretchDraw(TCanvas* ACanvas, const TRect& Rect);
  virtual void StretchDrawImage(TCanvas* ACanvas, const TRect& Rect);
  // Repeats the bitmap from (0, 0), rows of tiles top to bottom, up to Rect's right and bottom.
  virtual void TileDraw(TCanvas* ACanvas, const TRect& Rect);
  // Draws at this size at Rect's top-left, leaving out the pixels equal to the key colour.
  virtual void TransparentDraw(TCanvas* ACanvas, const TRect& Rect);
  virtual void RestoreFromMemory();

  // Effects that rewrite the pixels in place, row by row from the top, each row from left
  // to right, never touching row padding; an empty bitmap is left alone and none of them
  // reports a change. Blur, sharpen, emboss and sponge write each pixel before computing the
  // next, so later pixels see results of earlier ones.
  // Each channel := the mean of the pixels R columns and R rows away on both sides.
  virtual void ApplyBlur(int R);
  // C > 0 pushes bytes away from 128, C < 0 pulls them towards it (256 = twice).
  virtual void ApplyContrast(int C);
  virtual void ApplyEmboss();
  // Horizontal mirrors left to right; otherwise the picture is turned upside down.
  virtual void ApplyFlip(bool Horizontal);
  // Blurs with radius N, N - 1, ..., 1.
  virtual void ApplyGaussianBlur(int N);
  virtual void ApplyGrayScale();
  virtual void ApplyInvert();
  // L > 0 moves bytes towards 255, L < 0 towards 0 (by L/256 of the distance).
  virtual void ApplyLightness(int L);
  // Key pixels become black, all others white.
  virtual void ApplyMask(TfcPixel Key);
  virtual void ApplyReplaceColor(TfcPixel From, TfcPixel To);
  // Adds R, G and B to the channels.
  virtual void ApplyTint(int R, int G, int B);
  // Adds R - 192, G - 192 and B - 192 to the channels, sparing pixels of TransparentColor.
  virtual void ApplyColorShift(int R, int G, int B);
  // Turns the picture clockwise by Angle degrees about Center (a negative coordinate means
  // the middle); uncovered pixels take the top-left pixel's colour.
  virtual void ApplyRotate(TPoint Center, long double Angle);
  // 256 keeps the picture, 0 makes it grey, more saturates.
  virtual void ApplySaturation(int S);
  // Each channel := 2 * centre - (sum of the eight neighbours D pixels away) / 8.
  virtual void ApplySharpen(int D);
  // Replaces each pixel by one about N pixels away, drawn from the process-wide Random.
  virtual void ApplySponge(int N);
  // Shifts rows sideways by Ratio * sin(row / YDiv) and columns vertically by
  // Ratio * sin(column / XDiv); Wrap brings pixels round from the other side, otherwise
  // what comes from outside is white.
  virtual void ApplyWave(bool Wrap, long double XDiv, long double YDiv, long double Ratio);
  // Blends Blend over this picture by Amount/256; a Blend of another size is stretched over
  // it when Stretch is set and raises EInvalidOperation otherwise. A transparent Blend
  // leaves the pixels under its key colour (its top-left pixel's) alone.
  void ApplyAlphaBlend(TfcBitmap* Blend, uint8_t Amount, bool Stretch);

  // The picture stretched to AWidth x AHeight as an alpha blend over a picture of that size
  // uses it; kept, and made again only after this bitmap reports a change or for another
  // size or stretch mode.
  const TfcBitmap& StretchedCopy(int AWidth, int AHeight);
  // Counts every change this bitmap reports, muted or not, and every freeing of its store:
  // a copy made from its pixels is current while the count stays the same.
  uint64_t ChangeCount() const { return FChangeCount; }

  bool HasMemoryImage() const { return FSavedSize > 0 && FSavedPixels; }
  // The monochrome mask of transparent drawing (key pixels black), built on first use and
  // kept until the store is freed.
  TBitmap* GetMaskBitmap();
  void TakeSourceFormat(TBitmap* Bitmap);

  // The surface bound to the pixel store while the bitmap is not empty.
  TCanvas* Canvas() { return FCanvas.get(); }
  uint8_t* PixelData() const { return FPixels.get(); }
  // Entry y is the first pixel of row y (0 = top).
  TfcPixel* const* RowTable() const { return FRowTable.data(); }
  int RowStride() const { return FRowStride; }
  int RowPadding() const { return FRowPadding; }
  int PixelDataSize() const { return FPixelDataSize; }

  // A draw to another size uses the bilinear stretch.
  bool SmoothStretching = false;
  // The colour transparent drawing leaves out; clNone means the top-left pixel's.
  TColor TransparentColor = clNone;
  // Palette handling of palette displays; kept and copied with the picture.
  bool RespectPalette = false;
  bool AllowHalftone = false;
  // While set, Changed does nothing.
  bool MuteChanges = false;
  // The format given to framework bitmaps made from this one.
  TPixelFormat SourcePixelFormat = pf24bit;
  // [0] the last loaded framework bitmap had a colour table; [1] it had more colour bits
  // than the display.
  std::array<bool, 2> PaletteFlags{};
  // Colour table of the last loaded framework bitmap.
  std::array<TRGBQuad, 256> ColorTable{};

 protected:
  void AssignTo(TPersistent* Dest) override;
  // Lays out the row table and binds the canvas to a freshly made store, then fires Changed.
  virtual void SetupImage();

 private:
  // Makes a white store of that size; leaves the bitmap empty when it cannot be made.
  void CreateStore(int AWidth, int AHeight);
  // True when the store already has that size: it is then kept for the next picture (a
  // frame of an unchanged size costs no fresh pages) and what belonged to the old picture is
  // dropped; the caller fills every byte and calls SetupImage.
  bool KeepStore(int AWidth, int AHeight);
  void CopyInto(TfcBitmap* Dest);
  void SmoothStretchInto(TfcBitmap& Target) const;
  // Every pixel byte b becomes Table[b], or Op(b).
  void MapBytes(const uint8_t (&Table)[256]);
  template <typename TByteOp>
  void MapBytesBy(TByteOp Op);
  // Runs Pixel(p) on every pixel, the rows shared among the effect threads.
  template <typename TPixelOp>
  void ForEachPixel(TPixelOp Pixel);
  // A store of W x H pixels without padding for wave and rotation to build their result in,
  // kept with the bitmap; TakeScratch copies it over the pixels.
  TfcPixel* ScratchPixels();
  void TakeScratch();
  void BlurPixel(TfcPixel* Row, const TfcPixel* Lower, const TfcPixel* Upper, int R, int X) const;
  void SharpenPixel(TfcPixel* Row, const TfcPixel* Up, const TfcPixel* Down, int D, int X) const;
  // What a pass of sharpen keeps from row to row.
  struct TSharpenScratch {
    std::vector<int16_t> Known;
    std::vector<uint8_t> Block, UpEdge, RowEdge, DownEdge;
  };
  void SharpenKnown(int16_t* Known, const TfcPixel* Up, const TfcPixel* Row, const TfcPixel* Down,
                    int D) const;
  void SharpenRowInBlocks(TfcPixel* Row, const TfcPixel* Up, const TfcPixel* Down, int D,
                          TSharpenScratch& Scratch) const;

  int FWidth = 0;
  int FHeight = 0;
  int FRowPadding = 0;
  int FRowStride = 0;
  int FPixelDataSize = 0;
  std::unique_ptr<uint8_t[]> FPixels;
  std::vector<TfcPixel*> FRowTable;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TBitmap> FTransparencyMask;
  std::unique_ptr<uint8_t[]> FSavedPixels;
  int FSavedSize = 0;
  TSize FSavedDimensions;
  std::vector<TfcChangeLink*> FLinkList;
  bool FCopyingOut = false;
  uint64_t FChangeCount = 0;
  std::vector<TfcPixel> FScratch;
  std::unique_ptr<TfcBitmap> FStretched;
  uint64_t FStretchedAt = 0;
  bool FStretchedSmooth = false;
};
