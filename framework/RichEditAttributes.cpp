// The character and paragraph formats of the rich-edit control: TTextAttributes over the
// selection's (or the default) character format, TParaAttributes over the paragraphs the
// selection touches.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/RichEdit.h"
#include "framework/RichText.h"
#include "framework/Twips.h"
#include "framework/internal/QtColor.h"
#include "framework/internal/RichTextStream.h"

// --- TTextAttributes -----------------------------------------------------------------------

TTextAttributes::TTextAttributes(TCustomRichEdit* RichEdit, TAttributeType AttributeType)
    : FRichEdit(RichEdit), FType(AttributeType) {}

// The format in force: the default format with the text's own on top.
QTextCharFormat TTextAttributes::Format() const {
  // Starts from a copy of the default format because merge only overwrites properties the other
  // format has set. Whatever the text leaves unset therefore still shows the default's value.
  QTextCharFormat format = *FRichEdit->FDefaultFormat;
  if (FType == atDefaultText) return format;
  // A pending typing format answers before the text does, so a getter called right after a setter
  // at the caret already returns the new value.
  if (FRichEdit->FTypingFormat) {
    format.merge(*FRichEdit->FTypingFormat);
    return format;
  }
  // The format of the selection's first character, or of the one before the caret.
  QTextCursor cursor(FRichEdit->FDocument->Document());
  const int start = FRichEdit->SelStart();
  // charFormat describes the character before the cursor, hence the step of one into a selection.
  // With SelStart 4 and SelLength 3 the cursor goes to 5 and reads character 4, the first
  // selected; with no selection it stays at 4 and reads character 3.
  cursor.setPosition(FRichEdit->SelLength() > 0 ? start + 1 : start);
  format.merge(cursor.charFormat());
  return format;
}

// The way in for the setters: each fills a format with just the properties it changes, and this
// merges it into the default format, the pending typing format or the selected text. Properties
// absent from Change keep their values, so a selection of mixed fonts can turn bold without losing
// them.
void TTextAttributes::Apply(const QTextCharFormat& Change) {
  TCustomRichEdit* edit = FRichEdit;
  if (FType == atDefaultText) {
    edit->FDefaultFormat->merge(Change);
    // The document's own default font has to follow, as text without a font of its own is drawn
    // with it and Name and Size fall back on it.
    edit->FDocument->Document()->setDefaultFont(edit->FDefaultFormat->font());
    edit->Invalidate();
    return;
  }
  if (edit->SelLength() == 0) {
    // Nothing is selected, so the text stays as it is and the change waits in FTypingFormat.
    // Starting from Format() keeps earlier pending changes: bold and then italic at the same caret
    // gives both.
    QTextCharFormat typing = Format();
    typing.merge(Change);
    edit->FTypingFormat = std::make_unique<QTextCharFormat>(typing);
    return;
  }
  // Read-only guards just the text; the default and typing formats above can still change.
  if (edit->FReadOnly) return;
  edit->UserEdit([&](QTextCursor& Cursor) { Cursor.mergeCharFormat(Change); });
}

// The format may hold a list of families, of which the first is the name. With no list, or an
// empty first entry, the document's default font supplies it.
std::string TTextAttributes::Name() const {
  const QStringList families = Format().fontFamilies().toStringList();
  if (!families.isEmpty() && !families.front().isEmpty()) return families.front().toStdString();
  return FRichEdit->FDocument->Document()->defaultFont().family().toStdString();
}

void TTextAttributes::SetName(const std::string& Value) {
  QTextCharFormat change;
  change.setFontFamilies(QStringList{QString::fromStdString(Value)});
  Apply(change);
}

int TTextAttributes::Size() const {
  const QTextCharFormat format = Format();
  // fontPointSize returns 0 when the property is absent, so its presence is tested before it is
  // used.
  const double points = format.hasProperty(QTextFormat::FontPointSize)
                            ? format.fontPointSize()
                            : FRichEdit->FDocument->Document()->defaultFont().pointSizeF();
  return static_cast<int>(std::lround(points));
}

void TTextAttributes::SetSize(int Value) {
  QTextCharFormat change;
  // Zero and negative sizes become 1, as Qt takes only point sizes above zero.
  change.setFontPointSize(std::max(Value, 1));
  Apply(change);
}

