// TwwCustomRichEdit: character and paragraph formats of the selection, highlighting, and
// lengths written in the control's measurement unit.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "dataaccess/wwRichEdit.h"
#include "framework/FontDialog.h"
#include "framework/GraphicsObjects.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "framework/Twips.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"

namespace {

constexpr TFontStyle StyleBits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

}  // namespace

// --- Character formats ---------------------------------------------------------------------

// The face name goes whole: a name cut short would pick another font or none.
void TwwCustomRichEdit::SetSelCharFormat(const std::string& FaceName, int Size, TColor Color,
                                         TFontStyles Style) {
  TTextAttributes* attributes = SelAttributes();
  attributes->SetName(FaceName);
  attributes->SetCharset(GetFontCharset(FaceName));
  attributes->SetSize(Size);
  attributes->SetStyle(Style);
  if (Color != clNone) attributes->SetColor(ColorToRGB(Color));
}

void TwwCustomRichEdit::SetSelStyleBit(int Kind, bool On) {
  if (Kind < 0 || Kind > 3) return;
  SelAttributes()->SetStyleBit(StyleBits[Kind], On);
}

void TwwCustomRichEdit::SetSelBold(bool Value) {
  StartEditing();
  SetSelStyleBit(0, Value);
}

void TwwCustomRichEdit::SetSelItalic(bool Value) {
  StartEditing();
  SetSelStyleBit(1, Value);
}

void TwwCustomRichEdit::SetSelUnderline(bool Value) {
  StartEditing();
  SetSelStyleBit(2, Value);
}

// The dialog starts from the selection's format; a colour left as it was is not applied, so
// a selection of several colours keeps them. A font confirmed as it was offered changes
// nothing: the offer shows the selection's first character, which a mixed selection does
// not share, and the record is not put into edit for it.
void TwwCustomRichEdit::ShowFontDialog() {
  if (!FFontDialog) return;
  const TColor before = SelAttributes()->Color();
  TFont* font = FFontDialog->Font();
  font->SetName(SelAttributes()->Name());
  font->SetStyle(SelAttributes()->Style());
  font->SetColor(before);
  font->SetSize(SelAttributes()->Size());
  font->SetPitch(SelAttributes()->Pitch());
  const std::string name = font->Name();
  const int size = font->Size();
  const TFontStyles style = font->Style();
  TFontDialogOptions options = FFontDialog->Options();
  if (UsesPrinterWidth())
    options.Include(fdWysiwyg);
  else
    options.Exclude(fdWysiwyg);
  FFontDialog->SetOptions(options);
  if (!FFontDialog->Execute()) return;
  if (font->Name() == name && font->Size() == size && font->Style() == style &&
      font->Color() == before)
    return;
  StartEditing();
  if (font->Color() == before) font->SetColor(clNone);
  SetSelCharFormat(font->Name(), font->Size(), font->Color(), font->Style());
}

// Installed families cover every script here, so a face keeps the control font's set.
int TwwCustomRichEdit::GetFontCharset(const std::string&) const { return Font()->Charset(); }

// --- Highlighting --------------------------------------------------------------------------

void TwwCustomRichEdit::SetSelBackColor(int Color) {
  if (Color == -1) {
    RemoveSelHighlight();
    Color = ColorToRGB(this->Color());
  }
  if (FRichEditVersion < 2) return;
  SelAttributes()->SetBackColor(Color);
  SetSelLength(0);
}

TColor TwwCustomRichEdit::GetSelBackColor() const {
  if (FRichEditVersion < 2) return ColorToRGB(Color());
  const TColor back = SelAttributes()->BackColor();
  return back == clNone ? ColorToRGB(Color()) : back;
}

namespace {

// Drops every \highlightN control word (and the one space ending it) from rich text; an
// escaped backslash before the word makes it the user's own text, which stays.
std::string WithoutHighlight(std::string Rtf) {
  const std::string word = "\\highlight";
  size_t at = 0;
  while ((at = Rtf.find(word, at)) != std::string::npos) {
    if (at > 0 && Rtf[at - 1] == '\\') {
      at += word.size();
      continue;
    }
    size_t end = at + word.size();
    while (end < Rtf.size() && std::isdigit(static_cast<unsigned char>(Rtf[end]))) ++end;
    if (end < Rtf.size() && Rtf[end] == ' ') ++end;
    Rtf.erase(at, end - at);
  }
  return Rtf;
}

}  // namespace

