#pragma once
// The option rows as the program reads and writes them, found by their key (TagString): the
// one reader of a row's text, check state, number and colour. Reads go through the settings
// store's thread-safe readers, so any thread may use a reader.

#include <optional>
#include <string>

#include "framework/Color.h"

class TwwDataInspector;
class TwwInspectorTree;

class TOptionReader {
 public:
  explicit TOptionReader(TwwInspectorTree& Tree) : FTree(Tree) {}
  explicit TOptionReader(TwwDataInspector* Inspector);

  // The row's text; empty when the inspector has no row of that key.
  std::string Text(const std::string& Key) const;
  // The row's text equals the first entry of its own pick list; false without such a row.
  bool Checked(const std::string& Key) const;
  // The text as a whole number; none when it is not one.
  std::optional<int> Integer(const std::string& Key) const;
  // The text, blanks trimmed, as a number; Default when it is not one.
  double Number(const std::string& Key, double Default = 0) const;
  // The text in one of the colour forms of OptionTextToColor; none when it is in none.
  std::optional<TColor> Color(const std::string& Key) const;

 private:
  TwwInspectorTree& FTree;
};

// A row that does not exist is left unwritten.
void SetOptionText(TwwDataInspector* Inspector, const std::string& Key, const std::string& Text);
