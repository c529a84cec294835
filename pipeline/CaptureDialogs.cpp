// The capture driver's settings dialogs, run from the four tool-bar actions and from "Video
// Options", which repeats the last one; and the live view that keeps the picture moving
// behind the source dialog. After a dialog the decoding set-up and the video size are read
// again, and the picture server is restarted after a format change.
//
// A stream that does not end when asked (a stalled driver) holds no routine for good: each
// wait for the end of a capture is bounded, after which the capture is aborted and the
// routine goes on.

#include <chrono>
#include <memory>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Timer.h"
#include "pipeline/core/CaptureWait.h"
#include "pipeline/core/HttpServing.h"
#include "platform/CaptureWindow.h"
#include "platform/IdHTTPServer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr auto kCaptureEndWait = std::chrono::seconds(2);

enum TCaptureDialog { cdFormat, cdSource, cdDisplay, cdCompression };

// Processes messages until the capture has ended, at most kCaptureEndWait; a capture still
// running then is aborted and left to end on its own.
void WaitForCaptureEnd(TCaptureWindow& Window) {
  if (!PumpWhile([&] { return CapturingNow(Window); }, TCaptureClock::now() + kCaptureEndWait))
    Window.Abort();
}

}  // namespace

void TDataModule1::ConnectCaptureDialogs() {
  ActionVideoOptions->OnExecute = [this](TObject* Sender) { ActionVideoOptionsExecute(Sender); };
  ActionFormatSetup->OnExecute = [this](TObject* Sender) { ActionFormatSetupExecute(Sender); };
  ActionSourceSetup->OnExecute = [this](TObject* Sender) { ActionSourceSetupExecute(Sender); };
  ActionVideoOutput->OnExecute = [this](TObject* Sender) { ActionVideoOutputExecute(Sender); };
  ActionVideoCompression->OnExecute = [this](TObject* Sender) {
    ActionVideoCompressionExecute(Sender);
  };
  TimerDelayPreview->OnTimer = [this](TObject* Sender) { TimerDelayPreviewTimer(Sender); };
}

void TDataModule1::ActionVideoOptionsExecute(TObject* Sender) {
  switch (ActionVideoOptions->Tag) {
    case cdFormat: ActionFormatSetupExecute(Sender); break;
    case cdSource: ActionSourceSetupExecute(Sender); break;
    case cdDisplay: ActionVideoOutputExecute(Sender); break;
    case cdCompression: ActionVideoCompressionExecute(Sender); break;
    default: break;
  }
}

void TDataModule1::ActionFormatSetupExecute(TObject*) {
  FormRozaz->ShowVideoFormatDialog();
  ActionVideoOptions->Tag = cdFormat;
  FormRozaz->FPreviewPaused = false;
}

void TDataModule1::ActionSourceSetupExecute(TObject*) {
  FormRozaz->ShowVideoSourceDialog();
  ActionVideoOptions->Tag = cdSource;
  FormRozaz->FPreviewPaused = false;
}

void TDataModule1::ActionVideoOutputExecute(TObject*) {
  FormRozaz->ShowVideoDisplayDialog();
  ActionVideoOptions->Tag = cdDisplay;
  FormRozaz->FPreviewPaused = false;
}

void TDataModule1::ActionVideoCompressionExecute(TObject*) {
  FormRozaz->ShowVideoCompressionDialog();
  ActionVideoOptions->Tag = cdCompression;
  FormRozaz->FPreviewPaused = false;
}

// The live view: fired from the source dialog's message loop half a second after it opened.
void TDataModule1::TimerDelayPreviewTimer(TObject*) {
  TFormRozaz* form = FormRozaz;
  TimerDelayPreview->SetEnabled(false);
  const std::shared_ptr<TCaptureWindow> window = form->FCaptureWnd;
  if (window) {
    window->Abort();
    WaitForCaptureEnd(*window);
  }
  form->FComposing = false;
  form->StartCaptureSequence(false);
}

void TFormRozaz::ShowVideoFormatDialog() { RunCaptureDialog(cdFormat); }
void TFormRozaz::ShowVideoSourceDialog() { RunCaptureDialog(cdSource); }
void TFormRozaz::ShowVideoDisplayDialog() { RunCaptureDialog(cdDisplay); }
void TFormRozaz::ShowVideoCompressionDialog() { RunCaptureDialog(cdCompression); }

void TFormRozaz::RunCaptureDialog(int Kind) {
  TDataModule1* module = DataModule1;
  const bool source = Kind == cdSource;
  module->TimerPreview->SetEnabled(false);
  if (source) {
    FPreviewPaused = true;
    module->TimerDelayPreview->SetEnabled(true);
  }
  // Held here: a reconnect run from the dialog's message loop may replace the window.
  const std::shared_ptr<TCaptureWindow> window = FCaptureWnd;
  TCaptureStatus before{};
  const bool sizeKnown = window && window->GetStatus(before);
  if (window) OpenDriverDialog(*window, Kind);
  // The live view exists only while the source dialog is open: a delay that has not run out
  // starts no stream.
  if (source) module->TimerDelayPreview->SetEnabled(false);
  Application->ProcessMessages();
  // The user may have changed the format or the size. The driver's size is taken only when
  // the dialog changed it: the picture keeps a size chosen in the options that the driver's
  // frames are stretched to.
  PrepareFrameDecoder();
  TCaptureStatus after{};
  if (!sizeKnown || !window->GetStatus(after) || after.uiImageWidth != before.uiImageWidth ||
      after.uiImageHeight != before.uiImageHeight)
    ReadCaptureStatus();
  else
    RefreshImageMain(false);
  if (window) {
    window->Stop();
    WaitForCaptureEnd(*window);
  }
  if (source) FPreviewPaused = false;
  module->TimerPreview->SetEnabled(true);
  if (Kind == cdFormat && Options().Checked("Enable HTTP Server")) {
    module->HTTPServer->SetActive(false);
    RunOptionHandler(kHttpServerHandler);
  }
}

void TFormRozaz::OpenDriverDialog(TCaptureWindow& Window, int Kind) {
  switch (Kind) {
    case cdFormat: Window.DlgVideoFormat(); break;
    case cdSource: Window.DlgVideoSource(); break;
    case cdDisplay: Window.DlgVideoDisplay(); break;
    default: Window.DlgVideoCompression(); break;
  }
}