void TwwCustomRichEdit::RemoveSelHighlight() {
  TMemoryStream out;
  SaveSelectionToStream(&out);
  const std::string rtf = WithoutHighlight(std::string(out.Bytes().begin(), out.Bytes().end()));
  TMemoryStream in;
  in.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
  in.SetPosition(0);
  const bool plain = PlainText();
  SetPlainText(false);
  try {
    LoadSelectionFromStream(&in);
  } catch (...) {
    SetPlainText(plain);
    throw;
  }
  SetPlainText(plain);
}

// --- Paragraph formats ---------------------------------------------------------------------

void TwwCustomRichEdit::GetParaIndents(int& Offset, int& RightIndent, int& StartIndent) const {
  Offset = Paragraph()->Offset();
  RightIndent = Paragraph()->RightIndent();
  StartIndent = Paragraph()->FirstIndent();
}

namespace {

TParaAlignment AlignmentFromText(const std::string& Text) {
  const TwwRichEditParagraphDlg* texts = GlobalIntl()->RichEdit()->ParagraphDialog();
  if (Text == texts->AlignLeft) return paLeftJustify;
  if (Text == texts->AlignRight) return paRightJustify;
  if (Text == texts->AlignJustify) return paJustify;
  return paCenterJustify;
}

}  // namespace

void TwwCustomRichEdit::SetParaFormat(uint16_t Mask, const std::string& AlignmentText, bool Bullet,
                                      int Offset, int RightIndent, int StartIndent, int TabCount,
                                      const int* Tabs, int SpaceBefore, int SpaceAfter,
                                      int LineSpacing, int LineSpacingRule) {
  StartEditing();
  TParaAttributes* para = Paragraph();
  auto has = [Mask](int Bit) { return (Mask & (1u << Bit)) != 0; };
  if (has(0)) para->SetAlignment(AlignmentFromText(AlignmentText));
  if (has(1)) para->SetNumbering(Bullet ? nsBullet : nsNone);
  // The other lines start relative to the first, so the first is placed before them.
  if (has(4)) para->SetFirstIndent(StartIndent);
  if (has(2)) para->SetOffset(Offset);
  if (has(3)) para->SetRightIndent(RightIndent);
  if (has(5)) {
    const int count = std::clamp(TabCount, 0, TParaAttributes::MaxTabCount);
    para->SetTabCount(count);
    for (int i = 0; i < count; ++i) para->SetTab(i, Tabs[i]);
  }
  if (FRichEditVersion < 2) return;
  if (has(6)) para->SetSpaceBefore(SpaceBefore);
  if (has(7)) para->SetSpaceAfter(SpaceAfter);
  if (!has(8)) return;
  // One and a half and double lines go as twentieths of a single line.
  if (LineSpacingRule == 1)
    para->SetLineSpacing(5, 30);
  else if (LineSpacingRule == 2)
    para->SetLineSpacing(5, 40);
  else
    para->SetLineSpacing(LineSpacingRule, LineSpacing);
}

void TwwCustomRichEdit::SetBullet(bool Value) {
  StartEditing();
  if (Value)
    SetParaFormat(6, "", true, 720, 0, 0, 0, nullptr, 0, 0, 0, 0);
  else
    Paragraph()->SetNumbering(nsNone);
}

// --- Lengths -------------------------------------------------------------------------------

std::string TwwCustomRichEdit::FormatUnits(double Value) const {
  return FloatToStr(Value) + (FMeasurementUnits == muCentimeters ? " cm" : "''");
}

// The value moves two thirds of a step away from zero, then snaps toward zero onto the grid.
std::string TwwCustomRichEdit::FormatUnitsRounded(int Denominator, double Value) const {
  if (Denominator == 0) Denominator = FMeasurementUnits == muCentimeters ? 20 : 8;
  Value += (Value < 0 ? -1 : 1) / (1.5 * Denominator);
  int64_t thousandths = static_cast<int64_t>(std::trunc(Value * 1000));
  const int step = 1000 / Denominator;
  if (step != 0) thousandths -= thousandths % step;
  return FormatUnits(static_cast<double>(thousandths) / 1000);
}

int TwwCustomRichEdit::UnitsTextToTwips(const std::string& Text) const {
  std::string number = Text;
  TrimRightSet(number, LengthUnitChars);
  double twips = StrToFloat(number) * TwipsPerInch;
  if (FMeasurementUnits == muCentimeters) twips /= CentimetresPerInch;
  return static_cast<int>(std::trunc(twips));
}

double TwwCustomRichEdit::TwipsToUnits(int Twips) const {
  double units = static_cast<double>(Twips) / TwipsPerInch;
  if (FMeasurementUnits == muCentimeters) units *= CentimetresPerInch;
  return std::round(units * 100) / 100;
}
