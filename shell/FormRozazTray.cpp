// The tray icon, its menu, and the autostart option.

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Menus.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwFocus.h"
#include "inspector/wwInspectorItem.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kAutostartName = "Quellor VadOze";

}  // namespace

void TFormRozaz::ConnectStatusLineAndTray() {
  FErrorHistory = std::make_shared<TErrorHistory>(ProgramFolder(),
                                                  ErrorHistoryOptionsOf(InspectorOptions->Tree()));
  DataModule1->TimerIconInfo->OnTimer = [this](TObject* Sender) { TimerIconInfoTimer(Sender); };
  TTrayIcon* tray = DataModule1->TrayIcon;
  tray->OnMinimize = [this](TObject* Sender) { TrayIconMinimize(Sender); };
  tray->OnRestore = [this](TObject* Sender) { TrayIconRestore(Sender); };
  DataModule1->PopupMenuTray->OnPopup = [this](TObject* Sender) { PopupMenuTrayPopup(Sender); };
  DataModule1->PopupMenuTray->OnClose = [this](TObject* Sender) { PopupMenuTrayClose(Sender); };
  DataModule1->MenuItemOpen->OnClick = [this](TObject* Sender) { Open1Click(Sender); };
  DataModule1->MenuItemExit->OnClick = [this](TObject* Sender) { Close1Click(Sender); };
}

void TFormRozaz::InspectorOptionsItems0Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  SetAutostart(Options().Checked("Start with Windows"));
}

void TFormRozaz::InspectorOptionsItems0Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  TTrayIcon* tray = DataModule1->TrayIcon;
  try {
    tray->SetVisible(Options().Checked("Show VadOze icon in system tray"));
  } catch (const Exception&) {
    // Without a notification area the program runs without its icon.
  }
  tray->SetHide(Options().Checked("Hide minimized window"));
  tray->Update();
}

void TFormRozaz::InspectorOptionsItems0Items3ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  DataModule1->TrayIcon->SetHide(Options().Checked("Hide minimized window"));
  DataModule1->TrayIcon->Update();
}

void TFormRozaz::SetAutostart(bool On) {
  const std::string command = "\"" + Application->ExeName() + "\"";
  TRegistry registry;
  registry.RootKey = HKEY_LOCAL_MACHINE;
  try {
    if (!registry.OpenKey(kRunKey, false)) return;
  } catch (const Exception&) {
    return;  // an unreadable store is a key that cannot be opened
  }
  try {
    if (On)
      registry.WriteString(kAutostartName, command);
    else
      registry.DeleteValue(kAutostartName);
  } catch (const Exception& E) {
    registry.CloseKey();
    Application->MessageBox(E.Message, "Quellor VadOze", MB_OK);
    WriteErrorLog(E.Message);
    return;
  }
  registry.CloseKey();
}

void TFormRozaz::TrayIconRestore(TObject* /*Sender*/) {
  Show();
  Application->Restore();
  Application->BringToFront();
  FMinimized = false;
  FWindowShown = true;
  if (FDriverConnected) DataModule1->TimerPreview->SetEnabled(true);
  // A full-screen view entered while the window was in the tray was made hidden.
  TForm* fullScreen = DataModule1->FFullScreenForm;
  if (FStarted && DataModule1->ActionFullScreen->Checked() && fullScreen) {
    fullScreen->Show();
    FocusIfShown(fullScreen);
  }
}

void TFormRozaz::TrayIconMinimize(TObject* /*Sender*/) {
  FMinimized = true;
  // With motion detection on a connected driver, frames keep coming while the window hides.
  if (!(Options().Checked("Enable motion detection") && FDriverConnected))
    DataModule1->TimerPreview->SetEnabled(false);
}

// A control counts its own parents only; its form raises when it is hidden or disabled.
void TFormRozaz::FocusIfShown(TWinControl* Control) {
  if (!CanTakeFocus(Control)) return;
  if (GetParentForm(Control) == this && !FWindowShown) return;
  Control->SetFocus();
}

void TFormRozaz::PopupMenuTrayPopup(TObject* /*Sender*/) {
  FTrayMenuPaused = !FPreviewPaused;
  FPreviewPaused = true;
}

// A pause some other step held before the menu opened is that step's to end.
void TFormRozaz::PopupMenuTrayClose(TObject* /*Sender*/) {
  if (FTrayMenuPaused) FPreviewPaused = false;
  FTrayMenuPaused = false;
}

void TFormRozaz::Open1Click(TObject* /*Sender*/) {
  DataModule1->TrayIcon->Restore();
  FPreviewPaused = false;
}

void TFormRozaz::Close1Click(TObject* /*Sender*/) {
  FExitRequested = true;
  Close();
}
