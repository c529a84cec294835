/*
 * Moves pictures and text between the framework's types and Qt's clipboard, which System() fetches
 * anew for each operation after making sure a Qt application exists. Pictures cross as 24-bit BGR
 * pixels in both directions: ImageOf builds the outgoing image and Fill the incoming bitmap. Every
 * write replaces the whole clipboard content, so forms that belong together travel in one
 * QMimeData.
 */
#include "framework/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/internal/QtApplication.h"

namespace {

const QString RichTextMime = QStringLiteral("text/rtf");

QClipboard* System() {
  EnsureQtApplication();
  return QGuiApplication::clipboard();
}

QImage ImageOf(TGraphic* Graphic) {
  TBitmap drawn;
  auto* bitmap = dynamic_cast<TBitmap*>(Graphic);
  // Another kind of graphic is first drawn on a 24-bit bitmap; drawn is declared outside this
  // block because bitmap still points to it below.
  if (!bitmap) {
    drawn.SetPixelFormat(pf24bit);
    drawn.SetSize(Graphic->Width(), Graphic->Height());
    drawn.Canvas()->Draw(0, 0, Graphic);
    bitmap = &drawn;
  }
  QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_BGR888);
  // QImage pads rows to a multiple of 4 bytes, so the stride is passed along: 5 pixels take 15
  // bytes but a row spans 16.
  bitmap->ReadPixels24(image.bits(), static_cast<int>(image.bytesPerLine()));
  return image;
}

// Replaces Bitmap by the image as a 24-bit bitmap, with one change notification.
void Fill(TBitmap* Bitmap, const QImage& Source) {
  const QImage image = Source.convertToFormat(QImage::Format_BGR888);
  TBitmap read;
  read.SetPixelFormat(pf24bit);
  read.SetSize(image.width(), image.height());
  // Row by row, copying pixel bytes only, since the two sides may pad their rows differently.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(read.ScanLine(y), image.constScanLine(y), static_cast<size_t>(3) * image.width());
  Bitmap->Assign(&read);
}

}  // namespace

bool TClipboard::HasFormat(uint16_t Format) const {
  const QMimeData* data = System()->mimeData();
  if (!data) return false;
  if (Format == CF_BITMAP) return data->hasImage();
  if (Format == CF_TEXT) return data->hasText();
  return false;
}

void TClipboard::Assign(TPersistent* Source) {
  TGraphic* graphic = dynamic_cast<TGraphic*>(Source);
  if (auto* picture = dynamic_cast<TPicture*>(Source)) graphic = picture->Graphic();
  // A picture whose Graphic() is null comes here too, as does an unsupported or null Source.
  if (!graphic) {
    TPersistent::Assign(Source);
    return;
  }
  System()->setImage(ImageOf(graphic));
}

void TClipboard::AssignTo(TPersistent* Dest) {
  TBitmap* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (auto* picture = dynamic_cast<TPicture*>(Dest)) bitmap = picture->Bitmap();
  if (!bitmap) {
    TPersistent::AssignTo(Dest);
    return;
  }
  if (!HasFormat(CF_BITMAP)) throw EInvalidGraphic("Clipboard does not contain a picture");
  Fill(bitmap, System()->image());
}

std::string TClipboard::AsText() const { return System()->text().toStdString(); }

void TClipboard::SetAsText(const std::string& Value) {
  System()->setText(QString::fromStdString(Value));
}

bool TClipboard::HasRichText() const {
  const QMimeData* data = System()->mimeData();
  return data && data->hasFormat(RichTextMime);
}

std::string TClipboard::AsRichText() const {
  const QMimeData* data = System()->mimeData();
  // QMimeData gives an empty array for a type it lacks, so absent and empty data look alike to the
  // caller; HasRichText tells them apart.
  return data ? data->data(RichTextMime).toStdString() : std::string();
}

void TClipboard::SetAsRichText(const std::string& RichText, const std::string& PlainText) {
  auto* data = new QMimeData;
  data->setData(RichTextMime, QByteArray::fromStdString(RichText));
  data->setText(QString::fromStdString(PlainText));
  // setMimeData takes ownership of data, so it is not deleted here.
  System()->setMimeData(data);
}

void TClipboard::SetFormats(const std::string& PlainText,
                            const std::vector<std::pair<std::string, std::string>>& Formats) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(PlainText));
  for (const auto& [mime, bytes] : Formats)
    data->setData(QString::fromStdString(mime), QByteArray::fromStdString(bytes));
  System()->setMimeData(data);
}

std::string TClipboard::AsFormat(const std::string& MimeType) const {
  const QMimeData* data = System()->mimeData();
  return data ? data->data(QString::fromStdString(MimeType)).toStdString() : std::string();
}

void TClipboard::Clear() { System()->clear(); }

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
