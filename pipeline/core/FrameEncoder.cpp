/*
 * Copies the current frame's pixels under a hold and keeps the latest JPEG, keyed by the frame's
 * serial and the clamped quality. FLock covers the whole of Jpeg, encoding included, so callers
 * queue and later ones can find the bytes ready. The hold ends with the inner block, before the
 * encoding starts.
 */
#include "pipeline/core/FrameEncoder.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "platform/JpegCodec.h"

TFrameEncoder::~TFrameEncoder() {
  if (FPreparing.joinable()) FPreparing.join();
}

void TFrameEncoder::Prepare(int Width, int Height) {
  if (Width == FPreparedWidth && Height == FPreparedHeight) return;
  FPreparedWidth = Width;
  FPreparedHeight = Height;
  // Assigning over a thread that is still joinable would terminate the program.
  if (FPreparing.joinable()) FPreparing.join();
  FPreparing = std::thread([Width, Height] { PrepareJpegEncoding(Width, Height); });
}

std::shared_ptr<const std::string> TFrameEncoder::Jpeg(TFrameConsumer Kind, int Quality,
                                                       bool& Copied) {
  Copied = false;
  Quality = std::clamp(Quality, 1, 100);
  std::lock_guard lock(FLock);
  TPixels24 pixels;
  uint64_t serial = 0;
  {
    TFrameHold hold(FFrame, Kind);
    // No publish can happen under the hold, so this serial belongs to the pixels copied below.
    serial = FFrame.Serial();
    if (FBytes && serial == FSerial && Quality == FQuality) {
      Copied = true;
      return FBytes;
    }
    const TBitmap& picture = hold.Picture();
    pixels = TPixels24::Blank(picture.Width(), picture.Height());
    if (!pixels.Empty()) picture.ReadPixels24(pixels.Bytes.data(), pixels.Stride);
  }
  Copied = true;
  if (pixels.Empty()) return nullptr;
  const TJpegStream data = EncodeJpeg(pixels.View(), Quality);
  ++FEncodings;
  // The cache changes only after the encoding succeeded, so a failure leaves the earlier bytes
  // with their matching serial and quality. Callers still using the earlier bytes keep them alive
  // through their own pointer.
  FBytes = std::make_shared<const std::string>(data.begin(), data.end());
  FSerial = serial;
  FQuality = Quality;
  return FBytes;
}

std::shared_ptr<const std::string> TFrameEncoder::Jpeg(TFrameConsumer Kind, int Quality) {
  bool copied = false;
  return Jpeg(Kind, Quality, copied);
}
