// The handlers of the image-effect rows and editors of both groups, one table row each under
// its published name: each only names its group and effect for the family in
// ImageEffectSettings.cpp. The rows find theirs by name through the option handlers; the
// editors are bound here.

#include <functional>
#include <string>

#include "framework/Edit.h"
#include "inspector/wwDBComboDlg.h"
#include "shell/FormRozaz.h"

namespace {

// An effect row's handler, by the name the catalogue gives it: it applies one effect of one
// group.
struct TEffectRowHandler {
  // Compared whole and case-sensitively with the name that is looked up, so a misspelt entry is
  // simply never found.
  const char* Name;
  // Decides both the inspector the settings are read from and the imager they are written to,
  // because ApplyImageEffect picks the two together.
  TFormRozaz::TEffectGroup Group;
  // ApplyImageEffect uses this as the index into kEffects, so the order of the enumerators and the
  // order of that table must stay the same.
  TFormRozaz::TImageEffect Effect;
};

// The number after the group's prefix follows the effect order of kEffects: Items3 is the
// rotation, Items15 the wave. Numbers 5 and 6 are absent because the two colour effects have no
// check row and are applied from their combos' OnChange. A sub-row carries its parent's effect,
// since a writer sets all the properties of its effect in one go:
// InspectorOptionsItems10Items3Items1ItemChanged runs fxRotation, which writes the angle and both
// centre coordinates again.
const TEffectRowHandler kEffectRowHandlers[] = {
    {"InspectorOptionsItems10Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxEmbossed},
    {"InspectorOptionsItems10Items1ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxHorizontallyFlipped},
    {"InspectorOptionsItems10Items2ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxVerticallyFlipped},
    {"InspectorOptionsItems10Items3ItemChanged", TFormRozaz::egLive, TFormRozaz::fxRotation},
    {"InspectorOptionsItems10Items4ItemChanged", TFormRozaz::egLive, TFormRozaz::fxAlphaBlend},
    {"InspectorOptionsItems10Items7ItemChanged", TFormRozaz::egLive, TFormRozaz::fxContrast},
    {"InspectorOptionsItems10Items8ItemChanged", TFormRozaz::egLive, TFormRozaz::fxGrayScale},
    {"InspectorOptionsItems10Items9ItemChanged", TFormRozaz::egLive, TFormRozaz::fxInverted},
    {"InspectorOptionsItems10Items10ItemChanged", TFormRozaz::egLive, TFormRozaz::fxLightness},
    {"InspectorOptionsItems10Items11ItemChanged", TFormRozaz::egLive, TFormRozaz::fxSaturation},
    {"InspectorOptionsItems10Items12ItemChanged", TFormRozaz::egLive, TFormRozaz::fxSharpen},
    {"InspectorOptionsItems10Items13ItemChanged", TFormRozaz::egLive, TFormRozaz::fxSponge},
    {"InspectorOptionsItems10Items14ItemChanged", TFormRozaz::egLive, TFormRozaz::fxGaussianBlur},
    {"InspectorOptionsItems10Items15ItemChanged", TFormRozaz::egLive, TFormRozaz::fxWave},
    {"InspectorOptionsItems10Items3Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxRotation},
    {"InspectorOptionsItems10Items3Items1ItemChanged", TFormRozaz::egLive, TFormRozaz::fxRotation},
    {"InspectorOptionsItems10Items3Items2ItemChanged", TFormRozaz::egLive, TFormRozaz::fxRotation},
    {"InspectorOptionsItems10Items4Items0ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxAlphaBlend},
    {"InspectorOptionsItems10Items4Items2ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxAlphaBlend},
    {"InspectorOptionsItems10Items7Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxContrast},
    {"InspectorOptionsItems10Items10Items0ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxLightness},
    {"InspectorOptionsItems10Items11Items0ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxSaturation},
    {"InspectorOptionsItems10Items12Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxSharpen},
    {"InspectorOptionsItems10Items13Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxSponge},
    {"InspectorOptionsItems10Items14Items0ItemChanged", TFormRozaz::egLive,
     TFormRozaz::fxGaussianBlur},
    {"InspectorOptionsItems10Items15Items0ItemChanged", TFormRozaz::egLive, TFormRozaz::fxWave},
    {"InspectorOptionsItems10Items15Items1ItemChanged", TFormRozaz::egLive, TFormRozaz::fxWave},
    {"InspectorOptionsItems10Items15Items2ItemChanged", TFormRozaz::egLive, TFormRozaz::fxWave},
    {"InspectorOptionsItems10Items15Items3ItemChanged", TFormRozaz::egLive, TFormRozaz::fxWave},
    {"InspectorImageEffectsItems0Items0ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxEmbossed},
    {"InspectorImageEffectsItems0Items1ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxHorizontallyFlipped},
    {"InspectorImageEffectsItems0Items2ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxVerticallyFlipped},
    {"InspectorImageEffectsItems0Items3ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxRotation},
    {"InspectorImageEffectsItems0Items4ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxAlphaBlend},
    {"InspectorImageEffectsItems0Items7ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxContrast},
    {"InspectorImageEffectsItems0Items8ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxGrayScale},
    {"InspectorImageEffectsItems0Items9ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxInverted},
    {"InspectorImageEffectsItems0Items10ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxLightness},
    {"InspectorImageEffectsItems0Items11ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxSaturation},
    {"InspectorImageEffectsItems0Items12ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxSharpen},
    {"InspectorImageEffectsItems0Items13ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxSponge},
    {"InspectorImageEffectsItems0Items14ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxGaussianBlur},
    {"InspectorImageEffectsItems0Items15ItemChanged", TFormRozaz::egAlbum, TFormRozaz::fxWave},
    {"InspectorImageEffectsItems0Items3Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},
    {"InspectorImageEffectsItems0Items3Items1ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},
    {"InspectorImageEffectsItems0Items3Items2ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},
    {"InspectorImageEffectsItems0Items4Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxAlphaBlend},
    {"InspectorImageEffectsItems0Items4Items2ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxAlphaBlend},
    {"InspectorImageEffectsItems0Items7Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxContrast},
    {"InspectorImageEffectsItems0Items10Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxLightness},
    {"InspectorImageEffectsItems0Items11Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxSaturation},
    {"InspectorImageEffectsItems0Items12Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxSharpen},
    {"InspectorImageEffectsItems0Items13Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxSponge},
    {"InspectorImageEffectsItems0Items14Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxGaussianBlur},
    {"InspectorImageEffectsItems0Items15Items0ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},
    {"InspectorImageEffectsItems0Items15Items1ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},
    {"InspectorImageEffectsItems0Items15Items2ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},
    {"InspectorImageEffectsItems0Items15Items3ItemChanged", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},
};

// An effect editor's OnChange (its published name after the row) applies one effect of one
// group.
struct TEffectEditorChange {
  // The component name given to FindComponent. The same name stands in kEffects, where the writer
  // finds the editor to read its value, so a renamed control has to be changed in both tables. The
  // album's wave editors put Image before Edit (wwDBSpinImageEditWaveRatio), unlike the album's
  // other spin edits.
  const char* EditorName;
  // Must be the group under which kEffects lists this editor; with the other group, a change here
  // would apply values read from the other group's editors.
  TFormRozaz::TEffectGroup Group;
  // Editors that feed one effect share this value, as the three rotation editors do.
  TFormRozaz::TImageEffect Effect;
};

// No value is passed along from the editor that changed: the writer reads all of its effect's
// editors afresh. A change in wwDBSpinImageEditWaveXDiv, for example, runs fxWave for egAlbum,
// which writes ratio, wrap and both divisors to the album imager. The plain switches, such as
// fxEmbossed or fxInverted, have no editor and so no entry here.
const TEffectEditorChange kEffectEditorChanges[] = {
    {"fcColorComboImageEffects", TFormRozaz::egLive,
     TFormRozaz::fxColor},  // fcColorComboImageEffectsChange
    {"fcColorComboImageEffectsTint", TFormRozaz::egLive,
     TFormRozaz::fxTintColor},  // fcColorComboImageEffectsTintChange
    {"wwDBSpinEditRotationAngle", TFormRozaz::egLive,
     TFormRozaz::fxRotation},  // wwDBSpinEditRotationAngleChange
    {"wwDBSpinEditRotationCenterX", TFormRozaz::egLive,
     TFormRozaz::fxRotation},  // wwDBSpinEditRotationCenterXChange
    {"wwDBSpinEditRotationCenterY", TFormRozaz::egLive,
     TFormRozaz::fxRotation},  // wwDBSpinEditRotationCenterYChange
    {"wwDBSpinEditAlphaBlend", TFormRozaz::egLive,
     TFormRozaz::fxAlphaBlend},  // wwDBSpinEditAlphaBlendChange
    {"wwDBSpinEditImageEffectsContrast", TFormRozaz::egLive,
     TFormRozaz::fxContrast},  // wwDBSpinEditImageEffectsContrastChange
    {"wwDBSpinEditImageEffectsLightness", TFormRozaz::egLive,
     TFormRozaz::fxLightness},  // wwDBSpinEditImageEffectsLightnessChange
    {"wwDBSpinEditImageEffectsSaturation", TFormRozaz::egLive,
     TFormRozaz::fxSaturation},  // wwDBSpinEditImageEffectsSaturationChange
    {"wwDBSpinEditImageEffectsSharpen", TFormRozaz::egLive,
     TFormRozaz::fxSharpen},  // wwDBSpinEditImageEffectsSharpenChange
    {"wwDBSpinEditImageEffectsSponge", TFormRozaz::egLive,
     TFormRozaz::fxSponge},  // wwDBSpinEditImageEffectsSpongeChange
    {"wwDBSpinEditImageEffectsGaussianBlur", TFormRozaz::egLive,
     TFormRozaz::fxGaussianBlur},  // wwDBSpinEditImageEffectsGaussianBlurChange
    {"wwDBSpinEditWaveRatio", TFormRozaz::egLive,
     TFormRozaz::fxWave},  // wwDBSpinEditWaveRatioChange
    {"wwDBSpinEditWaveXDiv", TFormRozaz::egLive, TFormRozaz::fxWave},  // wwDBSpinEditWaveXDivChange
    {"wwDBSpinEditWaveYDiv", TFormRozaz::egLive, TFormRozaz::fxWave},  // wwDBSpinEditWaveYDivChange
    {"fcColorComboImageImageEffects", TFormRozaz::egAlbum,
     TFormRozaz::fxColor},  // fcColorComboImageImageEffectsChange
    {"fcColorComboImageImageEffectsTint", TFormRozaz::egAlbum,
     TFormRozaz::fxTintColor},  // fcColorComboImageImageEffectsTintChange
    {"wwDBSpinEditImageRotationAngle", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},  // wwDBSpinEditImageRotationAngleChange
    {"wwDBSpinEditImageRotationCenterX", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},  // wwDBSpinEditImageRotationCenterXChange
    {"wwDBSpinEditImageRotationCenterY", TFormRozaz::egAlbum,
     TFormRozaz::fxRotation},  // wwDBSpinEditImageRotationCenterYChange
    {"wwDBSpinEditImageAlphaBlend", TFormRozaz::egAlbum,
     TFormRozaz::fxAlphaBlend},  // wwDBSpinEditImageAlphaBlendChange
    {"wwDBSpinEditImageImageEffectsContrast", TFormRozaz::egAlbum,
     TFormRozaz::fxContrast},  // wwDBSpinEditImageImageEffectsContrastChange
    {"wwDBSpinEditImageImageEffectsLightness", TFormRozaz::egAlbum,
     TFormRozaz::fxLightness},  // wwDBSpinEditImageImageEffectsLightnessChange
    {"wwDBSpinEditImageImageEffectsSaturation", TFormRozaz::egAlbum,
     TFormRozaz::fxSaturation},  // wwDBSpinEditImageImageEffectsSaturationChange
    {"wwDBSpinEditImageImageEffectsSharpen", TFormRozaz::egAlbum,
     TFormRozaz::fxSharpen},  // wwDBSpinEditImageImageEffectsSharpenChange
    {"wwDBSpinEditImageImageEffectsSponge", TFormRozaz::egAlbum,
     TFormRozaz::fxSponge},  // wwDBSpinEditImageImageEffectsSpongeChange
    {"wwDBSpinEditImageImageEffectsGaussianBlur", TFormRozaz::egAlbum,
     TFormRozaz::fxGaussianBlur},  // wwDBSpinEditImageImageEffectsGaussianBlurChange
    {"wwDBSpinImageEditWaveRatio", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},  // wwDBSpinImageEditWaveRatioChange
    {"wwDBSpinImageEditWaveXDiv", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},  // wwDBSpinImageEditWaveXDivChange
    {"wwDBSpinImageEditWaveYDiv", TFormRozaz::egAlbum,
     TFormRozaz::fxWave},  // wwDBSpinImageEditWaveYDivChange
};

}  // namespace

// Turns a published handler name into a call of ApplyImageEffect by a linear search of the table.
// The result holds a bare pointer to this form, so it must not be called once the form is gone.
std::function<void()> TFormRozaz::ImageEffectRowHandler(const std::string& HandlerName) {
  // The loop variable has to stay a reference: the closure refers to the table element itself,
  // which lives as long as the program. With a copy per turn the closure would be left pointing at
  // a dead local.
  for (const TEffectRowHandler& row : kEffectRowHandlers)
    if (HandlerName == row.Name) return [this, &row] { ApplyImageEffect(row.Group, row.Effect); };
  // An unknown name gives an empty function. Calling that throws std::bad_function_call, so the
  // caller has to test the result first.
  return {};
}

// Binds the editors by component name, so they must already exist under the form when this runs. A
// name that is not found, or a control of another type, is passed over without a report and stays
// unbound. Running it again only assigns equal handlers once more.
void TFormRozaz::ConnectImageEffectSettings() {
  // Spin edits and colour combos are both reached through TCustomEdit, which is why one loop can
  // serve the whole table. As in ImageEffectRowHandler, the closure refers to the static table
  // entry, not to a copy of it.
  for (const TEffectEditorChange& change : kEffectEditorChanges)
    if (auto* edit = dynamic_cast<TCustomEdit*>(FindComponent(change.EditorName)))
      edit->OnChange = [this, &change](TObject*) { ApplyImageEffect(change.Group, change.Effect); };
  // The blend bitmap combos are bound by hand because their button opens a file dialog, while a
  // table entry can only apply an effect.
  if (auto* live = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgAlphaBlend"))) {
    // Sender has to be passed on: ChooseBlendBitmap casts it to the combo, takes the dialog's
    // starting file name from its text and writes the chosen path back into it.
    live->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgAlphaBlendCustomDlg(Sender); };
    // Key is taken by reference so that the handler can set it to 0, which drops the typed
    // character before the edit receives it.
    live->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboDlgAlphaBlendKeyPress(Sender, Key);
    };
  }
  // Only the dialog is bound for the album's combo; it gets no key handler here, so typed
  // characters are not dropped as in the live one.
  if (auto* album = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgImageAlphaBlend")))
    album->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgImageAlphaBlendCustomDlg(Sender); };
}

// Live group.
void TFormRozaz::wwDBComboDlgAlphaBlendCustomDlg(TObject* Sender) {
  // The group makes the chosen path go to the InspectorOptions row and the blend to ImageMain. If
  // the dialog is cancelled or names a file that does not exist, editor, row and effect stay as
  // they were and the inspector is only refreshed.
  ChooseBlendBitmap(egLive, Sender);
}
// The live blend bitmap is chosen with the button only.
void TFormRozaz::wwDBComboDlgAlphaBlendKeyPress(TObject*, char& Key) { Key = 0; }

// Album group.
void TFormRozaz::wwDBComboDlgImageAlphaBlendCustomDlg(TObject* Sender) {
  // Same path as the live handler, but the row is looked up in InspectorImageEffects and the
  // effect is applied to fcImagerAlbumImage.
  ChooseBlendBitmap(egAlbum, Sender);
}
