// The change handlers of the option rows, found by the names the catalogue gives them.

#include <functional>
#include <string>
#include <utility>

#include "shell/FormRozaz.h"

namespace {

using TOptionHandler = void (TFormRozaz::*)(TwwDataInspector*, TwwInspectorItem*, std::string);

// The handlers of the rows but the image effects' one-line ones, by the catalogue's names.
const std::pair<const char*, TOptionHandler> kOptionHandlers[] = {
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
    // Feature switches.
    {"InspectorOptionsItems6Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems6Items0ItemChanged},
    {"InspectorOptionsItems8Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems8Items0ItemChanged},
    {"InspectorOptionsItems9Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems9Items0ItemChanged},
    // Interval, rate and format options.
    {"InspectorOptionsItems6Items6Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems6Items6Items0ItemChanged},
    {"InspectorOptionsItems6Items6Items1ItemChanged",
     &TFormRozaz::InspectorOptionsItems6Items6Items1ItemChanged},
    {"InspectorOptionsItems8Items3Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems8Items3Items0ItemChanged},
    {"InspectorOptionsItems8Items3Items1ItemChanged",
     &TFormRozaz::InspectorOptionsItems8Items3Items1ItemChanged},
    {"InspectorOptionsItems5Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems5Items0ItemChanged},
    {"InspectorOptionsItems1Items12Items2Items2ItemChanged",
     &TFormRozaz::InspectorOptionsItems1Items12Items2Items2ItemChanged},
    {"InspectorOptionsItems4Items3ItemChanged",
     &TFormRozaz::InspectorOptionsItems4Items3ItemChanged},
    {"InspectorOptionsItems1Items14ItemChanged",
     &TFormRozaz::InspectorOptionsItems1Items14ItemChanged},
    {"InspectorOptionsItems8Items5Items4ItemChanged",
     &TFormRozaz::InspectorOptionsItems8Items5Items4ItemChanged},
    // Picture server.
    {"InspectorOptionsItems7Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems7Items0ItemChanged},
    {"InspectorOptionsItems7Items2ItemChanged",
     &TFormRozaz::InspectorOptionsItems7Items2ItemChanged},
    // Video source, video size, watermark and captions, and the live apply-all.
    {"InspectorOptionsItems0Items4ItemChanged",
     &TFormRozaz::InspectorOptionsItems0Items4ItemChanged},
    {"InspectorOptionsItems0Items5ItemChanged",
     &TFormRozaz::InspectorOptionsItems0Items5ItemChanged},
    {"InspectorOptionsItems3Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems3Items0ItemChanged},
    {"InspectorOptionsItems4Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems4Items0ItemChanged},
    {"InspectorOptionsItems4Items2ItemChanged",
     &TFormRozaz::InspectorOptionsItems4Items2ItemChanged},
    {"InspectorOptionsItems10Items16ItemChanged",
     &TFormRozaz::InspectorOptionsItems10Items16ItemChanged},
    // The gamer view.
    {"InspectorOptionsItems12Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems12Items0ItemChanged},
    {"InspectorOptionsItems12Items2ItemChanged",
     &TFormRozaz::InspectorOptionsItems12Items2ItemChanged},
    // Full screen and the screen-saver mode.
    {"InspectorOptionsItems13Items0ItemChanged",
     &TFormRozaz::InspectorOptionsItems13Items0ItemChanged},
    {"InspectorOptionsItems13Items2ItemChanged",
     &TFormRozaz::InspectorOptionsItems13Items2ItemChanged},
    // The folder source.
    {"InspectorOptionsItems0Items0Items2Items1ItemChanged",
     &TFormRozaz::InspectorOptionsItems0Items0Items2Items1ItemChanged},
    // The album group's switch of all its effects.
    {"InspectorImageEffectsItems0Items16ItemChanged",
     &TFormRozaz::InspectorImageEffectsItems0Items16ItemChanged},
};

// The table is scanned from its start and the first entry with the same name wins, so a name
// listed twice would run only its first handler. The result is a pointer to a member function, not
// something that can be called by itself: OptionHandlers later binds it to the form.
TOptionHandler FindOptionHandler(const std::string& Name) {
  // Name is a std::string, so == compares the characters and not the addresses of the literals.
  // The match is exact, letter case included, so a table entry must repeat the name that is asked
  // for to the letter.
  for (const auto& [name, handler] : kOptionHandlers)
    if (Name == name) return handler;
  // A null member pointer tests as false, which is how OptionHandlers knows that it should ask
  // ImageEffectRowHandler next.
  return nullptr;
}

}  // namespace

// The returned lookup turns a handler's name into a function ready to be called. Both the lookup
// and the functions it gives hold the form's this pointer, so neither may be called after the form
// is gone.
TOptionHandlerLookup TFormRozaz::OptionHandlers() {
  // A name goes first to the table and then to ImageEffectRowHandler; one that neither knows gives
  // an empty function. That case returns before the wrapper below is made, because a wrapper round
  // an empty run would test as true and fail only when called.
  return [this](const std::string& HandlerName) -> TwwInspectorItemChanged {
    TwwInspectorItemChanged run;
    // The table has precedence: "InspectorImageEffectsItems0Items16ItemChanged" is listed there,
    // so ImageEffectRowHandler is not asked for it. Effects found by the second branch take no
    // arguments, so their lambda drops the inspector, the item and the new value.
    if (const TOptionHandler handler = FindOptionHandler(HandlerName))
      run = [this, handler](TwwDataInspector* Sender, TwwInspectorItem* Item, std::string Value) {
        (this->*handler)(Sender, Item, std::move(Value));
      };
    else if (std::function<void()> effect = ImageEffectRowHandler(HandlerName))
      run = [effect](TwwDataInspector*, TwwInspectorItem*, std::string) { effect(); };
    else
      return {};
    // HandlerName and run are captured by copy, since the parameter is a reference and run is a
    // local, and both end with the lookup call while the handler lives on.
    return [this, HandlerName, run](TwwDataInspector* Sender, TwwInspectorItem* Item,
                                    std::string NewValue) {
      // The hook is optional and is told the name before the handler starts, so it hears of a run
      // even when the handler leaves early.
      if (OnOptionHandlerRun) OnOptionHandlerRun(HandlerName);
      run(Sender, Item, std::move(NewValue));
    };
  };
}

// Runs a handler by name as if its row had changed, though no row is involved. The handler gets a
// null inspector, a null item and the text "0", so one that is run this way must not use Sender or
// Item without a check. An unknown name does nothing.
void TFormRozaz::RunOptionHandler(const std::string& HandlerName) {
  // Going through OptionHandlers, rather than straight to the table, also reaches the image
  // effects and tells OnOptionHandlerRun.
  if (const TwwInspectorItemChanged handler = OptionHandlers()(HandlerName))
    handler(nullptr, nullptr, "0");
}
