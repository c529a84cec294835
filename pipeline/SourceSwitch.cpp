// The switch of the video source: the actions and option groups that belong to the chosen
// source show, the window's caption names it, the capture driver is connected again (only the
// capture source keeps it) and one frame of the new source is composed.

#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/VideoSources.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

bool Checked(TAction* Action) { return Action && Action->Checked(); }

}  // namespace

void TFormRozaz::InspectorOptionsItems0Items4ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  TDataModule1* module = DataModule1;
  const std::string source = Options().Text("Video Source");
  const bool capture = source == kSourceCapture, relay = source == kSourceRelay;
  const bool desktop = source == kSourceDesktop, folder = source == kSourceDirectory;
  const bool buttonsHidden = Checked(module->ActionButtons);

  for (const char* name : {"ActionFirstFile", "ActionNextFile", "ActionPriorFile", "ActionLastFile",
                           "ActionCycleFile", "ActionSeparatorFiles"})
    ShowModuleAction(name, folder);
  ShowModuleAction("ActionMovie", capture && !buttonsHidden);
  ShowModuleAction("ActionVideoOptions", capture && !buttonsHidden);
  SetOptionVisible("Motion detection", capture || relay);
  SetOptionVisible("Full Screen", !desktop);
  module->ActionFullScreen->SetVisible(!desktop && !Checked(module->ActionGamers));
  // The relay's pictures are fitted into the video size, so its size row stays.
  for (const char* key : {"Watermark", "Text Caption", "Time Caption"})
    SetOptionVisible(key, !relay);
  module->ActionMark->SetVisible(!relay && !buttonsHidden);
  if (relay) {
    fcShapeBtnMotion->SetEnabled(true);
    fcShapeBtnMotion->SetColor(kMotionOffColor);
  }

  SetCaption(FCaptionBase + " - " + source);
  ActionToolBar2->LayoutButtons();
  // The relay leaves the size of the peer's last picture: the other sources start from the
  // size row again (a driver then asks for its own).
  if (!relay)
    ReadVideoSize(Options().Text(VideoSizeKey(Options().Checked("Gamer View Enable"))), FVideoWidth,
                  FVideoHeight);
  Splitter1Moved(nullptr);

  module->FDirectoryCommand = dcSwitched;
  module->TimerPreview->SetEnabled(false);
  FPreviewPaused = true;
  ConnectCaptureDriver();
  // Connecting disconnects first, and that leaves the motion button disabled.
  if (relay) {
    fcShapeBtnMotion->SetEnabled(true);
    fcShapeBtnMotion->SetColor(kMotionOffColor);
  }
  FComposing = false;
  RefreshImageMain(true);
  FPreviewPaused = false;
  module->TimerPreview->SetEnabled(true);
  module->FDirectoryCommand = dcNone;
}

// Owns the drop-down menu of the four sources; choosing is done by its entries.
void TDataModule1::ActionVideoSourceExecute(TObject*) {}

void TDataModule1::ActionSourceVadozeExecute(TObject*) { SelectSource(kSourceCapture); }
void TDataModule1::ActionSourcePipeExecute(TObject*) { SelectSource(kSourceRelay); }
void TDataModule1::ActionSourceDesktopExecute(TObject*) { SelectSource(kSourceDesktop); }
void TDataModule1::ActionSourceFolderExecute(TObject*) { SelectSource(kSourceDirectory); }

// "Video Device" is the first group, so once it is the only one open it is the top row.
void TDataModule1::SelectSource(const char* Source) {
  TFormRozaz* form = FormRozaz;
  if (form->FStarted) form->RevealOptionGroup("Video Device");
  form->InspectorOptions->Refresh();
  if (TwwInspectorItem* item = form->InspectorOptions->FindItemByTagString("Video Source"))
    item->SetEditText(Source);
  form->InspectorOptionsItems0Items4ItemChanged(nullptr, nullptr, "0");
}
