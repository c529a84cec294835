// Any bytes as a rich-text document: read, written and read again, the second reading must
// give the same text, the same character and paragraph formats and the same kept objects.

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "framework/RichText.h"
#include "framework/Stream.h"
#include "framework/Twips.h"
#include "framework/internal/RichTextStream.h"

namespace {

using TCharacter = std::tuple<char16_t, QString, int, bool, bool, bool, bool, int64_t, int64_t>;
using TParagraph = std::tuple<int, int, int, int, int, int, int, int, std::vector<int>, bool>;

// An unset brush gives -1, which no set colour can give: rgb() is an unsigned 32-bit value, so
// opaque black widens to 4278190080. Text without a colour and text set to black therefore compare
// as different.
int64_t ColorOf(const QTextCharFormat& Format, QTextFormat::Property Brush) {
  return Format.hasProperty(Brush) ? static_cast<int64_t>(Format.brushProperty(Brush).color().rgb())
                                   : -1;
}

// Text loaded as plain text has no font of its own: it shows, and is written, in the document's.
TCharacter CharacterOf(const QTextDocument& Document, QChar C, const QTextCharFormat& Format) {
  // A kept object is compared by the bytes of its group, with the font and colour places left at
  // zero. Latin-1 turns each byte into one character, so no byte is lost on the way into the
  // tuple.
  if (Format.objectType() == RichOpaqueObjectType) {
    const QByteArray group = Format.property(RichOpaqueGroupProperty).toByteArray();
    return {C.unicode(), QString::fromLatin1(group), 0, 0, 0, 0, 0, 0, 0};
  }
  const QFont font = Document.defaultFont();
  // pointSizeF() is -1 for a font sized in pixels, hence the last fallback to 12.
  const double size = Format.hasProperty(QTextFormat::FontPointSize) ? Format.fontPointSize()
                      : font.pointSizeF() > 0                        ? font.pointSizeF()
                                                                     : 12;
  // Sizes are compared in half points, so 10.5 becomes 21, and a weight counts just as bold or not
  // bold.
  return {C.unicode(),
          Format.hasProperty(QTextFormat::FontFamilies)
              ? Format.fontFamilies().toStringList().value(0)
              : font.family(),
          static_cast<int>(std::lround(size * 2)),
          Format.fontWeight() > QFont::Normal,
          Format.fontItalic(),
          Format.fontUnderline(),
          Format.fontStrikeOut(),
          ColorOf(Format, QTextFormat::ForegroundBrush),
          ColorOf(Format, QTextFormat::BackgroundBrush)};
}

TParagraph ParagraphOf(const QTextBlock& Block) {
  const QTextBlockFormat f = Block.blockFormat();
  std::vector<int> tabs;
  for (const QTextOption::Tab& tab : f.tabPositions()) tabs.push_back(PixelsToTwips(tab.position));
  // A proportional height is a percentage: 150 gives 150 * 240 / 100 = 360. The height type stands
  // in the tuple too, so this 360 cannot pass for a fixed height of 360 twips.
  const int spacing = f.lineHeightType() == QTextBlockFormat::ProportionalHeight
                          ? static_cast<int>(std::lround(f.lineHeight() * 240 / 100))
                          : PixelsToTwips(f.lineHeight());
  // Alignment as the format knows it: a paragraph that never had one is left-aligned.
  const Qt::Alignment align = f.alignment();
  const int alignment = align & Qt::AlignJustify   ? 3
                        : align & Qt::AlignHCenter ? 2
                        : align & Qt::AlignRight   ? 1
                                                   : 0;
  return {alignment,
          PixelsToTwips(f.leftMargin()),
          PixelsToTwips(f.rightMargin()),
          PixelsToTwips(f.textIndent()),
          PixelsToTwips(f.topMargin()),
          PixelsToTwips(f.bottomMargin()),
          f.lineHeightType(),
          spacing,
          tabs,
          Block.textList() != nullptr};
}

// Characters are listed one by one, so it makes no difference whether a run of equal format comes
// as one fragment or as two. An empty paragraph adds an entry to Paragraphs alone.
void Describe(const QTextDocument& Document, std::vector<TCharacter>& Characters,
              std::vector<TParagraph>& Paragraphs) {
  for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
    Paragraphs.push_back(ParagraphOf(block));
    for (auto it = block.begin(); !it.atEnd(); ++it)
      for (const QChar c : it.fragment().text())
        Characters.push_back(CharacterOf(Document, c, it.fragment().charFormat()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryStream input;
  input.WriteBuffer(Data, static_cast<int64_t>(Size));
  input.SetPosition(0);
  TRichTextDocument first;
  // Nothing is caught here, so an exception that leaves the reader ends the run as a failure.
  first.LoadFromStream(&input);
  TMemoryStream saved;
  first.SaveToStream(&saved);
  // Writing leaves the position at the end of the stream; without the rewind the second reading
  // would start there and find nothing.
  saved.SetPosition(0);
  TRichTextDocument second;
  second.LoadFromStream(&saved);

  std::vector<TCharacter> characters, againCharacters;
  std::vector<TParagraph> paragraphs, againParagraphs;
  Describe(*first.Document(), characters, paragraphs);
  Describe(*second.Document(), againCharacters, againParagraphs);
  if (characters != againCharacters || paragraphs != againParagraphs) std::abort();
  return 0;
}
