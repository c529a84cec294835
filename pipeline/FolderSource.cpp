// The "Hard disk directory" source: the pictures of one folder, oldest first, become the
// video. Every composition lists and sorts the folder anew, shows the current picture and
// may move on to the next one, rewind at the end and delete the picture it showed.
//
// The files come from other programs, so a picture is read whole into a decoder that refuses
// hostile headers before it reserves memory; one that fails stays in the folder and is
// reported with its cause once, and again only when it has changed.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/FileDialogs.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/FolderSource.h"
#include "pipeline/core/VideoSources.h"
#include "platform/JPEGImage.h"
#include "platform/PictureFile.h"
#include "shell/CurrentFolderKeeper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The files of Folder whose extension is "." + Format in any letter case, oldest first.
std::vector<TDirectoryEntry> ListPictures(const std::string& Folder, const std::string& Format) {
  namespace fs = std::filesystem;
  std::vector<TDirectoryEntry> entries;
  const std::string wanted = "." + Format;
  std::error_code error;
  for (fs::directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (!SameText(ExtractFileExt(name), wanted) || it->is_directory(ignored)) continue;
    entries.push_back({Folder + "/" + name, it->last_write_time(ignored)});
    Application->ProcessMessages();
  }
  std::sort(entries.begin(), entries.end(), [](const TDirectoryEntry& A, const TDirectoryEntry& B) {
    return CompareFileDates(A, B) < 0;
  });
  return entries;
}

int IndexOf(const std::vector<TDirectoryEntry>& Entries, const std::string& Path) {
  for (std::size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].Path == Path) return static_cast<int>(i);
  return -1;
}

