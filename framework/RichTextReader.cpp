// The rich-text reader: groups, control words and text of a stream turned into the runs,
// paragraphs and kept objects of a text document. The data comes from other programs (fields,
// files, the clipboard), so every count and number is checked against what is there, nesting
// is bounded, and what cannot be read is passed over.

#include <QPointer>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextList>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/Twips.h"
#include "framework/internal/RichTextStream.h"

namespace {

// Real documents nest a few dozen groups; deeper groups are read as part of the one above.
constexpr size_t MaxGroupDepth = 1000;
constexpr int MaxTabStops = 32;
constexpr int MaxLength = 31680;  // 22 inches in twips: the widest page the format allows
constexpr int DefaultHalfPoints = 24;
constexpr int MaxHalfPoints = 3276;
constexpr int MaxUnicodeSkip = 16;

// Decides what becomes of a group's text and words: document content, table entries, a search for
// the bullet word alone, or nothing.
enum class TDestination { Text, FontTable, ColorTable, Bullet, Skip };
enum class TParaAlignment { Left, Center, Right, Justify };

struct TCharState {
  int Font = -1;  // -1: the default font (\deff)
  int HalfPoints = DefaultHalfPoints;
  bool Bold = false, Italic = false, Underline = false, Strike = false;
  int Fore = 0, Back = 0;  // colour table indexes; 0 is the automatic colour
};

// Lengths stay in twips here and become pixels in BlockFormat. The sign of Spacing matters:
// positive is a minimum line height, negative an exact one, and with SpacingMultiple a positive
// value counts 240ths of a line.
struct TParaState {
  TParaAlignment Align = TParaAlignment::Left;
  int Left = 0, Right = 0, First = 0, Before = 0, After = 0;
  int Spacing = 0;
  bool SpacingMultiple = false;
  bool Bullet = false;
  std::vector<int> Tabs;
};

// Copied when a group opens and dropped when it closes, which is how a format set inside a group
// ends with it.
struct TGroupState {
  TDestination Destination = TDestination::Text;
  TCharState Char;
  TParaState Para;
  int UnicodeSkip = 1;
  bool BulletSeen = false;  // a \pnlvlblt inside this \pn group
};

struct TFontEntry {
  QString Name;
  int Charset = 0;
};

// Takes the 64-bit value so that a huge parameter is limited before it is narrowed and cannot wrap
// into a valid-looking number.
int Clamped(int64_t Value, int Low, int High) {
  return static_cast<int>(std::clamp<int64_t>(Value, Low, High));
}

// The code page of a font's character set, 0 when the document's own applies.
int CodePageOfCharset(int Charset) {
  static const std::map<int, int> pages = {
      {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
      {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  const auto found = pages.find(Charset);
  return found == pages.end() ? 0 : found->second;
}

// Characters the document keeps no other way: controls would split paragraphs or fake objects.
bool IsTextCharacter(char16_t C) {
  if (C < 0x20) return C == u'\t';
  // The document marks its frames with U+FDD0 and U+FDD1.
  return C != 0x2029 && C != 0xFFFC && C != 0xFFFE && C != 0xFFFF && C != 0xFDD0 && C != 0xFDD1;
}

// Reads the data once, front to back. Text bytes gather in FPending, are decoded into FRun, and go
// into the document through FCursor with the character format then in force. Anything that changes
// that format has to flush first. Paragraph formats are applied when a paragraph ends.
class TRichTextReader {
 public:
  // Only a reference and a view are kept: the cursor and the data must outlive the reader.
  TRichTextReader(QTextCursor& Cursor, std::string_view Data, bool WholeDocument)
      : FCursor(Cursor), FData(Data), FWholeDocument(WholeDocument) {}

  void Read();

 private:
  // The reference points into FStack and is dead once a group is opened or closed. Read pushes the
  // bottom entry first, so the stack is not empty here.
  TGroupState& State() { return FStack.back(); }
  bool AtEnd() const { return FPos >= FData.size(); }

  void OpenGroup();
  void CloseGroup();
  void ReadControl();
  void ReadControlWord();
  void ReadHexByte();
  void HandleWord(const std::string& Word, bool HasParam, int64_t Param);
  bool HandleDestination(const std::string& Word);
  bool HandleCharWord(const std::string& Word, bool HasParam, int64_t Param);
  void HandleParaWord(const std::string& Word, bool HasParam, int64_t Param);
  void HandleTableWord(const std::string& Word, bool HasParam, int64_t Param);
  void TextByte(char Byte);
  void CommitFontEntry();
  void DecodeFontBytes();
  void AppendCharacter(char16_t C);
  bool SkipForUnicode();
  void SkipBinary(int64_t Count);
  bool CaptureOpaqueGroup();

  void DecodePending();
  void FlushRun();
  void EndParagraph();
  void ApplyParagraph();
  void ApplyBullet(bool Bullet);
  void RestoreParagraph(const QTextBlockFormat& Format, QTextList* List);
  static void LeaveList(const QTextBlock& Block);
  QTextCharFormat CharFormat();
  QTextBlockFormat BlockFormat() const;
  // Index 0 is the automatic colour, whatever the table says.
  QColor ColorAt(int Index) const {
    return Index > 0 && Index < static_cast<int>(FColors.size())
               ? FColors[static_cast<size_t>(Index)]
               : QColor();
  }
  QStringDecoder& Decoder(int CodePage);

  QTextCursor& FCursor;
  std::string_view FData;
  bool FWholeDocument;
  size_t FPos = 0;
  std::vector<TGroupState> FStack;
  bool FEnded = false;        // the document's own group has closed
  int FParagraphs = 0;        // paragraphs ended by the data
  size_t FOverflowDepth = 0;  // groups opened past MaxGroupDepth
  size_t FGroupStart = 0;     // where the group just opened began
  // While this holds, the next control word may name the group's destination. Text, symbols and
  // that first word clear it; a bare line end does not.
  bool FAtGroupStart = false;
  bool FStarred = false;  // after "\*": the group is dropped unless its word is known
  int FSkipCount = 0;     // fallback characters still to drop after \u
  int FCodePage = 1252;
  int FDefaultFont = 0;
  std::map<int, TFontEntry> FFonts;
  int FFontEntry = 0;
  std::string FFontBytes;  // of the font name, in the code page
  QString FFontName;
  std::vector<QColor> FColors;  // an invalid colour: the automatic one
  int FRed = 0, FGreen = 0, FBlue = 0;
  bool FColorSet = false;
  // Bytes wait here because one character may arrive in pieces: in code page 932, \'82 and \'a0
  // form a single character and cannot be decoded one by one.
  std::string FPending;  // text bytes in the code page, not yet decoded
  QString FRun;
  // One decoder for each code page asked for, kept for the whole read. Users reset it after each
  // piece.
  std::map<int, std::unique_ptr<QStringDecoder>> FDecoders;
};

void TRichTextReader::Read() {
  FStack.emplace_back();
  // Taken before anything is inserted, since each paragraph end overwrites the format at the
  // cursor. The list is held by a QPointer because it may be deleted during the read, when its
  // last paragraph leaves it.
  const QTextBlockFormat insertedInto = FCursor.blockFormat();
  const QPointer<QTextList> insertedIntoList = FCursor.block().textList();
  while (!AtEnd() && !FEnded) {
    const char c = FData[FPos];
    if (c == '{') {
      OpenGroup();
    } else if (c == '}') {
      ++FPos;
      CloseGroup();
    } else if (c == '\\') {
      ReadControl();
    } else {
      ++FPos;
      // Bare line ends only wrap the source and are not text; paragraphs come from \par.
      if (c == '\r' || c == '\n') continue;
      FAtGroupStart = false;
      TextByte(c);
    }
  }
  FlushRun();
  // In a whole document the last paragraph may lack its \par, so it takes the paragraph state
  // still on the stack.
  if (FWholeDocument) return ApplyParagraph();
  // Without a paragraph end the insertion has changed no paragraph format, so there is nothing to
  // restore.
  if (FParagraphs > 0) RestoreParagraph(insertedInto, insertedIntoList);
}

// The text after the caret ends up in the last paragraph: it keeps the format it had.
void TRichTextReader::RestoreParagraph(const QTextBlockFormat& Format, QTextList* List) {
  FCursor.setBlockFormat(Format);
  const QTextBlock block = FCursor.block();
  if (block.textList() == List) return;
  if (block.textList()) LeaveList(block);
  if (List) List->add(block);
}

// Leaving a list adds the list's indent to the paragraph's; the paragraph keeps its own.
void TRichTextReader::LeaveList(const QTextBlock& Block) {
  // The indent has to be read before the paragraph is removed from the list, because the removal
  // changes it.
  const int indent = Block.blockFormat().indent();
  Block.textList()->remove(Block);
  QTextBlockFormat format;
  format.setIndent(indent);
  QTextCursor(Block).mergeBlockFormat(format);
}

void TRichTextReader::OpenGroup() {
  // Points at the brace itself, so that CaptureOpaqueGroup can keep the group with both its
  // braces.
  FGroupStart = FPos++;
  FAtGroupStart = true;
  FStarred = false;
  FSkipCount = 0;
  // Waiting text is written before the group is read: a font table inside could change the
  // character set its bytes are decoded with.
  FlushRun();
  // A group past the limit gets no state of its own, only a count. Its closing brace then lowers
  // the count instead of popping the state of a group above it.
  if (FStack.size() >= MaxGroupDepth) {
    ++FOverflowDepth;
    return;
  }
  FStack.push_back(FStack.back());
  // Cleared so that a nested group reports only a bullet it has found itself.
  State().BulletSeen = false;
}

void TRichTextReader::CloseGroup() {
  FAtGroupStart = false;
  FSkipCount = 0;
  if (FOverflowDepth > 0) {
    --FOverflowDepth;
    return;
  }
  // The text must be written while the group's own character format is still on top of the stack.
  FlushRun();
  // What follows the document's own group is not part of it; the group's state stays for
  // the last paragraph.
  if (FStack.size() <= 2) {
    FEnded = true;
    return;
  }
  const TGroupState closed = FStack.back();
  FStack.pop_back();
  // An entry ended by ";" has already emptied both buffers, so it is not stored twice. A skipped
  // group nested in an entry has another destination and does not cut the name short.
  if (closed.Destination == TDestination::FontTable &&
      (!FFontBytes.empty() || !FFontName.isEmpty()))
    CommitFontEntry();  // an entry not ended by ";"
  // The bullet word stands in a group of its own but applies to the paragraph around it, so it is
  // handed to the enclosing state.
  if (closed.BulletSeen) State().Para.Bullet = true;
}

void TRichTextReader::ReadControl() {
  ++FPos;
  if (AtEnd()) return;
  const char c = FData[FPos];
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return ReadControlWord();
  ++FPos;
  FAtGroupStart = false;
  if (c == '\'') return ReadHexByte();
  if (c == '*') {
    FStarred = true;
    // Only a star right after the brace keeps the group's start open for the word that follows.
    // Elsewhere it names nothing.
    FAtGroupStart = FData.substr(FGroupStart, FPos - FGroupStart) == "{\\*";
    return;
  }
  // A symbol counts as one fallback character. \' has returned by now, because ReadHexByte has to
  // consume its digits before it counts.
  if (SkipForUnicode()) return;
  switch (c) {
    case '\\':
    case '{':
    case '}': TextByte(c); break;
    case '~': AppendCharacter(0x00A0); break;
    case '_': AppendCharacter(0x2011); break;
    case '-': AppendCharacter(0x00AD); break;
    // A backslash before a line end means \par, unlike a bare line end, which is ignored.
    case '\r':
    case '\n': HandleWord("par", false, 0); break;
    case '\t': HandleWord("tab", false, 0); break;
    default: break;
  }
}

void TRichTextReader::ReadControlWord() {
  const size_t start = FPos;
  // At most 32 letters are kept; the loop below consumes the others so that they don't turn up as
  // text.
  while (!AtEnd() && FPos - start < 32 && std::isalpha(static_cast<unsigned char>(FData[FPos])))
    ++FPos;
  std::string word(FData.substr(start, FPos - start));
  while (!AtEnd() && std::isalpha(static_cast<unsigned char>(FData[FPos]))) ++FPos;
  bool negative = false;
  // A hyphen is a sign only before a digit. In "\b-x" the word is b and "-x" stays text.
  if (!AtEnd() && FData[FPos] == '-' && FPos + 1 < FData.size() &&
      std::isdigit(static_cast<unsigned char>(FData[FPos + 1]))) {
    negative = true;
    ++FPos;
  }
  bool hasParam = false;
  int64_t param = 0;
  while (!AtEnd() && std::isdigit(static_cast<unsigned char>(FData[FPos]))) {
    hasParam = true;
    // Once the value reaches 2^40, further digits are consumed but not added, so the number cannot
    // overflow however long it is.
    if (param < (int64_t{1} << 40)) param = param * 10 + (FData[FPos] - '0');
    ++FPos;
  }
  if (negative) param = -param;
  // One space ends the word and belongs to it; a second one is text.
  if (!AtEnd() && FData[FPos] == ' ') ++FPos;
  // Handled before destinations and skipping: even in a dropped group the raw bytes may hold
  // braces or backslashes that must not be read as such.
  if (word == "bin") {
    FAtGroupStart = false;
    return SkipBinary(hasParam ? param : 0);
  }
  if (FAtGroupStart && HandleDestination(word)) return;
  FAtGroupStart = false;
  if (State().Destination == TDestination::Skip) return;
  if (word == "u" && hasParam) {
    FSkipCount = 0;
    // The parameter may be written as a signed 16-bit number: -3913 + 65536 = 61623. What still
    // lies outside 0 to 0xFFFF adds no character, but its fallback is dropped all the same.
    const int64_t unit = param < 0 ? param + 65536 : param;
    if (unit >= 0 && unit <= 0xFFFF) AppendCharacter(static_cast<char16_t>(unit));
    FSkipCount = State().UnicodeSkip;
    return;
  }
  // A whole control word counts as one fallback character and has no effect when dropped.
  if (SkipForUnicode()) return;
  HandleWord(word, hasParam, param);
}

void TRichTextReader::ReadHexByte() {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    // Without two digits no byte results. A digit already read stays consumed, and the character
    // that stopped the loop is read as usual.
    if (AtEnd() || !std::isxdigit(static_cast<unsigned char>(FData[FPos]))) return;
    const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(FData[FPos++])));
    // For "e9" this gives 14, then 14 * 16 + 9 = 233.
    value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
  }
  if (SkipForUnicode()) return;
  TextByte(static_cast<char>(value));
}

// Counts bytes, symbols and words rather than decoded characters, so a two-byte fallback character
// uses up two.
bool TRichTextReader::SkipForUnicode() {
  if (FSkipCount == 0) return false;
  --FSkipCount;
  return true;
}

void TRichTextReader::SkipBinary(int64_t Count) {
  const int64_t left = static_cast<int64_t>(FData.size() - FPos);
  // A negative count skips nothing and one too large stops at the end, so FPos does not pass the
  // data.
  FPos += static_cast<size_t>(std::clamp<int64_t>(Count, 0, left));
}

// The first word of a group may name what the group holds.
bool TRichTextReader::HandleDestination(const std::string& Word) {
  FAtGroupStart = false;
  TGroupState& state = State();
  // Past the nesting limit groups are read as part of the one above: they name nothing.
  if (state.Destination == TDestination::Skip || FOverflowDepth > 0) return true;
  if (state.Destination == TDestination::Text &&
      (Word == "object" || Word == "pict" || Word == "shppict" || Word == "nonshppict")) {
    // After a successful capture the group's state has been popped, so the reference above must
    // not be used. On failure the group is still open and its content is dropped as it is read.
    if (!CaptureOpaqueGroup()) state.Destination = TDestination::Skip;
    return true;
  }
  // Tested before the star, because a starred group would otherwise be skipped as unknown.
  if (Word == "pn" && state.Destination == TDestination::Text) {
    state.Destination = TDestination::Bullet;
    return true;
  }
  if (Word == "fonttbl") {
    state.Destination = TDestination::FontTable;
    return true;
  }
  if (Word == "colortbl") {
    state.Destination = TDestination::ColorTable;
    return true;
  }
  // The instruction of a field is dropped here, while its result, not being listed, is read as
  // ordinary text.
  static const char* const skipped[] = {
      "pntext", "listtext", "stylesheet", "info",    "header",   "headerl", "headerr", "headerf",
      "footer", "footerl",  "footerr",    "footerf", "footnote", "pntxtb",  "pntxta",  "fldinst"};
  const bool known = std::find(std::begin(skipped), std::end(skipped), Word) != std::end(skipped);
  if (known || FStarred) {
    state.Destination = TDestination::Skip;
    return true;
  }
  return false;
}

// Keeps the group that began at FGroupStart as one object character; false when the group is
// not complete (it could not be written back whole).
bool TRichTextReader::CaptureOpaqueGroup() {
  // The scan keeps its own position, so on failure reading can go on from FPos as if nothing had
  // happened. The opening brace is already counted in the depth.
  size_t pos = FGroupStart + 1;
  int64_t depth = 1;
  while (pos < FData.size() && depth > 0) {
    const char c = FData[pos++];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '\\' && pos < FData.size()) {
      // The character after the backslash is passed over, so "\{" and "\}" don't count as braces.
      if (!std::isalpha(static_cast<unsigned char>(FData[pos]))) {
        ++pos;
        continue;
      }
      const size_t start = pos;
      while (pos < FData.size() && std::isalpha(static_cast<unsigned char>(FData[pos]))) ++pos;
      const bool binary = FData.substr(start, pos - start) == "bin";
      int64_t count = 0;
      while (pos < FData.size() && std::isdigit(static_cast<unsigned char>(FData[pos]))) {
        if (count < (int64_t{1} << 40)) count = count * 10 + (FData[pos] - '0');
        ++pos;
      }
      if (pos < FData.size() && FData[pos] == ' ') ++pos;
      if (binary) {
        // Binary bytes are jumped over, since they may contain braces. A count larger than what is
        // left makes the group incomplete.
        if (count > static_cast<int64_t>(FData.size() - pos)) return false;
        pos += static_cast<size_t>(count);
      }
    }
  }
  if (depth > 0) return false;
  QTextCharFormat format = CharFormat();
  format.setObjectType(RichOpaqueObjectType);
  // The QByteArray copies the bytes, braces included, so the document does not depend on the input
  // after the read.
  format.setProperty(
      RichOpaqueGroupProperty,
      QByteArray(FData.data() + FGroupStart, static_cast<qsizetype>(pos - FGroupStart)));
  FlushRun();
  FCursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
  // The closing brace has been passed with the rest, so Read will not see it, and the state pushed
  // by OpenGroup must be popped here.
  FPos = pos;
  CloseGroup();
  return true;
}

