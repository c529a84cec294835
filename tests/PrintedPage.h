#pragma once
// A printed PDF page read back as pixels: pdftoppm renders its top-left corner at a chosen
// resolution into a PNG, and the box of the pixels that are not white is what was printed.

#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <string>

// Renders the first page of Pdf at Dpi into Png (the top-left Width x Height dots only, which
// is where the printed picture sits); an empty image when pdftoppm fails.
inline QImage RenderPrintedPage(const std::filesystem::path& Pdf, const std::filesystem::path& Png,
                                int Dpi, int Width = 2600, int Height = 2200) {
  std::filesystem::path stem = Png;
  stem.replace_extension();
  const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(Dpi) +
                              " -x 0 -y 0 -W " + std::to_string(Width) + " -H " +
                              std::to_string(Height) + " '" + Pdf.string() + "' '" + stem.string() +
                              "'";
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The bounding box of every pixel darker than near-white.
inline QRect PrintedBox(const QImage& Page) {
  QRect box;
  for (int y = 0; y < Page.height(); ++y)
    for (int x = 0; x < Page.width(); ++x)
      if (qGray(Page.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
  return box;
}