// Pixels at 96 to the inch from points at 72 to the inch, taken from the already rounded Size: 12
// points give 16, and 10 give 13.33, so 13. SetHeight(13) goes back through 9.75 to 10 points.
int TTextAttributes::Height() const { return static_cast<int>(std::lround(Size() * 96.0 / 72)); }

void TTextAttributes::SetHeight(int Value) {
  SetSize(static_cast<int>(std::lround(Value * 72.0 / 96)));
}

TFontStyles TTextAttributes::Style() const {
  const QTextCharFormat format = Format();
  TFontStyles style;
  // Every weight above Normal counts as bold, not just the QFont::Bold that the setters write.
  if (format.fontWeight() > QFont::Normal) style.Include(fsBold);
  if (format.fontItalic()) style.Include(fsItalic);
  if (format.fontUnderline()) style.Include(fsUnderline);
  if (format.fontStrikeOut()) style.Include(fsStrikeOut);
  return style;
}

// All four properties are written, the switched-off ones too, because a merge leaves alone what
// the change does not mention. An empty set thus removes all four styles.
void TTextAttributes::SetStyle(TFontStyles Value) {
  QTextCharFormat change;
  change.setFontWeight(Value.Contains(fsBold) ? QFont::Bold : QFont::Normal);
  change.setFontItalic(Value.Contains(fsItalic));
  change.setFontUnderline(Value.Contains(fsUnderline));
  change.setFontStrikeOut(Value.Contains(fsStrikeOut));
  Apply(change);
}

// Unlike SetStyle, this puts one property in the change, so the other styles of a mixed selection
// survive run by run.
void TTextAttributes::SetStyleBit(TFontStyle Style, bool On) {
  QTextCharFormat change;
  switch (Style) {
    case fsBold: change.setFontWeight(On ? QFont::Bold : QFont::Normal); break;
    case fsItalic: change.setFontItalic(On); break;
    case fsUnderline: change.setFontUnderline(On); break;
    case fsStrikeOut: change.setFontStrikeOut(On); break;
  }
  Apply(change);
}

TColor TTextAttributes::Color() const {
  const QTextCharFormat format = Format();
  // Without the property, foreground() would return a default brush whose colour could not be told
  // from one set on purpose.
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return clWindowText;
  return FromQColor(format.foreground().color());
}

void TTextAttributes::SetColor(TColor Value) {
  QTextCharFormat change;
  change.setForeground(ToQColor(Value));
  Apply(change);
}

TFontPitch TTextAttributes::Pitch() const {
  const QTextCharFormat format = Format();
  if (!format.hasProperty(QTextFormat::FontFixedPitch)) return fpDefault;
  return format.fontFixedPitch() ? fpFixed : fpVariable;
}

void TTextAttributes::SetPitch(TFontPitch Value) {
  QTextCharFormat change;
  change.setFontFixedPitch(Value == fpFixed);
  Apply(change);
}

int TTextAttributes::Charset() const {
  const QTextCharFormat format = Format();
  return format.hasProperty(RichCharsetProperty) ? format.intProperty(RichCharsetProperty)
                                                 : DEFAULT_CHARSET;
}

void TTextAttributes::SetCharset(int Value) {
  QTextCharFormat change;
  // The charset has no Qt property, so it travels as a custom one on the format. Values are held
  // to one byte: 300 is stored as 255 and -1 as 0.
  change.setProperty(RichCharsetProperty, std::clamp(Value, 0, 255));
  Apply(change);
}

TColor TTextAttributes::BackColor() const {
  const QTextCharFormat format = Format();
  if (!format.hasProperty(QTextFormat::BackgroundBrush)) return clNone;
  return FromQColor(format.background().color());
}