void TRichTextReader::HandleWord(const std::string& Word, bool HasParam, int64_t Param) {
  TGroupState& state = State();
  switch (state.Destination) {
    case TDestination::FontTable:
    case TDestination::ColorTable: return HandleTableWord(Word, HasParam, Param);
    case TDestination::Bullet:
      // The bullet is only noted here and reaches the paragraph when the group closes.
      if (Word == "pnlvlblt") state.BulletSeen = true;
      return;
    case TDestination::Skip: return;
    case TDestination::Text: break;
  }
  if (Word == "par") return EndParagraph();
  // U+2028 breaks the line without starting a new paragraph.
  if (Word == "line") return AppendCharacter(0x2028);
  if (Word == "tab") return AppendCharacter(u'\t');
  if (Word == "uc") {
    state.UnicodeSkip = Clamped(Param, 0, MaxUnicodeSkip);
    return;
  }
  // The code page and the default font belong to the whole reader, not to the group, so they stay
  // in force after it closes.
  if (Word == "ansi") FCodePage = 1252;
  if (Word == "ansicpg" && HasParam && Param > 0 && Param < 65536)
    FCodePage = static_cast<int>(Param);
  if (Word == "deff") FDefaultFont = Clamped(Param, 0, INT32_MAX);
  if (HandleCharWord(Word, HasParam, Param)) return;
  HandleParaWord(Word, HasParam, Param);
}

