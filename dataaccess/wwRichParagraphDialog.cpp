/*
 * Builds a modal form in code, fills it from a rich edit's current paragraph and writes the fields
 * back in one SetParaFormat call after OK. ExecuteParagraphDialog drives it: it sets the control,
 * then the texts, then the values, and this order matters because the texts refill the combo boxes
 * that the values select from. Lengths are twips in the control and text in its measurement unit
 * in the fields. The line-spacing rule and its value field influence each other through their
 * handlers, and FSettingRule keeps a rule set by code from overwriting the value.
 */
#include "dataaccess/wwRichParagraphDialog.h"

#include <cmath>
#include <memory>

#include "dataaccess/wwRichEdit.h"
#include "framework/Application.h"
#include "framework/Bevel.h"
#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/Label.h"
#include "framework/Panel.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"

namespace {

constexpr int LimitTwips = 31680;  // 22 inches

// The order must match the items of LineSpacingComboBox: the item index is used as the rule, both
// when it is read from the paragraph and when it goes to SetParaFormat.
enum TLineSpacingRule { lsSingle, lsOneAndHalf, lsDouble, lsAtLeast, lsExactly, lsMultiple };

TButton* AddButton(TForm* Form, int Left, TModalResult Result, int TabOrder) {
  auto* button = new TButton(Form);
  button->SetParent(Form);
  button->SetBounds(Left, 200, 75, 25);
  button->SetModalResult(Result);
  button->SetTabOrder(TabOrder);
  return button;
}

TwwDBComboBox* AddCombo(TWinControl* Parent, TComponent* Owner, int Left, int Top, int Width,
                        int TabOrder) {
  auto* combo = new TwwDBComboBox(Owner);
  combo->SetParent(Parent);
  combo->SetBounds(Left, Top, Width, combo->Height());
  combo->SetStyle(csDropDownList);
  combo->SetTabOrder(TabOrder);
  return combo;
}

TBevel* AddBevel(TWinControl* Parent, TComponent* Owner, int Left, int Top, int Width) {
  auto* bevel = new TBevel(Owner);
  bevel->SetParent(Parent);
  bevel->SetBounds(Left, Top, Width, 2);
  return bevel;
}

}  // namespace

// The number as a length within 22 inches either way (compared before it becomes twips, so
// that no number is too large to convert).
bool IsWithinLimit(const TwwCustomRichEdit* RichEdit, const std::string& Number) {
  // Number must be non-empty and a valid number here; the callers test that first.
  double inches = StrToFloat(Number);
  if (RichEdit->MeasurementUnits() == muCentimeters) inches /= 2.537;
  // Less than one twip over the limit still passes: 22 inches give 31680 and 22.0005 give
  // 31680.72, while 22.001 give 31681.44 and fail.
  return std::fabs(inches) * 1440 < LimitTwips + 1;
}

// RichEdit is still null while this runs, so nothing here may depend on the control. The captions
// and items are defaults that ApplyIntlTexts replaces, and the form owns every control made here.
TwwRichParagraphDialog::TwwRichParagraphDialog(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetCaption("Paragraph");
  SetClientWidth(331);
  SetClientHeight(229);
  SetPosition(poScreenCenter);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  OKBtn = AddButton(this, 166, mrOk, 0);
  OKBtn->SetCaption("&OK");
  OKBtn->SetDefault(true);
  OKBtn->OnClick = [this](TObject* Sender) { OKClick(Sender); };
  CancelBtn = AddButton(this, 248, mrCancel, 1);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetCancel(true);
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetBounds(6, 8, 321, 185);
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);
  Panel1->SetTabOrder(2);

  AlignmentCombo = AddCombo(Panel1, this, 72, 9, 89, 0);
  AlignmentCombo->DropDownCount = 8;
  for (const char* item : {"Left", "Center", "Right"}) AlignmentCombo->Items()->Add(item);
  Label4 = AddLabel("Ali&gnment", 8, 12, nullptr);
  GroupBox1 = AddLabel("Indentation", 7, 41, nullptr);
  Bevel1 = AddBevel(Panel1, this, 68, 48, 250);
  // Each edit is made before its label, since AddLabel links the label to a field that already
  // exists.
  LeftEdit = AddEdit(72, 59, 65, 1);
  Label1 = AddLabel("&Left:", 19, 62, LeftEdit);
  RightEdit = AddEdit(192, 59, 65, 2);
  Label2 = AddLabel("&Right:", 157, 62, RightEdit);
  Label2->SetAlignment(taRightJustify);
  FirstLineEdit = AddEdit(72, 85, 65, 3);
  Label3 = AddLabel("First line:", 19, 88, FirstLineEdit);
  SpacingGroup = AddLabel("Spacing", 7, 111, nullptr);
  Bevel2 = AddBevel(Panel1, this, 54, 118, 263);
  BeforeParagraphEdit = AddEdit(72, 127, 57, 4);
  BeforeParagraphLabel = AddLabel("&Before:", 19, 130, BeforeParagraphEdit);
  AfterParagraphEdit = AddEdit(72, 153, 57, 5);
  AfterParagraphLabel = AddLabel("Aft&er:", 19, 156, AfterParagraphEdit);
  LineSpacingComboBox = AddCombo(Panel1, this, 152, 154, 81, 6);
  for (const char* item : {"Single", "1.5 Lines", "Double", "At least", "Exactly", "Multiple"})
    LineSpacingComboBox->Items()->Add(item);
  LineSpacingComboBox->OnChange = [this](TObject* Sender) { LineSpacingComboBoxChange(Sender); };
  WithinParagraphLabel = AddLabel("Li&ne spacing:", 153, 138, nullptr);
  WithinParagraphEdit = AddEdit(240, 153, 65, 7);
  WithinParagraphEdit->OnKeyPress = [this](TObject* Sender, char& Key) {
    WithinParagraphEditKeyPress(Sender, Key);
  };
  WithinParagraphAt = AddLabel("&At", 241, 138, WithinParagraphEdit);
  SetActiveControl(AlignmentCombo);
}

