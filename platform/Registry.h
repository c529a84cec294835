#pragma once
// The registry: a tree of keys holding named values, kept in a store of ours under the
// user's configuration folder ("$XDG_CONFIG_HOME/vadoze/registry.ini", by default under
// "~/.config"). Each key is a section named by its root and path; binary values are
// written as hexadecimal text. Every write reaches the store at once.
//
// The Run key of the local machine (Software\Microsoft\Windows\CurrentVersion\Run)
// always exists while the desktop's autostart folder can be written; every value written
// to it or deleted from it also writes or removes that program's autostart entry
// (Autostart.h). The current user's "Control Panel\Desktop" key, where the desktop keeps its
// wallpaper values, always exists too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum HKEY { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

class TRegistry {
 public:
  HKEY RootKey = HKEY_CURRENT_USER;

  // Opens the key at Key (below RootKey); a missing key is created when CanCreate,
  // otherwise the answer is false. Raises EFOpenError when the store cannot be read.
  bool OpenKey(const std::string& Key, bool CanCreate);
  void CloseKey();
  const std::string& CurrentPath() const { return FCurrentPath; }

  bool ValueExists(std::string_view Name) const;
  // The size of a value in bytes; -1 when the open key has no such value.
  int GetDataSize(std::string_view Name) const;
  // Copies up to BufSize bytes of the value into Buffer and answers how many; raises
  // ERegistryException for a missing value or one that is not binary.
  int ReadBinaryData(std::string_view Name, void* Buffer, int BufSize) const;
  // Raises ERegistryException without an open key, EFCreateError when the store cannot
  // be written.
  void WriteBinaryData(std::string_view Name, const void* Buffer, int BufSize);

  // Raises ERegistryException for a missing value or one that is not a string.
  std::string ReadString(std::string_view Name) const;
  // Raises ERegistryException without an open key, EFCreateError when the store (or the
  // autostart entry) cannot be written.
  void WriteString(std::string_view Name, const std::string& Value);
  // Removes the value; false when there was none.
  bool DeleteValue(std::string_view Name);
  // The names of the open key's values, in the order they were first written.
  std::vector<std::string> GetValueNames() const;
  // Removes the key at Key (below RootKey) with its values; false when there was none.
  bool DeleteKey(const std::string& Key);

  // The store's file.
  static std::string StoreFileName();

 private:
  std::string Section() const;
  std::string ReadStored(std::string_view Name) const;
  void Store(std::string_view Name, const std::string& Stored);
  bool IsRunKey() const;

  std::string FCurrentPath;
  bool FOpen = false;
};