bool TRichTextReader::HandleCharWord(const std::string& Word, bool HasParam, int64_t Param) {
  static const std::vector<std::string> words = {
      "plain", "b", "i", "ul", "ulnone", "strike", "f", "fs", "cf", "highlight", "cb"};
  // Words that are not about characters leave before the flush, so they don't split a run.
  if (std::find(words.begin(), words.end(), Word) == words.end()) return false;
  // The text read so far gets the old format and character set; flushing after the change would
  // give it the new ones.
  FlushRun();
  TCharState& c = State().Char;
  // "\b" switches on and "\b0" off, so a missing parameter must be told apart from a zero.
  const bool on = !HasParam || Param != 0;
  if (Word == "plain") c = TCharState();
  if (Word == "b") c.Bold = on;
  if (Word == "i") c.Italic = on;
  if (Word == "ul") c.Underline = on;
  if (Word == "ulnone") c.Underline = false;
  if (Word == "strike") c.Strike = on;
  if (Word == "f") c.Font = Clamped(Param, 0, INT32_MAX);
  // Sizes are in half points. A missing, zero or negative size gives the default of 24, which is
  // 12 points.
  if (Word == "fs") c.HalfPoints = Param > 0 ? Clamped(Param, 1, MaxHalfPoints) : DefaultHalfPoints;
  if (Word == "cf") c.Fore = Clamped(Param, 0, INT32_MAX);
  if (Word == "highlight" || Word == "cb") c.Back = Clamped(Param, 0, INT32_MAX);
  return true;
}