TLabel* TwwRichParagraphDialog::AddLabel(const std::string& Caption, int Left, int Top,
                                         TCustomEdit* FocusControl) {
  auto* label = new TLabel(this);
  label->SetParent(Panel1);
  label->SetBounds(Left, Top, label->Width(), label->Height());
  label->SetCaption(Caption);
  label->SetFocusControl(FocusControl);
  return label;
}

TCustomEdit* TwwRichParagraphDialog::AddEdit(int Left, int Top, int Width, int TabOrder) {
  auto* edit = new TCustomEdit(this);
  edit->SetParent(Panel1);
  edit->SetBounds(Left, Top, Width, edit->Height());
  edit->SetTabOrder(TabOrder);
  return edit;
}

// Needs RichEdit, whose options decide about hints and justification. It empties both combo boxes,
// so ReadParagraph has to come after it or its selections would be lost.
void TwwRichParagraphDialog::ApplyIntlTexts() {
  const TwwIntl* intl = GlobalIntl();
  const TwwRichEditParagraphDlg* texts = intl->RichEdit()->ParagraphDialog();
  OKBtn->SetCaption(intl->BtnOKCaption);
  CancelBtn->SetCaption(intl->BtnCancelCaption);
  SetCaption(texts->ParagraphDlgCaption);
  GroupBox1->SetCaption(texts->IndentationGroupBoxCaption);
  Label1->SetCaption(texts->LeftEditCaption);
  Label2->SetCaption(texts->RightEditCaption);
  Label3->SetCaption(texts->FirstLineEditCaption);
  Label4->SetCaption(texts->AlignmentCaption);
  SpacingGroup->SetCaption(texts->SpacingGroupCaption);
  BeforeParagraphLabel->SetCaption(texts->BeforeParagraphCaption);
  AfterParagraphLabel->SetCaption(texts->AfterParagraphCaption);
  WithinParagraphLabel->SetCaption(texts->WithinParagraphCaption);
  WithinParagraphAt->SetCaption(texts->WithinParagraphAtCaption);
  const TwwRichEditOptions options = RichEdit->EditorOptions();
  if (options.Contains(reoShowHints)) {
    const std::pair<TWinControl*, std::string> hints[] = {{LeftEdit, texts->LeftEditHint},
                                                          {RightEdit, texts->RightEditHint},
                                                          {FirstLineEdit, texts->FirstLineEditHint},
                                                          {AlignmentCombo, texts->AlignmentHint}};
    for (const auto& [control, hint] : hints) {
      control->SetHint(hint);
      control->SetShowHint(true);
    }
  }
  TStrings* alignments = AlignmentCombo->Items();
  alignments->Clear();
  alignments->Add(texts->AlignLeft);
  alignments->Add(texts->AlignCenter);
  alignments->Add(texts->AlignRight);
  if (options.Contains(reoShowJustifyButton)) alignments->Add(texts->AlignJustify);
  AlignmentCombo->RefillDropDownList();
  const std::pair<std::string, const char*> rules[] = {
      {texts->SpacingSingle, "Single"},   {texts->Spacing1_5, "1.5 Lines"},
      {texts->SpacingDouble, "Double"},   {texts->SpacingAtLeast, "At least"},
      {texts->SpacingExactly, "Exactly"}, {texts->SpacingMultiple, "Multiple"}};
  TStrings* spacing = LineSpacingComboBox->Items();
  spacing->Clear();
  // An empty text falls back to the English one rather than being left out, so that each item
  // keeps the index of its rule.
  for (const auto& [text, fallback] : rules) spacing->Add(text.empty() ? fallback : text);
}

