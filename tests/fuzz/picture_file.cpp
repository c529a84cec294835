// Any bytes as a picture file (PNG, GIF, TIFF, ICO or whatever the installed readers take
// from the content): a picture with a consistent alpha plane, or EPictureFileError.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Bitmap.h"
#include "platform/PictureFile.h"
#include "tests/fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = WriteScratchFile("picture", Data, Size);
  TPictureFile picture;
  bool loaded = true;
  try {
    picture.LoadFromFile(path);
  } catch (const EPictureFileError&) {
    loaded = false;
  }
  std::remove(path.c_str());
  if (!loaded) return 0;
  const size_t pixels = static_cast<size_t>(picture.Width()) * picture.Height();
  if (picture.Bitmap().PixelFormat() != pf24bit) std::abort();
  if (picture.HasAlpha() ? picture.Alpha().size() != pixels : !picture.Alpha().empty())
    std::abort();
  return 0;
}