// Needs no flush, because these values are read only when the paragraph ends; the last one set
// before \par wins for all of it.
void TRichTextReader::HandleParaWord(const std::string& Word, bool HasParam, int64_t Param) {
  TParaState& p = State().Para;
  const int length = Clamped(Param, -MaxLength, MaxLength);
  // Drops the tab stops and the bullet too, which otherwise pass on to the next paragraph.
  if (Word == "pard") p = TParaState();
  if (Word == "ql") p.Align = TParaAlignment::Left;
  if (Word == "qc") p.Align = TParaAlignment::Center;
  if (Word == "qr") p.Align = TParaAlignment::Right;
  if (Word == "qj") p.Align = TParaAlignment::Justify;
  if (Word == "li") p.Left = length;
  if (Word == "ri") p.Right = length;
  if (Word == "fi") p.First = length;
  if (Word == "sb") p.Before = std::max(0, length);
  if (Word == "sa") p.After = std::max(0, length);
  if (Word == "sl") p.Spacing = length;
  if (Word == "slmult") p.SpacingMultiple = HasParam && Param == 1;
  if (Word == "pnlvlblt") p.Bullet = true;
  if (Word == "tx" && static_cast<int>(p.Tabs.size()) < MaxTabStops)
    p.Tabs.push_back(std::max(0, length));
}

