// The column layout of TwwDBGrid kept outside the form, in an INI file or the registry.

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Utf8.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

namespace {

using TLayoutPairs = std::vector<std::pair<std::string, std::string>>;

// A bare file name lives beside the program, as the library's other INI files do.
std::string IniPath(const std::string& FileName) {
  if (FileName.find('/') != std::string::npos) return FileName;
  return ProgramFolder() + FileName;
}

std::string RegistryKey(const TwwIniAttributes* Attributes) {
  return Attributes->FileName() + "\\" + Attributes->SectionName();
}

// Every whole occurrence of Delimiter becomes one TAB, walking from the first character.
std::string DelimitersToTabs(const std::string& Value, const std::string& Delimiter) {
  std::string out;
  for (size_t i = 0; i < Value.size();) {
    if (Value.compare(i, Delimiter.size(), Delimiter) == 0) {
      out += '\t';
      i += Delimiter.size();
    } else {
      out += Value[i++];
    }
  }
  return out;
}

std::string FieldNameOf(const std::string& Entry) { return Entry.substr(0, Entry.find('\t')); }

// The longest part (width, title, read-only mark, group name) a stored value gives a column:
// more than a title row can show, and a damaged or hostile file cannot make the grid measure
// and paint megabytes of title.
constexpr size_t MaxLayoutPartLength = 1024;

// The Selected entry of a stored column: the key, a TAB and the value with every Delimiter a
// TAB, each part cut to MaxLayoutPartLength.
std::string LayoutEntry(const std::string& Key, const std::string& Value,
                        const std::string& Delimiter) {
  std::string entry = Key;
  for (std::string& part : SplitEntry(DelimitersToTabs(Value, Delimiter), '\t')) {
    if (part.size() > MaxLayoutPartLength) part.resize(Utf8Boundary(part, MaxLayoutPartLength));
    entry += '\t' + part;
  }
  return entry;
}

}  // namespace

// The checks run in the order the user fixes them in: the store's name, where it lives, and
// how its values are split. Warnings are spared to a grid being destroyed, except the last.
bool TwwDBGrid::IniSettingsUsable(bool Saving) {
  TwwIniAttributes* ini = FIniAttributes.get();
  bool quiet = Saving && ComponentState().Contains(csDestroying);
  auto warn = [](const std::string& Msg) { MessageDlg(Msg, mtWarning, {mbOK}); };
  if (ini->SaveToRegistry && ini->FileName().empty()) {
    if (!quiet) warn("FileName required when saving to registry");
    return false;
  }
  auto directoryMissing = [ini] {
    if (ini->SaveToRegistry || ini->FileName().empty()) return false;
    std::string dir = ExtractFilePath(ini->FileName());
    return !dir.empty() && !DirectoryExists(dir);
  };
  if (Saving && directoryMissing()) {
    if (!quiet) warn("Directory does not exist");
    return false;
  }
  if (ini->Delimiter.empty()) {
    warn("Key delimiter required");
    return false;
  }
  if (!Saving && directoryMissing()) {
    warn("Directory does not exist");
    return false;
  }
  // Without any name there is no store to use (the library's texts are not connected).
  return !ini->FileName().empty();
}

// One pair per column, in column order.
TLayoutPairs TwwDBGrid::LayoutPairs() {
  const std::string& delimiter = FIniAttributes->Delimiter;
  TLayoutPairs pairs;
  if (UseTFields()) {
    for (int i = 0; i < GetMappedFieldCount(); ++i) {
      TField* field = GetMappedField(i);
      if (!field) continue;
      bool readOnly = field->ReadOnly() || ColumnByName(field->FieldName())->ReadOnly();
      pairs.emplace_back(field->FieldName(), std::to_string(field->DisplayWidth()) + delimiter +
                                                 field->DisplayLabel() + delimiter +
                                                 (readOnly ? "T" : "F"));
    }
    return pairs;
  }
  for (int i = 0; i < Selected()->Count(); ++i) {
    std::vector<std::string> parts = SplitEntry(Selected()->Strings(i), '\t');
    parts.resize(std::max<size_t>(parts.size(), 3));
    std::string readOnly = parts.size() >= 4 ? parts[3] : "F";
    std::string value = parts[1] + delimiter + parts[2] + delimiter + readOnly;
    if (parts.size() == 5 && !parts[4].empty()) value += delimiter + parts[4];
    pairs.emplace_back(parts[0], value);
  }
  return pairs;
}