// --- Reading and applying the paragraph ----------------------------------------------------

std::string TwwRichParagraphDialog::MeasureText(int Twips, int Denominator) const {
  return RichEdit->FormatUnitsRounded(Denominator, RichEdit->TwipsToUnits(Twips));
}

void TwwRichParagraphDialog::ReadParagraph() {
  int offset = 0, right = 0, start = 0;
  RichEdit->GetParaIndents(offset, right, start);
  // The control keeps the first line's indent (start) and the distance of the later lines from it
  // (offset); the dialog shows the later lines' indent and the first line relative to it. With
  // start 360 and offset 360 the left field shows 720 twips, half an inch, and the first line
  // -360, a quarter inch to the left.
  LeftEdit->SetText(MeasureText(start + offset, 0));
  FirstLineEdit->SetText(MeasureText(-offset, 0));
  RightEdit->SetText(MeasureText(right, 0));
  const TParaAttributes* paragraph = RichEdit->Paragraph();
  const TwwRichEditParagraphDlg* texts = GlobalIntl()->RichEdit()->ParagraphDialog();
  // Alignment is chosen by its text, not by index, as ApplyParagraph hands the same text to
  // SetParaFormat.
  switch (paragraph->Alignment()) {
    case paJustify: AlignmentCombo->SetText(texts->AlignJustify); break;
    case paLeftJustify: AlignmentCombo->SetText(texts->AlignLeft); break;
    case paRightJustify: AlignmentCombo->SetText(texts->AlignRight); break;
    case paCenterJustify: AlignmentCombo->SetText(texts->AlignCenter); break;
  }
  // Held until all spacing fields are filled, so that selecting the rule does not let
  // LineSpacingComboBoxChange replace the value with the usual one.
  FSettingRule = true;
  if (RichEdit->RichEditVersion() >= 2) {
    BeforeParagraphEdit->SetText(MeasureText(paragraph->SpaceBefore(), 100));
    AfterParagraphEdit->SetText(MeasureText(paragraph->SpaceAfter(), 100));
    const int rule = paragraph->LineSpacingRule();
    LineSpacingComboBox->SetItemIndex(rule);
    // A multiple is kept in twentieths of a line, so 30 shows as 1.5; at least and exactly are
    // lengths in twips, and the first three rules show no value.
    if (rule == lsMultiple)
      WithinParagraphEdit->SetText(FloatToStr(paragraph->LineSpacing() / 20.0));
    else if (rule == lsAtLeast || rule == lsExactly)
      WithinParagraphEdit->SetText(MeasureText(paragraph->LineSpacing(), 100));
    else
      WithinParagraphEdit->SetText("");
  } else {
    // The first version's paragraphs have no spacing.
    for (TCustomEdit* edit : {BeforeParagraphEdit, AfterParagraphEdit}) {
      // ApplyParagraph still reads the disabled fields, so they get values that mean no spacing: 0
      // before, 0 after and single lines with an empty value.
      edit->SetText("0");
      edit->SetEnabled(false);
    }
    WithinParagraphEdit->SetText("");
    WithinParagraphEdit->SetEnabled(false);
    LineSpacingComboBox->SetItemIndex(lsSingle);
    LineSpacingComboBox->SetEnabled(false);
  }
  FSettingRule = false;
}

int TwwRichParagraphDialog::TwipsOf(const std::string& Text) const {
  std::string number = Text;
  // The unit's letters are cut off first; a field with nothing left is 0 and never reaches
  // UnitsTextToTwips.
  TrimRightSet(number, LengthUnitChars);
  return number.empty() ? 0 : RichEdit->UnitsTextToTwips(number);
}

// Multiple goes as twentieths of a line (a value that is no number as one line); the
// other rules take a length.
int TwwRichParagraphDialog::LineSpacingValue(int Rule) const {
  std::string text = WithinParagraphEdit->Text();
  if (Rule != lsMultiple) return TwipsOf(text);
  TrimRightSet(text, LengthUnitChars);
  double lines = 0;
  if (text.empty() || !TryStrToFloat(text, lines)) return 20;
  // Rounded to the nearest twentieth: 1.5 lines give 30, 1.26 lines give 25.
  return static_cast<int>(std::lround(lines * 20));
}

