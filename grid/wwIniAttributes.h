#pragma once
// Where a published data grid keeps its column layout outside the form: a section of an INI
// file, or a key of the registry. One value per column, under the field's name: width,
// title, read-only mark ("T"/"F") and, when there is one, the group name, joined by
// Delimiter ("10;;Customer No;;F").

#include <string>

#include "framework/Persistent.h"

class TwwDBGrid;

class TwwIniAttributes : public TPersistent {
  FW_CLASS(TwwIniAttributes, TPersistent)
 public:
  explicit TwwIniAttributes(TwwDBGrid* AGrid) : FGrid(AGrid) {}

  // Load at the grid's first window creation, save when it is destroyed.
  bool Enabled = false;
  // FileName names a registry key instead of an INI file.
  bool SaveToRegistry = false;
  // After a load, columns of the layout before it that the stored one lacks are appended.
  bool CheckNewFields = false;
  std::string Delimiter = ";;";

  // FileName when set; else the library's INI file name when its texts are connected, and
  // then, for an INI file, the program's name up to its first dot + ".ini"; else empty.
  std::string FileName() const;
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // SectionName when set; else the parent form's name followed by the grid's name.
  std::string SectionName() const;
  void SetSectionName(const std::string& Value) { FSectionName = Value; }

  // Set when the grid is loaded with its form, or gets its window on a form built in code.
  std::string FParentFormName;

 private:
  TwwDBGrid* FGrid;
  std::string FFileName;
  std::string FSectionName;
};
