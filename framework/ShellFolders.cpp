/*
 * Reads folders through the POSIX directory calls and works on paths as plain text.
 * ReadShellFolder turns each name into a record through EntryOf, which looks up its status and
 * makes its shown name; ReadSubfolders filters that result, while HasSubfolders scans by itself to
 * stop early. The report texts are not filled in while reading but made from a record by
 * ShellSubItems. The path helpers expect the form NormalShellPath gives, absolute and without a
 * trailing slash. Nothing is kept between calls.
 */
#include "framework/ShellFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

constexpr double SecondsPerDay = 86400.0;
// Days from 1899-12-30 to 1970-01-01.
constexpr double UnixEpochDays = 25569.0;

// The offset is the one in force at that moment, so summer time is included. For 43200 seconds at
// one hour east of UTC, (43200 + 3600) / 86400 gives 25569.5417, which is 13:00 on 1 January 1970.
TDateTime LocalDateTime(time_t Seconds) {
  struct tm local {};
  localtime_r(&Seconds, &local);
  return UnixEpochDays +
         (static_cast<double>(Seconds) + static_cast<double>(local.tm_gmtoff)) / SecondsPerDay;
}

// The length of the valid UTF-8 character at Pos, 0 when the bytes there are not one.
size_t ValidCharLength(std::string_view S, size_t Pos) {
  const auto lead = static_cast<unsigned char>(S[Pos]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // least is the smallest code that needs the given length. The bytes C0 AF decode to 0x2F, below
  // 0x80, and are refused as an overlong form; C3 A9 gives 0xE9 and passes.
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
    return 0;
  }
  if (Pos + length > S.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(S[Pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Surrogate halves and codes past 0x10FFFF are not valid in UTF-8 even when their bits are well
  // formed.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Whole kilobytes, rounded up, with thousands separators: "1 KB", "1,204 KB".
std::string SizeText(int64_t Size) {
  // 0 bytes give 0, 1 to 1024 give 1, and 1025 gives 2.
  std::string digits = std::to_string((Size + 1023) / 1024);
  // Working from the right keeps the remaining positions valid: "1234567" gets separators at 4,
  // then at 1. The test at > 0 keeps "123" from starting with one.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), 1, FormatSettings.ThousandSeparator);
  return digits + " KB";
}

std::string TypeText(const TShellFolder& Entry) {
  if (Entry.IsFolder) return "File Folder";
  const std::string ext = ExtractFileExt(Entry.DisplayName);
  // The extension includes its dot, so a name ending in a bare dot counts as having none.
  return ext.size() > 1 ? UpperCase(ext.substr(1)) + " File" : "File";
}

TShellFolder EntryOf(const std::string& Folder, const char* Name, int FolderFd) {
  TShellFolder entry;
  // The root is dropped from the join, or its entries would start with two slashes.
  entry.PathName = (Folder == "/" ? "" : Folder) + "/" + Name;
  entry.DisplayName = ShownName(Name);
  // Zeroed so that an entry whose status cannot be read at all, such as one just deleted, becomes
  // an empty file dated at the epoch.
  struct stat info {};
  // A link counts as what it points to; a dangling one as itself.
  if (fstatat(FolderFd, Name, &info, 0) != 0) fstatat(FolderFd, Name, &info, AT_SYMLINK_NOFOLLOW);
  entry.IsFolder = S_ISDIR(info.st_mode);
  entry.Size = entry.IsFolder ? 0 : static_cast<int64_t>(info.st_size);
  entry.Modified = LocalDateTime(info.st_mtime);
  return entry;
}

}  // namespace

bool ReadShellFolder(const std::string& Folder, std::vector<TShellFolder>& Entries,
                     std::string& Error) {
  Entries.clear();
  DIR* dir = opendir(Folder.c_str());
  if (!dir) {
    Error = std::strerror(errno);
    return false;
  }
  // The descriptor belongs to dir and is closed with it. Looking names up relative to it keeps
  // them tied to the opened folder even if that is renamed meanwhile.
  const int fd = dirfd(dir);
  errno = 0;
  while (const dirent* item = readdir(dir)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    Entries.push_back(EntryOf(Folder, item->d_name, fd));
  }
  const int failure = errno;
  closedir(dir);
  if (failure == 0) return true;
  Error = std::strerror(failure);
  Entries.clear();
  return false;
}

std::vector<TShellFolder> ReadSubfolders(const std::string& Folder) {
  std::vector<TShellFolder> entries;
  std::string error;
  // The result can be ignored because a failed read leaves entries empty.
  ReadShellFolder(Folder, entries, error);
  std::erase_if(entries, [](const TShellFolder& Entry) { return !Entry.IsFolder; });
  return entries;
}

bool HasSubfolders(const std::string& Folder) {
  DIR* dir = opendir(Folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* item = readdir(dir)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    // The type in the directory record spares a status call for most names. Only links and file
    // systems that report no type need one, and it follows links, so a link to a folder counts
    // here as it does in EntryOf.
    if (item->d_type == DT_DIR) {
      found = true;
    } else if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
      struct stat info {};
      found = fstatat(dirfd(dir), item->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (found) break;
  }
  closedir(dir);
  return found;
}

std::string ShownName(std::string_view Bytes) {
  std::string shown;
  shown.reserve(Bytes.size());
  for (size_t at = 0; at < Bytes.size();) {
    // After a bad byte the scan resumes at the very next one, so 41 FF 42 shows as "A", the
    // replacement character and "B".
    if (const size_t length = ValidCharLength(Bytes, at)) {
      shown.append(Bytes.substr(at, length));
      at += length;
    } else {
      shown += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return shown;
}

std::vector<std::string> ShellSubItems(const TShellFolder& Entry) {
  // A folder's size is an empty text rather than left out, so type and date keep their columns.
  return {Entry.IsFolder ? std::string() : SizeText(Entry.Size), TypeText(Entry),
          FormatDateTime("ddddd t", Entry.Modified)};
}

std::string NormalShellPath(const std::string& Path) {
  std::string path = Path;
  // With "/srv" as the working directory, "docs/" becomes "/srv/docs" and an empty path "/srv".
  // Parts such as ".." are not resolved.
  if (path.empty() || path[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    path = std::string(cwd ? cwd : "/") + "/" + path;
    std::free(cwd);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ParentShellPath(const std::string& Path) {
  // The empty result for "/" is what ends loops that climb towards the root.
  if (Path == "/" || Path.empty()) return "";
  const size_t slash = Path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : Path.substr(0, slash);
}

std::string ShellPathName(const std::string& Path) {
  if (Path == "/") return "/";
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string NearestExistingFolder(const std::string& Path) {
  std::string folder = NormalShellPath(Path);
  struct stat info {};
  // "/srv/gone/x" falls back to "/srv" when "gone" does not exist. A link to a folder is accepted,
  // since stat follows it.
  while (!folder.empty() && !(stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    folder = ParentShellPath(folder);
  return folder.empty() ? "/" : folder;
}

bool PathInFolder(const std::string& Path, const std::string& Folder) {
  // The root needs its own case: its slash is already part of Folder, so the test below would look
  // for a second one.
  if (Path == Folder || Folder == "/") return !Path.empty() && Path[0] == '/';
  // The slash after the prefix keeps "/srv/docs2" from counting as inside "/srv/docs".
  return Path.size() > Folder.size() && Path.compare(0, Folder.size(), Folder) == 0 &&
         Path[Folder.size()] == '/';
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return NormalShellPath(home && *home ? home : "/");
}

// The desktop names its pictures folder in the user's folder list, as
// XDG_PICTURES_DIR="$HOME/Pictures"; without one it is "Pictures" in the home folder.
std::string PicturesFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string list =
      (config && *config ? std::string(config) : HomeFolder() + "/.config") + "/user-dirs.dirs";
  std::ifstream in(list);
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // A line that starts with the key is not empty, so back() has a character to read.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // Five characters are the length of "$HOME": "$HOME/Photos" keeps "/Photos" behind the home
    // folder. A value that is still not absolute is passed over and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return NormalShellPath(value);
  }
  // Also reached when the list cannot be opened, as the first getline then fails. The folder may
  // not exist; DropDownFolders checks that itself.
  return HomeFolder() + "/Pictures";
}
