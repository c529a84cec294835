#include "dataaccess/RegisterDataAccess.h"

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwDBRichEdit.h"
#include "dataaccess/wwLookupFields.h"
#include "dataaccess/wwRecordFinder.h"
#include "dataaccess/wwTable.h"
#include "framework/ClassRegistry.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSet.h"
#include "inspector/wwDataRoutines.h"

namespace {

std::string TablePictureMask(TDataSet* Table, const std::string& FieldName) {
  auto* table = dynamic_cast<RovUrevu*>(Table);
  return table ? table->GetParadoxPictureMask(FieldName) : std::string();
}

// The inspector sets up each lookup row's combo through these properties.
void PublishLookupComboLinks() {
  using C = TwwDBCustomLookupCombo;
  PublishReferenceProp<C>(
      "LookupTable", [](C* c) { return c->LookupTable(); },
      [](C* c, TObject* v) { c->SetLookupTable(dynamic_cast<TDataSet*>(v)); });
  PublishStrProp<C>(
      "LookupField", [](C* c) { return c->LookupField(); },
      [](C* c, const std::string& v) { c->SetLookupField(v); });
  PublishBoolProp<C>(
      "ShowMatchText", [](C* c) { return c->ShowMatchText; },
      [](C* c, bool v) { c->ShowMatchText = v; });
}

}  // namespace

void RegisterDataAccess() {
  static const bool registered = [] {
    RegisterClass<TwwDBRichEdit>();
    RegisterClass<TwwDBLookupCombo>();
    PublishLookupComboLinks();
    return true;
  }();
  (void)registered;
  // A routine is handed down only where none is: a program's own stays, and the routines are
  // not handed again for every wrapper made.
  if (!FindMatchingRecordRegistered()) RegisterFindMatchingRecord(wwFindMatchingRecord);
  if (!GetLinkedLookupTextRegistered()) RegisterGetLinkedLookupText(wwGetLinkedLookupText);
  if (!GetParadoxPictureMaskRegistered()) RegisterGetParadoxPictureMask(TablePictureMask);
}
