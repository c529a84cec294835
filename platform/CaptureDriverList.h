#pragma once
// The capture drivers of this machine: every video capture device of the kernel's video
// interface ("video" + a number in the device folder, in the order of their numbers), and
// after them the built-in test pattern, so that the list is never empty.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CaptureDriver.h"

class TCaptureDriverList {
 public:
  struct TEntry {
    std::string Name;
    std::string Version;
    // Makes a new, unopened driver.
    std::function<std::unique_ptr<TCaptureDriver>()> Create;
  };

  // Scans DeviceFolder now.
  explicit TCaptureDriverList(const std::string& DeviceFolder = "/dev");
  // Exactly these drivers.
  explicit TCaptureDriverList(std::vector<TEntry> Entries) : FEntries(std::move(Entries)) {}

  int Count() const { return static_cast<int>(FEntries.size()); }
  // The name and version of driver Index; false when there is no such driver.
  bool GetDescription(int Index, std::string& Name, std::string& Version) const;
  // A new, unopened driver for entry Index; none when there is no such driver.
  std::unique_ptr<TCaptureDriver> CreateDriver(int Index) const;

 private:
  std::vector<TEntry> FEntries;
};

// The drivers of this machine, scanned at first use. GUI thread only.
const TCaptureDriverList& CaptureDrivers();
// Puts Drivers in the place of the machine's list (tests describe drivers of their own); none
// scans the machine again at the next use.
void SetCaptureDrivers(std::unique_ptr<TCaptureDriverList> Drivers);

// The name and version of driver Index of this machine; false past the last driver.
bool GetCaptureDriverDescription(int Index, std::string& Name, std::string& Version);