void TTextAttributes::SetBackColor(TColor Value) {
  // A real colour is an ordinary merge. clNone means no background at all, which a merge cannot
  // express, so the three targets of Apply are handled again below, each by clearing the property.
  if (Value != clNone) {
    QTextCharFormat change;
    change.setBackground(ToQColor(Value));
    return Apply(change);
  }
  if (FType == atDefaultText) {
    FRichEdit->FDefaultFormat->clearBackground();
  } else if (FRichEdit->SelLength() == 0) {
    QTextCharFormat typing = Format();
    typing.clearBackground();
    FRichEdit->FTypingFormat = std::make_unique<QTextCharFormat>(typing);
  } else if (!FRichEdit->FReadOnly) {
    // Merging cannot take a property away: each run of the selection loses it by itself.
    FRichEdit->UserEdit([](QTextCursor& Cursor) {
      // The bounds are read once before the loop. That holds because changing formats does not
      // move text; a selection from 3 to 6 visits characters 3, 4 and 5.
      const int from = Cursor.selectionStart(), to = Cursor.selectionEnd();
      for (int pos = from; pos < to; ++pos) {
        QTextCursor one(Cursor.document());
        one.setPosition(pos);
        one.setPosition(pos + 1, QTextCursor::KeepAnchor);
        // The cursor's position is now pos + 1, so charFormat gives the format of character pos.
        // setCharFormat then replaces that format whole, which is what lets the cleared property
        // disappear while the character's other properties stay.
        QTextCharFormat format = one.charFormat();
        if (!format.hasProperty(QTextFormat::BackgroundBrush)) continue;
        format.clearBackground();
        one.setCharFormat(format);
      }
    });
  }
}

// Takes another attributes object or a TFont; anything else, null included, goes to the base
// class. From attributes the complete format in force is applied, defaults included, so the target
// looks like the source even where the source's text sets nothing itself.
void TTextAttributes::Assign(TPersistent* Source) {
  if (auto* attributes = dynamic_cast<TTextAttributes*>(Source)) {
    Apply(attributes->Format());
    return;
  }
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    QTextCharFormat change;
    change.setFontFamilies(QStringList{QString::fromStdString(font->Name())});
    // A font's size may be negative, and the sign is dropped because a point size must be
    // positive.
    change.setFontPointSize(std::abs(font->Size()));
    change.setFontWeight(font->Style().Contains(fsBold) ? QFont::Bold : QFont::Normal);
    change.setFontItalic(font->Style().Contains(fsItalic));
    change.setFontUnderline(font->Style().Contains(fsUnderline));
    change.setFontStrikeOut(font->Style().Contains(fsStrikeOut));
    change.setForeground(ToQColor(font->Color()));
    // fpDefault leaves the pitch out of the change, so the merge keeps the one already there.
    if (font->Pitch() != fpDefault) change.setFontFixedPitch(font->Pitch() == fpFixed);
    Apply(change);
    return;
  }
  TPersistent::Assign(Source);
}

void TTextAttributes::AssignTo(TPersistent* Dest) {
  auto* font = dynamic_cast<TFont*>(Dest);
  if (!font) return TPersistent::AssignTo(Dest);
  font->SetName(Name());
  font->SetSize(Size());
  font->SetStyle(Style());
  font->SetColor(Color());
  font->SetPitch(Pitch());
  font->SetCharset(static_cast<TFontCharset>(Charset()));
}

// --- TParaAttributes -----------------------------------------------------------------------

namespace {

// The getters below describe the paragraph holding the start of the selection, however many are
// selected, while the setters change all that the selection touches.
QTextBlock SelectedBlock(TCustomRichEdit* Edit) {
  return Edit->Document()->Document()->findBlock(Edit->SelStart());
}

QTextBlockFormat SelectedBlockFormat(TCustomRichEdit* Edit) {
  return SelectedBlock(Edit).blockFormat();
}

}  // namespace

// Runs a change of the selected paragraphs' formats as one edit of the user's.
void TParaAttributes::Change(const std::function<void(QTextCursor&)>& Edit) {
  // Setters of paragraph formats do nothing when the control is read-only.
  if (!FRichEdit->FReadOnly) FRichEdit->UserEdit(Edit);
}

TNumberingStyle TParaAttributes::Numbering() const {
  // Membership in any list reads as a bullet, whatever the list's own style.
  return SelectedBlock(FRichEdit).textList() ? nsBullet : nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle Value) {
  Change([&](QTextCursor& Cursor) {
    QTextDocument* document = Cursor.document();
    const QTextBlock first = document->findBlock(Cursor.selectionStart());
    const QTextBlock last = document->findBlock(Cursor.selectionEnd());
    // The list is made at the first paragraph that needs one, and later paragraphs join it.
    // Paragraphs already in a list are skipped and keep theirs, so asking for bullets twice
    // changes nothing.
    QTextList* list = nullptr;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
      if (Value == nsNone && block.textList()) {
        block.textList()->remove(block);
        QTextBlockFormat format;
        // Qt adds the list's indent to a paragraph taken out of it; zero brings the text back to
        // the margin.
        format.setIndent(0);
        QTextCursor(block).mergeBlockFormat(format);
      } else if (Value == nsBullet && !block.textList()) {
        if (!list) {
          QTextListFormat format;
          format.setStyle(QTextListFormat::ListDisc);
          list = QTextCursor(block).createList(format);
        } else {
          list->add(block);
        }
      }
      // Tested after the work so that the last paragraph is included. With just a caret, first and
      // last are the same block and the loop runs once.
      if (block == last) break;
    }
  });
}

