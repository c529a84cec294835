// Any bytes as a JPEG stream: a picture, or EJPEG without reserving more than the data can
// describe. A picture decoded is encoded and decoded again and keeps its size.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/JpegCodec.h"

// A caller's cap, as the relay source passes one: it keeps each run short enough for the
// fuzzer's time limit and walks the cap's refusal as well.
constexpr int64_t kFuzzMaxPixels = int64_t{1} << 22;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPixels24 picture;
  try {
    picture = DecodeJpeg(Data, Size, kFuzzMaxPixels);
  } catch (const EJPEG&) {
    return 0;
  }
  const TJpegStream encoded = EncodeJpeg(picture.View(), 75);
  const TPixels24 again = DecodeJpeg(encoded.data(), encoded.size());
  if (again.Width != picture.Width || again.Height != picture.Height) std::abort();
  return 0;
}
