// The video size: "Video Window Size" (or its gamer-view twin) names the size of the video
// panel as width " x " height. The size action steps through the list; a connected capture
// driver is asked for the new size and has the last word.

#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "inspector/wwInspectorPickList.h"
#include "pipeline/core/HourGlass.h"
#include "pipeline/core/HttpServing.h"
#include "pipeline/core/VideoSources.h"
#include "platform/CaptureWindow.h"
#include "platform/IdHTTPServer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kGamerViewKey = "Gamer View Enable";
constexpr const char* kGamerSizeHandler = "InspectorOptionsItems12Items2ItemChanged";

// The size row of the view in force.
TwwInspectorItem* SizeItem(TFormRozaz* Form, bool Gamer) {
  return Form->InspectorOptions->FindItemByTagString(VideoSizeKey(Gamer));
}

// The size written into the row by the menu or Ctrl+S is what the row's open editor shows:
// an edit left there (a size picked in the row's list, a letter typed) is given up, so that
// leaving the row later cannot bring back the size the pick replaced.
void ShowRowValueInEditor(TwwDataInspector* Inspector, TwwInspectorItem* Item) {
  auto* combo = dynamic_cast<TwwDBComboBox*>(Inspector->CurrentEditor());
  if (!combo || Inspector->ActiveItem() != Item) return;
  combo->LoadStoredValue(Item->EditText());
  combo->Perform(EM_SETMODIFY, 0, 0);
}

}  // namespace

bool TFormRozaz::ReadVideoSize(const std::string& Text, int& Width, int& Height) {
  const std::size_t x = Text.find('x');
  if (x == std::string::npos) return true;
  int width = 0, height = 0;
  const std::string left = x >= 1 ? Text.substr(0, x - 1) : std::string();
  const std::string right = x + 2 <= Text.size() ? Text.substr(x + 2) : std::string();
  if (!TryStrToInt(left, width) || !TryStrToInt(right, height) || width <= 0 || height <= 0)
    return false;
  Width = width;
  Height = height;
  return true;
}

// A text that is not two whole numbers above 0 around the "x" (a hand-edited settings file)
// leaves the size as it was and is reported here, so that the apply-all that runs this at
// start-up goes on with the other options; a size of nothing would make the video vanish.
// A size the user picks in the row (the row's own change, which names its inspector) grows a
// window too small for it; the apply-all, which runs this too, leaves the window as it is.
void TFormRozaz::InspectorOptionsItems0Items5ItemChanged(TwwDataInspector* Sender,
                                                         TwwInspectorItem*, std::string) {
  if (!ReadVideoSize(Options().Text("Video Window Size"), FVideoWidth, FVideoHeight)) {
    WriteErrorLog("Set video window size failed");
    return;
  }
  InspectorOptions->Refresh();
  ApplyVideoSize();
  if (FStarted && Sender) GrowWindowForVideo();
  RefreshImageMain(false);
  // The served page shows the picture at its size, whoever changes it.
  FillViewerPage();
  if (FStarted && Options().Checked("Enable HTTP Server")) {
    DataModule1->HTTPServer->SetActive(false);
    RunOptionHandler(kHttpServerHandler);
  }
}

// The frames every consumer gets (saved, served, mailed, recorded) are the driver's, so a
// size chosen in the option row is asked of the driver as the size action's is; a panel of
// another size would only stretch the picture on the screen.
void TFormRozaz::ApplyVideoSize() {
  if (!FDriverConnected || !FCaptureWnd) {
    ArrangePanels();
    return;
  }
  FillBitmapInfoHeader(FOutFormat, FVideoWidth, FVideoHeight, 24);
  FCaptureWnd->SetVideoFormat(FOutFormat);
  PrepareFrameDecoder();
  ReadCaptureStatus();  // lays the panels out for the size the driver delivers
}

void TDataModule1::ActionVideoWindowSizeExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  ActionVideoWindowSize->SetEnabled(false);
  const bool gamer = form->InspectorOptions->Tree().ReadOption(kGamerViewKey) == "True";
  if (TwwInspectorItem* item = SizeItem(form, gamer)) {
    TStringList* sizes = item->PickList()->Items();
    int index = sizes->IndexOf(item->EditText());
    if (!form->FViewSwitching) index = index < sizes->Count() - 1 ? index + 1 : 0;
    // A view switch with a size that is not in the list keeps it as it stands.
    if (index >= 0 && index < sizes->Count()) item->SetEditText(sizes->Strings(index));
    ShowRowValueInEditor(form->InspectorOptions, item);
  }
  {
    THourGlass hourGlass;
    try {
      if (gamer)
        form->RunOptionHandler(kGamerSizeHandler);
      else
        form->InspectorOptionsItems0Items5ItemChanged(nullptr, nullptr, "0");
    } catch (const std::exception&) {
      form->WriteErrorLog("Set video window size failed");
    }
  }
  // A size picked from the menu or with Ctrl+S grows a window too small for it; a view switch
  // gives the window the geometry of its view.
  if (form->FStarted) form->GrowWindowForVideo();
  if (form->FStarted && !form->FViewSwitching && form->fcButtonGroupTitlefcShapeBtnVadOze->Down())
    form->RevealOptionGroup("Video Device");
  form->InspectorOptions->Refresh();
  // The size handler has restarted an enabled server once start-up has finished; a second
  // restart here would drop every viewer again, and one before start-up would start the
  // server ahead of start-up's own step. The driver may have answered another size.
  form->FillViewerPage();
  FitGamerViewToVideo();
  ActionVideoWindowSize->SetEnabled(true);
}

void TDataModule1::Action160x120Execute(TObject*) { SelectVideoSize("160 x 120"); }
void TDataModule1::Action176x144Execute(TObject*) { SelectVideoSize("176 x 144"); }
void TDataModule1::Action320x240Execute(TObject*) { SelectVideoSize("320 x 240"); }
void TDataModule1::Action352x288Execute(TObject*) { SelectVideoSize("352 x 288"); }
void TDataModule1::Action640x480Execute(TObject*) { SelectVideoSize("640 x 480"); }

// The size action advances one entry, so the entry before Size is written first; the size
// is applied even when it was in force already.
void TDataModule1::SelectVideoSize(const char* Size) {
  TFormRozaz* form = FormRozaz;
  form->FPreviewPaused = true;
  const bool gamer = form->InspectorOptions->Tree().ReadOption(kGamerViewKey) == "True";
  if (TwwInspectorItem* item = SizeItem(form, gamer)) {
    TStringList* sizes = item->PickList()->Items();
    const int own = sizes->IndexOf(Size);
    if (own >= 0) item->SetEditText(sizes->Strings(own > 0 ? own - 1 : sizes->Count() - 1));
  }
  ActionVideoWindowSizeExecute(nullptr);
  form->FPreviewPaused = false;
}
