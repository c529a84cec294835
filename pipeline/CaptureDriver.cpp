// The capture driver's side of the main window: the decoding of delivered frames into the
// raw frame bitmap through an in-memory bitmap file.
#include <algorithm>
#include <cstring>

#include "framework/Bitmap.h"
#include "framework/Stream.h"
#include "platform/CaptureWindow.h"
#include "shell/FormRozaz.h"

namespace {

// The bitmap file header ahead of the frame's own header.
constexpr std::size_t kFileHeaderSize = 14;

void PutLE32(uint8_t* At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) At[i] = static_cast<uint8_t>(Value >> (8 * i));
}

}  // namespace

int TFormRozaz::DibRowBytes(int Bits) { return (Bits + 31) / 32 * 4; }

void TFormRozaz::FillBitmapInfoHeader(TBitmapInfoHeader& Header, int Width, int Height,
                                      int BitCount) {
  Header = TBitmapInfoHeader();
  Header.biWidth = Width;
  Header.biHeight = Height;
  Header.biPlanes = 1;
  Header.biBitCount = static_cast<uint16_t>(BitCount);
  Header.biCompression = BI_RGB;
  Header.biSizeImage =
      static_cast<uint32_t>(DibRowBytes(BitCount * Width)) * static_cast<uint32_t>(Height);
}

void TFormRozaz::PrepareFrameDecoder() {
  if (!FCaptureWnd || !FDriverConnected) return;
  FFramePixels = 0;
  FInFormatSize = FCaptureWnd->GetVideoFormatSize();
  if (!FCaptureWnd->GetVideoFormat(FInFormat)) return;
  FUseDecoder = false;
  // Every driver delivers uncompressed 24-bit frames; no decompressor would be found for any
  // other format, so nothing is decoded then.
  if (FInFormat.biCompression != BI_RGB) return;
  FDecodeMode = 1;
  FOutFormat = FInFormat;
  FOutFormatSize = static_cast<int>(sizeof(TBitmapInfoHeader));

  const std::size_t pixels = kFileHeaderSize + static_cast<std::size_t>(FOutFormatSize);
  FFrameStream->SetSize(static_cast<int64_t>(pixels + FOutFormat.biSizeImage));
  uint8_t* file = FFrameStream->Memory();
  std::memset(file, 0, kFileHeaderSize);
  file[0] = 'B';
  file[1] = 'M';
  PutLE32(file + 2, static_cast<uint32_t>(pixels + FOutFormat.biSizeImage));
  PutLE32(file + 10, static_cast<uint32_t>(pixels));
  std::memcpy(file + kFileHeaderSize, &FOutFormat, sizeof(TBitmapInfoHeader));
  FFramePixels = pixels;
}

bool TFormRozaz::DecodeCapturedFrame(const TVideoHeader& Header) {
  if (!FFramePixels || FDecodeMode != 1) return false;
  const std::size_t area = FOutFormat.biSizeImage;
  // A frame shorter than the picture would leave part of an older frame in it.
  if (!Header.lpData || Header.dwBytesUsed < area) return false;
  std::memcpy(FFrameStream->Memory() + FFramePixels, Header.lpData, area);
  FFrameStream->SetPosition(0);
  FCaptureBitmap->LoadFromStream(FFrameStream);
  return true;
}
