/*
 * Reads and writes a row's edit text, looking the row up by key on each call.
 */
#include "shell/OptionRowText.h"

#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"

std::string OptionText(TwwDataInspector* Inspector, const std::string& Key) {
  TwwInspectorItem* item = Inspector->FindItemByTagString(Key);
  // Empty can mean a missing row or an empty text.
  return item ? item->EditText() : std::string();
}

void SetOptionText(TwwDataInspector* Inspector, const std::string& Key, const std::string& Text) {
  if (TwwInspectorItem* item = Inspector->FindItemByTagString(Key)) item->SetEditText(Text);
}
