// The configuration lists and lookup tables the dataset wrappers share.

#include "dataaccess/wwDataSetConfig.h"

#include "dataaccess/RegisterDataAccess.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"

namespace {

// Both conversions below walk this list, so an option missing from it is silently dropped in
// either direction.
constexpr TwwOnFilterOption FilterOptions[] = {ofoEnabled, ofoShowHourGlass, ofoCancelOnEscape};

}  // namespace

int64_t FilterOptionBits(TwwOnFilterOptions Options) {
  int64_t bits = 0;
  // The option's enum value is its bit position: one with value 2 contributes 4. Renumbering the
  // enum would change what an already written number means.
  for (TwwOnFilterOption o : FilterOptions)
    if (Options.Contains(o)) bits |= int64_t{1} << o;
  return bits;
}

TwwOnFilterOptions FilterOptionsOfBits(int64_t Bits) {
  TwwOnFilterOptions options;
  for (TwwOnFilterOption o : FilterOptions)
    if (Bits & (int64_t{1} << o)) options.Include(o);
  return options;
}

TwwDataSetConfig::TwwDataSetConfig()
    : FControlType(std::make_unique<TStringList>()),
      FLookupFields(std::make_unique<TStringList>()),
      FLookupLinks(std::make_unique<TStringList>()),
      FPictureMasks(std::make_unique<TStringList>()) {
  RegisterDataAccess();
}

// The list holds plain pointers, so its own destruction would leave the tables allocated.
TwwDataSetConfig::~TwwDataSetConfig() { FreeLookupTables(); }

void TwwDataSetConfig::FreeLookupTables() {
  while (!FLookupTableList.empty()) {
    RovUrevu* table = FLookupTableList.back();
    // The entry leaves the list before its table is destroyed, so the list never holds a dangling
    // pointer.
    FLookupTableList.pop_back();
    delete table;
  }
}

void TwwDataSetConfig::CalcConfiguredFields(TDataSet* DataSet) {
  PruneMissingFieldEntries(DataSet, FLookupFields.get(), FLookupLinks.get(), FControlType.get());
  CalcLookupFields(DataSet, FLookupFields.get(), FLookupLinks.get(), FLookupTableList);
}
