// Any bytes as a picture file under each name the reader knows (PNG, GIF, TIFF, ICO): a
// picture with a consistent alpha plane, or EPictureFileError.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Bitmap.h"
#include "platform/PictureFile.h"
#include "tests/fuzz/ScratchFile.h"

namespace {

// Larger pictures take the same paths, only longer: under the fuzzer's instrumentation one of the
// program's largest (2^27 pixels) takes tens of seconds, so inputs are held to a smaller bound.
constexpr int64_t kFuzzMaxPixels = int64_t{1} << 22;

void LoadAs(const uint8_t* Data, size_t Size, const char* Extension) {
  const std::string path = WriteScratchFile("picture", Data, Size, Extension);
  TPictureFile picture;
  bool loaded = true;
  try {
    picture.LoadFromFile(path, kFuzzMaxPixels);
  } catch (const EPictureFileError&) {
    loaded = false;
  }
  std::remove(path.c_str());
  if (!loaded) return;
  const size_t pixels = static_cast<size_t>(picture.Width()) * picture.Height();
  if (picture.Bitmap().PixelFormat() != pf24bit) std::abort();
  if (picture.HasAlpha() ? picture.Alpha().size() != pixels : !picture.Alpha().empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  for (const char* extension : {".png", ".gif", ".tif", ".ico"}) LoadAs(Data, Size, extension);
  return 0;
}
