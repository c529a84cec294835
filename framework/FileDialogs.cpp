/*
 * Runs the file and folder dialogs, each offered first to AnswerDialog and shown through Qt only
 * when that gives no answer. Both ways work on a copy or leave the stored name alone until the
 * user confirms, so cancelling changes nothing. For files, Execute then passes the name to
 * Confirmed, which completes it and may change the current directory. For folders, the result
 * reaches the caller's string only after OK, and in the variant with options only after
 * AcceptFolder has agreed.
 */
#include "framework/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/QtApplication.h"

namespace fs = std::filesystem;

namespace {

// There is one more part than there are bars, so empty text gives one empty part; FilterCount and
// FilterDescription therefore test for an empty filter themselves.
std::vector<std::string> SplitBars(const std::string& Text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = Text.find('|', start);
    parts.push_back(Text.substr(start, bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// "*.bmp;*.jpg;" as the windowing system's name filter patterns: "*.bmp *.jpg".
QString QtPatterns(const std::string& Patterns) {
  // Empty patterns become "*", so a description without patterns shows all files.
  QStringList list = QString::fromStdString(Patterns).split(';', Qt::SkipEmptyParts);
  return list.isEmpty() ? QStringLiteral("*") : list.join(' ');
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

int TOpenDialog::FilterCount() const {
  // Rounds up, so a last description without patterns still counts: "Log|*.log|All" has 3 parts
  // and makes 2 pairs.
  return FFilter.empty() ? 0 : static_cast<int>((SplitBars(FFilter).size() + 1) / 2);
}

std::string TOpenDialog::FilterDescription(int Index) const {
  auto parts = SplitBars(FFilter);
  // Pair 2 has its description in part 2 and its patterns in part 3, counted from 0. An Index
  // below 1 can wrap to a huge number here, but the test below turns it away.
  size_t at = static_cast<size_t>(2 * (Index - 1));
  return Index >= 1 && at < parts.size() && !FFilter.empty() ? parts[at] : "";
}

std::string TOpenDialog::FilterPatterns(int Index) const {
  auto parts = SplitBars(FFilter);
  size_t at = static_cast<size_t>(2 * (Index - 1) + 1);
  return Index >= 1 && at < parts.size() ? parts[at] : "";
}

bool TOpenDialog::Execute() {
  std::string title = !FTitle.empty() ? FTitle : IsSaveDialog() ? "Save As" : "Open";
  std::string value = FFileName;
  // The request points at the local value, which the answer may overwrite; FFileName takes it only
  // on OK with a name that isn't empty.
  TDialogRequest request{dkFileDialog, title, FFilter, MB_OKCANCEL, nullptr, nullptr, &value, this};
  int answer = IDCANCEL;
  bool confirmed = false;
  if (AnswerDialog(request, answer)) {
    confirmed = answer == IDOK && !value.empty();
    if (confirmed) FFileName = value;
  } else {
    confirmed = ShowDialog(title);
  }
  if (confirmed) Confirmed();
  return confirmed;
}

bool TOpenDialog::ShowDialog(const std::string& Title) {
  EnsureQtApplication();
  QFileDialog dialog(nullptr, QString::fromStdString(Title));
  dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only an open dialog with ofFileMustExist insists on an existing file; a save dialog has to
  // accept new names.
  dialog.setFileMode(IsSaveDialog() || !FOptions.Contains(ofFileMustExist)
                         ? QFileDialog::AnyFile
                         : QFileDialog::ExistingFile);
  // Qt asks before overwriting by default, so the question is switched off unless the option wants
  // it.
  if (IsSaveDialog() && !FOptions.Contains(ofOverwritePrompt))
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (int i = 1; i <= FilterCount(); ++i)
    filters << QString::fromStdString(FilterDescription(i)) + " (" + QtPatterns(FilterPatterns(i)) +
                   ")";
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // FFilterIndex counts from 1 and the list from 0; an index out of range leaves the dialog's
    // own choice.
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
      dialog.selectNameFilter(filters[FFilterIndex - 1]);
  }
  fs::path name(FFileName);
  // The initial folder wins over the one in the file name, of which only the last part is then
  // preselected.
  std::string folder = !FInitialDir.empty() ? FInitialDir : name.parent_path().string();
  if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
  if (!FFileName.empty()) dialog.selectFile(QString::fromStdString(name.filename().string()));
  OwnModalDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FFileName = dialog.selectedFiles().first().toStdString();
  // Stores the user's filter for the next time: the second in the list is found at 1 and kept as
  // 2. If it isn't found, the index stays as it was.
  int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  if (index >= 0) FFilterIndex = index + 1;
  return true;
}

void TOpenDialog::Confirmed() {
  fs::path name(FFileName);
  // The folder is added before the name is stored and its parent entered, so both refer to the
  // same place.
  if (name.is_relative() && !FInitialDir.empty()) name = fs::path(FInitialDir) / name;
  // Joins the extension without a path separator: "report" with "txt" becomes "report.txt", while
  // "report.log" stays.
  if (IsSaveDialog() && !FDefaultExt.empty() && !name.has_extension()) name += "." + FDefaultExt;
  FFileName = name.string();
  // Leaves only after the completed name is stored, so ofNoChangeDir affects the current directory
  // alone.
  if (FOptions.Contains(ofNoChangeDir)) return;
  std::error_code ignored;  // a folder that cannot be entered leaves the current one
  fs::current_path(name.parent_path(), ignored);
}

bool SelectDirectory(const std::string& Caption, std::string& Directory) {
  // Worked on in place of Directory, which keeps its old value if the user cancels.
  std::string value = Directory;
  TDialogRequest request{dkFolderDialog, Caption, "", MB_OKCANCEL, nullptr, nullptr, &value};
  int answer = IDCANCEL;
  if (!AnswerDialog(request, answer)) {
    EnsureQtApplication();
    QFileDialog dialog(nullptr, QString::fromStdString(Caption), QString::fromStdString(Directory));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    OwnModalDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    value = dialog.selectedFiles().first().toStdString();
    // Marks the Qt dialog's success as OK, so that both ways pass the same test below.
    answer = IDOK;
  }
  if (answer != IDOK || value.empty()) return false;
  Directory = value;
  return true;
}

namespace {

// A folder chooser: Choose takes the folder selected in the list (or, with none, the one
// shown), a double click enters a folder, and a name typed for a folder that does not exist
// yet is taken too when AllowNew; the caller decides whether to make it.
class TFolderChooser : public QFileDialog {
 public:
  TFolderChooser(const std::string& Caption, const std::string& Folder, bool AllowNew)
      : QFileDialog(nullptr, QString::fromStdString(Caption), QString::fromStdString(Folder)),
        FAllowNew(AllowNew) {
    setFileMode(QFileDialog::Directory);
    setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  }

  void accept() override {
    const QStringList chosen = selectedFiles();
    // Only a name that doesn't exist takes the short way; existing folders go through Qt's usual
    // handling.
    if (FAllowNew && !chosen.isEmpty() && !QFileInfo::exists(chosen.first())) {
      QDialog::accept();  // the plain dialog would refuse a folder it cannot find
      return;
    }
    QFileDialog::accept();
  }

 private:
  bool FAllowNew;
};

// The folder the user named, made when the options allow it; false when it is refused.
bool AcceptFolder(const std::string& Folder, TSelectDirOpts Options) {
  // With an error code, a path that can't be examined counts as no folder instead of throwing.
  std::error_code error;
  if (fs::is_directory(Folder, error)) return true;
  if (!Options.Contains(sdAllowCreate)) return false;
  // Asked only for a missing folder that may be named; any answer but Yes refuses it.
  if (Options.Contains(sdPrompt) &&
      MessageDlg("The folder \"" + Folder + "\" does not exist. Create it?", mtConfirmation,
                 {mbYes, mbNo}) != mrYes)
    return false;
  // Accepted although it doesn't exist: without sdPerformCreate, making the folder is left to the
  // caller.
  if (!Options.Contains(sdPerformCreate)) return true;
  // create_directories makes missing parents too, and answers false when it made nothing, so a
  // folder that is there after all is checked for before failure is reported.
  if (fs::create_directories(Folder, error) || fs::is_directory(Folder)) return true;
  MessageDlg("The folder \"" + Folder + "\" could not be created: " + error.message(), mtError,
             {mbOK});
  return false;
}

}  // namespace

bool SelectDirectory(std::string& Directory, TSelectDirOpts Options, int /*HelpCtx*/) {
  const std::string caption = "Select Directory";
  std::string value = Directory;
  TDialogRequest request{dkFolderDialog, caption, "", MB_OKCANCEL, nullptr, nullptr, &value};
  int answer = IDCANCEL;
  if (!AnswerDialog(request, answer)) {
    EnsureQtApplication();
    TFolderChooser dialog(caption, value, Options.Contains(sdAllowCreate));
    OwnModalDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    value = dialog.selectedFiles().first().toStdString();
    answer = IDOK;
  }
  // AcceptFolder stands last because it may ask questions and create the folder, which must not
  // happen after a cancel or for an empty name.
  if (answer != IDOK || value.empty() || !AcceptFolder(value, Options)) return false;
  Directory = value;
  return true;
}
