// The image-effect settings of the two imagers: one entry per effect names its check row, its
// editor controls in each group and the writer that turns them into the imager's effect
// properties. The live group (InspectorOptions) drives ImageMain, the album group
// (InspectorImageEffects) drives fcImagerAlbumImage. An effect is on while its row and the
// group's "Enable Image Effects" row are both checked; off, it writes its property's neutral
// value, so with the gate off the imager shows the picture as it is.

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>

#include "controls/fcColorCombo.h"
#include "framework/ActnList.h"
#include "framework/FileDialogs.h"
#include "framework/SysUtils.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kGateKey = "Enable Image Effects";
constexpr const char* kBlendBitmapKey = "Alpha Blend Bitmap";

bool Checked(TwwDataInspector* Inspector, const char* Key) {
  return TOptionReader(Inspector).Checked(Key);
}

struct TEffectRun;
using TEffectWriter = void (*)(const TEffectRun& Run);

struct TEffectEntry {
  const char* Row;  // the effect's check row; none for a colour, which the gate alone switches
  int Index;        // the SetBoolEffect or SetIntEffect index of a switch or a valued effect
  // The spin edits in writing order, or the colour combo, of the live and the album group.
  std::array<const char*, 3> LiveEditors;
  std::array<const char*, 3> AlbumEditors;
  TEffectWriter Write;
};

// One run of an effect's writer: whether the effect is on, and its group's rows and editors.
struct TEffectRun {
  TFormRozaz& Form;
  TwwDataInspector* Inspector;
  TfcBitmapOptions& Options;
  const TEffectEntry& Effect;
  const std::array<const char*, 3>& Editors;
  bool On;

  TwwDBSpinEdit* Spin(int Editor) const {
    return dynamic_cast<TwwDBSpinEdit*>(Form.FindComponent(Editors[Editor]));
  }
  // The editor's value rounded to the nearest whole number, halves to the even one.
  int Value(int Editor) const {
    const TwwDBSpinEdit* spin = Spin(Editor);
    return spin ? Rounded(spin->Value()) : 0;
  }
  // The blend amount is a byte: a typed number beyond the editor's limits is held to them
  // rather than wrapped around.
  uint8_t Amount() const {
    const TwwDBSpinEdit* spin = Spin(0);
    return spin ? static_cast<uint8_t>(std::clamp(Rounded(spin->CheckValue(spin->Value())), 0, 255))
                : 0;
  }
  TColor Color() const {
    const auto* combo = dynamic_cast<TfcColorCombo*>(Form.FindComponent(Editors[0]));
    return combo ? combo->SelectedColor() : clNone;
  }
  bool Checked(const char* Key) const { return ::Checked(Inspector, Key); }
  std::string Text(const char* Key) const { return TOptionReader(Inspector).Text(Key); }

