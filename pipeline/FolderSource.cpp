// The "Hard disk directory" source: the pictures of one folder, oldest first, become the
// video. Every composition lists and sorts the folder anew, shows the current picture and
// may move on to the next one, rewind at the end and delete the picture it showed.
//
// The files come from other programs, so a picture is read whole into a decoder that refuses
// hostile headers before it reserves memory; one that fails stays in the folder and is
// reported with its cause once it has stopped growing, and again only when it has changed.
// A picture that another program writes to while it is read and decoded is neither shown nor
// deleted, but read again at the next turn; one is deleted after use only while its name
// still holds the file that was read.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Removes Path while it still holds the file as Read found it: a writer that has begun a new
// picture under the name since keeps it.
void RemoveIfUnchanged(const std::string& Path, const TFileIdentity& Read) {
  if (TFileIdentity::Of(Path) != Read) return;
  std::error_code ignored;
  std::filesystem::remove(Path, ignored);
}

// A writer that pauses for longer between the pieces of a picture is taken to have finished.
constexpr std::chrono::seconds kStillWriting{5};

}  // namespace

std::optional<TFileIdentity> TFileIdentity::Of(const std::string& Path) {
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) return std::nullopt;
  constexpr int64_t kNsPerSecond = 1000000000;
  return TFileIdentity{
      static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
      static_cast<int64_t>(info.st_size),
      static_cast<int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec};
}

bool TFileIdentity::RecentlyWritten() const {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // A clock set back, or a file system of another clock, may write a little ahead.
  return std::llabs(now.count() - WrittenNs) <
         std::chrono::duration_cast<std::chrono::nanoseconds>(kStillWriting).count();
}

int CompareFileDates(const TDirectoryEntry& A, const TDirectoryEntry& B) {
  if (A.Written != B.Written) return A.Written < B.Written ? -1 : 1;
  return A.Path < B.Path ? -1 : A.Path > B.Path ? 1 : 0;
}

bool TFailedReads::Report(const std::string& Path) {
  const std::optional<TFileIdentity> now = TFileIdentity::Of(Path);
  if (!now || now->RecentlyWritten()) return false;
  const auto [known, added] = FFiles.try_emplace(Path, *now);
  if (added) return true;
  if (known->second == *now) return false;
  known->second = *now;
  return true;
}

std::string TFormRozaz::DirectoryInUse() {
  const std::string named = Trim(Options().Text("Hard disk directory Name"));
  if (!named.empty() && DirectoryExists(named)) return named;
  const std::string album = ShellTreeView1->Path();
  if (!album.empty() && DirectoryExists(album)) return album;
  return FSettingsFolder + "My Pictures";
}

// A picture that cannot be read leaves the last one of the same folder shown: a switch to the
// source, or another folder, shows the empty picture instead of a frame that is not theirs.
bool TFormRozaz::LoadDirectoryFrame(TBitmap& Target) {
  const std::string folder = DirectoryInUse();
  if (DataModule1->FDirectoryCommand == dcSwitched) FFolderShown.clear();
  if (!TakeDirectoryPicture(folder, Target) && FFolderShown == folder) return false;
  FFolderShown = folder;
  return true;
}

bool TFormRozaz::TakeDirectoryPicture(const std::string& Folder, TBitmap& Target) {
  TDataModule1* module = DataModule1;
  const std::vector<TDirectoryEntry> entries =
      ListPictures(Folder, Trim(Options().Text("Hard disk directory Format")));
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
// Target as it is. False when the file is there but cannot be read now: it does not decode,
// or another program wrote to it while it was read and decoded, so that the picture may be
// half the old one and half the new (Target is then emptied). That one is read again at the
// next turn.
bool TFormRozaz::LoadDirectoryFile(const std::string& File, TBitmap& Target) {
  const std::string extension = UpperCase(ExtractFileExt(File));
  const bool needsReaders =
      extension == ".PNG" || extension == ".GIF" || extension == ".TIF" || extension == ".ICO";
  if (needsReaders && !TPictureFile::Available()) return true;
  const std::optional<TFileIdentity> read = TFileIdentity::Of(File);
  if (!read) return true;
  bool loaded = false;
  std::optional<std::string> failure;
  try {
    loaded = LoadPicture(File, Target);
  } catch (const std::exception& E) {
    failure = E.what();
  }
  if (const std::optional<TFileIdentity> now = TFileIdentity::Of(File); now != read) {
    // What was read may be half the old picture and half the new one: none of it is shown.
    Target.Assign(nullptr);
    if (now) FDirectoryFile = File;
    return false;
  }
  if (failure) {
    if (FDirectoryFailures.Report(File))
      WriteErrorLog("Load directory source file failed: " + File + ": " + *failure);
    return false;
  }
  FDirectoryFailures.Forget(File);
  if (!loaded) return true;
  // Only a picture that was shown goes, and only while its name still holds the file read.
  if (FormRozaz->Options().Checked("Hard disk directory Delete File"))
    RemoveIfUnchanged(File, *read);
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
