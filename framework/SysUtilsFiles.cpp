// File-name helpers of SysUtils.h.

#include <filesystem>

#include "framework/SysUtils.h"

namespace {

// Position just after the last delimiter, 0 when there is none.
size_t NameStart(std::string_view FileName) {
  const size_t slash = FileName.rfind(PathDelim);
  return slash == std::string_view::npos ? 0 : slash + 1;
}

size_t ExtensionStart(std::string_view FileName) {
  const size_t dot = FileName.rfind('.');
  // A dot before the name belongs to a folder, as in a.b/c. Without an extension the result is the
  // size, so the extension is empty and ChangeFileExt appends. A name such as .profile is wholly
  // extension.
  return dot == std::string_view::npos || dot < NameStart(FileName) ? FileName.size() : dot;
}

}  // namespace

std::string ExtractFilePath(std::string_view FileName) {
  return std::string(FileName.substr(0, NameStart(FileName)));
}

std::string ExtractFileName(std::string_view FileName) {
  return std::string(FileName.substr(NameStart(FileName)));
}

std::string ExtractFileExt(std::string_view FileName) {
  return std::string(FileName.substr(ExtensionStart(FileName)));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
  // Extension must bring its own dot; an empty one removes the old extension.
  return std::string(FileName.substr(0, ExtensionStart(FileName))) + std::string(Extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view Path) {
  std::string result(Path);
  // An empty path becomes "/", the root folder.
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

bool FileExists(const std::string& FileName) {
  std::error_code error;
  return std::filesystem::exists(FileName, error) &&
         !std::filesystem::is_directory(FileName, error);
}

bool DirectoryExists(const std::string& Directory) {
  // With an error_code, a file system error gives false instead of an exception.
  std::error_code error;
  return std::filesystem::is_directory(Directory, error);
}
