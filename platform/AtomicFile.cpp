/*
 * Writes new content in full to a hidden temporary file and then renames it over the target. The
 * TPendingFile constructor does the writing and Commit the rename; an object destroyed without a
 * successful Commit deletes its temporary file. IsPendingName recognises the names the constructor
 * makes, which lets RemoveStalePendingFiles clear up after an interrupted process.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/Exceptions.h"

namespace {

[[noreturn]] void RaiseCreateError(const std::string& Path, int Error) {
  throw EFCreateError("Cannot create file \"" + Path + "\". " + std::strerror(Error));
}

constexpr std::string_view kPendingPrefix = ".~";
constexpr std::string_view kPendingSuffix = ".pending";
// The random part: the six characters mkstemps puts for "XXXXXX".
constexpr size_t kRandomLength = 6;

// A write may take just part of the data or be interrupted by a signal, so the loop goes on with
// whatever is left.
bool WriteAll(int Handle, std::string_view Content) {
  while (!Content.empty()) {
    ssize_t written = ::write(Handle, Content.data(), Content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

TPendingFile::TPendingFile(const std::string& Path, std::string_view Content, unsigned Mode)
    : FPath(Path) {
  const std::filesystem::path path(Path);
  // The same folder as Path, because rename cannot move a file between file systems.
  const std::string pattern =
      (path.parent_path() / (std::string(kPendingPrefix) + path.filename().string() + "." +
                             std::string(kRandomLength, 'X') + std::string(kPendingSuffix)))
          .string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // Created readable by the owner only.
  int handle = ::mkstemps(name.data(), static_cast<int>(kPendingSuffix.size()));
  if (handle < 0) RaiseCreateError(Path, errno);
  bool ok = WriteAll(handle, Content) && ::fchmod(handle, Mode) == 0 && ::fsync(handle) == 0;
  // Kept at once, since close and unlink may overwrite errno before the error is reported.
  int error = errno;
  if (::close(handle) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The destructor does not run when the constructor throws, so the file is removed here.
  if (!ok) {
    ::unlink(name.data());
    RaiseCreateError(Path, error);
  }
  FTemporary = name.data();
}

TPendingFile::~TPendingFile() {
  if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
}

void TPendingFile::Commit() {
  if (::rename(FTemporary.c_str(), FPath.c_str()) != 0) RaiseCreateError(FPath, errno);
  // An empty name tells the destructor that there is nothing left to remove.
  FTemporary.clear();
}

void ReplaceFileAtomically(const std::string& Path, std::string_view Content, unsigned Mode) {
  TPendingFile(Path, Content, Mode).Commit();
}

bool IsPendingName(const std::string& FileName, const std::string& PathName) {
  const std::string_view name(FileName);
  // Where the random part starts: for "vz.ini" 2 + 6 + 1 = 9, so a full name has 9 + 6 + 8 = 23
  // characters.
  const size_t head = kPendingPrefix.size() + PathName.size() + 1;
  if (name.size() != head + kRandomLength + kPendingSuffix.size() ||
      !name.starts_with(kPendingPrefix) ||
      name.substr(kPendingPrefix.size(), PathName.size()) != PathName || name[head - 1] != '.' ||
      !name.ends_with(kPendingSuffix))
    return false;
  const std::string_view random = name.substr(head, kRandomLength);
  return std::all_of(random.begin(), random.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

void RemoveStalePendingFiles(const std::string& Path) {
  namespace fs = std::filesystem;
  const fs::path path(Path);
  const std::string pathName = path.filename().string();
  std::error_code error;
  for (fs::directory_iterator
           it(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error),
       end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    // is_regular_file follows symbolic links, so links are ruled out separately.
    if (!IsPendingName(name, pathName) || !it->is_regular_file(ignored) || it->is_symlink(ignored))
      continue;
    fs::remove(it->path(), ignored);
  }
}
