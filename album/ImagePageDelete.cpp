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

// The entry after the deleted one becomes the current entry, or the one before it when the
// last row went, or none when it was the only one; the list is read again without it.
void ShowNeighbourOfDeleted(TFormRozaz* Form) {
  TShellListView* list = Form->ShellListView1;
  const int count = list->Count(), at = list->ItemIndex();
  int next = -1;
  if (count < 2)
    Form->HideAlbumPreviews();
  else
    next = at == count - 1 ? at - 1 : at + 1;
  const TShellFolder* entry = list->Folders(next);
  Form->FAlbumFile = entry ? entry->PathName : "";
  list->Refresh();
  Form->FReselectAlbumFile = true;
  Form->ShellListView1Click(list);
  Form->FReselectAlbumFile = false;
}

}  // namespace

// Showing the deleted row's entry again would leave the deleted picture on the page, and the
// page's keys, which act on an existing file only, dead: the page moves on as the Album's does.
void TDataModule1::ActionDeleteImageExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  if (form->FAlbumFile.empty() || !UserAgreesToDelete()) return;
  ClosePlayer(form->MediaPlayerImage);
  if (!DeleteAlbumFile(form, form->FAlbumFile)) return;
  ShowNeighbourOfDeleted(form);
}

void TDataModule1::ActionDeleteExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  if (!form->ShellListView1->Focused() || form->FAlbumFile.empty() || !UserAgreesToDelete()) return;
  ClosePlayer(form->MediaPlayerAlbum);
  if (!FileExists(form->FAlbumFile)) return;
  if (!DeleteAlbumFile(form, form->FAlbumFile)) return;
  ShowNeighbourOfDeleted(form);
}

bool TFormRozaz::DeleteListFile() {
  const TShellFolder* entry = ShellListView1->Selected();
  if (!entry || entry->IsFolder || !UserAgreesToDelete()) return false;
  if (DeleteAlbumFile(this, Trim(entry->PathName))) ShellListView1->Refresh();
  return true;
}
