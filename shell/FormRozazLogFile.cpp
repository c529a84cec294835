// The chooser of the error history file (the button of the "Log File" row) and the status
// bar's draw hook.

#include <filesystem>
#include <fstream>
#include <string>

#include "controls/fcStatusBar.h"
#include "framework/FileDialogs.h"
#include "framework/Shell.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kLogFileKey = "Log File";

}  // namespace

void TFormRozaz::ConnectLogFileChooser() {
  if (auto* chooser = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgLogFile"))) {
    chooser->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgLogFileCustomDlg(Sender); };
    chooser->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboDlgLogFileKeyPress(Sender, Key);
    };
  }
  fcStatusBar1->OnDrawPanel = [this](TfcCustomStatusBar* StatusBar, TfcStatusPanel* Panel,
                                     const TRect& Rect) {
    fcStatusBar1DrawPanel(StatusBar, Panel, Rect);
  };
}

void TFormRozaz::wwDBComboDlgLogFileCustomDlg(TObject* Sender) {
  auto* chooser = dynamic_cast<TwwDBComboDlg*>(Sender);
  TwwInspectorItem* row = InspectorOptions->FindItemByTagString(kLogFileKey);
  if (!chooser || !row) return;
  TCurrentFolderKeeper keeper;
  // The dialog shows and selects the history only when it exists; an existing one is
  // opened for appending, so nothing of it is lost.
  const std::string path = FErrorHistory->LogFilePath(row->EditText());
  if (!FileExists(path)) std::ofstream(path, std::ios::app);

  TOpenDialog* dialog = DataModule1->OpenDialogLogFile;
  dialog->SetInitialDir(FSettingsFolder);
  dialog->SetFileName(chooser->Text());
  if (!dialog->Execute() || !FileExists(dialog->FileName())) return;
  const std::string chosen = std::filesystem::absolute(dialog->FileName()).string();
  chooser->SetText(chosen);
  row->SetEditText(chosen);
  // The desktop's opener for the file stands in for a named text editor.
  if (ShellExecute(this, "open", chosen, SW_SHOWNORMAL)) return;
  const std::string problem = "Log file could not be opened: " + chosen;
  ShowStatusMessage(problem);
  WriteErrorLog(problem);
}

// The name changes only through the dialog.
void TFormRozaz::wwDBComboDlgLogFileKeyPress(TObject* /*Sender*/, char& Key) { Key = 0; }

// The bar draws each panel itself before it calls this hook.
void TFormRozaz::fcStatusBar1DrawPanel(TfcCustomStatusBar* /*StatusBar*/, TfcStatusPanel* /*Panel*/,
                                       const TRect& /*Rect*/) {}