  static int Rounded(double Value) {
    const double whole = std::nearbyint(Value);
    if (std::isnan(whole)) return 0;
    return static_cast<int>(std::clamp<double>(whole, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
  }
};

void WriteSwitch(const TEffectRun& Run) { Run.Options.SetBoolEffect(Run.Effect.Index, Run.On); }

// Saturation's off value is -1, since 0 is full grey.
void WriteValue(const TEffectRun& Run) {
  const int off = Run.Effect.Index == TfcBitmapOptions::ieSaturation ? -1 : 0;
  Run.Options.SetIntEffect(Run.Effect.Index, Run.On ? Run.Value(0) : off);
}

void WriteColor(const TEffectRun& Run) { Run.Options.SetColor(Run.On ? Run.Color() : clNone); }

void WriteTintColor(const TEffectRun& Run) {
  Run.Options.SetTintColor(Run.On ? Run.Color() : clNone);
}

void WriteRotation(const TEffectRun& Run) {
  TfcRotate* rotation = Run.Options.Rotation();
  rotation->SetAngle(Run.On ? Run.Value(0) : 0);
  rotation->SetCenterX(Run.On ? Run.Value(1) : -1);
  rotation->SetCenterY(Run.On ? Run.Value(2) : -1);
}

// A path that names no file keeps the blend bitmap loaded before; a file that is no bitmap
// is reported and keeps it too, and the other blend properties are written all the same.
void WriteAlphaBlend(const TEffectRun& Run) {
  TfcAlphaBlend* blend = Run.Options.AlphaBlend();
  if (!Run.On) {
    blend->SetAmount(0);
    blend->SetBitmap(nullptr);
    blend->SetTransparent(false);
    return;
  }
  blend->SetAmount(Run.Amount());
  try {
    const std::string path = Run.Text(kBlendBitmapKey);
    if (FileExists(path)) blend->Bitmap()->LoadFromFile(path);
  } catch (const std::exception&) {
    Run.Form.WriteErrorLog("Load alpha blend bitmap failed");
  }
  blend->SetTransparent(Run.Checked("Alpha Blend Transparent"));
}

void WriteWave(const TEffectRun& Run) {
  TfcWave* wave = Run.Options.Wave();
  wave->SetRatio(Run.On ? Run.Value(0) : 0);
  wave->SetWrap(Run.On && Run.Checked("Wave Wrap"));
  wave->SetXDiv(Run.On ? Run.Value(1) : 0);
  wave->SetYDiv(Run.On ? Run.Value(2) : 0);
}

// In the groups' row order, which is also the order the apply-alls run them in.
const TEffectEntry kEffects[TFormRozaz::fxCount] = {
    {"Image Effects Embossed", TfcBitmapOptions::beEmbossed, {}, {}, WriteSwitch},
    {"Image Effects Horizontally Flipped",
     TfcBitmapOptions::beHorizontallyFlipped,
     {},
     {},
     WriteSwitch},
    {"Image Effects Vertically Flipped",
     TfcBitmapOptions::beVerticallyFlipped,
     {},
     {},
     WriteSwitch},
    {"Image Effects Rotation",
     0,
     {"wwDBSpinEditRotationAngle", "wwDBSpinEditRotationCenterX", "wwDBSpinEditRotationCenterY"},
     {"wwDBSpinEditImageRotationAngle", "wwDBSpinEditImageRotationCenterX",
      "wwDBSpinEditImageRotationCenterY"},
     WriteRotation},
    {"Image Effects Alpha Blend",
     0,
     {"wwDBSpinEditAlphaBlend"},
     {"wwDBSpinEditImageAlphaBlend"},
     WriteAlphaBlend},
    {nullptr, 0, {"fcColorComboImageEffects"}, {"fcColorComboImageImageEffects"}, WriteColor},
    {nullptr,
     0,
     {"fcColorComboImageEffectsTint"},
     {"fcColorComboImageImageEffectsTint"},
     WriteTintColor},
    {"Image Effects Contrast",
     TfcBitmapOptions::ieContrast,
     {"wwDBSpinEditImageEffectsContrast"},
     {"wwDBSpinEditImageImageEffectsContrast"},
     WriteValue},
    {"Image Effects Gray Scale", TfcBitmapOptions::beGrayScale, {}, {}, WriteSwitch},
    {"Image Effects Inverted", TfcBitmapOptions::beInverted, {}, {}, WriteSwitch},
    {"Image Effects Lightness",
     TfcBitmapOptions::ieLightness,
     {"wwDBSpinEditImageEffectsLightness"},
     {"wwDBSpinEditImageImageEffectsLightness"},
     WriteValue},
    {"Image Effects Saturation",
     TfcBitmapOptions::ieSaturation,
     {"wwDBSpinEditImageEffectsSaturation"},
     {"wwDBSpinEditImageImageEffectsSaturation"},
     WriteValue},
    {"Image Effects Sharpen",
     TfcBitmapOptions::ieSharpen,
     {"wwDBSpinEditImageEffectsSharpen"},
     {"wwDBSpinEditImageImageEffectsSharpen"},
     WriteValue},
    {"Image Effects Sponge",
     TfcBitmapOptions::ieSponge,
     {"wwDBSpinEditImageEffectsSponge"},
     {"wwDBSpinEditImageImageEffectsSponge"},
     WriteValue},
    {"Image Effects Gaussian Blur",
     TfcBitmapOptions::ieGaussianBlur,
     {"wwDBSpinEditImageEffectsGaussianBlur"},
     {"wwDBSpinEditImageImageEffectsGaussianBlur"},
     WriteValue},
    {"Image Effects Wave",
     0,
     {"wwDBSpinEditWaveRatio", "wwDBSpinEditWaveXDiv", "wwDBSpinEditWaveYDiv"},
     {"wwDBSpinImageEditWaveRatio", "wwDBSpinImageEditWaveXDiv", "wwDBSpinImageEditWaveYDiv"},
     WriteWave},
};

// Work inside one update bracket of the options: the chain runs once, when it closes.
template <typename TWork>
void InOneRun(TfcBitmapOptions& Options, TWork&& Work) {
  Options.BeginUpdate();
  try {
    Work();
  } catch (...) {
    Options.EndUpdate();
    throw;
  }
  Options.EndUpdate();
}

}  // namespace

void TFormRozaz::ApplyImageEffect(TEffectGroup Group, TImageEffect Effect) {
  // A colour combo that gets its window while the form is being freed reports a change; the
  // imagers may be gone by then.
  if (ComponentState().Contains(csDestroying)) return;
  TwwDataInspector* inspector = Group == egLive ? InspectorOptions : InspectorImageEffects;
  TfcImager* imager = Group == egLive ? ImageMain : fcImagerAlbumImage;
  const TEffectEntry& effect = kEffects[Effect];
  TfcBitmapOptions& options = *imager->BitmapOptions();
  const bool on = Checked(inspector, kGateKey) && (!effect.Row || Checked(inspector, effect.Row));
  InOneRun(options, [&] {
    effect.Write(TEffectRun{*this, inspector, options, effect,
                            Group == egLive ? effect.LiveEditors : effect.AlbumEditors, on});
    imager->UpdateImage();
  });
}

void TFormRozaz::ApplyImageEffects(TEffectGroup Group) {
  TfcImager* imager = Group == egLive ? ImageMain : fcImagerAlbumImage;
  InOneRun(*imager->BitmapOptions(), [&] {
    for (int effect = 0; effect < fxCount; ++effect)
      ApplyImageEffect(Group, static_cast<TImageEffect>(effect));
  });
}

void TFormRozaz::InspectorImageEffectsItems0Items16ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  DataModule1->ActionImageEffects->SetChecked(Checked(InspectorImageEffects, kGateKey));
  ApplyImageEffects(egAlbum);
}

// The blend bitmap is chosen in the program folder's "My Pictures"; a choice that names an
// existing file goes into the editor and the row and takes effect at once.
void TFormRozaz::ChooseBlendBitmap(TEffectGroup Group, TObject* Sender) {
  TwwDataInspector* inspector = Group == egLive ? InspectorOptions : InspectorImageEffects;
  auto* editor = dynamic_cast<TwwDBComboDlg*>(Sender);
  TCurrentFolderKeeper keeper;
  TOpenDialog* dialog = DataModule1->OpenPictureDialogAlphaBlend;
  dialog->SetInitialDir(FSettingsFolder + "My Pictures");
  if (editor) dialog->SetFileName(editor->Text());
  if (dialog->Execute() && FileExists(dialog->FileName())) {
    const std::string chosen = std::filesystem::absolute(dialog->FileName()).string();
    if (editor) editor->SetText(chosen);
    if (TwwInspectorItem* item = inspector->FindItemByTagString(kBlendBitmapKey))
      item->SetEditText(chosen);
    ApplyImageEffect(Group, fxAlphaBlend);
  }
  inspector->Refresh();
}