void TRichTextReader::HandleTableWord(const std::string& Word, bool HasParam, int64_t Param) {
  if (State().Destination == TDestination::ColorTable) {
    const int value = Clamped(Param, 0, 255);
    if (Word == "red") FRed = value;
    if (Word == "green") FGreen = value;
    if (Word == "blue") FBlue = value;
    // Tells black from automatic: "\red0\green0\blue0;" sets a colour, a bare ";" does not.
    FColorSet = FColorSet || Word == "red" || Word == "green" || Word == "blue";
    return;
  }
  if (Word == "f") {
    // A new entry discards an unfinished name, so pieces of two names are not joined.
    FFontEntry = Clamped(Param, 0, INT32_MAX);
    FFontBytes.clear();
    FFontName.clear();
  }
  if (Word == "fcharset") FFonts[FFontEntry].Charset = Clamped(Param, 0, 255);
}

void TRichTextReader::DecodeFontBytes() {
  if (FFontBytes.empty()) return;
  QStringDecoder& decoder = Decoder(FCodePage);
  FFontName += decoder.decode(QByteArray::fromStdString(FFontBytes));
  // An incomplete character at the end of one name must not run into the next text decoded with
  // the same page.
  decoder.resetState();
  FFontBytes.clear();
}

void TRichTextReader::CommitFontEntry() {
  DecodeFontBytes();
  FFonts[FFontEntry].Name = FFontName.trimmed();
  FFontName.clear();
}

