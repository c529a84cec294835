/*
 * Measures and draws text through Qt for a TFont: metrics, widths, character edges and a mask of
 * inked pixels. All of them get their font from EntryFor, which resolves the family and pixel size
 * once and caches the result, so measuring and drawing agree. The cache is static and has no lock,
 * so calls must not overlap on different threads.
 */
#include "framework/FontEngine.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <map>
#include <string>

#include "framework/FontFamilies.h"
#include "framework/GraphicsObjects.h"
#include "framework/internal/QtApplication.h"

namespace {

// The family a font name is drawn with: the installed family of that name, else the
// installed family that stands in for it.
QString FamilyFor(const TFont& Font) {
  const std::string installed = InstalledFontFamily(Font.Name());
  if (!installed.empty()) return QString::fromStdString(installed);
  const std::string standIn = StandInFontFamily(Font.Name());
  if (!standIn.empty()) return QString::fromStdString(standIn);
  if (Font.Pitch() == fpFixed) return QStringLiteral("DejaVu Sans Mono");
  return QStringLiteral("DejaVu Sans");
}

QFont MakeQFont(const QString& family, int pixelSize, const TFont& Font) {
  QFont f(family);
  // Qt accepts only pixel sizes above zero.
  f.setPixelSize(std::max(1, pixelSize));
  f.setBold(Font.Style().Contains(fsBold));
  f.setItalic(Font.Style().Contains(fsItalic));
  f.setUnderline(Font.Style().Contains(fsUnderline));
  f.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  // Without merging, a character the family lacks is not borrowed from another font with other
  // metrics.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  return f;
}

struct TEntry {
  QFont Font;
  TFontMetrics Metrics;
};

// A negative height is the character height (the em size); a positive one is the cell
// height, which the em size is scaled to fill.
int PixelSizeFor(const QString& family, const TFont& Font) {
  // A Height of -13 gives 13 pixels directly.
  if (Font.Height() < 0) return -Font.Height();
  if (Font.Height() == 0) return 11;
  // Measured at 100 pixels to get the family's ratio of cell to em. If that cell is 117, a Height
  // of 16 gives 1600 / 117 = 13.7, rounded to 14.
  QFontMetrics reference(MakeQFont(family, 100, Font));
  const int cell = reference.ascent() + reference.descent();
  return static_cast<int>(std::lround(Font.Height() * 100.0 / cell));
}

// The reference stays valid because map entries do not move and none is erased. The key holds the
// resolved family, so names drawn with the same family share an entry; a bold font of height -13
// ends in "|-13|1000".
const TEntry& EntryFor(const TFont& Font) {
  EnsureQtApplication();
  static std::map<std::string, TEntry> cache;
  const QString family = FamilyFor(Font);
  std::string key = family.toStdString() + '|' + std::to_string(Font.Height()) + '|';
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    key += Font.Style().Contains(s) ? '1' : '0';
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TEntry e{MakeQFont(family, PixelSizeFor(family, Font), Font), {}};
  QFontMetrics m(e.Font);
  e.Metrics = {m.ascent(), m.descent(), m.ascent() + m.descent(), m.averageCharWidth()};
  return cache.emplace(key, e).first->second;
}

}  // namespace

TFontMetrics FontMetrics(const TFont& Font) { return EntryFor(Font).Metrics; }

int TextAdvance(const TFont& Font, std::string_view Text) {
  if (Text.empty()) return 0;
  const TEntry& e = EntryFor(Font);
  QFontMetrics m(e.Font);
  return m.horizontalAdvance(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
}

TTextMask RenderText(const TFont& Font, std::string_view Text, bool RightToLeft) {
  const TEntry& e = EntryFor(Font);
  TTextMask mask;
  const int advance = TextAdvance(Font, Text);
  // Room for italic overhang and accents above the ascent.
  mask.OriginX = e.Metrics.Height / 2 + 2;
  mask.OriginY = e.Metrics.Height / 4 + 2;
  // For a cell height of 16 the margins are 10 and 6, so text 40 wide gets a mask of 60 by 28.
  mask.Width = advance + 2 * mask.OriginX;
  mask.Height = e.Metrics.Height + 2 * mask.OriginY;
  QImage image(mask.Width, mask.Height, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(e.Font);
    painter.setPen(Qt::white);
    if (RightToLeft) painter.setLayoutDirection(Qt::RightToLeft);
    // drawText takes the baseline, hence the ascent below the top margin.
    painter.drawText(QPoint(mask.OriginX, mask.OriginY + e.Metrics.Ascent),
                     QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
  }
  mask.Ink.resize(static_cast<size_t>(mask.Width) * mask.Height);
  for (int y = 0; y < mask.Height; ++y) {
    // Rows are fetched one at a time, since the image decides where each begins. White text on
    // black makes one channel enough to tell ink.
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < mask.Width; ++x)
      mask.Ink[static_cast<size_t>(y) * mask.Width + x] = qGreen(row[x]) > 127 ? 1 : 0;
  }
  return mask;
}

// Edges are indexed by byte, with one more entry for the end of the text. Only a character's first
// byte gets values; entries at its other bytes stay as constructed.
std::vector<TCharEdges> CharEdges(const TFont& Font, std::string_view Text, bool RightToLeft) {
  const TEntry& e = EntryFor(Font);
  QTextLayout layout(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())), e.Font);
  // AlignAbsolute keeps left as left, so right-to-left text is measured from the same side.
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  std::vector<TCharEdges> edges(Text.size() + 1);
  int unit = 0;  // the character's first UTF-16 unit
  for (size_t p = 0; p <= Text.size();) {
    // cursorToX may move the position it is given, so each call gets a fresh copy of unit.
    int at = unit;
    edges[p].Leading = static_cast<int>(std::lround(line.cursorToX(&at, QTextLine::Leading)));
    at = unit;
    edges[p].Trailing = static_cast<int>(std::lround(line.cursorToX(&at, QTextLine::Trailing)));
    if (p == Text.size()) break;
    const auto lead = static_cast<unsigned char>(Text[p]);
    // The first byte tells the length of a UTF-8 character: 0xC3 means 2 bytes and 0xE2 means 3,
    // so "é€" fills entries 0, 2 and 5.
    const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A character of 4 bytes takes two UTF-16 units in the QString, any shorter one takes one.
    unit += bytes == 4 ? 2 : 1;
    // A character cut off at the end would step past the text; the limit lands on the end entry,
    // where the loop stops.
    p = std::min(p + bytes, Text.size());
  }
  return edges;
}
