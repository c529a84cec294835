#include "shell/SettingsFileCheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/Exceptions.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxBadNames = 100;

// A file whose mode grants its owner no reading is unreadable even to a user whose rights
// would let the read through.
bool ModeAllowsReading(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 && (info.st_mode & S_IRUSR) != 0;
}

}  // namespace

std::string SettingsFileFault(const std::string& Path) {
  std::error_code error;
  if (!fs::exists(Path, error)) return "";
  if (fs::is_directory(Path, error)) return "a folder stands in its place";
  // A pipe or device would block the read (and the exit's save) for ever.
  if (!fs::is_regular_file(Path, error)) return "it is not a regular file";
  std::ifstream in(Path, std::ios::binary);
  if (!in || !ModeAllowsReading(Path)) return "it cannot be read";
  std::stringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  if (text.empty()) return "";
  if (text.find('\0') != std::string::npos) return "it holds a NUL byte";
  try {
    TIniFile ini(Path);
    if (!ini.SectionExists("Image") && !ini.SectionExists("Options") && !ini.SectionExists("Relay"))
      return "it has none of the sections Image, Options, Relay";
  } catch (const Exception& E) {
    return E.Message;
  }
  return "";
}

std::string SetSettingsFileAside(const std::string& Path) {
  std::error_code error;
  std::string target = Path + ".bad";
  for (int i = 1; i < kMaxBadNames && fs::exists(fs::symlink_status(target, error)); ++i)
    target = Path + ".bad" + std::to_string(i);
  fs::rename(Path, target, error);
  return error ? "" : target;
}
