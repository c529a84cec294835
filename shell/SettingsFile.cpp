#include "shell/SettingsFile.h"

#include "framework/SysUtils.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/IniFile.h"

namespace {

const std::string kImageSection = "Image";
const std::string kOptionsSection = "Options";
const std::string kRelaySection = "Relay";
const std::string kRelayAddressKey = "Vadoze Relay IP Address";
const std::string kExpandedSuffix = " -Expanded";

std::string RelayKey(int Index) { return "item" + std::to_string(Index); }

void SaveTree(TIniFile& ini, const std::string& section, const TwwInspectorTree& tree) {
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false)) {
    if (!item->TagString().empty()) ini.WriteString(section, item->TagString(), item->EditText());
    bool expanded = item->Visible() && item->Expanded();
    ini.WriteString(section, item->TagString() + kExpandedSuffix, expanded ? "true" : "false");
  }
}

// A row edited by a spin edit takes only a whole number; its editor shows that number
// within the editor's limits while the row keeps the number as stored. Any other text
// leaves the row and its editor at their design values.
void LoadValue(const TIniFile& ini, const std::string& section, TwwInspectorItem* item,
               const TNotifyEvent& spinEditExit) {
  std::string text = ini.ReadString(section, item->TagString(), item->EditText());
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(item->CustomControl());
  int number = 0;
  if (spin) spin->OnExit = spinEditExit;
  if (!spin) {
    item->SetEditText(text);
  } else if (TryStrToInt(text, number)) {
    item->SetEditText(text);
    spin->SetValue(number);
  }
}

void LoadTree(const TIniFile& ini, const std::string& section, TwwInspectorTree& tree,
              const TNotifyEvent& spinEditExit) {
  tree.BeginUpdate();
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false)) {
    LoadValue(ini, section, item, spinEditExit);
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
  // A shorter list than the one stored before must not leave the old tail behind.
  ini.EraseSection(kRelaySection);
  if (TwwInspectorItem* relay = FOptions.FindItemByTagString(kRelayAddressKey)) {
    TStrings* addresses = relay->PickList()->Items();
    for (int i = 0; i < addresses->Count(); ++i)
      ini.WriteString(kRelaySection, RelayKey(i), addresses->Strings(i));
  }
  ini.UpdateFile();
}

void TSettingsFile::LoadOptions(const std::string& Name) {
  TIniFile ini(FProgramFolder + Name);
  LoadTree(ini, kImageSection, FImageEffects, OnSpinEditExit);
  LoadTree(ini, kOptionsSection, FOptions, OnSpinEditExit);
  TwwInspectorItem* relay = FOptions.FindItemByTagString(kRelayAddressKey);
  if (!relay) return;
  TStrings* addresses = relay->PickList()->Items();
  for (int i = 0; ini.ValueExists(kRelaySection, RelayKey(i)); ++i) {
    std::string address = ini.ReadString(kRelaySection, RelayKey(i), "");
    if (addresses->IndexOf(address) < 0) addresses->Add(address);
  }
}
