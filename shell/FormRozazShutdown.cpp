// Closing the main window: without an explicit exit it only hides to the tray; on the exit
// path the view state goes into the options, the settings file is written and every cycle,
// service and the tray icon are stopped before the message loop ends.

#include <iostream>
#include <string>

#include "controls/fcButtonGroup.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Messages.h"
#include "framework/Picture.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/SyncObjs.h"
#include "framework/SysUtils.h"
#include "framework/WindowDC.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/ConnectionRows.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/PictureServerAnswer.h"
#include "pipeline/core/RelayFetch.h"
#include "platform/IdAntiFreeze.h"
#include "platform/IdFTP.h"
#include "platform/IdHTTPServer.h"
#include "platform/IdSMTP.h"
#include "platform/ProgramFolder.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"
#include "shell/OptionRows.h"
#include "shell/SettingsFile.h"
#include "shell/WorkAreaPlace.h"

namespace {

void SetOptionNumber(TwwDataInspector* Inspector, const char* Key, long long Number) {
  SetOptionText(Inspector, Key, std::to_string(Number));
}

void SetOptionFlag(TwwDataInspector* Inspector, const char* Key, bool On) {
  if (TwwInspectorItem* item = Inspector->FindItemByTagString(Key)) item->SetChecked(On);
}

// The selected item's collection ID; a group without a selection leaves the option alone.
void SaveSelectedID(TwwDataInspector* Inspector, const char* Key, TfcCustomButtonGroup* Group) {
  if (TfcButtonGroupItem* item = Group->SelectedItem()) SetOptionNumber(Inspector, Key, item->ID());
}

// Settings that could not be written are lost with the exit, so the user is told in every
// way there is: the error history may sit in the same unwritable folder. At the end of the
// desktop session nobody would answer a box, and the session would wait on it.
void ReportUnsavedSettings(const std::string& Reason, bool SessionEnding) {
  const std::string text = "The settings were not saved. " + Reason;
  std::cerr << "Quellor VadOze: " << text << std::endl;
  WriteErrorLog(Reason);
  if (!SessionEnding) MessageBox(text, "Quellor VadOze", MB_OK | MB_ICONERROR);
}

}  // namespace

void TFormRozaz::ConnectShutdown() {
  FSettingsFolder = ProgramFolder();
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  fcShapeBtnExit->OnClick = [this](TObject* Sender) { fcShapeBtnExitClick(Sender); };
  if (TAction* exit = ModuleAction("ActionExit"))
    exit->OnExecute = [this](TObject* Sender) { ActionExitExecute(Sender); };
}

void TFormRozaz::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ENDSESSION) {
    WMEndSession(Message);
    return;
  }
  if (Message.Msg == CM_WINDOWFRAMED) WindowFramed();
  TForm::Dispatch(Message);
}

// A log-off that is cancelled after the notification still ends the program: the flag of
// the message is not looked at.
void TFormRozaz::WMEndSession(TMessage& /*Message*/) {
  FSessionEnding = true;
  FExitRequested = true;
  Close();
}

void TFormRozaz::ActionExitExecute(TObject* /*Sender*/) {
  FExitRequested = true;
  Close();
}

void TFormRozaz::fcShapeBtnExitClick(TObject* /*Sender*/) { Close(); }

void TFormRozaz::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
  if (!FExitRequested) {
    MinimizeToTrayOrTaskBar();
    fcShapeBtnExit->SetDown(false);
    Action = caNone;
    return;
  }
  if (Options().Checked("Disconnect After Usage")) HangUp();
  SaveWindowState();
  SaveViewState();
  FExitRequested = false;  // a close during the rest of the shutdown only hides
  CommitOpenRowEditor();
  SaveSettingsFile();
  StopServices();
  HideTrayIcon();
}

