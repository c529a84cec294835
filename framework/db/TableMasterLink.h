#pragma once
// The link by which a detail TTable hears its master source.

#include "framework/db/DBTables.h"
#include "framework/db/DataLink.h"

// Tells the detail when its master opened, closed, moved or had a record changed.
class TTableMasterLink : public TDataLink {
 public:
  explicit TTableMasterLink(TTable* Table) : FTable(Table) {}

 protected:
  void ActiveChanged() override { FTable->MasterChanged(); }
  void DataSetChanged() override { FTable->MasterChanged(); }
  void DataSetScrolled(int) override { FTable->MasterChanged(); }
  void RecordChanged(TField*) override { FTable->MasterChanged(); }

 private:
  TTable* FTable;
};
