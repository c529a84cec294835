/*
 * Scans a device folder for capture devices, orders them by number and keeps a factory for each
 * one that can be described, with the test pattern last. One process-wide slot holds the list:
 * CaptureDrivers fills it when it is empty, and SetCaptureDrivers replaces or empties it.
 */
#include "platform/CaptureDriverList.h"

#include <algorithm>
#include <filesystem>

#include "platform/TestPatternDriver.h"
#include "platform/V4L2CaptureDriver.h"

namespace {

// The number of a "video<N>" node, or -1 for any other name.
int VideoNodeNumber(const std::string& FileName) {
  const std::string prefix = "video";
  if (FileName.size() <= prefix.size() || FileName.compare(0, prefix.size(), prefix) != 0)
    return -1;
  const std::string digits = FileName.substr(prefix.size());
  // At most six digits, so that stoi cannot overflow; "video10" gives 10, "video1a" gives -1.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      digits.size() > 6)
    return -1;
  return std::stoi(digits);
}

}  // namespace

TCaptureDriverList::TCaptureDriverList(const std::string& DeviceFolder) {
  std::vector<std::pair<int, std::string>> nodes;
  std::error_code error;
  // With the error code, a folder that cannot be opened yields no entries instead of an exception,
  // and the list is the test pattern alone.
  for (const auto& entry : std::filesystem::directory_iterator(DeviceFolder, error)) {
    const int number = VideoNodeNumber(entry.path().filename().string());
    if (number >= 0) nodes.emplace_back(number, entry.path().string());
  }
  // Sorted by number, not by text, which would put video10 before video2.
  std::sort(nodes.begin(), nodes.end());
  for (const auto& [number, path] : nodes) {
    TEntry entry;
    entry.Create = [devicePath = path] { return std::make_unique<TV4L2CaptureDriver>(devicePath); };
    // A node that Describe turns down takes no index.
    if (TV4L2CaptureDriver::Describe(path, entry.Name, entry.Version))
      FEntries.push_back(std::move(entry));
  }
  FEntries.push_back({TTestPatternDriver::DriverName, TTestPatternDriver::DriverVersion,
                      [] { return std::make_unique<TTestPatternDriver>(); }});
}

bool TCaptureDriverList::GetDescription(int Index, std::string& Name, std::string& Version) const {
  if (Index < 0 || Index >= Count()) return false;
  Name = FEntries[Index].Name;
  Version = FEntries[Index].Version;
  return true;
}

std::unique_ptr<TCaptureDriver> TCaptureDriverList::CreateDriver(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FEntries[Index].Create();
}

namespace {

std::unique_ptr<TCaptureDriverList>& DriverListSlot() {
  static std::unique_ptr<TCaptureDriverList> drivers;
  return drivers;
}

}  // namespace

const TCaptureDriverList& CaptureDrivers() {
  std::unique_ptr<TCaptureDriverList>& drivers = DriverListSlot();
  if (!drivers) drivers = std::make_unique<TCaptureDriverList>();
  // The reference holds only until SetCaptureDrivers replaces the list, which destroys the old
  // one.
  return *drivers;
}

void SetCaptureDrivers(std::unique_ptr<TCaptureDriverList> Drivers) {
  DriverListSlot() = std::move(Drivers);
}

bool GetCaptureDriverDescription(int Index, std::string& Name, std::string& Version) {
  return CaptureDrivers().GetDescription(Index, Name, Version);
}
