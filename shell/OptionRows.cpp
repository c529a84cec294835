/*
 * Reads option rows through the inspector tree and converts their text on each call. A reader
 * keeps only a reference to the tree, so the tree must outlive it. Writes go through the
 * inspector's item instead.
 */
#include "shell/OptionRows.h"

#include "framework/SysUtils.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "inspector/wwInspectorTree.h"
#include "shell/OptionColor.h"

TOptionReader::TOptionReader(TwwDataInspector* Inspector) : FTree(Inspector->Tree()) {}

std::string TOptionReader::Text(const std::string& Key) const { return FTree.ReadOption(Key); }

bool TOptionReader::Checked(const std::string& Key) const { return FTree.ReadChecked(Key); }

std::optional<int> TOptionReader::Integer(const std::string& Key) const {
  int value = 0;
  // The text is passed on untrimmed, unlike in Number.
  if (TryStrToInt(Text(Key), value)) return value;
  return std::nullopt;
}

double TOptionReader::Number(const std::string& Key, double Default) const {
  double value = 0;
  return TryStrToFloat(Trim(Text(Key)), value) ? value : Default;
}

std::optional<TColor> TOptionReader::Color(const std::string& Key) const {
  // Only a start value: unreadable text gives nullopt, not clNone.
  TColor color = clNone;
  if (OptionTextToColor(Text(Key), color)) return color;
  return std::nullopt;
}

void SetOptionText(TwwDataInspector* Inspector, const std::string& Key, const std::string& Text) {
  if (TwwInspectorItem* item = Inspector->FindItemByTagString(Key)) item->SetEditText(Text);
}
