// The rich-text writer: a range of a text document as a stream with its font and colour tables,
// each paragraph with its full format and each run with its full character format, so that
// the reader needs no state carried from one run to the next.

#include <QTextBlock>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/Twips.h"
#include "framework/internal/RichTextStream.h"

namespace {

// Name and charset together make one font table entry, since the charset is written in the table
// and not in the run: one family used with two charsets takes two entries.
struct TFontKey {
  QString Name;
  int Charset = 0;
  bool operator==(const TFontKey&) const = default;
};

// Such a run carries its own finished group in a property. WriteRun copies that group out
// unchanged, so CollectTables takes no font or colour from the run.
bool IsKeptObject(const QTextCharFormat& Format) {
  return Format.objectType() == RichOpaqueObjectType;
}

// Characters are written as they stand where the format allows, the rest as \u with "?" for
// readers that do not know it (the header sets \uc1).
void AppendEscaped(std::string& Out, const QString& Text, bool InTable) {
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      Out += '\\';
      Out += static_cast<char>(u);
    } else if (u == '\t' && !InTable) {
      Out += "\\tab ";
    } else if (u == 0x2028 && !InTable) {
      Out += "\\line ";
    } else if (u >= 0x20 && u < 0x7F && !(InTable && u == ';')) {
      Out += static_cast<char>(u);
    } else {
      Out += "\\u" + std::to_string(static_cast<int16_t>(u)) + '?';
    }
  }
}

// No delimiter follows the number, so the caller must go on with something that can't extend it: a
// backslash, a semicolon, a space or a newline.
void AppendWord(std::string& Out, const char* Word, int Value) {
  Out += '\\';
  Out += Word;
  Out += std::to_string(Value);
}

// Goes over the range twice with the same ForEachRun, because the tables stand in the header,
// ahead of the text that refers to them. The first pass numbers the fonts and colours and the
// second looks them up again. Both must derive them from a format in the same way, or a run would
// name an entry the header doesn't have. FOut and the tables are never cleared, so an object
// serves for one Write.
class TRichTextWriter {
 public:
  TRichTextWriter(const QTextDocument& Document, int From, int To)
      : FDocument(Document), FFrom(From), FTo(To) {}

  std::string Write();

 private:
  template <class TVisit>
  void ForEachRun(TVisit&& Visit) const;
  void CollectTables();
  // Text without a font of its own (typed or loaded as plain text) is in the document's font.
  TFontKey FontOf(const QTextCharFormat& Format) const;
  double PointSizeOf(const QTextCharFormat& Format) const;
  void WriteHeader();
  void WriteParagraph(const QTextBlock& Block);
  void WriteRun(const QTextCharFormat& Format, const QString& Text);
  int FontIndex(const TFontKey& Font);
  int ColorIndex(const QColor& Color);

  const QTextDocument& FDocument;
  int FFrom, FTo;
  std::string FOut;
  std::vector<TFontKey> FFonts;
  std::vector<QRgb> FColors;
};

// Visit(block, format, text) for each run of the range, in order, paragraph by paragraph;
// Visit(block, {}, {}) opens each paragraph, also one that begins where the range ends (the
// range holds the end of the paragraph before it).
template <class TVisit>
void TRichTextWriter::ForEachRun(TVisit&& Visit) const {
  // The bound is inclusive: with "Hello" in a block at 0 and the next block at 6, the range 0 to 6
  // also opens the second paragraph, though none of its text is written.
  for (QTextBlock block = FDocument.findBlock(FFrom); block.isValid() && block.position() <= FTo;
       block = block.next()) {
    Visit(block, QTextCharFormat(), QString());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Cuts the fragment to the range: one at 10 of length 5, in a range from 12 to 20, gives
      // start 12 and end 15, so mid(2, 3).
      const int start = std::max(fragment.position(), FFrom);
      const int end = std::min(fragment.position() + fragment.length(), FTo);
      // Fragments outside the range must not reach Visit, as an empty text is the sign for the
      // start of a paragraph.
      if (start >= end) continue;
      Visit(block, fragment.charFormat(),
            fragment.text().mid(start - fragment.position(), end - start));
    }
  }
}

