// The folder and file pickers of the option rows that hold a path: the target folders of
// saved pictures and motion videos, the program launched on motion and the two sounds. Their
// editors take no typing; the value changes only through the dialog.

#include <filesystem>
#include <string>
#include <utility>

#include "framework/FileDialogs.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// The editors are looked up by name, so they must exist before this runs. One that is not found is
// skipped and gets neither its dialog nor its typing guard.
void TFormRozaz::ConnectPathPickers() {
  using TPick = void (TFormRozaz::*)(TObject*);
  using TGuard = void (TFormRozaz::*)(TObject*, char&);
  const struct {
    const char* Editor;
    TPick Pick;
    TGuard Guard;
  } pickers[] = {
      {"wwDBComboDlgLocallyFile", &TFormRozaz::wwDBComboDlgLocallyFileCustomDlg,
       &TFormRozaz::wwDBComboDlgLocallyFileKeyPress},
      {"wwDBComboDlgMotion", &TFormRozaz::wwDBComboDlgMotionCustomDlg,
       &TFormRozaz::wwDBComboDlgMotionKeyPress},
      {"wwDBComboDlgLaunch", &TFormRozaz::wwDBComboDlgLaunchCustomDlg,
       &TFormRozaz::wwDBComboDlgLaunchKeyPress},
      {"wwDBComboDlgSoundName", &TFormRozaz::wwDBComboDlgSoundNameCustomDlg,
       &TFormRozaz::wwDBComboDlgSoundNameKeyPress},
      {"wwDBComboDlgCaptureSoundFileName", &TFormRozaz::wwDBComboDlgCaptureSoundFileNameCustomDlg,
       &TFormRozaz::wwDBComboDlgCaptureSoundFileNameKeyPress},
  };
  for (const auto& picker : pickers) {
    auto* editor = dynamic_cast<TwwDBComboDlg*>(FindComponent(picker.Editor));
    if (!editor) continue;
    editor->OnCustomDlg = [this, pick = picker.Pick](TObject* Sender) { (this->*pick)(Sender); };
    editor->OnKeyPress = [this, guard = picker.Guard](TObject* Sender, char& Key) {
      (this->*guard)(Sender, Key);
    };
  }
}

// A missing folder starts the dialog in the album's folder, else in "My Pictures" under the
// program folder.
void TFormRozaz::PickFolder(TObject* Sender, const std::string& Key) {
  // The keeper stays in scope until the method ends, and so spans the dialog.
  TCurrentFolderKeeper keeper;
  TwwInspectorItem* row = InspectorOptions->FindItemByTagString(Key);
  std::string folder = row ? row->EditText() : std::string();
  std::error_code error;
  // With an error code the test returns false instead of throwing, also for the empty text of a
  // missing row. FSettingsFolder is joined without a separator and must end with one: "/cam/"
  // gives "/cam/My Pictures". That last fallback is not tested for existence.
  if (!std::filesystem::is_directory(folder, error)) folder = ShellTreeView1->Path();
  if (!std::filesystem::is_directory(folder, error)) folder = FSettingsFolder + "My Pictures";
  // folder is both the starting point and the result. After a cancel neither the editor nor the
  // row is written.
  if (SelectDirectory(folder, {sdAllowCreate, sdPerformCreate, sdPrompt}, 0)) {
    // The editor's text and the row's value are set separately, so both must be written to stay
    // equal.
    if (auto* editor = dynamic_cast<TwwDBComboDlg*>(Sender)) editor->SetText(folder);
    if (row) row->SetEditText(folder);
  }
  InspectorOptions->Refresh();
}

// A bare name (as the defaults are) shows in the program folder.
void TFormRozaz::PickFile(TObject* Sender, TOpenDialog* Dialog, const std::string& Key) {
  auto* editor = dynamic_cast<TwwDBComboDlg*>(Sender);
  TwwInspectorItem* row = InspectorOptions->FindItemByTagString(Key);
  // Unlike PickFolder, this needs both the editor and the row, and returns before any dialog opens
  // if one is missing.
  if (!editor || !row) return;
  TCurrentFolderKeeper keeper;
  Dialog->SetInitialDir(FSettingsFolder);
  Dialog->SetFileName(editor->Text());
  // A name typed into the dialog that matches no file leaves the old value in place.
  if (!Dialog->Execute() || !FileExists(Dialog->FileName())) return;
  // A relative name is resolved against the folder current at this moment, so what gets stored no
  // longer depends on it.
  editor->SetText(std::filesystem::absolute(Dialog->FileName()).string());
  row->SetEditText(editor->Text());
}

void TFormRozaz::wwDBComboDlgLocallyFileCustomDlg(TObject* Sender) {
  PickFolder(Sender, "Picture Target Folder");
}
void TFormRozaz::wwDBComboDlgMotionCustomDlg(TObject* Sender) {
  PickFolder(Sender, "Motion detection Target folder");
}
void TFormRozaz::wwDBComboDlgLaunchCustomDlg(TObject* Sender) {
  PickFile(Sender, DataModule1->OpenDialogLaunch, "Launch Program File name");
}
// Both sound rows share one dialog; PickFile sets its folder and file name on each call, so the
// choice for one row does not show up in the other.
void TFormRozaz::wwDBComboDlgSoundNameCustomDlg(TObject* Sender) {
  PickFile(Sender, DataModule1->OpenDialogSoundFile, "Play Sound File name");
}
void TFormRozaz::wwDBComboDlgCaptureSoundFileNameCustomDlg(TObject* Sender) {
  // The two spaces after "Play" are part of the key. A key that finds no row makes PickFile return
  // without a dialog.
  PickFile(Sender, DataModule1->OpenDialogSoundFile, "Play  capture sound File name");
}

// Setting Key to 0 discards the typed character, here and in the four guards below.
void TFormRozaz::wwDBComboDlgLocallyFileKeyPress(TObject*, char& Key) { Key = 0; }
void TFormRozaz::wwDBComboDlgMotionKeyPress(TObject*, char& Key) { Key = 0; }
void TFormRozaz::wwDBComboDlgLaunchKeyPress(TObject*, char& Key) { Key = 0; }
void TFormRozaz::wwDBComboDlgSoundNameKeyPress(TObject*, char& Key) { Key = 0; }
void TFormRozaz::wwDBComboDlgCaptureSoundFileNameKeyPress(TObject*, char& Key) { Key = 0; }
