// Deleting the album's current entry: from the Image page, from the Album page's tool bar and
// with the Del key in the album list. Only files are deleted, never folders, and only after
// the user agreed; a file the system refuses to delete stays listed, and the user is told.

#include <filesystem>
#include <string>
#include <system_error>

#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "platform/MediaPlayer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

bool UserAgreesToDelete() {
  return MessageBox("This action will delete the current file. Are you sure?", "Quellor VadOze",
                    MB_OKCANCEL) != IDCANCEL;
}

// The movie being deleted is let go first.
void ClosePlayer(TMediaPlayer* Player) {
  Player->SetWait(true);
  Player->SetNotify(false);
  if (Player->DeviceOpen()) Player->Close();
  Player->SetFileName("");
  Player->SetWait(false);
}

// Deletes File when it is an existing file; false, reported, when the system refuses.
bool DeleteAlbumFile(TFormRozaz* Form, const std::string& File) {
  if (!FileExists(File)) return true;
  std::error_code error;
  if (std::filesystem::remove(File, error)) return true;
  const std::string problem = "Delete album file failed: " + File + ": " + error.message();
  Form->WriteErrorLog(problem);
  Form->ShowStatusMessage(problem);
  return false;
}

}  // namespace

void TDataModule1::ActionDeleteImageExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  if (form->FAlbumFile.empty() || !UserAgreesToDelete()) return;
  ClosePlayer(form->MediaPlayerImage);
  if (!DeleteAlbumFile(form, form->FAlbumFile)) return;
  form->ShellListView1Click(form->ShellListView1);
}

// The entry after the deleted one becomes the current entry, or the one before it when the
// last row went, or none when it was the only one.
void TDataModule1::ActionDeleteExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  TShellListView* list = form->ShellListView1;
  if (!list->Focused() || form->FAlbumFile.empty() || !UserAgreesToDelete()) return;
  ClosePlayer(form->MediaPlayerAlbum);
  if (!FileExists(form->FAlbumFile)) return;
  if (!DeleteAlbumFile(form, form->FAlbumFile)) return;
  const int count = list->Count(), at = list->ItemIndex();
  int next = -1;
  if (count < 2)
    form->HideAlbumPreviews();
  else
    next = at == count - 1 ? at - 1 : at + 1;
  const TShellFolder* entry = list->Folders(next);
  form->FAlbumFile = entry ? entry->PathName : "";
  list->Refresh();
  form->FReselectAlbumFile = true;
  form->ShellListView1Click(list);
  form->FReselectAlbumFile = false;
}

bool TFormRozaz::DeleteListFile() {
  const TShellFolder* entry = ShellListView1->Selected();
  if (!entry || entry->IsFolder || !UserAgreesToDelete()) return false;
  if (DeleteAlbumFile(this, Trim(entry->PathName))) ShellListView1->Refresh();
  return true;
}