void TRichTextReader::TextByte(char Byte) {
  if (SkipForUnicode()) return;
  switch (State().Destination) {
    case TDestination::Text: FPending.push_back(Byte); return;
    case TDestination::FontTable:
      if (Byte == ';') return CommitFontEntry();
      FFontBytes.push_back(Byte);
      return;
    case TDestination::ColorTable:
      if (Byte == ';') {
        // Entries are numbered by their order. In "{\colortbl;\red255\green0\blue0;}" the first
        // semicolon makes entry 0 automatic and the second makes entry 1 red.
        FColors.push_back(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
        FRed = FGreen = FBlue = 0;
        FColorSet = false;
      }
      return;
    default: return;
  }
}

void TRichTextReader::AppendCharacter(char16_t C) {
  if (State().Destination == TDestination::FontTable) {
    // Bytes read earlier are decoded first, so that they stay in front of this character.
    DecodeFontBytes();
    FFontName.append(QChar(C));
    return;
  }
  if (State().Destination != TDestination::Text) return;
  DecodePending();
  if (IsTextCharacter(C) || C == 0x2028) FRun.append(QChar(C));
}

QStringDecoder& TRichTextReader::Decoder(int CodePage) {
  std::unique_ptr<QStringDecoder>& decoder = FDecoders[CodePage];
  if (!decoder) {
    // Two spellings of the page's name are tried, then windows-1252, so text in an unknown page is
    // still read. The result is stored under the page asked for, and the search is not repeated.
    decoder = std::make_unique<QStringDecoder>(("windows-" + std::to_string(CodePage)).c_str());
    if (!decoder->isValid())
      decoder = std::make_unique<QStringDecoder>(("cp" + std::to_string(CodePage)).c_str());
    if (!decoder->isValid()) decoder = std::make_unique<QStringDecoder>("windows-1252");
  }
  return *decoder;
}

void TRichTextReader::DecodePending() {
  if (FPending.empty()) return;
  const bool ascii = std::all_of(FPending.begin(), FPending.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  QString text;
  // Plain ASCII needs neither a font lookup nor a decoder, which spares that work for ordinary
  // text.
  if (ascii) {
    text = QString::fromLatin1(FPending.data(), static_cast<qsizetype>(FPending.size()));
  } else {
    const auto font = FFonts.find(State().Char.Font < 0 ? FDefaultFont : State().Char.Font);
    // The character set of the current font goes before the document's page: charset 204 decodes
    // with 1251 whatever \ansicpg said.
    const int page = font == FFonts.end() ? 0 : CodePageOfCharset(font->second.Charset);
    QStringDecoder& decoder = Decoder(page ? page : FCodePage);
    text = decoder.decode(QByteArrayView(FPending.data(), static_cast<qsizetype>(FPending.size())));
    decoder.resetState();
  }
  FPending.clear();
  // Checked after decoding, since a byte can only be judged once its character is known.
  for (const QChar c : text)
    if (IsTextCharacter(c.unicode())) FRun.append(c);
}

void TRichTextReader::FlushRun() {
  DecodePending();
  if (FRun.isEmpty()) return;
  FCursor.insertText(FRun, CharFormat());
  FRun.clear();
}

QTextCharFormat TRichTextReader::CharFormat() {
  const TCharState& c = State().Char;
  QTextCharFormat format;
  const auto font = FFonts.find(c.Font < 0 ? FDefaultFont : c.Font);
  // The font table may lack the number used; the format then gets no family name from it.
  format.setFontFamilies(QStringList{font == FFonts.end() ? QString() : font->second.Name});
  if (font != FFonts.end() && font->second.Charset != 0)
    format.setProperty(RichCharsetProperty, font->second.Charset);
  // Divided as a floating-point number to keep half points: 21 gives 10.5.
  format.setFontPointSize(c.HalfPoints / 2.0);
  format.setFontWeight(c.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(c.Italic);
  format.setFontUnderline(c.Underline);
  format.setFontStrikeOut(c.Strike);
  const QColor fore = ColorAt(c.Fore), back = ColorAt(c.Back);
  // An automatic colour is left unset, so that whoever draws the text supplies its own.
  if (fore.isValid()) format.setForeground(fore);
  if (back.isValid()) format.setBackground(back);
  return format;
}

QTextBlockFormat TRichTextReader::BlockFormat() const {
  const TParaState& p = FStack.back().Para;
  QTextBlockFormat format;
  // Indexed by TParaAlignment, so the order must match the enumeration. AlignAbsolute keeps left
  // and right in place in right-to-left text.
  static const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                             Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
  format.setAlignment(alignments[static_cast<int>(p.Align)]);
  format.setLeftMargin(TwipsToPixels(p.Left));
  format.setRightMargin(TwipsToPixels(p.Right));
  format.setTextIndent(TwipsToPixels(p.First));
  format.setTopMargin(TwipsToPixels(p.Before));
  format.setBottomMargin(TwipsToPixels(p.After));
  // \sl360 with \slmult1 gives 360 * 100 / 240 = 150 percent. A spacing of zero matches no branch
  // and leaves the line height unset.
  if (p.Spacing > 0 && p.SpacingMultiple)
    format.setLineHeight(p.Spacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
  else if (p.Spacing < 0)
    format.setLineHeight(TwipsToPixels(-p.Spacing), QTextBlockFormat::FixedHeight);
  else if (p.Spacing > 0)
    format.setLineHeight(TwipsToPixels(p.Spacing), QTextBlockFormat::MinimumHeight);
  QList<QTextOption::Tab> tabs;
  for (const int tab : p.Tabs)
    tabs.append(QTextOption::Tab(TwipsToPixels(tab), QTextOption::LeftTab));
  format.setTabPositions(tabs);
  return format;
}

// The order matters: the text and the format must reach this paragraph before insertBlock moves
// the cursor to the next one.
void TRichTextReader::EndParagraph() {
  FlushRun();
  ++FParagraphs;
  ApplyParagraph();
  FCursor.insertBlock();
}

void TRichTextReader::ApplyParagraph() {
  // The format is set before the bullet, because a list changes the paragraph it is given and must
  // come last.
  FCursor.setBlockFormat(BlockFormat());
  ApplyBullet(State().Para.Bullet);
}

// Each bulleted paragraph is a list of its own: bullets are not numbered, so nothing shows
// the difference, while every paragraph joining one list would touch all of the list's
// paragraphs (reading a long bulleted text would take time growing with its square).
void TRichTextReader::ApplyBullet(bool Bullet) {
  const QTextBlock block = FCursor.block();
  QTextList* list = block.textList();
  if (!Bullet) {
    // The new paragraph may be inserted into an existing list, or follow a bulleted one, and must
    // then be taken out.
    if (list) LeaveList(block);
    return;
  }
  if (list) return;
  QTextListFormat format;
  format.setStyle(QTextListFormat::ListDisc);
  FCursor.createList(format);
}

}  // namespace

// Data shorter than five bytes simply compares unequal. Anything before the brace, even a space,
// makes the data plain text.
bool IsRichText(std::string_view Data) { return Data.substr(0, 5) == "{\\rtf"; }

void ReadRichText(QTextCursor& Cursor, std::string_view Data, bool WholeDocument) {
  if (!IsRichText(Data)) return ReadPlainText(Cursor, Data);
  // The edit block makes the removal and the many insertions a single undo step. The selection
  // goes first, so that the reader notes the format of the paragraph that remains.
  Cursor.beginEditBlock();
  Cursor.removeSelectedText();
  TRichTextReader(Cursor, Data, WholeDocument).Read();
  Cursor.endEditBlock();
}

void ReadPlainText(QTextCursor& Cursor, std::string_view Data) {
  QString text = QString::fromUtf8(Data.data(), static_cast<qsizetype>(Data.size()));
  // Pairs are replaced before lone carriage returns; the other way round, "a\r\nb" would get two
  // paragraph ends.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  // Line feeds are spared because insertText turns each into a new paragraph. It also replaces the
  // selection, so nothing has to be removed beforehand.
  text.removeIf([](QChar c) { return c != u'\n' && !IsTextCharacter(c.unicode()); });
  Cursor.insertText(text);
}
