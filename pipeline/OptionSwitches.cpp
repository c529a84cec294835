#include "pipeline/OptionSwitches.h"

#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"

bool OptionOn(const char* Key) {
  TwwInspectorItem* item = FormRozaz->InspectorOptions->FindItemByTagString(Key);
  return item && item->IsChecked();
}
