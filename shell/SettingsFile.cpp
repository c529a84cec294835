#include "shell/SettingsFile.h"

#include "framework/SysUtils.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/IniFile.h"

namespace {

const std::string kImageSection = "Image";
const std::string kOptionsSection = "Options";
const std::string kExpandedSuffix = " -Expanded";

// The pick lists that the user adds to, each kept in a section of its own.
struct TKeptList {
  const char* Section;
  const char* RowKey;
};
constexpr TKeptList kKeptLists[] = {{"Relay", "Vadoze Relay IP Address"},
                                    {"Time Formats", "Time Format"}};

std::string ListKey(int Index) { return "item" + std::to_string(Index); }

void SaveTree(TIniFile& ini, const std::string& section, const TwwInspectorTree& tree) {
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false)) {
    if (!item->TagString().empty()) ini.WriteString(section, item->TagString(), item->EditText());
    bool expanded = item->Visible() && item->Expanded();
    ini.WriteString(section, item->TagString() + kExpandedSuffix, expanded ? "true" : "false");
  }
}

using TValueRefused =
    std::function<void(const std::string& Key, const std::string& Text, const std::string& Kept)>;

// A row edited by a spin edit takes only a whole number; its editor shows that number
// within the editor's limits while the row keeps the number as stored. Any other text
// leaves the row and its editor at their design values, and is refused.
void LoadValue(const TIniFile& ini, const std::string& section, TwwInspectorItem* item,
               const TNotifyEvent& spinEditExit, const TValueRefused& refused) {
  std::string text = ini.ReadString(section, item->TagString(), item->EditText());
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(item->CustomControl());
  int number = 0;
  if (spin) spin->OnExit = spinEditExit;
  if (!spin) {
    item->SetEditText(text);
  } else if (TryStrToInt(text, number)) {
    item->SetEditText(text);
    spin->SetValue(number);
  } else if (refused) {
    refused(item->TagString(), text, item->EditText());
  }
}

void LoadTree(const TIniFile& ini, const std::string& section, TwwInspectorTree& tree,
              const TNotifyEvent& spinEditExit, const TValueRefused& refused) {
  tree.BeginUpdate();
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false)) {
    LoadValue(ini, section, item, spinEditExit, refused);
    item->SetExpanded(ini.ReadString(section, item->TagString() + kExpandedSuffix, "false") ==
                      "true");
  }
  tree.EndUpdate(true);
}

}  // namespace

TSettingsFile::TSettingsFile(std::string ProgramFolder, TwwInspectorTree& ImageEffects,
                             TwwInspectorTree& Options)
    : FProgramFolder(std::move(ProgramFolder)), FImageEffects(ImageEffects), FOptions(Options) {}

void TSettingsFile::SaveOptions(const std::string& Name) {
  TIniFile ini(FProgramFolder + Name);
  SaveTree(ini, kImageSection, FImageEffects);
  SaveTree(ini, kOptionsSection, FOptions);
  for (const TKeptList& list : kKeptLists) {
    // A shorter list than the one stored before must not leave the old tail behind.
    ini.EraseSection(list.Section);
    TwwInspectorItem* row = FOptions.FindItemByTagString(list.RowKey);
    if (!row) continue;
    TStrings* entries = row->PickList()->Items();
    for (int i = 0; i < entries->Count(); ++i)
      ini.WriteString(list.Section, ListKey(i), entries->Strings(i));
  }
  ini.UpdateFile();
}

void TSettingsFile::LoadOptions(const std::string& Name) {
  TIniFile ini(FProgramFolder + Name);
  FReadAsWindows1252 = ini.ReadAsWindows1252();
  LoadTree(ini, kImageSection, FImageEffects, OnSpinEditExit, OnValueRefused);
  LoadTree(ini, kOptionsSection, FOptions, OnSpinEditExit, OnValueRefused);
  for (const TKeptList& list : kKeptLists) {
    TwwInspectorItem* row = FOptions.FindItemByTagString(list.RowKey);
    if (!row) continue;
    TStrings* entries = row->PickList()->Items();
    for (int i = 0; ini.ValueExists(list.Section, ListKey(i)); ++i) {
      std::string entry = ini.ReadString(list.Section, ListKey(i), "");
      if (entries->IndexOf(entry) < 0) entries->Add(entry);
    }
  }
}
