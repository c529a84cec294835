// TQuery: the answer of a SQL statement, run again when its master's record changes.

#include "framework/db/DBTables.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"

// Tells the query when its master moved, so that it can run on the master's new values.
class TQueryMasterLink : public TDataLink {
 public:
  explicit TQueryMasterLink(TQuery* Query) : FQuery(Query) {}

 protected:
  void ActiveChanged() override { FQuery->MasterChanged(); }
  void DataSetChanged() override { FQuery->MasterChanged(); }
  void DataSetScrolled(int Distance) override { FQuery->MasterChanged(); }

 private:
  TQuery* FQuery;
};

TQuery::TQuery(TComponent* AOwner)
    : TDBDataSet(AOwner),
      FSQL(std::make_unique<TStringList>()),
      FMasterLink(std::make_unique<TQueryMasterLink>(this)) {
  // An edit to the SQL text closes the query, so an open answer is not left standing beside a
  // changed statement; it must be opened again to run the new one.
  FSQL->OnChange = [this](TObject*) { Close(); };
}

TQuery::~TQuery() { Close(); }

void TQuery::SetRequestLive(bool Value) {
  if (Value == FRequestLive) return;
  CheckInactive();
  FRequestLive = Value;
}

void TQuery::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (Value && Value->DataSet() == this) DatabaseError("Circular datalinks are not allowed");
  FDataSource = Value;
  FMasterLink->SetDataSource(Value);
}

// Master fields are laid over the query's own parameters by name: with CustNo 1 in FParams and 7
// in the master's record, the statement gets 7. Without an open master, FParams goes through as it
// is.
TParamValues TQuery::CurrentParams() const {
  TParamValues params = FParams;
  TDataSet* master = FDataSource ? FDataSource->DataSet() : nullptr;
  if (master && master->Active())
    for (TField* field : master->Fields()) params[field->FieldName()] = field->Value();
  return params;
}

void TQuery::MasterChanged() {
  // The whole set is compared, so a master field the statement does not use also causes a rerun
  // when its value differs.
  if (!Active() || CurrentParams() == FParamsUsed) return;
  DisableControls();
  try {
    Close();
    Open();
  } catch (...) {
    // A failed reopen must not leave the controls disabled.
    EnableControls();
    throw;
  }
  EnableControls();
}

std::unique_ptr<TCursorProvider> TQuery::CreateHandle() {
  // Kept for MasterChanged, which compares later values with those this cursor was opened on.
  FParamsUsed = CurrentParams();
  std::unique_ptr<TCursorProvider> cursor =
      ExecuteStatement(FSQL->Text(), FParamsUsed, FRequestLive);
  if (!cursor) DatabaseError("Error creating cursor handle");
  return cursor;
}

void TQuery::ExecSQL() { ExecuteStatement(FSQL->Text(), CurrentParams(), false); }
