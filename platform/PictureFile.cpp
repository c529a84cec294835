#include "platform/PictureFile.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cctype>

#include "framework/Bitmap.h"

TPictureFile::TPictureFile() : FBitmap(std::make_unique<TBitmap>()) {
  FBitmap->SetPixelFormat(pf24bit);
}

TPictureFile::~TPictureFile() = default;

int TPictureFile::Width() const { return FBitmap->Width(); }
int TPictureFile::Height() const { return FBitmap->Height(); }

namespace {

std::atomic<bool> readersMissing{false};

// The reader's format for the file's extension; empty for none here.
QByteArray FormatOfExtension(const std::string& FileName) {
  const size_t dot = FileName.find_last_of("./");
  if (dot == std::string::npos || FileName[dot] != '.') return {};
  std::string extension = FileName.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "tif") extension = "tiff";
  for (const char* format : {"png", "gif", "tiff", "ico"})
    if (extension == format) return format;
  return {};
}

[[noreturn]] void Refuse(const std::string& FileName, const std::string& Why) {
  throw EPictureFileError("Can't read picture file " + FileName + ": " + Why);
}

// The reader's own bound on what it allocates, in whole megabytes: the pixels in 32 bits and
// as much again for a conversion, so a picture within MaxPixels is never cut off by it.
int AllocationMegabytes(int64_t MaxPixels) {
  return static_cast<int>(std::min<int64_t>(MaxPixels * 8 / (1024 * 1024) + 1, 1 << 20));
}

}  // namespace

void TPictureFile::SetReadersMissing(bool Missing) { readersMissing = Missing; }

bool TPictureFile::Available() {
  if (readersMissing) return false;
  const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  for (const char* format : {"png", "gif", "tiff", "ico"})
    if (!formats.contains(format)) return false;
  return true;
}

void TPictureFile::LoadFromFile(const std::string& FileName, int64_t MaxPixels) {
  const QByteArray format = FormatOfExtension(FileName);
  if (format.isEmpty()) Refuse(FileName, "the extension names no picture format read here");
  // The extension decides: a content of another format would reach a reader that the
  // caller never meant, with limits of its own.
  QImageReader reader(QString::fromStdString(FileName), format);
  reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(AllocationMegabytes(MaxPixels));
  if (!reader.canRead()) Refuse(FileName, reader.errorString().toStdString());
  const QSize declared = reader.size();
  if (declared.isValid() && int64_t{declared.width()} * declared.height() > MaxPixels)
    Refuse(FileName, std::to_string(declared.width()) + " x " + std::to_string(declared.height()) +
                         " pixels is too large");
  const QImage read = reader.read();
  if (read.isNull()) Refuse(FileName, reader.errorString().toStdString());
  if (int64_t{read.width()} * read.height() > MaxPixels)
    Refuse(FileName, "the picture is too large");
  const QImage image = read.convertToFormat(QImage::Format_ARGB32);
  const bool hasAlpha = read.hasAlphaChannel();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(image.width(), image.height());
  std::vector<uint8_t> alpha;
  if (hasAlpha) alpha.resize(static_cast<size_t>(image.width()) * image.height());
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* dest = bitmap->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const int a = qAlpha(source[x]);
      // Drawn over black: each colour weighed by its opacity.
      dest[x * 3] = static_cast<uint8_t>((qBlue(source[x]) * a + 127) / 255);
      dest[x * 3 + 1] = static_cast<uint8_t>((qGreen(source[x]) * a + 127) / 255);
      dest[x * 3 + 2] = static_cast<uint8_t>((qRed(source[x]) * a + 127) / 255);
      if (hasAlpha) alpha[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(a);
    }
  }
  FBitmap = std::move(bitmap);
  FHasAlpha = hasAlpha;
  FAlpha = std::move(alpha);
}
