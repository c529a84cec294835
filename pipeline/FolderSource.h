#pragma once
// One picture file of the folder source, the order in which the source shows them, and the
// files it could not read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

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

// The files whose read failed, each with the size and write time it failed at: the source
// comes round to a bad file at every turn, and the history tells of it once until the file
// changes.
class TFailedReads {
 public:
  // True when Path has failed for the first time as it is now (it is remembered so).
  bool FirstFailure(const std::string& Path);
  // Path was read: a later failure is news again.
  void Forget(const std::string& Path) { FFiles.erase(Path); }

 private:
  std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>> FFiles;
};
