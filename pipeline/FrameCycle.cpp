// The frame cycle: the preview timer asks the current source for a frame, Timer1 keeps a
// picture coming once a second while no driver is connected, and the tool-bar hover probe
// holds the grabs back while a drop-down menu item is under the cursor.
#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/Exceptions.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/Timer.h"
#include "pipeline/core/CaptureWait.h"
#include "pipeline/core/VideoSources.h"
#include "platform/CaptureWindow.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

void TDataModule1::ConnectFrameCycle() {
  TimerPreview->OnTimer = [this](TObject* Sender) { TimerPreviewTimer(Sender); };
  Timer1->OnTimer = [this](TObject* Sender) { TimerRefreshImageMain(Sender); };
  TimerRefreshMain->OnTimer = [this](TObject* Sender) { TimerRefreshMainTimer(Sender); };
}

void TDataModule1::TimerPreviewTimer(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  const bool capture = form->Options().Text("Video Source") == kSourceCapture;
  PauseWhileMenuHovered();
  if (form->FPreviewPaused || FToolMenuHot) {
    if (capture) form->BreakOffCapture();
    Application->ProcessMessages();
    return;
  }
  form->FPreviewPaused = true;
  TimerPreview->SetEnabled(false);
  Application->ProcessMessages();
  if (form->Options().Text("Video Source") == kSourceRelay) FetchRelayFrame();
  if (capture)
    GrabDriverFrame();
  else
    form->RefreshImageMain(false);
  // A hidden window ignores the unforced call; it still gets one composition a tick.
  if (form->FMinimized) form->RefreshImageMain(true);
  if (form->FDriverConnected || !capture) TimerPreview->SetEnabled(true);
  form->FPreviewPaused = false;
}

void TDataModule1::GrabDriverFrame() {
  TFormRozaz* form = FormRozaz;
  if (!form->FCaptureWnd) return;
  try {
    // The frame callback composes the frame before the grab returns, and the grab waits for
    // the driver only briefly: a camera slower than the preview rate has no frame on some
    // ticks, which is not worth a line in the history. Nor is a tick that comes while the
    // window waits for the driver's answer to another call (a size change keeps the GUI
    // thread running meanwhile) and finds the driver busy: the next tick grabs.
    const std::shared_ptr<TCaptureWindow> window = form->FCaptureWnd;
    // A running stream (a movie, the live view) composes its own frames; a grab would fail.
    if (CapturingNow(*window)) return;
    if (!window->GrabFrameNoStop() && window->ErrorId() != capErrorNoFrame &&
        window->ErrorId() != capErrorBusy)
      form->WriteErrorLog("capGrabFrameNoStop failed");
  } catch (const std::exception&) {
    form->WriteErrorLog("capGrabFrameNoStop failed");
  }
}

void TDataModule1::TimerRefreshImageMain(TObject* /*Sender*/) {
  if (!FormRozaz->FDriverConnected) FormRozaz->RefreshImageMain(false);
  FtpConnectWatchdog();
}

void TDataModule1::TimerRefreshMainTimer(TObject* /*Sender*/) {
  TimerRefreshMain->SetEnabled(false);
  TimerPreviewTimer(nullptr);
}

void TDataModule1::PauseWhileMenuHovered() {
  if (FToolBarScanBusy) return;
  TFlagScope busy(FToolBarScanBusy);
  FToolMenuHot = false;
  TFormRozaz* form = FormRozaz;
  const std::pair<TfcShapeBtn*, TActionManager*> pages[] = {
      {form->fcButtonGroupTitlefcShapeBtnVadOze, ActionManagerVadOze},
      {form->fcButtonGroupTitlefcShapeBtnAlbum, ActionManagerAlbum},
      {form->fcButtonGroupTitlefcShapeBtnImage, ActionManagerImage}};
  for (const auto& [button, manager] : pages) {
    if (!button->Down()) continue;
    for (int i = 0; i < manager->ActionBarCount(); ++i)
      manager->ActionBars(i)->Items()->Walk(
          [this](TActionClientItem* Item) { ToolbarHoverProbe(Item); });
  }
}

void TDataModule1::ToolbarHoverProbe(TActionClientItem* Item) {
  TControl* control = Item->Control();
  if (!control || !control->Visible() || !control->Enabled() || !control->Parent()) return;
  const TPoint cursor = control->Parent()->ScreenToClient(GetCursorPos());
  const TRect bounds = control->BoundsRect();
  const bool inside = cursor.X >= bounds.Left && cursor.X < bounds.Right &&
                      cursor.Y >= bounds.Top && cursor.Y < bounds.Bottom;
  const int tag = Item->Action() ? Item->Action()->Tag : 0;
  if (inside && tag != 0)
    FToolMenuHot = true;
  else if (!inside && tag == 0)
    control->Perform(CM_MOUSELEAVE, 0, 0);  // a highlight left while the thread was busy
}
