// The published handlers of the image-effect rows and editors of both groups: each only
// names its group and effect for the family in ImageEffectSettings.cpp. The rows find theirs
// by name through the option handler table; the editors are bound here.

#include <string>
#include <utility>
#include <vector>

#include "framework/Edit.h"
#include "inspector/wwDBComboDlg.h"
#include "shell/FormRozaz.h"

namespace {

using TEditorChange = void (TFormRozaz::*)(TObject*);

const std::pair<const char*, TEditorChange> kEditorChanges[] = {
    {"fcColorComboImageEffects", &TFormRozaz::fcColorComboImageEffectsChange},
    {"fcColorComboImageEffectsTint", &TFormRozaz::fcColorComboImageEffectsTintChange},
    {"wwDBSpinEditRotationAngle", &TFormRozaz::wwDBSpinEditRotationAngleChange},
    {"wwDBSpinEditRotationCenterX", &TFormRozaz::wwDBSpinEditRotationCenterXChange},
    {"wwDBSpinEditRotationCenterY", &TFormRozaz::wwDBSpinEditRotationCenterYChange},
    {"wwDBSpinEditAlphaBlend", &TFormRozaz::wwDBSpinEditAlphaBlendChange},
    {"wwDBSpinEditImageEffectsContrast", &TFormRozaz::wwDBSpinEditImageEffectsContrastChange},
    {"wwDBSpinEditImageEffectsLightness", &TFormRozaz::wwDBSpinEditImageEffectsLightnessChange},
    {"wwDBSpinEditImageEffectsSaturation", &TFormRozaz::wwDBSpinEditImageEffectsSaturationChange},
    {"wwDBSpinEditImageEffectsSharpen", &TFormRozaz::wwDBSpinEditImageEffectsSharpenChange},
    {"wwDBSpinEditImageEffectsSponge", &TFormRozaz::wwDBSpinEditImageEffectsSpongeChange},
    {"wwDBSpinEditImageEffectsGaussianBlur",
     &TFormRozaz::wwDBSpinEditImageEffectsGaussianBlurChange},
    {"wwDBSpinEditWaveRatio", &TFormRozaz::wwDBSpinEditWaveRatioChange},
    {"wwDBSpinEditWaveXDiv", &TFormRozaz::wwDBSpinEditWaveXDivChange},
    {"wwDBSpinEditWaveYDiv", &TFormRozaz::wwDBSpinEditWaveYDivChange},
    {"fcColorComboImageImageEffects", &TFormRozaz::fcColorComboImageImageEffectsChange},
    {"fcColorComboImageImageEffectsTint", &TFormRozaz::fcColorComboImageImageEffectsTintChange},
    {"wwDBSpinEditImageRotationAngle", &TFormRozaz::wwDBSpinEditImageRotationAngleChange},
    {"wwDBSpinEditImageRotationCenterX", &TFormRozaz::wwDBSpinEditImageRotationCenterXChange},
    {"wwDBSpinEditImageRotationCenterY", &TFormRozaz::wwDBSpinEditImageRotationCenterYChange},
    {"wwDBSpinEditImageAlphaBlend", &TFormRozaz::wwDBSpinEditImageAlphaBlendChange},
    {"wwDBSpinEditImageImageEffectsContrast",
     &TFormRozaz::wwDBSpinEditImageImageEffectsContrastChange},
    {"wwDBSpinEditImageImageEffectsLightness",
     &TFormRozaz::wwDBSpinEditImageImageEffectsLightnessChange},
    {"wwDBSpinEditImageImageEffectsSaturation",
     &TFormRozaz::wwDBSpinEditImageImageEffectsSaturationChange},
    {"wwDBSpinEditImageImageEffectsSharpen",
     &TFormRozaz::wwDBSpinEditImageImageEffectsSharpenChange},
    {"wwDBSpinEditImageImageEffectsSponge", &TFormRozaz::wwDBSpinEditImageImageEffectsSpongeChange},
    {"wwDBSpinEditImageImageEffectsGaussianBlur",
     &TFormRozaz::wwDBSpinEditImageImageEffectsGaussianBlurChange},
    {"wwDBSpinImageEditWaveRatio", &TFormRozaz::wwDBSpinImageEditWaveRatioChange},
    {"wwDBSpinImageEditWaveXDiv", &TFormRozaz::wwDBSpinImageEditWaveXDivChange},
    {"wwDBSpinImageEditWaveYDiv", &TFormRozaz::wwDBSpinImageEditWaveYDivChange},
};

}  // namespace

