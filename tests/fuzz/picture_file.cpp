// Any bytes as a picture file (PNG, GIF, TIFF, ICO or whatever the installed readers take
// from the content): a picture with a consistent alpha plane, or EPictureFileError.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Bitmap.h"
#include "platform/PictureFile.h"

namespace {

std::string ScratchFile() {
  const char* shm = "/dev/shm";
  const std::string folder = ::access(shm, W_OK) == 0 ? shm : "/tmp";
  return folder + "/vadoze-fuzz-picture-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const std::string path = ScratchFile();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(Data, 1, Size, file) != Size || std::fclose(file) != 0) std::abort();
  TPictureFile picture;
  try {
    picture.LoadFromFile(path);
  } catch (const EPictureFileError&) {
    std::remove(path.c_str());
    return 0;
  }
  std::remove(path.c_str());
  const size_t pixels = static_cast<size_t>(picture.Width()) * picture.Height();
  if (picture.Bitmap().PixelFormat() != pf24bit) std::abort();
  if (picture.HasAlpha() ? picture.Alpha().size() != pixels : !picture.Alpha().empty())
    std::abort();
  return 0;
}
