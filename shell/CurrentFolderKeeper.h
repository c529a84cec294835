#pragma once
// Puts the process's current folder back when it goes, however a chooser ends: a file
// dialog moves it to the chosen file's folder.

#include <filesystem>
#include <system_error>

class TCurrentFolderKeeper {
 public:
  TCurrentFolderKeeper() : FFolder(std::filesystem::current_path(FError)) {}
  ~TCurrentFolderKeeper() {
    std::error_code ignored;
    if (!FError) std::filesystem::current_path(FFolder, ignored);
  }
  TCurrentFolderKeeper(const TCurrentFolderKeeper&) = delete;
  TCurrentFolderKeeper& operator=(const TCurrentFolderKeeper&) = delete;

 private:
  std::error_code FError;
  std::filesystem::path FFolder;
};
