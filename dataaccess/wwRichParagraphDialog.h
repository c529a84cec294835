#pragma once
// The paragraph dialog of the rich edit: alignment, indents (left, right, first line),
// spacing before and after the paragraph and the line spacing of the selection's
// paragraphs, in the control's measurement unit. Nothing is applied unless it closes with
// OK; a value that is not a measure within 22 inches keeps it open on that field.

#include <string>

#include "framework/Form.h"

class TBevel;
class TButton;
class TCustomEdit;
class TLabel;
class TPanel;
class TwwCustomRichEdit;
class TwwDBComboBox;

class TwwRichParagraphDialog : public TForm {
  FW_CLASS(TwwRichParagraphDialog, TForm)
 public:
  explicit TwwRichParagraphDialog(TComponent* AOwner);

  // The control being formatted (not owned).
  TwwCustomRichEdit* RichEdit = nullptr;

  TButton* OKBtn;
  TButton* CancelBtn;
  TPanel* Panel1;
  TLabel* Label4;
  TwwDBComboBox* AlignmentCombo;
  TLabel* GroupBox1;
  TBevel* Bevel1;
  TLabel* Label1;
  TCustomEdit* LeftEdit;
  TLabel* Label2;
  TCustomEdit* RightEdit;
  TLabel* Label3;
  TCustomEdit* FirstLineEdit;
  TLabel* SpacingGroup;
  TBevel* Bevel2;
  TLabel* BeforeParagraphLabel;
  TCustomEdit* BeforeParagraphEdit;
  TLabel* AfterParagraphLabel;
  TCustomEdit* AfterParagraphEdit;
  TLabel* WithinParagraphLabel;
  // Index = line-spacing rule: single, 1.5 lines, double, at least, exactly, multiple.
  TwwDBComboBox* LineSpacingComboBox;
  TLabel* WithinParagraphAt;
  TCustomEdit* WithinParagraphEdit;

  // Captions, items and hints from the library's texts.
  void ApplyIntlTexts();
  // Fills the fields from the control's current paragraph.
  void ReadParagraph();
  // Applies the fields to the control's selection.
  void ApplyParagraph();

  // Handlers.
  void OKClick(TObject* Sender);
  void LineSpacingComboBoxChange(TObject* Sender);
  void WithinParagraphEditKeyPress(TObject* Sender, char& Key);

 private:
  TLabel* AddLabel(const std::string& Caption, int Left, int Top, TCustomEdit* FocusControl);
  TCustomEdit* AddEdit(int Left, int Top, int Width, int TabOrder);
  // The measure text of a length: snapped to eighths of an inch or twentieths of a
  // centimetre (Denominator 0), or to hundredths.
  std::string MeasureText(int Twips, int Denominator) const;
  // A measure typed: its number (the unit's letters behind it left out) within 22 inches
  // either way; an empty field counts as 0.
  bool IsValidMeasure(const std::string& Text) const;
  int TwipsOf(const std::string& Text) const;
  int LineSpacingValue(int Rule) const;
  void SetRule(int Rule);

  bool FSettingRule = false;
};

// Whether a number typed in the control's unit is a length within 22 inches either way.
bool IsWithinLimit(const TwwCustomRichEdit* RichEdit, const std::string& Number);

// Runs the dialog on the control's selection; true when confirmed (the format applied).
bool ExecuteParagraphDialog(TwwCustomRichEdit* RichEdit);
