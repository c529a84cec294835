#pragma once
// The settings file "vz.ini" in the program folder: both option trees with each row's
// expanded state, the remembered relay addresses and the user's time formats.

#include <functional>
#include <string>

#include "framework/Control.h"
#include "inspector/wwInspectorTree.h"

class TSettingsFile {
 public:
  // ProgramFolder ends with a separator. ImageEffects is stored in the section "Image",
  // Options in "Options"; the relay addresses are the pick list of Options' row
  // "Vadoze Relay IP Address", stored in "Relay", the time formats the pick list of its row
  // "Time Format", stored in "Time Formats".
  TSettingsFile(std::string ProgramFolder, TwwInspectorTree& ImageEffects,
                TwwInspectorTree& Options);

  // Writes every row in tree order: the key TagString with the row's value (rows with a
  // key only), and TagString + " -Expanded" with "true" when the row is visible and
  // expanded, else "false"; then each of the two lists as "item0", "item1", ... in place of
  // any stored before. The file is replaced in one step and readable by its owner only;
  // raises EFCreateError (nothing changed) when it cannot be written.
  void SaveOptions(const std::string& Name);
  // Reads every row's value back (a missing key keeps the row's text; a row edited by a
  // spin edit takes only a whole number and sets the editor's Value to it, clamped to the
  // editor's limits) and expands the rows stored as "true", collapsing all others; then
  // appends to each of the two pick lists every stored entry it lacks (compared ignoring
  // case), up to the first missing key.
  // A spin-edit row whose stored text is not a whole number keeps its text and is told to
  // OnValueRefused.
  void LoadOptions(const std::string& Name);
  // Given by LoadOptions to every spin edit of a row as its OnExit.
  TNotifyEvent OnSpinEditExit;
  // Told the key and the stored text of a row that LoadOptions could not take, and the
  // text the row keeps.
  std::function<void(const std::string& Key, const std::string& Text, const std::string& Kept)>
      OnValueRefused;
  // Whether the last LoadOptions read a file of the desktop's 8-bit code page.
  bool ReadAsWindows1252() const { return FReadAsWindows1252; }

 private:
  std::string FProgramFolder;
  TwwInspectorTree& FImageEffects;
  TwwInspectorTree& FOptions;
  bool FReadAsWindows1252 = false;
};