// The typed first line counts from the left indent; the lines after the first keep the
// left indent typed, also when the first line hangs out further than that.
void TwwRichParagraphDialog::ApplyParagraph() {
  // Undoes the split made by ReadParagraph: left 720 and first line -360 go out as offset 360 and
  // start 360, the pair they were read from.
  const int firstLine = TwipsOf(FirstLineEdit->Text());
  const int left = TwipsOf(LeftEdit->Text());
  const int rule = LineSpacingComboBox->ItemIndex();
  // Bit 0x20, with which the tab dialog applies its stops, is left out; the tab arguments are a
  // count of 0 and no array.
  constexpr uint16_t mask = 0x1 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100;
  RichEdit->SetParaFormat(mask, AlignmentCombo->Text(), false, -firstLine,
                          TwipsOf(RightEdit->Text()), firstLine + left, 0, nullptr,
                          TwipsOf(BeforeParagraphEdit->Text()), TwipsOf(AfterParagraphEdit->Text()),
                          LineSpacingValue(rule), rule);
}

// --- Handlers ------------------------------------------------------------------------------

bool TwwRichParagraphDialog::IsValidMeasure(const std::string& Text) const {
  std::string number = Text;
  TrimRightSet(number, LengthUnitChars);
  if (!IsFloatText(number)) return false;
  if (number.empty()) return true;
  return IsWithinLimit(RichEdit, number);
}

void TwwRichParagraphDialog::OKClick(TObject*) {
  // The fields are tested in this order and the first bad one stops the closing. The line-spacing
  // value may be empty; otherwise it is held to the same range as a length, under multiple too.
  for (TCustomEdit* edit : {LeftEdit, FirstLineEdit, RightEdit, BeforeParagraphEdit,
                            AfterParagraphEdit, WithinParagraphEdit}) {
    if (edit == WithinParagraphEdit && edit->Text().empty()) continue;
    if (IsValidMeasure(edit->Text())) continue;
    if (edit->CanFocus()) edit->SetFocus();
    // Without this the button's mrOk would close the dialog and the bad value would be applied.
    SetModalResult(mrNone);
    return;
  }
}

void TwwRichParagraphDialog::SetRule(int Rule) {
  // The guard keeps LineSpacingComboBoxChange from answering the new index, which would overwrite
  // the value field while the user types in it.
  FSettingRule = true;
  LineSpacingComboBox->SetItemIndex(Rule);
  FSettingRule = false;
}

// Choosing a rule gives its usual value: none for single, 1.5 and double lines, a sixth of
// an inch for at least and exactly, one line for multiple.
void TwwRichParagraphDialog::LineSpacingComboBoxChange(TObject*) {
  if (FSettingRule) return;
  const int rule = LineSpacingComboBox->ItemIndex();
  if (rule == lsAtLeast || rule == lsExactly) {
    double sixth = 1.0 / 6;
    if (RichEdit->MeasurementUnits() == muCentimeters) sixth *= 2.537;
    // Rounded to hundredths: 1/6 shows as 0.17 inches, or 0.42 centimetres from 0.4228.
    WithinParagraphEdit->SetText(RichEdit->FormatUnits(std::round(sixth * 100) / 100));
  } else {
    WithinParagraphEdit->SetText(rule == lsMultiple ? "1" : "");
  }
}

// A value typed under a rule that takes none makes it a multiple of lines.
void TwwRichParagraphDialog::WithinParagraphEditKeyPress(TObject*, char&) {
  // The rule is switched as the key comes in and the key itself is left alone, so it still reaches
  // the field. At least, exactly and multiple keep their rule, as does an index of -1.
  const int rule = LineSpacingComboBox->ItemIndex();
  if (rule >= lsSingle && rule <= lsDouble) SetRule(lsMultiple);
}

bool ExecuteParagraphDialog(TwwCustomRichEdit* RichEdit) {
  // Application is the owner, but the unique_ptr deletes the dialog on every way out, including an
  // exception.
  auto dialog = std::make_unique<TwwRichParagraphDialog>(Application);
  dialog->RichEdit = RichEdit;
  dialog->ApplyIntlTexts();
  dialog->ReadParagraph();
  if (dialog->ShowModal() != mrOk) return false;
  dialog->ApplyParagraph();
  return true;
}

bool TwwCustomRichEdit::ShowParagraphDialog() { return ExecuteParagraphDialog(this); }
