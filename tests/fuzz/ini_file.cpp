// Any bytes as a settings file: read, written back, read again, every value the same; then
// every value written through WriteString, saved and read again, still the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/fuzz/ScratchFile.h"

namespace {

using TValues = std::vector<std::tuple<std::string, std::string, std::string>>;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The names of the section lines of the file, as far as a plain reading finds them.
std::vector<std::string> SectionNames(std::string_view Content) {
  std::vector<std::string> names;
  while (!Content.empty()) {
    const size_t end = Content.find('\n');
    const std::string_view line = TrimBlanks(Content.substr(0, end));
    Content = end == std::string_view::npos ? std::string_view() : Content.substr(end + 1);
    if (line.empty() || line.front() != '[') continue;
    names.emplace_back(TrimBlanks(line.substr(1, line.find(']') - 1)));
  }
  return names;
}

TValues ValuesOf(const TIniFile& Ini, const std::vector<std::string>& Sections) {
  TValues values;
  for (const std::string& section : Sections)
    for (const std::string& key : Ini.ReadSection(section))
      values.emplace_back(section, key, Ini.ReadString(section, key, "\x01 missing"));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = WriteScratchFile("ini", Data, Size);
  const std::vector<std::string> sections =
      SectionNames(std::string_view(reinterpret_cast<const char*>(Data), Size));

  TIniFile read(path);
  const TValues values = ValuesOf(read, sections);
  read.UpdateFile();
  if (ValuesOf(TIniFile(path), sections) != values) std::abort();

  TIniFile rewritten(path);
  for (const auto& [section, key, value] : values) {
    try {
      rewritten.WriteString(section, key, value);
    } catch (const EIniFileException&) {
      // A name the reader takes but no writer may create (a line break inside it).
    }
  }
  rewritten.UpdateFile();
  if (ValuesOf(TIniFile(path), sections) != values) std::abort();
  std::remove(path.c_str());
  return 0;
}
