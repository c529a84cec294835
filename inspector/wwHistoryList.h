#pragma once
// The history of a combo box: values the user entered, offered again in its drop-down list
// (optionally the newest as a block at the top), and optionally kept between runs in a
// section of an INI file or in a binary value of the registry.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/Persistent.h"
#include "framework/Stream.h"

class TComponent;
class TStringList;
class TStrings;

enum TwwStorageType { stRegistry, stIniFile };

// A read-only stream over a buffer it neither copies nor frees.
class TPointerStream : public TMemoryStream {
  FW_CLASS(TPointerStream, TMemoryStream)
 public:
  TPointerStream(const void* Ptr, int64_t Size);

  int64_t Read(void* Buffer, int64_t Count) override;
  // Raises EWriteError: the buffer is not ours to change.
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return FSize; }
  void SetSize(int64_t NewSize) override;

 private:
  const uint8_t* FPtr;
  int64_t FSize;
  int64_t FPos = 0;
};

class TwwHistoryList : public TPersistent {
  FW_CLASS(TwwHistoryList, TPersistent)
 public:
  TwwHistoryList();
  // Saves the history when it was loaded from its storage; a storage error is reported
  // to the application instead of leaving the destructor.
  ~TwwHistoryList() override;

  // The combo uses the history at all.
  bool Enabled = false;
  // The INI section or the registry value; empty keeps the history in memory only.
  std::string Section;
  // At most this many newest entries are stored; 0 or less stores all.
  int MaxSize = -1;
  TwwStorageType StorageType = stIniFile;
  // The newest entries form a block at the top of the list.
  bool MRUEnabled = false;
  int MRUMaxSize = 2;
  // The combo box the history belongs to (not owned).
  TComponent* OwnerComponent = nullptr;

  // The INI file or the registry key path: the stored name; else the library's IniFileName;
  // else, for an INI history with an owner, the program's name up to its first dot plus
  // ".ini". A name without a folder lies in the program folder.
  std::string FileName() const;
  void SetFileName(const std::string& Value) { FFileName = Value; }

  // The values, oldest first.
  TStringList* Entries() const { return FEntries.get(); }
  bool LoadedFromStore() const { return FLoadedFromStore; }

  // Adds the entries Strings lacks to its end, after reloading them from the storage when
  // there is one.
  void MergeInto(TStrings* Strings);
  // Writes the entries to the storage; nothing without one.
  void SaveHistory();
  // The size of the block of newest entries: min(MRUMaxSize, entries) when enabled, else 0.
  int MRUCount() const;

 private:
  bool HasStorage() const;
  void LoadFromIniSection();
  void LoadFromRegistryValue();
  void SaveToIniSection();
  void SaveToRegistryValue();
  void WriteTrimmedStream(TStream* Stream);

  std::string FFileName;
  std::unique_ptr<TStringList> FEntries;
  bool FLoadedFromStore = false;
};
