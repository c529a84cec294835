#include "platform/ScreenGrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/Bitmap.h"

namespace {

std::unique_ptr<TBitmap> testScreen;

QScreen* PrimaryScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
             ? QGuiApplication::primaryScreen()
             : nullptr;
}

QSize ScreenSize() {
  if (testScreen) return {testScreen->Width(), testScreen->Height()};
  QScreen* screen = PrimaryScreen();
  return screen ? screen->geometry().size() : QSize();
}

// Copies the on-screen rectangle Part of the test picture, or of a grab of the screen, into
// Dest at Part's place relative to (X, Y).
void CopyScreenPart(const QRect& Part, int X, int Y, TBitmap& Dest) {
  QImage grabbed;
  if (!testScreen) {
    // The offscreen platform has windows but no screen to take a picture of.
    QScreen* screen = QGuiApplication::platformName() == "offscreen" ? nullptr : PrimaryScreen();
    if (screen)
      grabbed = screen->grabWindow(0, Part.x(), Part.y(), Part.width(), Part.height())
                    .toImage()
                    .convertToFormat(QImage::Format_BGR888);
    if (grabbed.isNull()) return;  // no picture of the screen: it stays black
  }
  const int rowBytes = 3 * std::min(Part.width(), grabbed.isNull() ? Part.width() : grabbed.width());
  const int rows = std::min(Part.height(), grabbed.isNull() ? Part.height() : grabbed.height());
  for (int y = 0; y < rows; ++y) {
    const uint8_t* from = testScreen ? testScreen->ScanLine(Part.y() + y) + 3 * Part.x()
                                     : grabbed.constScanLine(y);
    std::memcpy(Dest.ScanLine(Part.y() - Y + y) + 3 * (Part.x() - X), from, rowBytes);
  }
}

}  // namespace

int TScreenGrab::Width() const { return ScreenSize().width(); }

int TScreenGrab::Height() const { return ScreenSize().height(); }

void TScreenGrab::CopyRect(int X, int Y, int W, int H, TBitmap& Dest) const {
  Dest.SetPixelFormat(pf24bit);
  if (W <= 0 || H <= 0) {
    Dest.SetSize(0, 0);
    return;
  }
  Dest.SetSize(W, H);
  for (int y = 0; y < H; ++y) std::memset(Dest.ScanLine(y), 0, Dest.RowStride());
  const QRect part = QRect(X, Y, W, H).intersected(QRect(QPoint(0, 0), ScreenSize()));
  if (!part.isEmpty()) CopyScreenPart(part, X, Y, Dest);
  Dest.Changed(&Dest);
}

void TScreenGrab::SetTestScreen(const TBitmap* Picture) {
  if (!Picture) {
    testScreen.reset();
    return;
  }
  testScreen = std::make_unique<TBitmap>();
  testScreen->Assign(const_cast<TBitmap*>(Picture));
  testScreen->SetPixelFormat(pf24bit);
}
