#pragma once
// One picture file of the folder source, the order in which the source shows them, a file as
// the source read it, and the files it could not read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// A one-shot step the folder source takes at its next picture: the file actions' steps, the
// switch to another source (which composes at once, even before start-up has finished) and
// cycling switched off. The data module holds the pending one.
enum TDirectoryCommand { dcNone, dcFirst, dcNext, dcPrior, dcLast, dcSwitched, dcCycleOff };

struct TDirectoryEntry {
  std::string Path;
  std::filesystem::file_time_type Written;
};

// By last-write time, older first; files written at the same time by name, so that the
// order is the same at every listing. -1, 0 or 1.
int CompareFileDates(const TDirectoryEntry& A, const TDirectoryEntry& B);

// Which file a name held and how far it was written: another file put under the name, or
// any write to the file, makes another identity. Other programs write into the folder while
// the source reads it.
struct TFileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t WrittenNs = 0;  // the last write, in nanoseconds since the epoch

  bool operator==(const TFileIdentity&) const = default;
  // The file that Path names now; none when it names none.
  static std::optional<TFileIdentity> Of(const std::string& Path);
  // Written within the last few seconds: its writer may not have finished it.
  bool RecentlyWritten() const;
};

// The files whose read failed, each as it was when its failure was reported: the source comes
// round to a bad file at every turn, and the history tells of it once until the file changes.
// A file that is still being written is no failure yet: only one that stays unreadable is.
class TFailedReads {
 public:
  // True when the failure of Path is news: the file has not been written for a few seconds
  // and has not been reported as it is now (it is remembered so).
  bool Report(const std::string& Path);
  // Path was read: a later failure is news again.
  void Forget(const std::string& Path) { FFiles.erase(Path); }

 private:
  std::map<std::string, TFileIdentity> FFiles;
};