// The window's size, place and panel widths as the next start lays them out.
void TFormRozaz::SaveWindowState() {
  TwwDataInspector* options = InspectorOptions;
  // A size of nothing would make the video panel vanish at the next start; the last good
  // size stays.
  if (FVideoWidth > 0) SetOptionNumber(options, "PanelWidth", FVideoWidth);
  if (FVideoHeight > 0) SetOptionNumber(options, "PanelHeight", FVideoHeight);
  // The place the next start gives the window, as the user left it while a screen shows its
  // title bar. A frame a pixel off an edge would be saved as -1, which the next start reads
  // as no place at all: it is saved a pixel further in.
  TPoint place = PlaceOnDesktop(FramedBoundsRect(this));
  if (place.X == -1) place.X = 0;
  if (place.Y == -1) place.Y = 0;
  if (Options().Checked("Gamer View Enable")) {
    SetOptionNumber(options, "FormLeftGamer", place.X);
    SetOptionNumber(options, "FormTopGamer", place.Y);
  } else {
    SetOptionNumber(options, "FormWidth", Width());
    SetOptionNumber(options, "FormHeight", Height());
    SetOptionNumber(options, "FormLeft", place.X);
    SetOptionNumber(options, "FormTop", place.Y);
    SetOptionNumber(options, "SplitterLeft", FOptionsPanelWidth);
    SetOptionNumber(options, "BtnHideTag", fcImageBtnHide->Tag);
  }
  SetOptionNumber(options, "SplitterImageLeft", FImagePanelWidth);
  SetOptionNumber(options, "SplitterAlbum", FAlbumSplitterPos);
  SetOptionNumber(options, "BtnImageHideTag", fcImageBtnImageHide->Tag);
  SetOptionNumber(options, "PanelInspectorWidth", fcPanelInspector->Width());
  SetOptionNumber(options, "CaptionWidthOptions", FOptionsCaptionColumn.Width());
  SetOptionNumber(options, "CaptionWidthImage", FImageCaptionColumn.Width());
  // A parked options panel keeps the width it had before.
  if (Splitter3->Visible()) SetOptionNumber(options, "PanelImageWidth", fcPanelImage->Width());
}

