/*
 * Checks that TRichTextDocument turns RTF into a QTextDocument and back without losing text,
 * formats or embedded objects. The helpers pass strings through a TMemoryStream, so a test gives
 * its input as RTF source and inspects the result through Text(), a cursor or a text block. Saved
 * bytes are mainly judged by what a second load makes of them, and searched directly where a
 * control word or a whole group matters. Character positions count from 0, and a paragraph end
 * takes one position.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "framework/RichText.h"
#include "framework/Stream.h"
#include "framework/Twips.h"
#include "tests/ResourceUse.h"

namespace {

// The position goes back to 0 after the write, so that the load starts at the first byte.
void Load(TRichTextDocument& Document, const std::string& Data) {
  TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  stream.SetPosition(0);
  Document.LoadFromStream(&stream);
}

// Copies the whole buffer whatever the stream's position, so a caller need not rewind first.
std::string Bytes(const TMemoryStream& Stream) {
  return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
}

std::string Save(const TRichTextDocument& Document) {
  TMemoryStream stream;
  Document.SaveToStream(&stream);
  return Bytes(stream);
}

// SelLength counts a paragraph end as one character: "line", the end and "second" make 4 + 1 + 6 =
// 11.
std::string SaveSelection(const TRichTextDocument& Document, int SelStart, int SelLength) {
  TMemoryStream stream;
  Document.SaveSelectionToStream(&stream, SelStart, SelLength);
  return Bytes(stream);
}

// Replaces SelLength characters from SelStart with the stream's content; a length of 0 only
// inserts.
void LoadSelection(TRichTextDocument& Document, const std::string& Data, int SelStart,
                   int SelLength) {
  TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  stream.SetPosition(0);
  Document.LoadSelectionFromStream(&stream, SelStart, SelLength);
}

// The format of the character at Position.
QTextCharFormat CharAt(const TRichTextDocument& Document, int Position) {
  QTextCursor cursor(Document.Document());
  // A Qt cursor reports the format of the character before it, so it has to stand just after the
  // one asked for.
  cursor.setPosition(Position + 1);
  return cursor.charFormat();
}

// Index counts paragraphs from 0. Qt answers an index past the end with an invalid block, which
// has default formats and no list.
QTextBlock BlockAt(const TRichTextDocument& Document, int Index) {
  return Document.Document()->findBlockByNumber(Index);
}

// Qt keeps margins and tab positions as fractional pixels. Going back to whole twips lets a case
// compare with the number in its RTF, such as 720 for \li720.
int Twips(double Pixels) { return PixelsToTwips(Pixels); }

std::string Repeated(const std::string& Text, int Count) {
  std::string result;
  for (int i = 0; i < Count; ++i) result += Text;
  return result;
}

// Check runs on the document loaded from Rtf and again on the one loaded from its saved form, so
// it may rely only on what both must share, not on how the RTF is spelled.
struct TRoundTripCase {
  const char* Name;
  std::string Rtf;
  std::function<void(const TRichTextDocument&)> Check;
};

// Each attribute survives a load, a save and a second load.
TEST(RichTextTest, AttributesSurviveLoadSaveAndLoad) {
  const std::vector<TRoundTripCase> cases = {
      {"font and size",
       R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman Courier New;}})"
       R"(\f0\fs24 Twelve \f1\fs17 small})",
       [](const TRichTextDocument& D) {
         EXPECT_EQ(CharAt(D, 0).fontPointSize(), 12);
         EXPECT_EQ(CharAt(D, 0).fontFamilies().toStringList().value(0), "Arial");
         // \fs counts half points, so \fs17 is 8.5 points. "Twelve " with its space fills
         // positions 0 to 6, which puts the "s" of "small" at 7.
         EXPECT_EQ(CharAt(D, 7).fontPointSize(), 8.5);
         EXPECT_EQ(CharAt(D, 7).fontFamilies().toStringList().value(0), "Courier New");
       }},
      {"styles", R"({\rtf1 \b B\b0 \i I\i0 \ul U\ulnone \strike S\strike0 \plain N})",
       [](const TRichTextDocument& D) {
         // The single space after a control word ends that word and is not text, so no spaces
         // appear between the letters.
         EXPECT_EQ(D.Text(), "BIUSN");
         EXPECT_EQ(CharAt(D, 0).fontWeight(), QFont::Bold);
         EXPECT_TRUE(CharAt(D, 1).fontItalic());
         EXPECT_TRUE(CharAt(D, 2).fontUnderline());
         EXPECT_TRUE(CharAt(D, 3).fontStrikeOut());
         const QTextCharFormat plain = CharAt(D, 4);
         EXPECT_FALSE(plain.fontWeight() > QFont::Normal || plain.fontItalic() ||
                      plain.fontUnderline() || plain.fontStrikeOut());
       }},
      {"indents", R"({\rtf1\pard\li720\fi-360\ri360 Indented\par\pard Flush})",
       [](const TRichTextDocument& D) {
         const QTextBlockFormat format = BlockAt(D, 0).blockFormat();
         EXPECT_EQ(Twips(format.leftMargin()), 720);
         // A negative first-line indent hangs: the first line starts at 720 - 360 = 360 twips and
         // the following lines at 720.
         EXPECT_EQ(Twips(format.textIndent()), -360);
         EXPECT_EQ(Twips(format.rightMargin()), 360);
         EXPECT_EQ(Twips(BlockAt(D, 1).blockFormat().leftMargin()), 0);
       }},
      {"tab stops", R"({\rtf1\pard\tx720\tx1440\tx2880 a\tab b\tab c})",
       [](const TRichTextDocument& D) {
         const QList<QTextOption::Tab> tabs = BlockAt(D, 0).blockFormat().tabPositions();
         // The checks below index the list, so a wrong size must stop here. ASSERT leaves only
         // this lambda; the loop still goes on to save and reload.
         ASSERT_EQ(tabs.size(), 3);
         EXPECT_EQ(Twips(tabs[0].position), 720);
         EXPECT_EQ(Twips(tabs[1].position), 1440);
         EXPECT_EQ(Twips(tabs[2].position), 2880);
         EXPECT_EQ(D.Text(), "a\tb\tc");
       }},
      {"alignment", R"({\rtf1\pard\qc C\par\pard\qr R\par\pard\qj J\par\pard\ql L})",
       [](const TRichTextDocument& D) {
         // alignment() is a set of flags that may hold more than the horizontal one, so each check
         // masks it instead of comparing for equality.
         EXPECT_TRUE(BlockAt(D, 0).blockFormat().alignment() & Qt::AlignHCenter);
         EXPECT_TRUE(BlockAt(D, 1).blockFormat().alignment() & Qt::AlignRight);
         EXPECT_TRUE(BlockAt(D, 2).blockFormat().alignment() & Qt::AlignJustify);
         EXPECT_TRUE(BlockAt(D, 3).blockFormat().alignment() & Qt::AlignLeft);
       }},
      {"spacing", R"({\rtf1\pard\sb120\sa240\sl360\slmult1 Spaced\par\pard\sl-300\slmult0 Exact})",
       [](const TRichTextDocument& D) {
         const QTextBlockFormat spaced = BlockAt(D, 0).blockFormat();
         EXPECT_EQ(Twips(spaced.topMargin()), 120);
         EXPECT_EQ(Twips(spaced.bottomMargin()), 240);
         EXPECT_EQ(spaced.lineHeightType(), QTextBlockFormat::ProportionalHeight);
         // With \slmult1 the value counts in 240ths of a single line: 360 / 240 = 1.5, which Qt
         // holds as 150 percent.
         EXPECT_DOUBLE_EQ(spaced.lineHeight(), 150);
         const QTextBlockFormat exact = BlockAt(D, 1).blockFormat();
         // A negative \sl means an exact height, so -300 becomes a fixed 300 twips.
         EXPECT_EQ(exact.lineHeightType(), QTextBlockFormat::FixedHeight);
         EXPECT_EQ(Twips(exact.lineHeight()), 300);
       }},
      {"bullets",
       R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
       R"({\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720 one\par)"
       R"({\pntext\f1\'B7\tab}two\par\pard three})",
       [](const TRichTextDocument& D) {
         // The \pntext groups spell out the bullet for readers that do not know \pn. Here they
         // must not add a character or a tab to the text.
         EXPECT_EQ(D.Text(), "one\ntwo\nthree");
         ASSERT_NE(BlockAt(D, 0).textList(), nullptr);
         ASSERT_NE(BlockAt(D, 1).textList(), nullptr) << "the paragraph after keeps the bullet";
         EXPECT_EQ(BlockAt(D, 1).textList()->format().style(), QTextListFormat::ListDisc);
         // \pard before "three" ends the bullet, while "two" has no \pard and so stays in the
         // list.
         EXPECT_EQ(BlockAt(D, 2).textList(), nullptr);
         EXPECT_EQ(BlockAt(D, 2).blockFormat().indent(), 0);
         EXPECT_EQ(Twips(BlockAt(D, 1).blockFormat().leftMargin()), 720);
       }},
      {"colours",
       R"({\rtf1{\colortbl ;\red255\green0\blue0;\red255\green255\blue0;})"
       R"(\cf1\highlight2 Marked\cf0\highlight0  plain})",
       [](const TRichTextDocument& D) {
         // The empty entry before the first semicolon of the colour table is number 0, the default
         // colour, so 1 is red and 2 is yellow.
         EXPECT_EQ(CharAt(D, 0).foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(CharAt(D, 0).background().color(), QColor(255, 255, 0));
         // "Marked" fills 0 to 5 and the second space after \highlight0 is text at 6, so 7 is the
         // "p". Colour 0 must leave the property unset, not set it to some black or white.
         EXPECT_FALSE(CharAt(D, 7).hasProperty(QTextFormat::BackgroundBrush));
         EXPECT_FALSE(CharAt(D, 7).hasProperty(QTextFormat::ForegroundBrush));
       }},
      {"empty last paragraph", R"({\rtf1\pard\qc centred\par\pard\qr\par})",
       [](const TRichTextDocument& D) {
         // The first \par ends the centred paragraph and the second ends an empty one, leaving a
         // third that is also empty. It has no \pard of its own and so inherits \qr.
         EXPECT_EQ(D.Document()->blockCount(), 3);
         EXPECT_TRUE(BlockAt(D, 2).blockFormat().alignment() & Qt::AlignRight);
       }},
      {"characters",
       R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Times;}})"
       R"(line\line next \'e9 {\f1\'c0} \u8364? \{\}\\})",
       [](const TRichTextDocument& D) {
         EXPECT_EQ(D.Text(), "line\u2028next \u00e9 \u0410 \u20ac {}\\");
       }},
  };
  for (const TRoundTripCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRichTextDocument first;
    Load(first, c.Rtf);
    c.Check(first);
    const std::string saved = Save(first);
    TRichTextDocument second;
    Load(second, saved);
    // Added only after the first check, so a failure that shows the saved RTF arose in the save or
    // the second load, not in the first load.
    SCOPED_TRACE(saved);
    c.Check(second);
  }
}

// Text the reader must find, whatever surrounds it.
TEST(RichTextTest, ReaderDecodesTextAndSkipsWhatItCannotShow) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({\rtf1\ansi\ansicpg1252 \'80})", "\u20ac"},
      {R"({\rtf1\uc1\u8364?})", "\u20ac"},
      {R"({\rtf1\uc2\u8364\'80\'80z})", "\u20acz"},
      {R"({\rtf1 a{\*\unknown b{c}}d})", "ad"},
      {R"({\rtf1 a\unknownword123 b})", "ab"},
      {R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}x})", "x"},
      {R"({\rtf1 a\bin3 {}}b})", "ab"},
      {R"({\rtf1 a\~b})", "a\u00a0b"},
      {R"({\rtf1 unbalanced)", "unbalanced"},
      {R"({\rtf1 a}ignored)", "a"},
      {"not rich text\r\nsecond line\rthird", "not rich text\nsecond line\nthird"},
      {"{\\rt not either", "{\\rt not either"},
  };
  for (const auto& [data, text] : cases) {
    TRichTextDocument document;
    Load(document, data);
    EXPECT_EQ(document.Text(), text) << data;
  }
}

// Pictures and objects are not shown here, but a save must not lose them.
TEST(RichTextTest, AnObjectGroupIsWrittenBackByteForByte) {
  // The six bytes after \bin6 are "{}}\{x". A reader that counted their braces would end the group
  // at the second closing one and let the rest spill into the text.
  const std::string groups[] = {
      R"({\object\objemb{\*\objclass Paint.Picture}\objw2000\objh1000{\*\objdata 01050000)"
      R"(02000000}{\result{\pict\wmetafile8\picw100\pich50 0a0b0c0d}}})",
      "{\\pict\\pngblip\\bin6 {}}\\{x}",
      R"({\*\shppict{\pict\pngblip 89504e47}})",
  };
  for (const std::string& group : groups) {
    TRichTextDocument document;
    Load(document, "{\\rtf1 before" + group + "after}");
    // A whole group stands as one U+FFFC character, even when an \object holds a \pict of its own
    // in its \result.
    EXPECT_EQ(document.Text(), "before\ufffcafter") << group;
    const std::string saved = Save(document);
    // The search is for the exact source bytes, so reordered words or rewrapped hex digits would
    // fail it too.
    EXPECT_NE(saved.find(group), std::string::npos) << saved;
    TRichTextDocument again;
    Load(again, saved);
    EXPECT_NE(Save(again).find(group), std::string::npos);
  }
}

// A group cut off by the end of the data cannot be written back whole: it is dropped.
TEST(RichTextTest, AnUnfinishedObjectGroupIsDropped) {
  TRichTextDocument document;
  Load(document, "{\\rtf1 text{\\object\\objemb{\\*\\objdata 0102");
  EXPECT_EQ(document.Text(), "text");
  EXPECT_EQ(Save(document).find("object"), std::string::npos);
}

TEST(RichTextTest, ASavedSelectionHoldsTheWordWithItsFormat) {
  TRichTextDocument document;
  Load(document, R"({\rtf1 one \b two\b0  three})");
  const std::string word = SaveSelection(document, 4, 3);
  TRichTextDocument copy;
  Load(copy, word);
  EXPECT_EQ(copy.Text(), "two");
  EXPECT_EQ(CharAt(copy, 0).fontWeight(), QFont::Bold);
  // A selection inside one paragraph must not write a paragraph end, or inserting it would split
  // the target paragraph. The line feed in the pattern keeps \pard from matching.
  EXPECT_EQ(word.find("\\par\n"), std::string::npos);
}

TEST(RichTextTest, ALoadedSelectionIsInsertedAtTheCaretOrReplacesTheRange) {
  TRichTextDocument source;
  Load(source, R"({\rtf1 one \b two\b0  three})");
  const std::string word = SaveSelection(source, 4, 3);

  TRichTextDocument target;
  Load(target, R"({\rtf1\pard\qc ab})");
  // "ab" becomes "atwob": the bold word takes positions 1 to 3 and "b" moves to 4. Both neighbours
  // must stay unbolded, and the paragraph stays centred because the stream brings no paragraph
  // end.
  LoadSelection(target, word, 1, 0);
  EXPECT_EQ(target.Text(), "atwob");
  EXPECT_NE(CharAt(target, 0).fontWeight(), QFont::Bold);
  EXPECT_EQ(CharAt(target, 1).fontWeight(), QFont::Bold);
  EXPECT_EQ(CharAt(target, 3).fontWeight(), QFont::Bold);
  EXPECT_NE(CharAt(target, 4).fontWeight(), QFont::Bold);
  EXPECT_TRUE(BlockAt(target, 0).blockFormat().alignment() & Qt::AlignHCenter);

  LoadSelection(target, word, 0, 5);
  EXPECT_EQ(target.Text(), "two");
}

TEST(RichTextTest, ASelectionOverAParagraphEndCarriesTheParagraph) {
  TRichTextDocument source;
  Load(source, R"({\rtf1\pard\qr first line\par\pard second line})");
  // "line" starts at 6, the paragraph end is at 10 and "second" runs from 11 to 16, hence a length
  // of 11.
  const std::string range = SaveSelection(source, 6, 11);  // "line" to "second"
  EXPECT_NE(range.find("\\par\n"), std::string::npos);

  TRichTextDocument target;
  Load(target, R"({\rtf1\pard\qc XY})");
  LoadSelection(target, range, 1, 0);
  EXPECT_EQ(target.Text(), "Xline\nsecondY");
  // The inserted paragraph end brings its own \qr, so the paragraph now holding "X" changes from
  // centred to right-aligned.
  EXPECT_TRUE(BlockAt(target, 0).blockFormat().alignment() & Qt::AlignRight);
  // The text after the caret keeps its paragraph's format.
  EXPECT_TRUE(BlockAt(target, 1).blockFormat().alignment() & Qt::AlignHCenter);
}

// The rich edit removes highlighting by deleting each \highlight word of a selection's stream,
// with the space that ends it, and loading the rest back: that must leave the other formats.
TEST(RichTextTest, ASelectionStreamWithoutItsHighlightWordsLoadsUnhighlighted) {
  TRichTextDocument document;
  Load(document,
       R"({\rtf1{\colortbl ;\red255\green255\blue0;}a \b\ul\highlight1 marked\highlight0  b})");
  std::string stream = SaveSelection(document, 2, 6);
  // Each pass searches from the start of the shortened stream, and the loop ends when no word is
  // left.
  for (size_t at; (at = stream.find("\\highlight")) != std::string::npos;) {
    // "\highlight" is 10 characters long; the digits of its number follow.
    size_t end = at + 10;
    while (end < stream.size() && std::isdigit(static_cast<unsigned char>(stream[end]))) ++end;
    // Just one space belongs to the control word. A second one would be text and has to stay.
    if (end < stream.size() && stream[end] == ' ') ++end;
    stream.erase(at, end - at);
  }
  // The same six characters are replaced by themselves, so the text around them keeps its
  // positions.
  LoadSelection(document, stream, 2, 6);
  EXPECT_EQ(document.Text(), "a marked b");
  for (int i = 2; i < 8; ++i) {
    EXPECT_FALSE(CharAt(document, i).hasProperty(QTextFormat::BackgroundBrush)) << i;
    EXPECT_EQ(CharAt(document, i).fontWeight(), QFont::Bold) << i;
    EXPECT_TRUE(CharAt(document, i).fontUnderline()) << i;
  }
}

TEST(RichTextTest, PlainTextStreamsCarryNoFormat) {
  TRichTextDocument document;
  Load(document, R"({\rtf1 \b bold\par next})");
  TMemoryStream plain;
  document.SavePlainTextToStream(&plain);
  EXPECT_EQ(Bytes(plain), "bold\nnext");
  plain.SetPosition(0);
  TRichTextDocument again;
  again.LoadPlainTextFromStream(&plain);
  EXPECT_EQ(again.Text(), "bold\nnext");

  TMemoryStream rich;
  const std::string data = "{\\rtf1 x}";
  rich.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  rich.SetPosition(0);
  // Loading as plain text does not look for the RTF signature, so the markup itself becomes the
  // text, replacing what was there.
  again.LoadPlainTextFromStream(&rich);
  EXPECT_EQ(again.Text(), "{\\rtf1 x}");
}

// Documents from other programs may be damaged or made to hurt: each loads what it can,
// within 2 s of processor time and 64 MB of memory.
TEST(RichTextTest, HostileDocumentsLoadWithinBounds) {
  // A reader that called itself for each group would need a stack 100000 levels deep here.
  const std::string deep =
      "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}";
  std::string tabs = "{\\rtf1\\pard";
  for (int i = 0; i < 20000; ++i) tabs += "\\tx" + std::to_string(i);
  tabs += " t}";
  const std::pair<std::string, std::string> cases[] = {
      {deep, "deep"},
      {"{\\rtf1 " + std::string(100000, '{') + "open", "open"},
      {"{\\rtf1 text" + Repeated("{\\pict ab", 50000), "text"},
      {"{\\rtf1 text" + Repeated("{\\object}", 50000), "text" + Repeated("\ufffc", 50000)},
      {"{\\rtf1 a\\bin999999999 xyz}", "a"},
      {"{\\rtf1\\fs-2147483648 x\\fs99999999999999999999 y}", "xy"},
      {"{\\rtf1 x\\'", "x"},
      {"{\\rtf1 x\\'4", "x"},
      {"{\\rtf1\\li-99999999999\\tx-5\\sl2147483648\\slmult1 x\\u-999999999 \\uc999999 \\u65 yz}",
       "xAz"},
      {"{\\rtf1{\\object{\\pict\\bin99999 }}}", ""},
      {"{\\rtf1\\ansicpg999999{\\fonttbl{\\f99999999999\\fcharset128 \\'82;}}\\f99999999999 "
       "\\'82\\'a0}",
       "\u3042"},
      {tabs, "t"},
  };
  for (const auto& [data, text] : cases) {
    // Some inputs run to hundreds of thousands of characters, so failure messages show only the
    // first 60.
    const std::string name = data.substr(0, 60);
    TRichTextDocument document;
    const TResourceUse use = MeasureResourceUse([&] { Load(document, data); });
    EXPECT_EQ(document.Text(), text) << name;
    EXPECT_LT(use.CpuSeconds, 2.0) << name;
    EXPECT_LT(use.PeakGrowthBytes, 64 << 20) << name;
    // The case with 20000 \tx words must end up with no more than 32 stops.
    EXPECT_LE(BlockAt(document, 0).blockFormat().tabPositions().size(), 32) << name;
    // An empty document has no character at 0 whose size could be read. Elsewhere the size must
    // stay positive, even after \fs-2147483648.
    if (!text.empty()) {
      EXPECT_GT(CharAt(document, 0).fontPointSize(), 0) << name;
    }
  }
}

}  // namespace
