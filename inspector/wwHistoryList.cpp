/*
 * Keeps a combo's entered values in a string list and moves them between that list and an INI
 * section or a registry value. MergeInto reloads the list before handing its entries on, and it
 * also sets the flag that lets the destructor save, so a history that was never merged is not
 * written back on destruction. New entries belong at the end of the list, because trimming to
 * MaxSize drops them from the front.
 */
#include "inspector/wwHistoryList.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/Application.h"
#include "framework/Component.h"
#include "framework/Exceptions.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

namespace {

// A bare file name lies in the program folder, where the program keeps its files.
std::string IniPath(const std::string& FileName) {
  if (FileName.find('/') != std::string::npos) return FileName;
  return ProgramFolder() + FileName;
}

}  // namespace

// ----- TPointerStream -----

TPointerStream::TPointerStream(const void* Ptr, int64_t Size)
    : FPtr(static_cast<const uint8_t*>(Ptr)), FSize(Size) {}

int64_t TPointerStream::Read(void* Buffer, int64_t Count) {
  // A position past the end leaves 0 bytes available instead of a negative number. A request
  // beyond the end is cut short: size 10, position 8 and Count 5 move 2 bytes.
  int64_t available = std::max<int64_t>(FSize - FPos, 0);
  int64_t moved = std::clamp<int64_t>(Count, 0, available);
  if (moved > 0) std::memcpy(Buffer, FPtr + FPos, static_cast<size_t>(moved));
  FPos += moved;
  return moved;
}

int64_t TPointerStream::Write(const void*, int64_t) { throw EWriteError("Stream write error"); }

int64_t TPointerStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPos = Offset; break;
    case soCurrent: FPos += Offset; break;
    case soEnd: FPos = FSize + Offset; break;
  }
  return FPos;
}

void TPointerStream::SetSize(int64_t) { throw EWriteError("Stream write error"); }

// ----- TwwHistoryList -----

TwwHistoryList::TwwHistoryList() : FEntries(std::make_unique<TStringList>()) {}

TwwHistoryList::~TwwHistoryList() {
  if (FLoadedFromStore) GuardedCall(this, [this] { SaveHistory(); });
}

std::string TwwHistoryList::FileName() const {
  if (!FFileName.empty()) return FFileName;
  if (!GlobalIntl()->IniFileName.empty()) return GlobalIntl()->IniFileName;
  if (StorageType == stIniFile && OwnerComponent)
    return FileNameNoExt(Application->ExeName()) + ".ini";
  return "";
}

// A registry history gets no name derived from the program, so it stays in memory unless a name is
// set here or in the library's settings.
bool TwwHistoryList::HasStorage() const { return !Section.empty() && !FileName().empty(); }

int TwwHistoryList::MRUCount() const {
  if (!Enabled || !MRUEnabled) return 0;
  return std::min(MRUMaxSize, FEntries->Count());
}

void TwwHistoryList::MergeInto(TStrings* Strings) {
  // Loading replaces the list's contents, so entries added since the last SaveHistory are lost
  // here.
  if (HasStorage()) {
    if (StorageType == stRegistry)
      LoadFromRegistryValue();
    else
      LoadFromIniSection();
    // A load that throws skips this line, so after a failed first load the destructor does not
    // overwrite the stored history.
    FLoadedFromStore = true;
  }
  for (int i = 0; i < FEntries->Count(); ++i) {
    const std::string entry = FEntries->Strings(i);
    if (Strings->IndexOf(entry) < 0) Strings->Add(entry);
  }
}

void TwwHistoryList::SaveHistory() {
  if (!HasStorage()) return;
  if (StorageType == stRegistry)
    SaveToRegistryValue();
  else
    SaveToIniSection();
}

void TwwHistoryList::LoadFromIniSection() {
  TIniFile ini(IniPath(FileName()));
  FEntries->Clear();
  for (const std::string& key : ini.ReadSection(Section))
    FEntries->Add(ini.ReadString(Section, key, ""));
}

void TwwHistoryList::SaveToIniSection() {
  TIniFile ini(IniPath(FileName()));
  // The keys are entry indices; without erasing, leftovers of an earlier save would be read back
  // as entries.
  ini.EraseSection(Section);
  // With 12 entries and MaxSize 10, first is 2 and keys 2 to 11 are written. The list in memory
  // keeps all 12.
  int first = MaxSize > 0 ? std::max(FEntries->Count() - MaxSize, 0) : 0;
  for (int i = first; i < FEntries->Count(); ++i)
    ini.WriteString(Section, IntToStr(i), FEntries->Strings(i));
  ini.UpdateFile();
}

// A value that does not exist yet (the history's first use) holds no entries.
void TwwHistoryList::LoadFromRegistryValue() {
  TRegistry registry;
  registry.OpenKey(FileName(), true);
  // A missing value can report a negative size, which is clamped to 0; the empty stream then
  // leaves the list empty.
  int size = registry.GetDataSize(Section);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(size, 0)));
  if (size > 0) registry.ReadBinaryData(Section, buffer.data(), size);
  TPointerStream stream(buffer.data(), static_cast<int64_t>(buffer.size()));
  FEntries->LoadFromStream(&stream);
  registry.CloseKey();
}

void TwwHistoryList::SaveToRegistryValue() {
  TMemoryStream stream;
  WriteTrimmedStream(&stream);
  TRegistry registry;
  registry.OpenKey(FileName(), true);
  registry.WriteBinaryData(Section, stream.Memory(), static_cast<int>(stream.Size()));
  registry.CloseKey();
}

void TwwHistoryList::WriteTrimmedStream(TStream* Stream) {
  // Unlike the INI path, this deletes the oldest entries from the list itself, so a registry save
  // shortens the history in memory too.
  if (MaxSize > 0)
    while (FEntries->Count() > MaxSize) FEntries->Delete(0);
  FEntries->SaveToStream(Stream);
}
