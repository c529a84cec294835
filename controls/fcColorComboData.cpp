// The colour combo bound to a field: an integer field holds the colour's value, any other
// field the colour's name as the combo shows it.

#include "controls/fcColorCombo.h"
#include "controls/fcCommon.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/db/DataLink.h"
#include "framework/db/Fields.h"

bool TfcCustomColorCombo::IsIntegerField() const {
  return dynamic_cast<const TIntegerField*>(Field()) != nullptr;
}

TAlignment TfcCustomColorCombo::UnboundAlignment() const {
  const TField* field = Field();
  if (!field) return FUnboundAlignment;
  return dynamic_cast<const TStringField*>(field) ? field->Alignment() : taLeftJustify;
}

std::string TfcCustomColorCombo::FieldColorText() {
  const TField* field = Field();
  if (!IsIntegerField()) return field->Text();
  std::string text;
  if (!field->IsNull()) ColorToText(static_cast<TColor>(field->AsInteger()), text);
  return text;
}

// A row's own colour goes before its name read as RGB text: the row that stands for None
// without a None entry is named "RGB: 255, 255, 255" but holds clNone, not white.
TColor TfcCustomColorCombo::ColorOfText() {
  const std::string text = Text();
  if (text.empty()) return NoColor;
  const int row = RowNamed(text);
  if (row >= 0) return ColorList()->GetItemColor(row);
  TColor color = NoColor;
  if (fcRGBTextToColor(text, color)) return color;
  return FSelectedColor;
}

void TfcCustomColorCombo::DataChange(TObject* Sender) {
  const TField* field = Field();
  if (!field) {
    TfcCustomCombo::DataChange(Sender);
    SetColorIndex(-1);
    FSelectedColor = NoColor;
    Invalidate();
    return;
  }
  const std::string text = FieldColorText();
  SetText(text);
  const int row = RowNamed(text);
  SetColorIndex(row);
  TColor color = NoColor;
  if (IsIntegerField() && !field->IsNull())
    color = static_cast<TColor>(field->AsInteger());
  else if (row >= 0)
    color = ColorList()->GetItemColor(row);
  else
    fcRGBTextToColor(text, color);
  FSelectedColor = color;
  if (row < 0) ShowEditCaret();
  Invalidate();
}

void TfcCustomColorCombo::UpdateData(TObject* Sender) {
  TField* field = Field();
  if (IsIntegerField()) {
    const TColor color = ColorOfText();
    if (color == NoColor) {
      if (!field->IsNull()) field->Clear();
    } else if (field->IsNull() || field->AsInteger() != color) {
      field->SetAsInteger(color);
    }
  } else if (Text().empty()) {
    if (!field->IsNull()) field->Clear();
  } else if (field->Text() != Text()) {
    field->SetText(Text());
  }
}

// In a grid a number typed or pasted into a bound combo stands for the colour of that value.
void TfcCustomColorCombo::CMTextChanged(TMessage& Message) {
  int number = 0;
  if (Field() && fcIsInGrid(this) && TryStrToInt(Text(), number)) {
    std::string text;
    ColorToText(static_cast<TColor>(number), text);
    SetText(text);
    return;
  }
  TfcCustomCombo::CMTextChanged(Message);
}
