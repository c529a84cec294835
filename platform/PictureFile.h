#pragma once
// Pictures in the formats beyond the bitmap and JPEG files of the framework: PNG, GIF, TIFF and
// ICO, told by the file's extension (".tif" and ".tiff" for TIFF). A picture is
// loaded as a 24-bit bitmap of its size, drawn over opaque black (transparent areas come out
// black), and, when the file carries an alpha channel, a separate plane of one alpha byte per
// pixel. Loading touches no windowing resource and may run on any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Exceptions.h"

class TBitmap;

// A picture file that is missing, of an unknown format, corrupt or too large; the message
// names the file and the cause.
FW_EXCEPTION(EPictureFileError, EInvalidGraphic)

// The largest picture a load accepts unless its caller asks for less, in pixels.
inline constexpr int64_t kMaxPictureFilePixels = int64_t{1} << 27;

class TPictureFile {
 public:
  TPictureFile();
  ~TPictureFile();

  // True when readers for all of PNG, GIF, TIFF and ICO are installed.
  static bool Available();
  // Test hook: while Missing, Available() answers false, as on a machine without them.
  static void SetReadersMissing(bool Missing);

  // Replaces the picture by the one in FileName, read in the format its extension names.
  // Raises EPictureFileError and keeps the picture as it was when the file cannot be read:
  // an extension of no format here, a content of another format, or a picture that declares
  // more than MaxPixels (refused from its header, before it is reserved).
  void LoadFromFile(const std::string& FileName, int64_t MaxPixels = kMaxPictureFilePixels);

  // The picture in 24 bits, pixel format pf24bit; empty before the first load.
  TBitmap& Bitmap() { return *FBitmap; }
  int Width() const;
  int Height() const;
  // Whether the file's picture has an alpha channel.
  bool HasAlpha() const { return FHasAlpha; }
  // Width x Height alpha bytes (255 opaque), top row first; empty without an alpha channel.
  const std::vector<uint8_t>& Alpha() const { return FAlpha; }

 private:
  std::unique_ptr<TBitmap> FBitmap;
  bool FHasAlpha = false;
  std::vector<uint8_t> FAlpha;
};
