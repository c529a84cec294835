#pragma once
// The capture drivers of this machine: every video capture device of the kernel's video
// interface ("video" + a number in the device folder, in the order of their numbers), and
// after them the built-in test pattern, so that the list is never empty.

#include <memory>
#include <string>
#include <vector>

#include "platform/CaptureDriver.h"

class TCaptureDriverList {
 public:
  // Scans DeviceFolder now.
  explicit TCaptureDriverList(const std::string& DeviceFolder = "/dev");

  int Count() const { return static_cast<int>(FEntries.size()); }
  // The name and version of driver Index; false when there is no such driver.
  bool GetDescription(int Index, std::string& Name, std::string& Version) const;
  // A new, unopened driver for entry Index; none when there is no such driver.
  std::unique_ptr<TCaptureDriver> CreateDriver(int Index) const;

 private:
  struct TEntry {
    std::string Name;
    std::string Version;
    // Empty for the test pattern.
    std::string DevicePath;
  };
  std::vector<TEntry> FEntries;
};

// The drivers of this machine, scanned at first use.
const TCaptureDriverList& CaptureDrivers();

// The name and version of driver Index of this machine; false past the last driver.
bool GetCaptureDriverDescription(int Index, std::string& Name, std::string& Version);