void TwwDBGrid::WriteLayoutPairs(const TLayoutPairs& Pairs) {
  std::string section = FIniAttributes->SectionName();
  if (FIniAttributes->SaveToRegistry) {
    TRegistry registry;
    registry.DeleteKey(RegistryKey(FIniAttributes.get()));
    if (!registry.OpenKey(RegistryKey(FIniAttributes.get()), true)) return;
    for (const auto& [key, value] : Pairs) registry.WriteString(key, value);
    return;
  }
  TIniFile ini(IniPath(FIniAttributes->FileName()));
  ini.EraseSection(section);
  for (const auto& [key, value] : Pairs) ini.WriteString(section, key, value);
  ini.UpdateFile();
}

void TwwDBGrid::ReadLayoutPairs(TLayoutPairs& Pairs) {
  if (FIniAttributes->SaveToRegistry) {
    TRegistry registry;
    if (!registry.OpenKey(RegistryKey(FIniAttributes.get()), false)) return;
    for (const std::string& name : registry.GetValueNames())
      Pairs.emplace_back(name, registry.ReadString(name));
    return;
  }
  TIniFile ini(IniPath(FIniAttributes->FileName()));
  Pairs = ini.ReadSectionValues(FIniAttributes->SectionName());
}

void TwwDBGrid::SaveToIniFile() {
  if (ComponentState().Contains(csDesigning) || !IniSettingsUsable(true)) return;
  TLayoutPairs pairs = LayoutPairs();
  // No columns: an existing layout is kept rather than erased.
  if (pairs.empty()) return;
  WriteLayoutPairs(pairs);
}

void TwwDBGrid::LoadFromIniFile() {
  if (ComponentState().Contains(csDesigning) || !IniSettingsUsable(false)) return;
  TStringList previous;
  previous.Assign(Selected());
  TLayoutPairs pairs;
  try {
    ReadLayoutPairs(pairs);
  } catch (const EFOpenError&) {
    return;  // a store that cannot be read is no layout
  }
  if (pairs.empty()) return;
  const std::string& delimiter = FIniAttributes->Delimiter;
  // Keys are names ignoring case, and a key stored twice is one column: the first one read.
  std::unordered_set<std::string> loaded;
  TStringList entries;
  for (const auto& [key, value] : pairs) {
    if (value.find(delimiter) == std::string::npos) {
      MessageDlg("Key Delimiter Not Found", mtWarning, {mbOK});
      Selected()->Clear();
      if (!UseTFields()) Selected()->Assign(&previous);
      return;
    }
    if (loaded.insert(UpperCase(key)).second) entries.Add(LayoutEntry(key, value, delimiter));
  }
  if (FIniAttributes->CheckNewFields) {
    for (int i = 0; i < previous.Count(); ++i)
      if (!loaded.count(UpperCase(FieldNameOf(previous.Strings(i)))))
        entries.Add(previous.Strings(i));
  }
  Selected()->Assign(&entries);
  ApplySelectedLayout();
}

// The stored layout comes in once, when the grid first gets its window. The name of a form
// built in code is kept then: freed with its form, the grid stands on none any more, and its
// layout is saved where it was read.
void TwwDBGrid::CreateWnd() {
  TwwCustomDBGrid::CreateWnd();
  if (FIniLoaded || !FIniAttributes->Enabled) return;
  FIniLoaded = true;
  if (FIniAttributes->FParentFormName.empty())
    if (TCustomForm* form = GetParentForm(this)) FIniAttributes->FParentFormName = form->Name();
  LoadFromIniFile();
}