std::string TRichTextWriter::Write() {
  CollectTables();
  WriteHeader();
  ForEachRun([this](const QTextBlock& Block, const QTextCharFormat& Format, const QString& Text) {
    if (Text.isEmpty()) return WriteParagraph(Block);
    WriteRun(Format, Text);
  });
  // Closes the group that WriteHeader opened with its first brace.
  FOut += "}\n";
  return FOut;
}

void TRichTextWriter::CollectTables() {
  ForEachRun([this](const QTextBlock&, const QTextCharFormat& Format, const QString& Text) {
    // WriteRun needs table entries for just the runs that pass here.
    if (Text.isEmpty() || IsKeptObject(Format)) return;
    FontIndex(FontOf(Format));
    if (Format.hasProperty(QTextFormat::ForegroundBrush)) ColorIndex(Format.foreground().color());
    if (Format.hasProperty(QTextFormat::BackgroundBrush)) ColorIndex(Format.background().color());
  });
  // A range without text still gets one font, so that \deff0 in the header names an entry that
  // exists.
  if (FFonts.empty()) FontIndex(FontOf(QTextCharFormat()));
}

// The charset counts only along with a family of the format's own; the document's default font
// goes with charset 0.
TFontKey TRichTextWriter::FontOf(const QTextCharFormat& Format) const {
  const QStringList families = Format.fontFamilies().toStringList();
  if (!Format.hasProperty(QTextFormat::FontFamilies) || families.isEmpty())
    return {FDocument.defaultFont().family(), 0};
  return {families.front(), Format.intProperty(RichCharsetProperty)};
}

double TRichTextWriter::PointSizeOf(const QTextCharFormat& Format) const {
  if (Format.hasProperty(QTextFormat::FontPointSize)) return Format.fontPointSize();
  // pointSizeF is -1 for a font whose size was set in pixels; 12 points stand in then.
  const double size = FDocument.defaultFont().pointSizeF();
  return size > 0 ? size : 12;
}

// Gives the zero-based place in FFonts, adding the font if it is new. WriteHeader numbers the \f
// entries in the same order, so entries must not be moved or removed between the passes.
int TRichTextWriter::FontIndex(const TFontKey& Font) {
  const auto found = std::find(FFonts.begin(), FFonts.end(), Font);
  if (found != FFonts.end()) return static_cast<int>(found - FFonts.begin());
  FFonts.push_back(Font);
  return static_cast<int>(FFonts.size()) - 1;
}

// Counts from 1, because entry 0 is the empty one that WriteHeader puts before the first
// semicolon: the first colour found is \cf1. rgb() leaves the alpha out, so colours that differ
// only in alpha share an entry.
int TRichTextWriter::ColorIndex(const QColor& Color) {
  const QRgb rgb = Color.rgb();
  const auto found = std::find(FColors.begin(), FColors.end(), rgb);
  if (found != FColors.end()) return static_cast<int>(found - FColors.begin()) + 1;
  FColors.push_back(rgb);
  return static_cast<int>(FColors.size());
}

void TRichTextWriter::WriteHeader() {
  FOut += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  for (size_t i = 0; i < FFonts.size(); ++i) {
    FOut +=
        "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(FFonts[i].Charset) + ' ';
    AppendEscaped(FOut, FFonts[i].Name, true);
    FOut += ";}";
  }
  FOut += "}\n";
  if (!FColors.empty()) {
    FOut += "{\\colortbl ;";
    for (const QRgb rgb : FColors) {
      AppendWord(FOut, "red", qRed(rgb));
      AppendWord(FOut, "green", qGreen(rgb));
      AppendWord(FOut, "blue", qBlue(rgb));
      FOut += ';';
    }
    FOut += "}\n";
  }
}

