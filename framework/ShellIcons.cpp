#include "framework/ShellIcons.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <array>
#include <cstring>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ImageList.h"
#include "framework/ShellFolders.h"

namespace {

constexpr const char* ThemeNames[] = {"folder", "image-x-generic", "video-x-generic",
                                      "text-x-generic"};
// The pixels of a drawn glyph that are left out.
constexpr TColor GlyphKey = 0xFF00FF;

// Without a desktop the application neither looks in the data folders for themes nor names
// one; the first one installed there then serves.
void ChooseIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                         "icons", QStandardPaths::LocateDirectory))
    if (!paths.contains(folder)) paths << folder;
  QIcon::setThemeSearchPaths(paths);
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != "hicolor") return;
  for (const char* theme : {"Adwaita", "breeze", "gnome", "oxygen"}) {
    for (const QString& base : QIcon::themeSearchPaths()) {
      if (QDir(base + "/" + theme).exists()) {
        QIcon::setThemeName(theme);
        return;
      }
    }
  }
}

// The theme's icon on white, with the mask of its opaque pixels; false without one.
bool ThemeIcon(TShellIconKind Kind, int Size, TBitmap& Image, TBitmap& Mask) {
  const QIcon icon = QIcon::fromTheme(ThemeNames[Kind]);
  if (icon.isNull()) return false;
  const QImage source =
      icon.pixmap(Size, Size).toImage().scaled(Size, Size).convertToFormat(QImage::Format_ARGB32);
  if (source.isNull()) return false;
  QImage onWhite(Size, Size, QImage::Format_ARGB32);
  onWhite.fill(Qt::white);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const QRgb p = source.pixel(x, y);
      const int a = qAlpha(p);
      auto mix = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
      onWhite.setPixel(x, y, qRgb(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p))));
      Mask.Canvas()->SetPixels(x, y, a >= 96 ? clBlack : clWhite);
    }
  }
  const QImage bgr = onWhite.convertToFormat(QImage::Format_BGR888);
  for (int y = 0; y < Size; ++y)
    std::memcpy(Image.ScanLine(y), bgr.constScanLine(y), static_cast<size_t>(3) * Size);
  return true;
}

// A folder, a framed picture with a sun and a hill, a film strip, or a page with a folded
// corner, drawn in a square of Size.
void DrawGlyph(TCanvas* C, TShellIconKind Kind, int Size) {
  const int s = Size, u = Size / 16;
  C->Brush()->SetColor(GlyphKey);
  C->FillRect(Rect(0, 0, s, s));
  C->Pen()->SetColor(clBlack);
  switch (Kind) {
    case sikFolder:
      C->Brush()->SetColor(0x40C0F0);
      C->Rectangle(u, 3 * u, 7 * u, 5 * u);
      C->Rectangle(u, 4 * u, s - u, s - 2 * u);
      break;
    case sikPicture:
      C->Brush()->SetColor(0xF0D0A0);
      C->Rectangle(u, 2 * u, s - u, s - 2 * u);
      C->Brush()->SetColor(0x00D0FF);
      C->Ellipse(9 * u, 4 * u, 12 * u, 7 * u);
      C->Brush()->SetColor(0x40A040);
      {
        const TPoint hill[] = {{2 * u, s - 3 * u}, {6 * u, 7 * u}, {s - 2 * u, s - 3 * u}};
        C->Polygon(hill);
      }
      break;
    case sikMovie:
      C->Brush()->SetColor(0x404040);
      C->Rectangle(u, 2 * u, s - u, s - 2 * u);
      C->Brush()->SetColor(clWhite);
      for (int x = 2 * u; x < s - 2 * u; x += 3 * u) {
        C->FillRect(Rect(x, 3 * u, x + u + 1, 4 * u + 1));
        C->FillRect(Rect(x, s - 4 * u, x + u + 1, s - 3 * u + 1));
      }
      break;
    case sikFile:
      C->Brush()->SetColor(clWhite);
      C->Rectangle(3 * u, u, s - 3 * u, s - u);
      C->MoveTo(s - 6 * u, u);
      C->LineTo(s - 6 * u, 4 * u);
      C->LineTo(s - 3 * u, 4 * u);
      break;
  }
}

// Made at first use and kept for the run: a list freed at exit would outlive the
// application object it was made under.
TImageList* IconList(int Size) {
  static std::array<TImageList*, 2> lists{};
  TImageList*& list = lists[Size == 32 ? 1 : 0];
  if (list) return list;
  ChooseIconTheme();
  list = new TImageList(nullptr);
  list->SetWidth(Size);
  list->SetHeight(Size);
  for (TShellIconKind kind : {sikFolder, sikPicture, sikMovie, sikFile}) {
    TBitmap image, mask;
    image.SetPixelFormat(pf24bit);
    image.SetSize(Size, Size);
    mask.SetSize(Size, Size);
    if (ThemeIcon(kind, Size, image, mask)) {
      list->Add(&image, &mask);
    } else {
      DrawGlyph(image.Canvas(), kind, Size);
      list->AddMasked(&image, GlyphKey);
    }
  }
  return list;
}

}  // namespace

TShellIconKind ShellIconKind(const TShellFolder& Entry) {
  if (Entry.IsFolder) return sikFolder;
  const std::string ext = UpperCase(ExtractFileExt(Entry.PathName));
  for (const char* picture : {".JPG", ".JPEG", ".BMP", ".PNG", ".GIF", ".TIF", ".TIFF", ".ICO"})
    if (ext == picture) return sikPicture;
  for (const char* movie : {".AVI", ".MPG", ".MPEG", ".MP4", ".MKV", ".MOV", ".WMV"})
    if (ext == movie) return sikMovie;
  return sikFile;
}

void DrawShellIcon(TCanvas* Canvas, TShellIconKind Kind, int Size, int X, int Y) {
  ImageList_DrawEx(IconList(Size), Kind, Canvas, X, Y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}
