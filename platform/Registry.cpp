/*
 * Keeps registry keys as sections of one ini file, with each value stored as text whose prefix
 * tells its type. OpenKey only settles a path and marks it open; the value methods then combine it
 * with RootKey into a section name and load the file anew on each call, so nothing is cached
 * between calls. Writes go through Store, which saves before it returns. For the autostart key,
 * WriteString and DeleteValue also change the program's autostart entry before they touch the
 * store.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "platform/Autostart.h"
#include "platform/IniFile.h"
#include "platform/UserConfigFolder.h"

namespace {

constexpr std::string_view kBinaryPrefix = "hex:";
constexpr std::string_view kStringPrefix = "sz:";

// Any root other than HKEY_LOCAL_MACHINE falls under the current user.
std::string RootName(HKEY Root) {
  return Root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Only the ends are trimmed, so "\Software\Test\" and "Software\Test" name the same section; a
// path of backslashes alone becomes empty.
std::string TrimBackslashes(const std::string& Path) {
  size_t first = Path.find_first_not_of('\\');
  if (first == std::string::npos) return "";
  size_t last = Path.find_last_not_of('\\');
  return Path.substr(first, last - first + 1);
}

// Two digits a byte, high half first: the bytes 1F 0A become "hex:1F0A", and a Count of 0 leaves
// the bare prefix, which reads back as an empty binary value.
std::string ToHex(const uint8_t* Bytes, int Count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out(kBinaryPrefix);
  for (int i = 0; i < Count; ++i) {
    out += digits[Bytes[i] >> 4];
    out += digits[Bytes[i] & 0x0F];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False when Stored is not a binary value.
bool FromHex(std::string_view Stored, std::vector<uint8_t>& Bytes) {
  if (Stored.substr(0, kBinaryPrefix.size()) != kBinaryPrefix) return false;
  Stored.remove_prefix(kBinaryPrefix.size());
  // An even length keeps Stored[i + 1] below within range.
  if (Stored.size() % 2 != 0) return false;
  Bytes.clear();
  for (size_t i = 0; i < Stored.size(); i += 2) {
    int high = HexDigit(Stored[i]);
    int low = HexDigit(Stored[i + 1]);
    if (high < 0 || low < 0) return false;
    Bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

std::vector<uint8_t> DecodeBinary(std::string_view Name, const std::string& Stored) {
  std::vector<uint8_t> bytes;
  if (!FromHex(Stored, bytes))
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  return bytes;
}

// The current user's desktop settings: a key every desktop session has.
bool IsDesktopKey(HKEY Root, const std::string& Path) {
  return Root == HKEY_CURRENT_USER && SameText(Path, "Control Panel\\Desktop");
}

}  // namespace

std::string TRegistry::StoreFileName() {
  return (std::filesystem::path(UserConfigFolder()) / "vadoze" / "registry.ini").string();
}

// RootKey is read at each call, so changing it while a key is open moves the open path under the
// other root.
std::string TRegistry::Section() const { return RootName(RootKey) + "\\" + FCurrentPath; }

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  // The old key is closed first, so a failed open leaves no key open.
  CloseKey();
  std::string path = TrimBackslashes(Key);
  std::string section = RootName(RootKey) + "\\" + path;
  // The autostart key is judged by its folder alone, whatever CanCreate says. With CanCreate,
  // other keys open without a look at the store, and their section appears with the first value
  // written.
  if (IsAutostartKey(RootKey, path)) {
    if (!AutostartFolderWritable()) return false;
  } else if (!CanCreate && !IsDesktopKey(RootKey, path) &&
             !TIniFile(StoreFileName()).SectionExists(section)) {
    return false;
  }
  FCurrentPath = path;
  FOpen = true;
  return true;
}

void TRegistry::CloseKey() {
  FCurrentPath.clear();
  FOpen = false;
}

// Gives "" without an open key and for a missing value alike; callers that must tell these from an
// empty value ask ValueExists as well.
std::string TRegistry::ReadStored(std::string_view Name) const {
  if (!FOpen) return "";
  return TIniFile(StoreFileName()).ReadString(Section(), Name, "");
}

bool TRegistry::ValueExists(std::string_view Name) const {
  return FOpen && TIniFile(StoreFileName()).ValueExists(Section(), Name);
}

// A value that exists but is not binary raises ERegistryException from DecodeBinary instead of
// giving -1.
int TRegistry::GetDataSize(std::string_view Name) const {
  if (!ValueExists(Name)) return -1;
  return static_cast<int>(DecodeBinary(Name, ReadStored(Name)).size());
}

int TRegistry::ReadBinaryData(std::string_view Name, void* Buffer, int BufSize) const {
  if (!ValueExists(Name))
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  std::vector<uint8_t> bytes = DecodeBinary(Name, ReadStored(Name));
  // A short buffer gets the leading bytes: with 8 bytes stored and a BufSize of 4, 4 are copied
  // and 4 is returned.
  int count = std::min(BufSize, static_cast<int>(bytes.size()));
  if (count > 0) std::memcpy(Buffer, bytes.data(), static_cast<size_t>(count));
  return count;
}

void TRegistry::WriteBinaryData(std::string_view Name, const void* Buffer, int BufSize) {
  if (!FOpen) throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
  Store(Name, ToHex(static_cast<const uint8_t*>(Buffer), BufSize));
}

std::string TRegistry::ReadString(std::string_view Name) const {
  std::string stored = ReadStored(Name);
  if (!ValueExists(Name) || stored.substr(0, kStringPrefix.size()) != kStringPrefix)
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  return stored.substr(kStringPrefix.size());
}

// The autostart entry is written first, so that a failure leaves both as they were.
void TRegistry::WriteString(std::string_view Name, const std::string& Value) {
  if (!FOpen) throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
  if (IsRunKey()) WriteAutostartEntry(std::string(Name), Value);
  // The prefix keeps a text that itself begins with "hex:" from being read back as binary.
  Store(Name, std::string(kStringPrefix) + Value);
}

bool TRegistry::DeleteValue(std::string_view Name) {
  if (!FOpen) return false;
  // Done before the store is asked, so an autostart entry goes even when the store holds no such
  // value and the answer is false.
  if (IsRunKey()) RemoveAutostartEntry(std::string(Name));
  if (!ValueExists(Name)) return false;
  TIniFile ini(StoreFileName());
  ini.DeleteKey(Section(), Name);
  ini.UpdateFile();
  return true;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  if (!FOpen) return {};
  return TIniFile(StoreFileName()).ReadSection(Section());
}

// Works from RootKey and Key alone: no key need be open, and one that is open stays so.
bool TRegistry::DeleteKey(const std::string& Key) {
  std::string section = RootName(RootKey) + "\\" + TrimBackslashes(Key);
  TIniFile ini(StoreFileName());
  if (!ini.SectionExists(section)) return false;
  ini.EraseSection(section);
  ini.UpdateFile();
  return true;
}

bool TRegistry::IsRunKey() const { return FOpen && IsAutostartKey(RootKey, FCurrentPath); }

void TRegistry::Store(std::string_view Name, const std::string& Stored) {
  std::string file = StoreFileName();
  std::error_code ignored;  // a folder that cannot be made fails the write below
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  // The file is loaded afresh and saved whole, so the other sections and values are carried over.
  TIniFile ini(file);
  ini.WriteString(Section(), Name, Stored);
  ini.UpdateFile();
}
