#pragma once
// What the four dataset wrappers (RovUrevu, TwwQuery, TwwQBE, TwwStoredProc) add alike to
// their datasets: the configuration lists the grid and the lookup controls read by published
// name, the lookup tables of their lookup fields, the OnFilter callback's state and the
// events of picture-mask validation and of Esc during filtering.

#include <memory>

#include "dataaccess/wwFilterCallback.h"
#include "dataaccess/wwLookupFields.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "inspector/wwDataRoutines.h"

class TwwDataSetConfig {
 public:
  TwwDataSetConfig();
  virtual ~TwwDataSetConfig();
  TwwDataSetConfig(const TwwDataSetConfig&) = delete;
  TwwDataSetConfig& operator=(const TwwDataSetConfig&) = delete;

  // Setting a list copies the given lines.
  TStrings* ControlType() const { return FControlType.get(); }
  void SetControlType(TStrings* Value) { FControlType->Assign(Value); }
  TStrings* LookupFields() const { return FLookupFields.get(); }
  void SetLookupFields(TStrings* Value) { FLookupFields->Assign(Value); }
  TStrings* LookupLinks() const { return FLookupLinks.get(); }
  void SetLookupLinks(TStrings* Value) { FLookupLinks->Assign(Value); }
  TStrings* PictureMasks() const { return FPictureMasks.get(); }
  void SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }

  // Frees the lookup tables, the last made first.
  void FreeLookupTables();

  TwwInvalidValueEvent OnInvalidValue;
  TDataSetNotifyEvent OnFilterEscape;
  TwwLookupTableList FLookupTableList;
  TwwFilterCallback FFilter;

 protected:
  // The calculated-field step: entries of fields the dataset lacks are dropped, then the
  // lookup fields are filled.
  void CalcConfiguredFields(TDataSet* DataSet);

 private:
  std::unique_ptr<TStringList> FControlType;
  std::unique_ptr<TStringList> FLookupFields;
  std::unique_ptr<TStringList> FLookupLinks;
  std::unique_ptr<TStringList> FPictureMasks;
};

// OnFilterOptions as the bits a published set is read and written as.
int64_t FilterOptionBits(TwwOnFilterOptions Options);
TwwOnFilterOptions FilterOptionsOfBits(int64_t Bits);

// Publishes what every wrapper class C publishes alike: the four lists, OnInvalidValue and
// OnFilterOptions (C::SetOnFilterOptions acts on a change).
template <class C>
void PublishDataSetConfig() {
  PublishObjectProp<C>("ControlType", [](C* d) { return d->ControlType(); });
  PublishObjectProp<C>("LookupFields", [](C* d) { return d->LookupFields(); });
  PublishObjectProp<C>("LookupLinks", [](C* d) { return d->LookupLinks(); });
  PublishObjectProp<C>("PictureMasks", [](C* d) { return d->PictureMasks(); });
  PublishMethodProp<C>("OnInvalidValue", [](C* d) { return d->OnInvalidValue; });
  PublishOrdProp<C>(
      "OnFilterOptions", tkSet, [](C* d) { return FilterOptionBits(d->OnFilterOptions()); },
      [](C* d, int64_t v) { d->SetOnFilterOptions(FilterOptionsOfBits(v)); });
}
