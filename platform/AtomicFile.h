#pragma once
// Replacing a whole file so that readers see either the old or the new content, never a
// truncated one.

#include <string>
#include <string_view>

// A file written in full under a temporary name beside Path (PendingName), flushed to disk
// and given the permission bits Mode, waiting to be renamed to Path. The caller may rearrange the
// folder between the write and the rename, knowing that the new content is safely on disk. A file
// never committed is removed.
class TPendingFile {
 public:
  // Raises EFCreateError naming Path when the temporary file cannot be written whole.
  TPendingFile(const std::string& Path, std::string_view Content, unsigned Mode);
  ~TPendingFile();
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  // The temporary file's name while it waits.
  const std::string& TemporaryName() const { return FTemporary; }
  // Renames the file over Path. Raises EFCreateError naming Path when that fails; Path then
  // keeps its previous content and the temporary file is removed.
  void Commit();

 private:
  std::string FPath;
  std::string FTemporary;
};

// Writes Content to a new file beside Path, flushes it to disk, gives it the permission
// bits Mode and renames it over Path. Raises EFCreateError naming Path when any step
// fails; Path then keeps its previous content.
void ReplaceFileAtomically(const std::string& Path, std::string_view Content, unsigned Mode);

// The temporary names of Path: ".~", Path's file name, ".", six letters or digits and
// ".pending". A hidden name with a prefix and a suffix of the program's own, so that no file a
// user keeps beside Path (a "vz.ini.backup") is ever taken for one.
bool IsPendingName(const std::string& FileName, const std::string& PathName);

// Removes what writes of Path left behind when the process ended between the write and the
// rename: the regular files with a temporary name of Path. Nothing else beside Path is
// touched. Failures are ignored (a file that stays is tried again next time).
void RemoveStalePendingFiles(const std::string& Path);