void TRichTextWriter::WriteParagraph(const QTextBlock& Block) {
  // The paragraph before this one ends inside the range.
  if (Block.position() > FFrom) FOut += "\\par\n";
  const QTextBlockFormat format = Block.blockFormat();
  // \pard resets the paragraph format, so left alignment and lengths of zero need no word of their
  // own.
  FOut += "\\pard";
  const Qt::Alignment align = format.alignment();
  if (align & Qt::AlignJustify)
    FOut += "\\qj";
  else if (align & Qt::AlignHCenter)
    FOut += "\\qc";
  else if (align & Qt::AlignRight)
    FOut += "\\qr";
  const std::pair<const char*, double> lengths[] = {{"li", format.leftMargin()},
                                                    {"ri", format.rightMargin()},
                                                    {"fi", format.textIndent()},
                                                    {"sb", format.topMargin()},
                                                    {"sa", format.bottomMargin()}};
  for (const auto& [word, pixels] : lengths)
    if (const int twips = PixelsToTwips(pixels)) AppendWord(FOut, word, twips);
  switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      // With \slmult1 the value counts in 240ths of a single line: 150 percent gives \sl360.
      AppendWord(FOut, "sl", static_cast<int>(std::lround(format.lineHeight() * 240 / 100)));
      FOut += "\\slmult1";
      break;
    case QTextBlockFormat::FixedHeight:
      // The sign tells the two kinds apart: a negative \sl is an exact height, a positive one, as
      // in the next case, the least height.
      AppendWord(FOut, "sl", -PixelsToTwips(format.lineHeight()));
      FOut += "\\slmult0";
      break;
    case QTextBlockFormat::MinimumHeight:
      AppendWord(FOut, "sl", PixelsToTwips(format.lineHeight()));
      FOut += "\\slmult0";
      break;
    default: break;
  }
  for (const QTextOption::Tab& tab : format.tabPositions())
    AppendWord(FOut, "tx", PixelsToTwips(tab.position));
  // \pntext holds the bullet as plain text for readers that don't know \pn, and \* lets those
  // readers skip the second group.
  if (Block.textList()) FOut += "{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}";
  // The newline ends the last control word and adds nothing to the text.
  FOut += '\n';
}

void TRichTextWriter::WriteRun(const QTextCharFormat& Format, const QString& Text) {
  if (IsKeptObject(Format)) {
    const QByteArray group = Format.property(RichOpaqueGroupProperty).toByteArray();
    // Neighbouring objects with equal formats come as one fragment with one character for each, so
    // the group is written once per character.
    for (qsizetype i = 0; i < Text.size(); ++i)
      FOut.append(group.constData(), static_cast<size_t>(group.size()));
    return;
  }
  // \plain drops the character format of the run before, so only what this run has set needs
  // writing.
  FOut += "\\plain";
  // The highlight goes first: removing it from the stream then leaves the other words intact.
  if (Format.hasProperty(QTextFormat::BackgroundBrush))
    AppendWord(FOut, "highlight", ColorIndex(Format.background().color()));
  AppendWord(FOut, "f", FontIndex(FontOf(Format)));
  // \fs counts in half points: 10.5 points give \fs21.
  AppendWord(FOut, "fs", static_cast<int>(std::lround(PointSizeOf(Format) * 2)));
  if (Format.fontWeight() > QFont::Normal) FOut += "\\b";
  if (Format.fontItalic()) FOut += "\\i";
  if (Format.fontUnderline()) FOut += "\\ul";
  if (Format.fontStrikeOut()) FOut += "\\strike";
  if (Format.hasProperty(QTextFormat::ForegroundBrush))
    AppendWord(FOut, "cf", ColorIndex(Format.foreground().color()));
  // The reader swallows this one space as the end of the last word. Without it a text starting
  // with a digit would run into the number: \cf1 and "2" would read as \cf12.
  FOut += ' ';
  AppendEscaped(FOut, Text, false);
}

}  // namespace

// From and To are document positions, with the character at To left out. When they are equal, the
// result is the header and one paragraph without text.
std::string WriteRichText(const QTextDocument& Document, int From, int To) {
  return TRichTextWriter(Document, From, To).Write();
}
