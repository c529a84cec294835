// The frame settings of the window (FFrameSettings): read from their option rows when the
// window is made and at start-up, and again whenever one of those rows commits a change or
// the JPEG quality's spin editor changes, so that composing and encoding a frame read fields
// instead of looking rows up by key; the view from the gamer and full-screen actions whenever
// one of them changes.

#include <algorithm>
#include <iterator>

#include "framework/ActnList.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/FrameSettings.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionColor.h"

namespace {

// The rows FFrameSettings is read from.
const std::string kFrameSettingRows[] = {
    "Charset",
    "Jpeg Quality",
    "Enable picture stamp",
    "Picture vertical placement",
    "Picture horisontal placement",
    "Enable picture transparency",
    "Picture transperarency",
    "Enable text/text stamp",
    "Enable text/time stamp",
    "Text/Text",
    "Text Format",
    "GMTText",
    "Text vertical placement",
    "Text horisontal placement",
    "Font Text Stamp",
    "Text Font Size",
    "Color Text Stamp",
    "Shadow Color Text Stamp",
    "Enable time/time stamp",
    "Enable time/text stamp",
    "Text/Time",
    "Time Format",
    "GMTTime",
    "Time vertical placement",
    "Time horisontal placement",
    "Font Time Stamp",
    "Time Font Size",
    "Color Time Stamp",
    "Shadow Color Time Stamp",
};

}  // namespace

// A committed row of the options tree reaches the inspector's OnItemChanged after its own
// handler; the handlers that compose a frame at once read the settings themselves first.
void TFormRozaz::ConnectFrameSettings() {
  InspectorOptions->OnItemChanged = [this](TwwDataInspector*, TwwInspectorItem* Item, std::string) {
    if (std::find(std::begin(kFrameSettingRows), std::end(kFrameSettingRows), Item->TagString()) !=
        std::end(kFrameSettingRows))
      ReadFrameSettings();
  };
  for (TAction* action : {DataModule1->ActionGamers, DataModule1->ActionFullScreen})
    if (action) action->AddChangeListener(&FFrameSettings, [this] { ReadFrameView(); });
  ReadFrameView();
  if (auto* quality = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditJPEGQuality")))
    quality->OnChange = [this, quality](TObject*) {
      FFrameSettings.JpegQuality = JpegQualityOf(quality->Text());
    };
  ReadFrameSettings();
}

void TFormRozaz::ReadFrameView() {
  FFrameSettings.View.Gamers = DataModule1->ActionGamers && DataModule1->ActionGamers->Checked();
  FFrameSettings.View.FullScreen =
      DataModule1->ActionFullScreen && DataModule1->ActionFullScreen->Checked();
}

void TFormRozaz::DisconnectFrameView() {
  for (TAction* action : {DataModule1->ActionGamers, DataModule1->ActionFullScreen})
    if (action) action->RemoveChangeListener(&FFrameSettings);
}

void TFormRozaz::ReadFrameSettings() {
  FFrameSettings.TextCaption = ReadCaptionSettings("Text");
  FFrameSettings.TimeCaption = ReadCaptionSettings("Time");
  TWatermarkPlacement& watermark = FFrameSettings.Watermark;
  watermark.On = Options().Checked("Enable picture stamp");
  watermark.FromBottom = Options().Number("Picture vertical placement");
  watermark.Left = Options().Number("Picture horisontal placement");
  watermark.Opacity = Options().Checked("Enable picture transparency")
                          ? static_cast<float>(Options().Number("Picture transperarency")) * 0.01f
                          : 1.0f;
  FFrameSettings.JpegQuality = JpegQualityOf(Options().Text("Jpeg Quality"));
}

// The text caption puts its text first, the time caption its time.
TCaptionSettings TFormRozaz::ReadCaptionSettings(const std::string& Name) {
  const std::string own = Name == "Time" ? "Enable time/" : "Enable text/";
  TCaptionSettings caption;
  caption.TextOn = Options().Checked(own + "text stamp");
  caption.Text = Trim(Options().Text("Text/" + Name));
  caption.TimeOn = Options().Checked(own + "time stamp");
  caption.TimeFormat = Options().Text(Name + " Format");
  caption.TimeShift = Options().Number("GMT" + Name);
  caption.TimeFirst = Name == "Time";
  caption.Style = CaptionStyle(Name);
  return caption;
}

TCaptionStyle TFormRozaz::CaptionStyle(const std::string& Name) {
  TCaptionStyle style;
  style.FontName = Options().Text("Font " + Name + " Stamp");
  style.FontSize = static_cast<float>(Options().Number(Name + " Font Size"));
  style.Charset = CharsetOfName(Options().Text("Charset"));
  style.Color = CaptionColor("Color " + Name + " Stamp");
  style.ShadowColor = CaptionColor("Shadow Color " + Name + " Stamp");
  style.X = static_cast<float>(Options().Number(Name + " horisontal placement"));
  style.Y = static_cast<float>(Options().Number(Name + " vertical placement"));
  return style;
}

TColor TFormRozaz::CaptionColor(const std::string& Key) {
  const std::string text = Options().Text(Key);
  TColor color = clNone;
  if (OptionTextToColor(text, color)) {
    FReportedColorTexts.erase(Key);
    return color;
  }
  const std::string& design = DesignValueOf(OptionsCatalogue(), Key);
  OptionTextToColor(design, color);
  if (auto [reported, first] = FReportedColorTexts.try_emplace(Key, text);
      first || reported->second != text) {
    reported->second = text;
    WriteErrorLog("Option \"" + Key + "\": \"" + text + "\" is not a colour; the design value \"" +
                  design + "\" is used");
  }
  return color;
}
