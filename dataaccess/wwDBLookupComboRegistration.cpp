// The lookup combo by name: the option inspector below this library makes one for each of
// its lookup rows through the class registry and sets it up through these properties.

#include "dataaccess/wwDBLookupCombo.h"
#include "framework/ClassRegistry.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSet.h"

extern "C" const bool wwDBLookupComboRegistered = [] {
  using C = TwwDBCustomLookupCombo;
  RegisterClass<TwwDBLookupCombo>();
  PublishReferenceProp<C>(
      "LookupTable", [](C* c) { return c->LookupTable(); },
      [](C* c, TObject* v) { c->SetLookupTable(dynamic_cast<TDataSet*>(v)); });
  PublishStrProp<C>(
      "LookupField", [](C* c) { return c->LookupField(); },
      [](C* c, const std::string& v) { c->SetLookupField(v); });
  PublishBoolProp<C>(
      "ShowMatchText", [](C* c) { return c->ShowMatchText; },
      [](C* c, bool v) { c->ShowMatchText = v; });
  return true;
}();
