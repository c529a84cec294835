/*
 * Settles the colour choice in one of two ways: AnswerDialog may take the request, with the colour
 * passed both ways as hexadecimal text, and otherwise a Qt dialog runs modally. Either path writes
 * FColor only on acceptance, so a cancel keeps the old colour.
 */
#include "framework/ColorDialog.h"

#include <QColorDialog>

#include "framework/Dialogs.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/QtApplication.h"
#include "framework/internal/QtColor.h"

TColorDialog::TColorDialog(TComponent* AOwner)
    : TComponent(AOwner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

void TColorDialog::SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }

bool TColorDialog::Execute() {
  std::string value = "$" + IntToHex(ColorToRGB(FColor) & 0xFFFFFF, 6);
  TDialogRequest request{dkColorDialog, "Color", "", MB_OKCANCEL, nullptr, nullptr, &value};
  int answer = IDCANCEL;
  if (AnswerDialog(request, answer)) {
    if (answer != IDOK) return false;
    FColor = StringToColor(value);
    return true;
  }
  EnsureQtApplication();
  for (int i = 0; i < 16; ++i) {
    const std::string text =
        FCustomColors->Values(std::string("Color") + static_cast<char>('A' + i));
    int color = 0;
    // Slot i belongs to the name "Color" plus the letter 'A' + i, so i = 2 reads ColorC; text that
    // does not parse leaves that Qt slot alone.
    if (TryStrToInt("$" + Trim(text), color)) QColorDialog::setCustomColor(i, ToQColor(color));
  }
  QColorDialog dialog(ToQColor(FColor));
  dialog.setWindowTitle("Color");
  OwnModalDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  FColor = FromQColor(dialog.selectedColor());
  return true;
}
