#pragma once
// Runs the picture chooser of a directory editor the way a user does, with the file dialog
// answered through the framework's dialog entry point: the test sees what was asked, the
// folder and name the dialog opened with, and the working folder it left behind.

#include <filesystem>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "inspector/wwDBComboDlg.h"

struct TPictureChooserRun {
  std::vector<TDialogRequest> Asked;
  std::string InitialDir;
  std::string FileName;  // the name the dialog was opened with
  std::filesystem::path FolderAfter;
};

// Opens Editor's chooser from the working folder From and picks Answer (empty: cancels);
// the working folder and the dialog answerer are put back afterwards.
inline TPictureChooserRun RunPictureChooser(TwwDBComboDlg* Editor, const std::string& Answer,
                                            const std::filesystem::path& From) {
  TPictureChooserRun run;
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    run.Asked.push_back(Request);
    run.InitialDir = static_cast<TOpenDialog*>(Request.Dialog)->InitialDir();
    run.FileName = *Request.Value;
    if (Answer.empty()) return IDCANCEL;
    *Request.Value = Answer;
    return IDOK;
  });
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(From);
  Editor->OnCustomDlg(Editor);
  run.FolderAfter = std::filesystem::current_path();
  std::filesystem::current_path(before);
  SetDialogAnswerer(previous);
  return run;
}