// The pages, choices and places the user left, as the next start shows them again.
void TFormRozaz::SaveViewState() {
  TwwDataInspector* options = InspectorOptions;
  SaveSelectedID(options, "OutlookBarActiveButton", fcOutlookBar1);
  SaveSelectedID(options, "TitleActiveButton", fcButtonGroupTitle);
  if (auto* addresses = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxIPAddresses")))
    SetOptionNumber(options, "IndexIpAddresses", addresses->ItemIndex());
  SetOptionText(options, "SelectedPathName", FAlbumFile);
  SetOptionFlag(options, "AlbumSorted", ShellListView1->Sorted());
  SetOptionNumber(options, "AlbumViewStyle", ShellListView1->ViewStyle());
  if (TAction* action = ModuleAction("ActionVideoOptions"))
    SetOptionNumber(options, "VideoOptionsTag", action->Tag);
  if (TAction* action = ModuleAction("ActionHTTPServer"))
    SetOptionNumber(options, "HTTPServerTag", action->Tag);
  SetOptionNumber(options, "DirectCurrNumber", DataModule1->FDirectSaveNumber);
  if (TAction* action = ModuleAction("ActionCycleFile"))
    SetOptionFlag(options, "ImageCycleChecked", action->Checked());
  if (TAction* action = ModuleAction("ActionFullScreen"))
    SetOptionFlag(options, "Full Screen Enable", action->Checked());
  SetOptionText(options, "lastDirectoryFile", FDirectoryFile);
  if (FAlbumOpened && DirectoryExists(ShellTreeView1->Path()))
    SetOptionText(options, "AlbumPathName", ShellTreeView1->Path());
  KeepTypedTimeFormat();
  // A relay address typed into the row is offered again at the next start.
  if (TwwInspectorItem* relay = options->FindItemByTagString("Vadoze Relay IP Address")) {
    TStringList* items = relay->PickList()->Items();
    if (items->IndexOf(relay->EditText()) < 0) items->Add(relay->EditText());
  }
}

// Leaving the inspectors commits an open row editor. A window hidden to the tray takes no
// focus (it would raise and the settings would be lost).
void TFormRozaz::CommitOpenRowEditor() {
  TAction* gamers = ModuleAction("ActionGamers");
  TWinControl* away = gamers && gamers->Checked() ? static_cast<TWinControl*>(ActionToolBar2)
                                                  : static_cast<TWinControl*>(fcPanelTitle);
  FocusIfShown(away);
}

void TFormRozaz::SaveSettingsFile() {
  try {
    TSettingsFile(FSettingsFolder, InspectorImageEffects->Tree(), InspectorOptions->Tree())
        .SaveOptions("vz.ini");
  } catch (const Exception& E) {
    ReportUnsavedSettings(E.Message, FSessionEnding);  // the old file stays; the shutdown goes on
  }
}

// The busy flags stay set for good, so no timer starts work again; then everything that runs
// is stopped.
void TFormRozaz::StopServices() {
  FShutDown = true;
  FComposing = FFtpBusy = FSaveBusy = FMotionBusy = true;
  FConnectBusy = FLiveCheckBusy = FPreviewPaused = true;
  AbortTransfers();
  for (TMediaPlayer* player : {MediaPlayerAlbum, MediaPlayerImage})
    if (player->DeviceOpen()) player->Close();
  DataModule1->IdAntiFreeze1->SetActive(false);
  DataModule1->HTTPServer->SetActive(false);
  if (FFullScreenDC && DataModule1->FFullScreenForm) {
    ReleaseDC(DataModule1->FFullScreenForm, FFullScreenDC);
    FFullScreenDC = nullptr;
  }
  DisconnectCaptureDriver();
  FScreenSaverLib.reset();
  if (FErrorHistory) FErrorHistory->WriteClosingMark();
}

void TFormRozaz::HideTrayIcon() {
  TTrayIcon* tray = DataModule1->TrayIcon;
  try {
    tray->SetVisible(false);
  } catch (const Exception&) {
  }
  tray->Update();
}

// Every transfer that may run is broken off through its client's abort before anything waits
// for it: a blocking call of a mail or an upload, on the stack below this close, then returns
// at once, and the end of the session is never held by a silent server.
void TFormRozaz::AbortTransfers() {
  TDataModule1* module = DataModule1;
  module->SMTP->Abort();
  module->FRelayFetch.reset();
  TIdFTP* ftp = module->IdFTP1;
  try {
    if (ftp->Connected()) {
      if (FFtpTransferring) ftp->Abort();
      ftp->Disconnect();
    }
  } catch (const Exception&) {
    // The server going away while closing changes nothing.
  }
}

// Only a visible icon can bring back a window that left the task bar; without one the window
// stays on the task bar, minimised.
void TFormRozaz::MinimizeToTrayOrTaskBar() {
  TTrayIcon* tray = DataModule1->TrayIcon;
  const bool hide = tray->Hide();
  if (!tray->Visible()) tray->SetHide(false);
  tray->Minimize();
  tray->SetHide(hide);
}

// A format typed into the time-format combo is offered again at the next start: the combo's
// list, with the typed format, becomes the row's pick list, which the settings file keeps.
void TFormRozaz::KeepTypedTimeFormat() {
  auto* combo = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxTimeFormat"));
  TwwInspectorItem* row = InspectorOptions->FindItemByTagString("Time Format");
  if (!combo || !row) return;
  if (combo->Items()->IndexOf(combo->Text()) < 0) combo->Items()->Add(combo->Text());
  row->PickList()->Items()->Assign(combo->Items());
}

void TFormRozaz::FormDestroy(TObject* /*Sender*/) {
  // The server's requests read what goes below.
  DataModule1->HTTPServer->SetActive(false);
  DataModule1->FPictureServer->Connect(nullptr, nullptr, nullptr);
  DataModule1->FConnectionRows->SetRows(nullptr);
  DisconnectFrameView();
  DestroyCaptureWindow();  // a stream ending meanwhile still finds the frame buffers
  FNoVideoPicture.reset();
  FFrameEncoder.reset();
  FCurrentFrame.reset();
  FViewerPage.reset();
  FLock.reset();
  FFrameStream.reset();
  FCaptureBitmap.reset();
  FWatermark.reset();
  FConnections.reset();  // with the entries its rows own
}