TParaAlignment TParaAttributes::Alignment() const {
  const Qt::Alignment align = SelectedBlockFormat(FRichEdit).alignment();
  if (align & Qt::AlignJustify) return paJustify;
  if (align & Qt::AlignHCenter) return paCenterJustify;
  if (align & Qt::AlignRight) return paRightJustify;
  return paLeftJustify;
}

void TParaAttributes::SetAlignment(TParaAlignment Value) {
  // Indexed by the enum's value, so the entries must stay in the order of TParaAlignment, and
  // Value must be one of its members. AlignAbsolute keeps left and right from being swapped in
  // right-to-left paragraphs.
  static const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute,
                                             Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter,
                                             Qt::AlignJustify};
  QTextBlockFormat change;
  change.setAlignment(alignments[Value]);
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

int TParaAttributes::FirstIndent() const {
  const QTextBlockFormat format = SelectedBlockFormat(FRichEdit);
  // Qt stores the first line's indent relative to the left margin, whereas this returns it from
  // the edge. A left margin of 720 twips and a text indent of -360 give 360, and an Offset of 360.
  return PixelsToTwips(format.leftMargin() + format.textIndent());
}

int TParaAttributes::LeftIndent() const {
  return PixelsToTwips(SelectedBlockFormat(FRichEdit).leftMargin());
}

int TParaAttributes::Offset() const { return LeftIndent() - FirstIndent(); }

int TParaAttributes::RightIndent() const {
  return PixelsToTwips(SelectedBlockFormat(FRichEdit).rightMargin());
}

