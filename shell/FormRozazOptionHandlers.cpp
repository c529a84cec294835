// The change handlers of the option rows, found by the names the catalogue gives them. A row
// whose handler is not in the table yet stays without one.

#include <map>
#include <string>
#include <utility>

#include "shell/FormRozaz.h"

namespace {

using TOptionHandler = void (TFormRozaz::*)(TwwDataInspector*, TwwInspectorItem*, std::string);

const std::map<std::string, TOptionHandler>& OptionHandlerTable() {
  static const std::map<std::string, TOptionHandler> table = {
      // Tray icon and autostart.
      {"InspectorOptionsItems0Items0ItemChanged",
       &TFormRozaz::InspectorOptionsItems0Items0ItemChanged},
      {"InspectorOptionsItems0Items2ItemChanged",
       &TFormRozaz::InspectorOptionsItems0Items2ItemChanged},
      {"InspectorOptionsItems0Items3ItemChanged",
       &TFormRozaz::InspectorOptionsItems0Items3ItemChanged},
      // Option hints.
      {"InspectorOptionsItems1Items11ItemChanged",
       &TFormRozaz::InspectorOptionsItems1Items11ItemChanged},
      // Window appearance.
      {"InspectorOptionsItems1Items6ItemChanged",
       &TFormRozaz::InspectorOptionsItems1Items6ItemChanged},
      {"InspectorOptionsItems1Items7ItemChanged",
       &TFormRozaz::InspectorOptionsItems1Items7ItemChanged},
      {"InspectorOptionsItems1Items8ItemChanged",
       &TFormRozaz::InspectorOptionsItems1Items8ItemChanged},
      {"InspectorOptionsItems12Items1ItemChanged",
       &TFormRozaz::InspectorOptionsItems12Items1ItemChanged},
      {"InspectorOptionsItems12Items3ItemChanged",
       &TFormRozaz::InspectorOptionsItems12Items3ItemChanged},
  };
  return table;
}

}  // namespace

TOptionHandlerLookup TFormRozaz::OptionHandlers() {
  return [this](const std::string& HandlerName) -> TwwInspectorItemChanged {
    const auto found = OptionHandlerTable().find(HandlerName);
    if (found == OptionHandlerTable().end()) return {};
    return [this, handler = found->second](TwwDataInspector* Sender, TwwInspectorItem* Item,
                                           std::string NewValue) {
      (this->*handler)(Sender, Item, std::move(NewValue));
    };
  };
}
