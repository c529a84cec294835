/*
 * Holds a JPEG picture as 24-bit pixels, with the compressed bytes kept beside them. Loading fills
 * both; pixels taken from a bitmap leave the bytes empty, and SaveToStream then encodes them and
 * keeps the result. A picture that is loaded and saved unchanged therefore gives back the very
 * bytes it came from, without a second loss of quality. New pixels come in through Replace, which
 * keeps pixels, bytes and the bitmap for drawing in step.
 */
#include "platform/JPEGImage.h"

#include <algorithm>
#include <cstring>

#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/Stream.h"

namespace {

// The constant exists for its initializer, which registers both extensions while static objects
// are set up.
const bool FileFormatsRegistered = [] {
  for (const char* extension : {"jpg", "jpeg"})
    TPicture::RegisterFileFormat(extension, [] { return static_cast<TGraphic*>(new TJPEGImage); });
  return true;
}();

}  // namespace

void AssignPixels24(TBitmap& Bitmap, const TPixels24& Picture) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(Picture.Width, Picture.Height);
  // The bytes of the pixels without any padding at the end of a row: 15 for a width of 5. Rows are
  // copied one by one because the two pictures may pad them differently.
  const size_t rowBytes = static_cast<size_t>(Picture.Width) * 3;
  for (int y = 0; y < Picture.Height; ++y)
    std::memcpy(Bitmap.ScanLine(y), Picture.Row(y), rowBytes);
  Bitmap.Changed(&Bitmap);
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* Source) {
  // Assigning a picture to itself keeps the compressed bytes.
  if (Source == this) return;
  if (!Source) {
    Replace(TPixels24(), {});
  } else if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
    // Set directly, and the bytes are copied too, so the copy saves the same data without
    // encoding. The bitmap for drawing is not copied; Draw makes one when needed.
    FCompressionQuality = jpeg->FCompressionQuality;
    Replace(TPixels24(jpeg->FPixels), std::vector<uint8_t>(jpeg->FData));
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    TakePixels(*bitmap);
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    // Other graphics are converted by way of a bitmap. This test must follow the one for
    // TJPEGImage, which is a TGraphic too and would lose its compressed bytes here.
    TBitmap copy;
    copy.Assign(graphic);
    TakePixels(copy);
  } else {
    TGraphic::Assign(Source);
  }
}

void TJPEGImage::TakePixels(TBitmap& Bitmap) {
  // Every saved and served picture passes here: a 24-bit bitmap's rows are copied as they
  // are, without the fill of a blank picture before them.
  if (Bitmap.BitCount() == 24 && !Bitmap.Empty()) {
    Replace(
        TPixels24::Copy({Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), Bitmap.RowStride()}),
        {});
    return;
  }
  // Other depths are converted to 24 bits into a buffer of the same size; a bitmap without pixels
  // skips the read.
  TPixels24 pixels = TPixels24::Blank(Bitmap.Width(), Bitmap.Height());
  if (!pixels.Empty()) Bitmap.ReadPixels24(pixels.Bytes.data(), pixels.Stride);
  Replace(std::move(pixels), {});
}

// Empty Data means that the next save must encode. Changed comes last, so that whoever is told
// finds the new state complete.
void TJPEGImage::Replace(TPixels24&& Pixels, std::vector<uint8_t>&& Data) {
  FPixels = std::move(Pixels);
  FData = std::move(Data);
  FDrawBitmap.reset();
  Changed(this);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!bitmap) {
    TGraphic::AssignTo(Dest);
    return;
  }
  AssignPixels24(*bitmap, FPixels);
}

void TJPEGImage::SetWidth(int) {
  throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(int) {
  throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetCompressionQuality(int Value) {
  // Clamped before the comparison, so 150 counts as no change when the quality is 100 already.
  Value = std::clamp(Value, 1, 100);
  if (Value == FCompressionQuality) return;
  FCompressionQuality = Value;
  // The bytes were made at another quality; without them the next save encodes the pixels again.
  // The pixels stay, so the bitmap for drawing does too.
  FData.clear();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty()) return;
  // Made at the first drawing and reused until Replace drops it.
  if (!FDrawBitmap) {
    FDrawBitmap = std::make_unique<TBitmap>();
    AssignTo(FDrawBitmap.get());
  }
  FDrawBitmap->Draw(ACanvas, Rect);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  // Reads from the present position to the end of the stream, so the picture must be the last
  // thing in it.
  const int64_t available = std::max<int64_t>(0, Stream->Size() - Stream->Position());
  std::vector<uint8_t> data(static_cast<size_t>(available));
  if (available > 0) Stream->ReadBuffer(data.data(), available);
  // Decoded before Replace, so an exception here leaves the old picture in place.
  TPixels24 pixels = DecodeJpeg(data.data(), data.size(), FMaxPixels);
  Replace(std::move(pixels), std::move(data));
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  // Encodes once; later saves write the same bytes until the pixels or the quality change.
  if (FData.empty()) {
    const TJpegStream stream = EncodeJpeg(FPixels.View(), FCompressionQuality);
    FData.assign(stream.begin(), stream.end());
  }
  Stream->WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}