// Reads Path into Target by its extension; false when the extension has no reader here.
// Raises when the file cannot be decoded, leaving Target as it was.
bool LoadPicture(const std::string& Path, TBitmap& Target) {
  const std::string extension = UpperCase(ExtractFileExt(Path));
  if (extension == ".JPG") {
    TJPEGImage jpeg;
    jpeg.SetMaxPixels(kMaxVideoPixels);
    jpeg.LoadFromFile(Path);
    Target.Assign(&jpeg);
  } else if (extension == ".PNG" || extension == ".GIF" || extension == ".TIF" ||
             extension == ".ICO") {
    TPictureFile picture;
    picture.LoadFromFile(Path, kMaxVideoPixels);
    Target.Assign(&picture.Bitmap());
  } else if (extension == ".BMP") {
    TBitmap bitmap;
    bitmap.LoadFromFile(Path);
    Target.Assign(&bitmap);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int CompareFileDates(const TDirectoryEntry& A, const TDirectoryEntry& B) {
  if (A.Written != B.Written) return A.Written < B.Written ? -1 : 1;
  return A.Path < B.Path ? -1 : A.Path > B.Path ? 1 : 0;
}

bool TFailedReads::FirstFailure(const std::string& Path) {
  std::error_code ignored;
  const auto state = std::make_pair(std::filesystem::last_write_time(Path, ignored),
                                    std::filesystem::file_size(Path, ignored));
  const auto [known, added] = FFiles.try_emplace(Path, state);
  if (added) return true;
  if (known->second == state) return false;
  known->second = state;
  return true;
}

std::string TFormRozaz::DirectoryInUse() {
  const std::string named = Trim(Options().Text("Hard disk directory Name"));
  if (!named.empty() && DirectoryExists(named)) return named;
  const std::string album = ShellTreeView1->Path();
  if (!album.empty() && DirectoryExists(album)) return album;
  return FSettingsFolder + "My Pictures";
}

bool TFormRozaz::LoadDirectoryFrame(TBitmap& Target) {
  TDataModule1* module = DataModule1;
  const std::vector<TDirectoryEntry> entries =
      ListPictures(DirectoryInUse(), Trim(Options().Text("Hard disk directory Format")));
  if (entries.empty()) {
    FDirectoryFile.clear();
    return true;
  }
  const int last = static_cast<int>(entries.size()) - 1;
  const int current = IndexOf(entries, FDirectoryFile);
  std::string shown = current != -1 ? FDirectoryFile : std::string();
  if (module->ActionCycleFile->Checked()) {
    if (current == -1 || current == last) {
      if (entries.size() > 1 && FormRozaz->Options().Checked("Hard disk directory Rewind"))
        FDirectoryFile = entries.front().Path;
    } else {
      FDirectoryFile = entries[current + 1].Path;
    }
  }
  const int command = module->FDirectoryCommand;
  if (command != dcNone) {
    if (command == dcFirst) FDirectoryFile = entries.front().Path;
    if (command == dcNext && current != -1 && current < last)
      FDirectoryFile = entries[current + 1].Path;
    if (command == dcPrior && current >= 1) FDirectoryFile = entries[current - 1].Path;
    if (command == dcLast) FDirectoryFile = entries.back().Path;
    shown = FDirectoryFile;
    const int now = IndexOf(entries, FDirectoryFile);
    const bool atStart = now == 0 || FDirectoryFile.empty();
    module->ActionPriorFile->SetEnabled(!atStart);
    module->ActionFirstFile->SetEnabled(!atStart);
    module->ActionNextFile->SetEnabled(now != last);
    module->ActionLastFile->SetEnabled(now != last);
  }
  if (shown.empty()) {
    FDirectoryFile = entries.front().Path;
    return true;
  }
  if (command == dcCycleOff) return true;
  Application->ProcessMessages();
  return LoadDirectoryFile(shown, Target);
}

// The picture of File into Target; a file whose reader is missing or that is gone leaves
// Target as it is. False when the file is there but cannot be read.
bool TFormRozaz::LoadDirectoryFile(const std::string& File, TBitmap& Target) {
  const std::string extension = UpperCase(ExtractFileExt(File));
  const bool needsReaders =
      extension == ".PNG" || extension == ".GIF" || extension == ".TIF" || extension == ".ICO";
  if (needsReaders && !TPictureFile::Available()) return true;
  if (!FileExists(File)) return true;
  bool loaded = false;
  try {
    loaded = LoadPicture(File, Target);
    FDirectoryFailures.Forget(File);
  } catch (const std::exception& E) {
    if (FDirectoryFailures.FirstFailure(File))
      WriteErrorLog("Load directory source file failed: " + File + ": " + E.what());
    return false;
  }
  // Only a picture that was shown goes: one still being written stays for a later turn.
  if (loaded && FormRozaz->Options().Checked("Hard disk directory Delete File")) {
    std::error_code ignored;
    std::filesystem::remove(File, ignored);
  }
  return true;
}

void TDataModule1::ConnectFolderSource() {
  ActionCycleFile->OnExecute = [this](TObject* Sender) { ActionCycleFileExecute(Sender); };
  ActionFirstFile->OnExecute = [this](TObject* Sender) { ActionFirstFileExecute(Sender); };
  ActionNextFile->OnExecute = [this](TObject* Sender) { ActionNextFileExecute(Sender); };
  ActionPriorFile->OnExecute = [this](TObject* Sender) { ActionPriorFileExecute(Sender); };
  ActionLastFile->OnExecute = [this](TObject* Sender) { ActionLastFileExecute(Sender); };
  ActionSeparatorFiles->OnExecute = [this](TObject* Sender) {
    ActionSeparatorFilesExecute(Sender);
  };
}

void TDataModule1::ActionFirstFileExecute(TObject*) { NavigateDirectory(dcFirst); }
void TDataModule1::ActionNextFileExecute(TObject*) { NavigateDirectory(dcNext); }
void TDataModule1::ActionPriorFileExecute(TObject*) { NavigateDirectory(dcPrior); }
void TDataModule1::ActionLastFileExecute(TObject*) { NavigateDirectory(dcLast); }
void TDataModule1::ActionSeparatorFilesExecute(TObject*) {}

void TDataModule1::ActionCycleFileExecute(TObject*) {
  const bool on = ActionCycleFile->Checked();
  for (TAction* action : {ActionFirstFile, ActionNextFile, ActionPriorFile, ActionLastFile})
    action->SetEnabled(!on);
  if (!on) NavigateDirectory(dcCycleOff);
}

bool TFormRozaz::FolderCommandPending() const { return DataModule1->FDirectoryCommand != dcNone; }

// One composition with the command, the frame timer held meanwhile; a stuck composing flag
// must not swallow the user's step.
void TDataModule1::NavigateDirectory(int Command) {
  TFormRozaz* form = FormRozaz;
  FDirectoryCommand = Command;
  TimerPreview->SetEnabled(false);
  form->FPreviewPaused = true;
  form->FComposing = false;
  form->RefreshImageMain(true);
  form->FPreviewPaused = false;
  TimerPreview->SetEnabled(true);
  FDirectoryCommand = dcNone;
}

void TFormRozaz::InspectorOptionsItems0Items0Items2Items1ItemChanged(TwwDataInspector*,
                                                                     TwwInspectorItem*,
                                                                     std::string) {
  const std::string format = UpperCase(Trim(Options().Text("Hard disk directory Format")));
  const bool needsReaders =
      format == "PNG" || format == "GIF" || format == "TIF" || format == "ICO";
  if (needsReaders && !TPictureFile::Available()) OfferPictureReaders();
}

void TFormRozaz::ConnectDirectoryChooser() {
  if (auto* chooser =
          dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgSourceDirectoryName"))) {
    chooser->OnCustomDlg = [this](TObject* Sender) {
      wwDBComboDlgSourceDirectoryNameCustomDlg(Sender);
    };
    chooser->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboDlgSourceDirectoryNameKeyPress(Sender, Key);
    };
  }
}

// The folder changes only through the dialog.
void TFormRozaz::wwDBComboDlgSourceDirectoryNameKeyPress(TObject*, char& Key) { Key = 0; }

void TFormRozaz::wwDBComboDlgSourceDirectoryNameCustomDlg(TObject* Sender) {
  TCurrentFolderKeeper keeper;
  std::string folder = DirectoryInUse();
  if (SelectDirectory("Hard disk directory", folder)) {
    if (auto* chooser = dynamic_cast<TwwDBComboDlg*>(Sender)) chooser->SetText(folder);
    if (TwwInspectorItem* row = InspectorOptions->FindItemByTagString("Hard disk directory Name"))
      row->SetEditText(folder);
    InspectorOptions->Refresh();
  }
}
