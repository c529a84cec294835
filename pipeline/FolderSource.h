#pragma once
// One picture file of the folder source and the order in which the source shows them.

#include <filesystem>
#include <string>

struct TDirectoryEntry {
  std::string Path;
  std::filesystem::file_time_type Written;
};

// By last-write time, older first; files written at the same time by name, so that the
// order is the same at every listing. -1, 0 or 1.
int CompareFileDates(const TDirectoryEntry& A, const TDirectoryEntry& B);
