// Any bytes as a bitmap file: a picture, or EInvalidGraphic at once. A picture read is written
// and read again and must come back the same.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Stream.h"

namespace {

void ExpectSame(TBitmap& A, TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height() || A.PixelFormat() != B.PixelFormat() ||
      A.ColorTable() != B.ColorTable())
    std::abort();
  for (int y = 0; y < A.Height(); ++y)
    if (std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<size_t>(A.RowStride())) != 0)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryStream input;
  input.WriteBuffer(Data, static_cast<int64_t>(Size));
  input.SetPosition(0);
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(&input);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (bitmap.Empty()) return 0;
  TMemoryStream saved;
  bitmap.SaveToStream(&saved);
  saved.SetPosition(0);
  TBitmap again;
  again.LoadFromStream(&saved);
  ExpectSame(bitmap, again);
  return 0;
}
