#include "platform/PictureFile.h"

#include <QImage>
#include <QImageReader>
#include <atomic>

#include "framework/Bitmap.h"

TPictureFile::TPictureFile() : FBitmap(std::make_unique<TBitmap>()) {
  FBitmap->SetPixelFormat(pf24bit);
}

TPictureFile::~TPictureFile() = default;

int TPictureFile::Width() const { return FBitmap->Width(); }
int TPictureFile::Height() const { return FBitmap->Height(); }

namespace {

std::atomic<bool> readersMissing{false};

}  // namespace

void TPictureFile::SetReadersMissing(bool Missing) { readersMissing = Missing; }

bool TPictureFile::Available() {
  if (readersMissing) return false;
  const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  for (const char* format : {"png", "gif", "tiff", "ico"})
    if (!formats.contains(format)) return false;
  return true;
}

void TPictureFile::LoadFromFile(const std::string& FileName) {
  QImageReader reader(QString::fromStdString(FileName));
  reader.setDecideFormatFromContent(true);
  const QImage read = reader.read();
  if (read.isNull())
    throw EPictureFileError("Can't read picture file " + FileName + ": " +
                            reader.errorString().toStdString());
  const QImage image = read.convertToFormat(QImage::Format_ARGB32);
  const bool hasAlpha = read.hasAlphaChannel();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(image.width(), image.height());
  std::vector<uint8_t> alpha;
  if (hasAlpha) alpha.resize(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* dest = bitmap->ScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(source[x]);
      // Drawn over black: each colour weighed by its opacity.
      dest[x * 3] = static_cast<uint8_t>((qBlue(source[x]) * a + 127) / 255);
      dest[x * 3 + 1] = static_cast<uint8_t>((qGreen(source[x]) * a + 127) / 255);
      dest[x * 3 + 2] = static_cast<uint8_t>((qRed(source[x]) * a + 127) / 255);
      if (hasAlpha) alpha[static_cast<size_t>(y) * image.width() + x] = static_cast<uint8_t>(a);
    }
  }
  FBitmap = std::move(bitmap);
  FHasAlpha = hasAlpha;
  FAlpha = std::move(alpha);
}
