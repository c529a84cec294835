#pragma once
// TMemoryDataSet: a dataset over rows kept in memory (its own TMemoryCursor), for code that
// builds a table on the fly and for tests of the controls.

#include "framework/db/DataSet.h"
#include "framework/db/MemoryCursor.h"

class TMemoryDataSet : public TDataSet {
  FW_CLASS(TMemoryDataSet, TDataSet)
 public:
  explicit TMemoryDataSet(TComponent* AOwner) : TDataSet(AOwner) { SetCursor(&FStore); }
  ~TMemoryDataSet() override { Close(); }
  // The rows and their columns; columns are defined while the dataset is closed.
  TMemoryCursor& Store() { return FStore; }

 private:
  TMemoryCursor FStore;
};