// The first line keeps its place relative to the other lines.
void TParaAttributes::SetFirstIndent(int Value) {
  QTextBlockFormat change;
  // With a first indent of 360 and a left indent of 720 the offset is 360. Setting 1000 gives a
  // left margin of 1360 and a text indent of -360, so the first line starts at 1000. The offset
  // comes from the first selected paragraph and goes to all of them.
  change.setLeftMargin(TwipsToPixels(Value + Offset()));
  change.setTextIndent(TwipsToPixels(-Offset()));
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

// The first line stays where it is.
void TParaAttributes::SetLeftIndent(int Value) {
  QTextBlockFormat change;
  change.setLeftMargin(TwipsToPixels(Value));
  // FirstIndent is read before the edit runs, so it is still the old value. With it at 360, a new
  // left indent of 1080 needs a text indent of -720, and 1080 - 720 leaves the first line at 360.
  change.setTextIndent(TwipsToPixels(FirstIndent() - Value));
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

// Moves the other lines and leaves the first: with a first indent of 360, an offset of 500 sets
// the left indent to 860.
void TParaAttributes::SetOffset(int Value) { SetLeftIndent(FirstIndent() + Value); }

void TParaAttributes::SetRightIndent(int Value) {
  QTextBlockFormat change;
  change.setRightMargin(TwipsToPixels(Value));
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

int TParaAttributes::TabCount() const {
  return static_cast<int>(SelectedBlockFormat(FRichEdit).tabPositions().size());
}

int TParaAttributes::Tab(int Index) const {
  const QList<QTextOption::Tab> tabs = SelectedBlockFormat(FRichEdit).tabPositions();
  // An index outside the list gives 0, the same value as a stop at position 0.
  return Index >= 0 && Index < tabs.size() ? PixelsToTwips(tabs[Index].position) : 0;
}

void TParaAttributes::SetTabCount(int Value) {
  QList<QTextOption::Tab> tabs = SelectedBlockFormat(FRichEdit).tabPositions();
  // A smaller count drops the last stops, a larger one appends left-aligned stops at 0 for SetTab
  // to fill. Counts outside 0 to MaxTabCount are clamped.
  tabs.resize(std::clamp(Value, 0, TParaAttributes::MaxTabCount),
              QTextOption::Tab(0, QTextOption::LeftTab));
  QTextBlockFormat change;
  change.setTabPositions(tabs);
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

void TParaAttributes::SetTab(int Index, int Value) {
  QList<QTextOption::Tab> tabs = SelectedBlockFormat(FRichEdit).tabPositions();
  if (Index < 0 || Index >= TParaAttributes::MaxTabCount) return;
  // Setting a stop past the end grows the list: index 3 with one stop present gives four, with 1
  // and 2 at position 0.
  if (Index >= tabs.size()) tabs.resize(Index + 1, QTextOption::Tab(0, QTextOption::LeftTab));
  tabs[Index] = QTextOption::Tab(TwipsToPixels(std::max(Value, 0)), QTextOption::LeftTab);
  QTextBlockFormat change;
  // The stops are one property holding the whole list, so every selected paragraph gets the first
  // one's list with this change, not just the single stop.
  change.setTabPositions(tabs);
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

int TParaAttributes::SpaceBefore() const {
  return PixelsToTwips(SelectedBlockFormat(FRichEdit).topMargin());
}

void TParaAttributes::SetSpaceBefore(int Value) {
  QTextBlockFormat change;
  change.setTopMargin(TwipsToPixels(std::max(Value, 0)));
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

int TParaAttributes::SpaceAfter() const {
  return PixelsToTwips(SelectedBlockFormat(FRichEdit).bottomMargin());
}

void TParaAttributes::SetSpaceAfter(int Value) {
  QTextBlockFormat change;
  change.setBottomMargin(TwipsToPixels(std::max(Value, 0)));
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

// Turns Qt's line height back into the rule numbers of SetLineSpacing: 0 single, 1 one and a half,
// 2 double, 3 at least, 4 exactly, 5 a multiple. The percentage is rounded before comparing, and
// one other than 100, 150 or 200 is rule 5.
int TParaAttributes::LineSpacingRule() const {
  const QTextBlockFormat format = SelectedBlockFormat(FRichEdit);
  switch (format.lineHeightType()) {
    case QTextBlockFormat::MinimumHeight: return 3;
    case QTextBlockFormat::FixedHeight: return 4;
    case QTextBlockFormat::ProportionalHeight: {
      const int percent = static_cast<int>(std::lround(format.lineHeight()));
      if (percent == 100) return 0;
      if (percent == 150) return 1;
      if (percent == 200) return 2;
      return 5;
    }
    default: return 0;
  }
}

int TParaAttributes::LineSpacing() const {
  const QTextBlockFormat format = SelectedBlockFormat(FRichEdit);
  // Rules 0 to 2 say everything by themselves, so their spacing is 0. Rules 3 and 4 return twips,
  // and rule 5 twentieths of a line.
  switch (LineSpacingRule()) {
    case 3:
    case 4: return PixelsToTwips(format.lineHeight());
    case 5: return static_cast<int>(std::lround(format.lineHeight() / 5));
    default: return 0;
  }
}

void TParaAttributes::SetLineSpacing(int Rule, int Spacing) {
  QTextBlockFormat change;
  switch (Rule) {
    case 1: change.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: change.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    case 3: change.setLineHeight(TwipsToPixels(Spacing), QTextBlockFormat::MinimumHeight); break;
    case 4: change.setLineHeight(TwipsToPixels(Spacing), QTextBlockFormat::FixedHeight); break;
    case 5:
      // Spacing counts twentieths of a line, each 5 percent: 24 becomes 120 percent and reads back
      // as rule 5 with 24. A value of 30 becomes 150 percent and reads back as rule 1.
      change.setLineHeight(std::max(Spacing, 1) * 5.0, QTextBlockFormat::ProportionalHeight);
      break;
    // Rule 0 and unknown rules go back to single spacing, ignoring Spacing.
    default: change.setLineHeight(0, QTextBlockFormat::SingleHeight); break;
  }
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(change); });
}

void TParaAttributes::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TParaAttributes*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // Copied before the edit, from the source's first selected paragraph, and merged into each
  // paragraph selected here.
  const QTextBlockFormat format = SelectedBlockFormat(source->FRichEdit);
  Change([&](QTextCursor& Cursor) { Cursor.mergeBlockFormat(format); });
  // Bullets follow as a second edit, through the code that creates or leaves lists in this
  // control's own document.
  SetNumbering(source->Numbering());
}
