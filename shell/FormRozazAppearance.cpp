// How the main window layers on the desktop: stay on top, the see-through surround of the
// video, whole-window translucency and the character set of the window's font. Stay on top
// and translucency come in a normal and a gamer pair; each handler acts only in its own view.

#include <algorithm>
#include <utility>

#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "framework/Edit.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FontCharsets.h"
#include "shell/FormRozaz.h"

namespace {

// Every pixel of exactly this colour is see-through while "Transparency" is on; the video
// panel around the live picture has it.
constexpr TColor kSeeThroughColor = 0xFFFBF1;

constexpr const char* kGamerViewOption = "Gamer View Enable";

}  // namespace

int TFormRozaz::TranslucencyToAlpha(double Percent) {
  return static_cast<int>((100 - Percent) * 255 * 0.01);
}

TFontCharset TFormRozaz::CharsetOfName(const std::string& Name) {
  for (const TFontCharsetName& entry : kFontCharsets)
    if (Name == entry.Name) return entry.Charset;
  return ANSI_CHARSET;
}

void TFormRozaz::ConnectWindowAppearance() {
  SetTransparentColorValue(kSeeThroughColor);
  fcPanelVideo->SetColor(kSeeThroughColor);

  using TChange = void (TFormRozaz::*)(TObject*);
  const std::pair<const char*, TChange> editors[] = {
      {"wwDBSpinEditTranslucent", &TFormRozaz::wwDBSpinEditTranslucentChange},
      {"wwDBSpinEditTranslucentGamer", &TFormRozaz::wwDBSpinEditTranslucentGamerChange},
      {"wwDBComboBoxCharSet", &TFormRozaz::wwDBComboBoxCharSetChange},
  };
  for (const auto& [name, handler] : editors) {
    auto* edit = dynamic_cast<TCustomEdit*>(FindComponent(name));
    if (edit) edit->OnChange = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  }
}

// Brings the window forward before raising it above the others; letting go of the top
// leaves the activation where it is.
void TFormRozaz::ApplyStayOnTop(const char* Key) {
  if (Options().Checked(Key)) {
    BringToFront();
    SetFormStyle(fsStayOnTop);
  } else {
    SetFormStyle(fsNormal);
  }
}

// The spin editor's value is held to its limits: a value typed past them (as "100" on the
// way to something else) would otherwise make the window invisible.
int TFormRozaz::TranslucencyAlpha(const char* SpinName) {
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(FindComponent(SpinName));
  if (!spin) return AlphaBlendValue();
  double percent = spin->Value();
  if (spin->MinValue != 0 || spin->MaxValue != 0)
    percent = std::clamp(percent, spin->MinValue, spin->MaxValue);
  return TranslucencyToAlpha(percent);
}

void TFormRozaz::ApplyTranslucencyValue(const char* SwitchKey, const char* SpinName) {
  if (Options().Checked(SwitchKey)) SetAlphaBlendValue(TranslucencyAlpha(SpinName));
}

void TFormRozaz::InspectorOptionsItems1Items8ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  if (Options().Checked(kGamerViewOption)) return;
  ApplyStayOnTop("Always on top");
}

void TFormRozaz::InspectorOptionsItems12Items3ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  if (!Options().Checked(kGamerViewOption)) return;
  ApplyStayOnTop("Always on top Gamer");
}

void TFormRozaz::InspectorOptionsItems1Items7ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  SetTransparentColor(Options().Checked("Transparency"));
}

void TFormRozaz::InspectorOptionsItems1Items6ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  if (Options().Checked(kGamerViewOption)) return;
  wwDBSpinEditTranslucentChange(nullptr);
  SetAlphaBlend(Options().Checked("Translucent"));
}

void TFormRozaz::wwDBSpinEditTranslucentChange(TObject*) {
  if (Options().Checked(kGamerViewOption)) return;
  ApplyTranslucencyValue("Translucent", "wwDBSpinEditTranslucent");
}

void TFormRozaz::InspectorOptionsItems12Items1ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  if (!Options().Checked(kGamerViewOption)) return;
  wwDBSpinEditTranslucentGamerChange(nullptr);
  SetAlphaBlend(Options().Checked("Translucent Gamer"));
}

void TFormRozaz::wwDBSpinEditTranslucentGamerChange(TObject*) {
  if (!Options().Checked(kGamerViewOption)) return;
  ApplyTranslucencyValue("Translucent Gamer", "wwDBSpinEditTranslucentGamer");
}

void TFormRozaz::wwDBComboBoxCharSetChange(TObject*) {
  auto* combo = dynamic_cast<TControl*>(FindComponent("wwDBComboBoxCharSet"));
  Font()->SetCharset(CharsetOfName(combo ? combo->Text() : std::string()));
  if (!FStarted) return;
  fcOutlookBar1->Invalidate();
  InspectorOptions->BeginUpdate();
  InspectorOptions->EndUpdate(true);
}
