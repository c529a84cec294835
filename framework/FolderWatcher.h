#pragma once
// Watches folders for entries created, removed, renamed or rewritten in them, and for the
// folder itself going. The kernel's notifications are read on the GUI thread, gathered for a
// moment so that a burst of changes is one report, and each changed folder is reported once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFolderWatcher {
 public:
  using TChangeEvent = std::function<void(const std::string& Folder)>;
  explicit TFolderWatcher(TChangeEvent OnChange);
  ~TFolderWatcher();
  TFolderWatcher(const TFolderWatcher&) = delete;
  TFolderWatcher& operator=(const TFolderWatcher&) = delete;

  // The folders watched from now on; the others are let go.
  void SetFolders(const std::vector<std::string>& Folders);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
