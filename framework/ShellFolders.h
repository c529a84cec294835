#pragma once
// The file system as the shell views show it: the entries of a folder with their shown name,
// full path, folder flag, size and time of change, and the folders around a path. Paths keep
// the bytes the file system gave; only shown names are made valid UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SysUtils.h"

// One entry of a folder as a view row shows it.
struct TShellFolder {
  // The name as shown: UTF-8, each byte that is not part of valid UTF-8 shown as U+FFFD.
  std::string DisplayName;
  // The full path in the file system's own bytes.
  std::string PathName;
  bool IsFolder = false;
  int64_t Size = 0;
  TDateTime Modified = 0;
  // The texts of the report view's further columns: size, type, modified.
  std::vector<std::string> SubItems;
};

// The entries of Folder ("." and ".." left out), in the order the file system gives them.
// False with Error set when the folder cannot be read.
bool ReadShellFolder(const std::string& Folder, std::vector<TShellFolder>& Entries,
                     std::string& Error);
// The subfolders of Folder; none when it cannot be read.
std::vector<TShellFolder> ReadSubfolders(const std::string& Folder);
// Whether Folder holds at least one subfolder.
bool HasSubfolders(const std::string& Folder);

// Bytes as UTF-8 to show, each byte outside valid UTF-8 replaced by U+FFFD.
std::string ShownName(std::string_view Bytes);
// The shown size, type and modified date of an entry.
std::vector<std::string> ShellSubItems(const TShellFolder& Entry);

// Path without a trailing delimiter ("/" stays); relative paths are made absolute.
std::string NormalShellPath(const std::string& Path);
// The folder holding Path; "" for "/".
std::string ParentShellPath(const std::string& Path);
// The last part of a path ("/" for the root).
std::string ShellPathName(const std::string& Path);
// Path itself when it is an existing folder, else its nearest ancestor that is one.
std::string NearestExistingFolder(const std::string& Path);
// Whether Path is Folder or lies inside it.
bool PathInFolder(const std::string& Path, const std::string& Folder);
// The user's home folder and the desktop's pictures folder.
std::string HomeFolder();
std::string PicturesFolder();
