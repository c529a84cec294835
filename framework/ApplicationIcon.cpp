/*
 * Turns each bitmap into a pixmap with transparency and hands them all to Qt as one window icon.
 */
#include "framework/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Color.h"

namespace {

QPixmap PixmapOf(const TBitmap* Image) {
  auto* bitmap = const_cast<TBitmap*>(Image);
  const int w = bitmap->Width(), h = bitmap->Height();
  // Both sides of the later comparison go through ColorToRGB, so a system colour matches its plain
  // RGB value. Every pixel of this colour turns see-through, not just those around the edge.
  const TColor clear = ColorToRGB(bitmap->Canvas()->Pixels(0, h - 1));
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = ColorToRGB(bitmap->Canvas()->Pixels(x, y));
      image.setPixel(x, y, c == clear ? qRgba(0, 0, 0, 0) : qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  return QPixmap::fromImage(image);
}

}  // namespace

void SetApplicationIcon(const std::vector<const TBitmap*>& Images) {
  // Comes first because a QPixmap needs a running QGuiApplication.
  Application->Initialize();
  QIcon icon;
  for (const TBitmap* image : Images) icon.addPixmap(PixmapOf(image));
  QApplication::setWindowIcon(icon);
}
