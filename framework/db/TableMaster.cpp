// TTable as a detail: its records limited to those whose leading index fields equal the master
// fields of the master's current record.

#include <algorithm>

#include "framework/TypInfo.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/FieldNames.h"
#include "framework/db/TableMasterLink.h"

namespace {

const bool TablePublished = [] {
  PublishReferenceProp<TTable>(
      "MasterSource", [](TTable* t) { return t->MasterSource(); },
      [](TTable* t, TObject* v) { t->SetMasterSource(dynamic_cast<TDataSource*>(v)); });
  PublishStrProp<TTable>(
      "MasterFields", [](TTable* t) { return t->MasterFields(); },
      [](TTable* t, const std::string& v) { t->SetMasterFields(v); });
  return true;
}();

}  // namespace

void TTable::SetMasterSource(TDataSource* Value) {
  if (Value == FMasterSource) return;
  if (Value && Value->DataSet() == this) DatabaseError("Circular datalinks are not allowed");
  if (FMasterSource) FMasterSource->RemoveFreeNotification(this);
  FMasterSource = Value;
  if (Value) Value->FreeNotification(this);
  if (!FMasterLink) FMasterLink = std::make_unique<TTableMasterLink>(this);
  FMasterLink->SetDataSource(Value);
  MasterChanged();
}

void TTable::SetMasterFields(const std::string& Value) {
  if (Value == FMasterFields) return;
  FMasterFields = Value;
  MasterChanged();
}

void TTable::Notification(TComponent* AComponent, TOperation Operation) {
  TDBDataSet::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMasterSource) SetMasterSource(nullptr);
}

bool TTable::HasMaster() const { return FMasterSource && !FMasterFields.empty(); }

// A detail whose master went away (or closed) shows every record again.
void TTable::MasterChanged() {
  if (!Active() || State() == dsSetKey) return;
  TDataSet* master = HasMaster() ? FMasterSource->DataSet() : nullptr;
  if (master && master->Active())
    ApplyMasterRange();
  else if (!FMasterValuesApplied.empty())
    CancelRange();
}

// The master's values are compared before the range is built, so that the many events of a
// master that stays on its record cost nothing.
void TTable::ApplyMasterRange() {
  std::vector<Variant> values = MasterValues();
  if (FRangeRemembered && !FMasterValuesApplied.empty() && values == FMasterValuesApplied) return;
  SetRange(values, values);
  FMasterValuesApplied = values;
}

std::vector<Variant> TTable::MasterValues() const {
  TDataSet* master = FMasterSource->DataSet();
  std::vector<Variant> values;
  for (const std::string& name : SplitFieldNames(FMasterFields))
    values.push_back(master->FieldByName(name)->Value());
  return values;
}

// A new detail record belongs to the master's record: its link fields (the leading index
// fields the range is kept on) take the master's key, so that the posted record stays in the
// detail.
void TTable::InitNewRecord() {
  TDataSet* master = HasMaster() ? FMasterSource->DataSet() : nullptr;
  if (!master || !master->Active()) return;
  std::vector<Variant> values = MasterValues();
  int linked = std::min(static_cast<int>(values.size()), IndexFieldCount());
  for (int i = 0; i < linked; ++i) InitFieldValue(IndexFields(i), values[i]);
}

void TTable::RangeAfterReorder() {
  if (HasMaster()) MasterChanged();
}

void TTable::DoAfterOpen() {
  if (HasMaster()) MasterChanged();
  TDBDataSet::DoAfterOpen();
}
