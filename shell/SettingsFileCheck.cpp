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

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(const std::string& Text) {
  size_t i = 0;
  while (i < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (length == 0 || i + length > Text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(Text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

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
  if (!IsUtf8(text)) return "it holds text that is not UTF-8";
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