const std::vector<std::pair<std::string, TFormRozaz::TItemChangedMethod>>&
TFormRozaz::ImageEffectRowHandlers() {
  static const std::vector<std::pair<std::string, TItemChangedMethod>> handlers = {
      {"InspectorOptionsItems10Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items0ItemChanged},
      {"InspectorOptionsItems10Items1ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items1ItemChanged},
      {"InspectorOptionsItems10Items2ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items2ItemChanged},
      {"InspectorOptionsItems10Items3ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items3ItemChanged},
      {"InspectorOptionsItems10Items4ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items4ItemChanged},
      {"InspectorOptionsItems10Items7ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items7ItemChanged},
      {"InspectorOptionsItems10Items8ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items8ItemChanged},
      {"InspectorOptionsItems10Items9ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items9ItemChanged},
      {"InspectorOptionsItems10Items10ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items10ItemChanged},
      {"InspectorOptionsItems10Items11ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items11ItemChanged},
      {"InspectorOptionsItems10Items12ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items12ItemChanged},
      {"InspectorOptionsItems10Items13ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items13ItemChanged},
      {"InspectorOptionsItems10Items14ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items14ItemChanged},
      {"InspectorOptionsItems10Items15ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items15ItemChanged},
      {"InspectorOptionsItems10Items3Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items3Items0ItemChanged},
      {"InspectorOptionsItems10Items3Items1ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items3Items1ItemChanged},
      {"InspectorOptionsItems10Items3Items2ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items3Items2ItemChanged},
      {"InspectorOptionsItems10Items4Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items4Items0ItemChanged},
      {"InspectorOptionsItems10Items4Items2ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items4Items2ItemChanged},
      {"InspectorOptionsItems10Items7Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items7Items0ItemChanged},
      {"InspectorOptionsItems10Items10Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items10Items0ItemChanged},
      {"InspectorOptionsItems10Items11Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items11Items0ItemChanged},
      {"InspectorOptionsItems10Items12Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items12Items0ItemChanged},
      {"InspectorOptionsItems10Items13Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items13Items0ItemChanged},
      {"InspectorOptionsItems10Items14Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items14Items0ItemChanged},
      {"InspectorOptionsItems10Items15Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items15Items0ItemChanged},
      {"InspectorOptionsItems10Items15Items1ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items15Items1ItemChanged},
      {"InspectorOptionsItems10Items15Items2ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items15Items2ItemChanged},
      {"InspectorOptionsItems10Items15Items3ItemChanged",
       &TFormRozaz::InspectorOptionsItems10Items15Items3ItemChanged},
      {"InspectorImageEffectsItems0Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items0ItemChanged},
      {"InspectorImageEffectsItems0Items1ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items1ItemChanged},
      {"InspectorImageEffectsItems0Items2ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items2ItemChanged},
      {"InspectorImageEffectsItems0Items3ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items3ItemChanged},
      {"InspectorImageEffectsItems0Items4ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items4ItemChanged},
      {"InspectorImageEffectsItems0Items7ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items7ItemChanged},
      {"InspectorImageEffectsItems0Items8ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items8ItemChanged},
      {"InspectorImageEffectsItems0Items9ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items9ItemChanged},
      {"InspectorImageEffectsItems0Items10ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items10ItemChanged},
      {"InspectorImageEffectsItems0Items11ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items11ItemChanged},
      {"InspectorImageEffectsItems0Items12ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items12ItemChanged},
      {"InspectorImageEffectsItems0Items13ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items13ItemChanged},
      {"InspectorImageEffectsItems0Items14ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items14ItemChanged},
      {"InspectorImageEffectsItems0Items15ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items15ItemChanged},
      {"InspectorImageEffectsItems0Items3Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items3Items0ItemChanged},
      {"InspectorImageEffectsItems0Items3Items1ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items3Items1ItemChanged},
      {"InspectorImageEffectsItems0Items3Items2ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items3Items2ItemChanged},
      {"InspectorImageEffectsItems0Items4Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items4Items0ItemChanged},
      {"InspectorImageEffectsItems0Items4Items2ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items4Items2ItemChanged},
      {"InspectorImageEffectsItems0Items7Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items7Items0ItemChanged},
      {"InspectorImageEffectsItems0Items10Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items10Items0ItemChanged},
      {"InspectorImageEffectsItems0Items11Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items11Items0ItemChanged},
      {"InspectorImageEffectsItems0Items12Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items12Items0ItemChanged},
      {"InspectorImageEffectsItems0Items13Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items13Items0ItemChanged},
      {"InspectorImageEffectsItems0Items14Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items14Items0ItemChanged},
      {"InspectorImageEffectsItems0Items15Items0ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items15Items0ItemChanged},
      {"InspectorImageEffectsItems0Items15Items1ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items15Items1ItemChanged},
      {"InspectorImageEffectsItems0Items15Items2ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items15Items2ItemChanged},
      {"InspectorImageEffectsItems0Items15Items3ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items15Items3ItemChanged},
      {"InspectorImageEffectsItems0Items16ItemChanged",
       &TFormRozaz::InspectorImageEffectsItems0Items16ItemChanged},
  };
  return handlers;
}

void TFormRozaz::ConnectImageEffectSettings() {
  for (const auto& [name, handler] : kEditorChanges)
    if (auto* edit = dynamic_cast<TCustomEdit*>(FindComponent(name)))
      edit->OnChange = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  if (auto* live = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgAlphaBlend"))) {
    live->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgAlphaBlendCustomDlg(Sender); };
    live->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboDlgAlphaBlendKeyPress(Sender, Key);
    };
  }
  if (auto* album = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgImageAlphaBlend")))
    album->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgImageAlphaBlendCustomDlg(Sender); };
}

// Live group.
void TFormRozaz::InspectorOptionsItems10Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxEmbossed);
}
void TFormRozaz::InspectorOptionsItems10Items1ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxHorizontallyFlipped);
}
void TFormRozaz::InspectorOptionsItems10Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxVerticallyFlipped);
}
void TFormRozaz::InspectorOptionsItems10Items3ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::InspectorOptionsItems10Items4ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxAlphaBlend);
}
void TFormRozaz::InspectorOptionsItems10Items7ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxContrast);
}
void TFormRozaz::InspectorOptionsItems10Items8ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxGrayScale);
}
void TFormRozaz::InspectorOptionsItems10Items9ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  ApplyImageEffect(egLive, fxInverted);
}
void TFormRozaz::InspectorOptionsItems10Items10ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxLightness);
}
void TFormRozaz::InspectorOptionsItems10Items11ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxSaturation);
}
void TFormRozaz::InspectorOptionsItems10Items12ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxSharpen);
}
void TFormRozaz::InspectorOptionsItems10Items13ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxSponge);
}
void TFormRozaz::InspectorOptionsItems10Items14ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxGaussianBlur);
}
void TFormRozaz::InspectorOptionsItems10Items15ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                           std::string) {
  ApplyImageEffect(egLive, fxWave);
}
void TFormRozaz::InspectorOptionsItems10Items3Items0ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::InspectorOptionsItems10Items3Items1ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::InspectorOptionsItems10Items3Items2ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::InspectorOptionsItems10Items4Items0ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxAlphaBlend);
}
void TFormRozaz::InspectorOptionsItems10Items4Items2ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxAlphaBlend);
}
void TFormRozaz::InspectorOptionsItems10Items7Items0ItemChanged(TwwDataInspector*,
                                                                TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxContrast);
}
void TFormRozaz::InspectorOptionsItems10Items10Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxLightness);
}
void TFormRozaz::InspectorOptionsItems10Items11Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxSaturation);
}
void TFormRozaz::InspectorOptionsItems10Items12Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxSharpen);
}
void TFormRozaz::InspectorOptionsItems10Items13Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxSponge);
}
void TFormRozaz::InspectorOptionsItems10Items14Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxGaussianBlur);
}
void TFormRozaz::InspectorOptionsItems10Items15Items0ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxWave);
}
void TFormRozaz::InspectorOptionsItems10Items15Items1ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxWave);
}
void TFormRozaz::InspectorOptionsItems10Items15Items2ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxWave);
}
void TFormRozaz::InspectorOptionsItems10Items15Items3ItemChanged(TwwDataInspector*,
                                                                 TwwInspectorItem*, std::string) {
  ApplyImageEffect(egLive, fxWave);
}
void TFormRozaz::fcColorComboImageEffectsChange(TObject*) { ApplyImageEffect(egLive, fxColor); }
void TFormRozaz::fcColorComboImageEffectsTintChange(TObject*) {
  ApplyImageEffect(egLive, fxTintColor);
}
void TFormRozaz::wwDBSpinEditRotationAngleChange(TObject*) { ApplyImageEffect(egLive, fxRotation); }
void TFormRozaz::wwDBSpinEditRotationCenterXChange(TObject*) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::wwDBSpinEditRotationCenterYChange(TObject*) {
  ApplyImageEffect(egLive, fxRotation);
}
void TFormRozaz::wwDBSpinEditAlphaBlendChange(TObject*) { ApplyImageEffect(egLive, fxAlphaBlend); }
void TFormRozaz::wwDBSpinEditImageEffectsContrastChange(TObject*) {
  ApplyImageEffect(egLive, fxContrast);
}
void TFormRozaz::wwDBSpinEditImageEffectsLightnessChange(TObject*) {
  ApplyImageEffect(egLive, fxLightness);
}
void TFormRozaz::wwDBSpinEditImageEffectsSaturationChange(TObject*) {
  ApplyImageEffect(egLive, fxSaturation);
}
void TFormRozaz::wwDBSpinEditImageEffectsSharpenChange(TObject*) {
  ApplyImageEffect(egLive, fxSharpen);
}
void TFormRozaz::wwDBSpinEditImageEffectsSpongeChange(TObject*) {
  ApplyImageEffect(egLive, fxSponge);
}
void TFormRozaz::wwDBSpinEditImageEffectsGaussianBlurChange(TObject*) {
  ApplyImageEffect(egLive, fxGaussianBlur);
}
void TFormRozaz::wwDBSpinEditWaveRatioChange(TObject*) { ApplyImageEffect(egLive, fxWave); }
void TFormRozaz::wwDBSpinEditWaveXDivChange(TObject*) { ApplyImageEffect(egLive, fxWave); }
void TFormRozaz::wwDBSpinEditWaveYDivChange(TObject*) { ApplyImageEffect(egLive, fxWave); }
void TFormRozaz::wwDBComboDlgAlphaBlendCustomDlg(TObject* Sender) {
  ChooseBlendBitmap(egLive, Sender);
}
// The live blend bitmap is chosen with the button only.
void TFormRozaz::wwDBComboDlgAlphaBlendKeyPress(TObject*, char& Key) { Key = 0; }

// Album group.
void TFormRozaz::InspectorImageEffectsItems0Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxEmbossed);
}
void TFormRozaz::InspectorImageEffectsItems0Items1ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxHorizontallyFlipped);
}
void TFormRozaz::InspectorImageEffectsItems0Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxVerticallyFlipped);
}
void TFormRozaz::InspectorImageEffectsItems0Items3ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::InspectorImageEffectsItems0Items4ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxAlphaBlend);
}
void TFormRozaz::InspectorImageEffectsItems0Items7ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxContrast);
}
void TFormRozaz::InspectorImageEffectsItems0Items8ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxGrayScale);
}
void TFormRozaz::InspectorImageEffectsItems0Items9ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                              std::string) {
  ApplyImageEffect(egAlbum, fxInverted);
}
void TFormRozaz::InspectorImageEffectsItems0Items10ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxLightness);
}
void TFormRozaz::InspectorImageEffectsItems0Items11ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxSaturation);
}
void TFormRozaz::InspectorImageEffectsItems0Items12ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxSharpen);
}
void TFormRozaz::InspectorImageEffectsItems0Items13ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxSponge);
}
void TFormRozaz::InspectorImageEffectsItems0Items14ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxGaussianBlur);
}
void TFormRozaz::InspectorImageEffectsItems0Items15ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyImageEffect(egAlbum, fxWave);
}
void TFormRozaz::InspectorImageEffectsItems0Items3Items0ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::InspectorImageEffectsItems0Items3Items1ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::InspectorImageEffectsItems0Items3Items2ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::InspectorImageEffectsItems0Items4Items0ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxAlphaBlend);
}
void TFormRozaz::InspectorImageEffectsItems0Items4Items2ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxAlphaBlend);
}
void TFormRozaz::InspectorImageEffectsItems0Items7Items0ItemChanged(TwwDataInspector*,
                                                                    TwwInspectorItem*,
                                                                    std::string) {
  ApplyImageEffect(egAlbum, fxContrast);
}
void TFormRozaz::InspectorImageEffectsItems0Items10Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxLightness);
}
void TFormRozaz::InspectorImageEffectsItems0Items11Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxSaturation);
}
void TFormRozaz::InspectorImageEffectsItems0Items12Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxSharpen);
}
void TFormRozaz::InspectorImageEffectsItems0Items13Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxSponge);
}
void TFormRozaz::InspectorImageEffectsItems0Items14Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxGaussianBlur);
}
void TFormRozaz::InspectorImageEffectsItems0Items15Items0ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxWave);
}
void TFormRozaz::InspectorImageEffectsItems0Items15Items1ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxWave);
}
void TFormRozaz::InspectorImageEffectsItems0Items15Items2ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxWave);
}
void TFormRozaz::InspectorImageEffectsItems0Items15Items3ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  ApplyImageEffect(egAlbum, fxWave);
}
void TFormRozaz::fcColorComboImageImageEffectsChange(TObject*) {
  ApplyImageEffect(egAlbum, fxColor);
}
void TFormRozaz::fcColorComboImageImageEffectsTintChange(TObject*) {
  ApplyImageEffect(egAlbum, fxTintColor);
}
void TFormRozaz::wwDBSpinEditImageRotationAngleChange(TObject*) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::wwDBSpinEditImageRotationCenterXChange(TObject*) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::wwDBSpinEditImageRotationCenterYChange(TObject*) {
  ApplyImageEffect(egAlbum, fxRotation);
}
void TFormRozaz::wwDBSpinEditImageAlphaBlendChange(TObject*) {
  ApplyImageEffect(egAlbum, fxAlphaBlend);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsContrastChange(TObject*) {
  ApplyImageEffect(egAlbum, fxContrast);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsLightnessChange(TObject*) {
  ApplyImageEffect(egAlbum, fxLightness);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsSaturationChange(TObject*) {
  ApplyImageEffect(egAlbum, fxSaturation);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsSharpenChange(TObject*) {
  ApplyImageEffect(egAlbum, fxSharpen);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsSpongeChange(TObject*) {
  ApplyImageEffect(egAlbum, fxSponge);
}
void TFormRozaz::wwDBSpinEditImageImageEffectsGaussianBlurChange(TObject*) {
  ApplyImageEffect(egAlbum, fxGaussianBlur);
}
void TFormRozaz::wwDBSpinImageEditWaveRatioChange(TObject*) { ApplyImageEffect(egAlbum, fxWave); }
void TFormRozaz::wwDBSpinImageEditWaveXDivChange(TObject*) { ApplyImageEffect(egAlbum, fxWave); }
void TFormRozaz::wwDBSpinImageEditWaveYDivChange(TObject*) { ApplyImageEffect(egAlbum, fxWave); }
void TFormRozaz::wwDBComboDlgImageAlphaBlendCustomDlg(TObject* Sender) {
  ChooseBlendBitmap(egAlbum, Sender);
}
