#pragma once
// The JPEG picture: a graphic holding a JPEG stream and its pixels in 24 bits. A bitmap
// assigned to it is encoded only when it is saved, with the compression quality in force
// then; a stream loaded into it is decoded at once, so a bad stream is refused at the load.
//
// Files ending in ".jpg" and ".jpeg" load into TPicture as this class.
//
// Assigning, saving and loading touch no windowing resource and may run on any thread; drawing
// belongs to the GUI thread like every drawing.

#include <memory>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Graphic.h"
#include "platform/JpegCodec.h"

// Bitmap becomes a 24-bit copy of Pictures's pixels.
void AssignPixels24(TBitmap& Bitmap, const TPixels24& Picture);

class TJPEGImage : public TGraphic {
  FW_CLASS(TJPEGImage, TGraphic)
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  TGraphic* NewInstance() const override { return new TJPEGImage; }
  // Another JPEG image is copied whole; any other graphic is taken as a 24-bit picture (a
  // framework bitmap directly, other graphics through their copy into one); nullptr or an
  // empty graphic empties this image.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FPixels.Empty(); }
  int Width() const override { return FPixels.Width; }
  int Height() const override { return FPixels.Height; }
  // A JPEG picture keeps the size of its pixels: both raise EInvalidGraphicOperation.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;

  // 1..100 (other values are taken into that range); 90 at first. A change makes the next
  // save encode the pixels again.
  int CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(int Value);

  // The largest picture a load accepts, in pixels; the decoder's own bound at first. A caller
  // that knows the sizes it needs (the video, a photo) lowers it for data from outside.
  int64_t MaxPixels() const { return FMaxPixels; }
  void SetMaxPixels(int64_t Value) { FMaxPixels = Value; }

  // The pixels, top row first, rows padded to a multiple of 4 bytes.
  const TPixels24& Pixels() const { return FPixels; }

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Reads from the stream's position to its end and decodes; raises EJPEG and stays as it
  // was when that is not a whole JPEG stream or its picture is over MaxPixels.
  void LoadFromStream(TStream* Stream) override;
  // Writes the JPEG stream, encoding the pixels first when they changed since the stream was
  // made; raises EJPEG for an empty image.
  void SaveToStream(TStream* Stream) override;

 protected:
  // A framework bitmap becomes a 24-bit copy of the pixels.
  void AssignTo(TPersistent* Dest) override;

 private:
  void TakePixels(TBitmap& Bitmap);
  void Replace(TPixels24&& Pixels, std::vector<uint8_t>&& Data);

  TPixels24 FPixels;
  // The JPEG stream of FPixels; empty while it still has to be made.
  std::vector<uint8_t> FData;
  int FCompressionQuality = 90;
  int64_t FMaxPixels = kMaxJpegPixels;
  // The pixels as a framework bitmap, made on the first draw.
  std::unique_ptr<TBitmap> FDrawBitmap;
};
