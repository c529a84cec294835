// TBDEDataSet and TDBDataSet: engine cursors opened and closed with the dataset, and the
// database and statements they read.

#include "framework/TypInfo.h"
#include "framework/db/DBTables.h"
#include "framework/db/SQLiteCursor.h"

namespace {

const bool DBDataSetPublished = [] {
  PublishStrProp<TDBDataSet>(
      "DatabaseName", [](TDBDataSet* d) { return d->DatabaseName(); },
      [](TDBDataSet* d, const std::string& v) { d->SetDatabaseName(v); });
  return true;
}();

}  // namespace

TBDEDataSet::TBDEDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TBDEDataSet::~TBDEDataSet() { Close(); }

void TBDEDataSet::OpenCursor() {
  FHandle = CreateHandle();
  SetCursor(FHandle.get());
  try {
    TDataSet::OpenCursor();
  } catch (...) {
    SetCursor(nullptr);
    FHandle.reset();
    throw;
  }
  try {
    PrepareCursor();
  } catch (...) {
    CloseCursor();
    throw;
  }
}

void TBDEDataSet::CloseCursor() {
  TDataSet::CloseCursor();
  SetCursor(nullptr);
  FHandle.reset();
}

TSQLiteCursor& TBDEDataSet::FilterCursor() const {
  auto* cursor = dynamic_cast<TSQLiteCursor*>(FHandle.get());
  if (!FHandle) DatabaseError("Cannot perform this operation on a closed dataset");
  if (!cursor) EngineError(eeNotSupported, "this cursor takes no filters");
  return *cursor;
}

TFilterHandle TBDEDataSet::AddFilter(std::unique_ptr<TFilterNode> Expression) {
  return FilterCursor().AddFilter(std::move(Expression));
}

TFilterHandle TBDEDataSet::AddFilter(TFilterRecordEvent Handler) {
  if (!Handler) DatabaseError("A filter needs a handler");
  return FilterCursor().AddFilter(
      [this, Handler](const TRecordValues& Row) { return FilterRecord(Handler, Row); });
}

void TBDEDataSet::ActivateFilter(TFilterHandle Handle) {
  if (Active()) CheckBrowseMode();
  FilterCursor().ActivateFilter(Handle);
  FilteredRowsChanged();
}

void TBDEDataSet::RefreshWithFilter(TFilterHandle Handle) {
  CheckBrowseMode();
  TSQLiteCursor& cursor = FilterCursor();
  cursor.ActivateFilter(Handle, false);
  try {
    Refresh();
  } catch (...) {
    cursor.DropFilter(Handle);
    CursorRowsChanged();
    throw;
  }
}

void TBDEDataSet::DeactivateFilter(TFilterHandle Handle) {
  if (Active()) CheckBrowseMode();
  FilterCursor().DeactivateFilter(Handle);
  FilteredRowsChanged();
}

void TBDEDataSet::DropFilter(TFilterHandle Handle) {
  if (Active()) CheckBrowseMode();
  FilterCursor().DropFilter(Handle);
  FilteredRowsChanged();
}

// While opening, the first records are read after PrepareCursor; an open dataset shows them
// again.
void TBDEDataSet::FilteredRowsChanged() {
  if (Active()) CursorRowsChanged();
}

void TBDEDataSet::CheckInactive() const {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
}

void TDBDataSet::SetDatabaseName(const std::string& Value) {
  if (Value == FDatabaseName) return;
  CheckInactive();
  FDatabaseName = Value;
}

// Asked of the session each time, so that an alias changed while closed is followed. Its file
// is opened here, so that a missing one fails with the database's own message naming it, as a
// table's open does, not as a statement's failure wrapping that message.
TDatabase& TDBDataSet::OpenDatabase() {
  FDatabase = Session().OpenDatabase(FDatabaseName);
  FDatabase->Handle();
  return *FDatabase;
}

void TDBDataSet::CloseCursor() {
  TBDEDataSet::CloseCursor();
  FDatabase.reset();
}

// A statement refused for want of rights or a password is tried again as long as the user
// gives a password when asked.
std::unique_ptr<TCursorProvider> TDBDataSet::ExecuteStatement(const std::string& Text,
                                                              const TParamValues& Params,
                                                              bool Live) {
  for (;;) {
    try {
      return RunStatement(Text, Params, Live);
    } catch (const EDBEngineError& E) {
      bool rights = E.ErrorCode() >= eeFieldRights && E.ErrorCode() <= eePassword;
      if (!rights || !Session().GetPassword()) throw;
    }
  }
}

std::unique_ptr<TCursorProvider> TDBDataSet::RunStatement(const std::string& Text,
                                                          const TParamValues& Params, bool Live) {
  TDBEngine& engine = Session().Engine();
  std::unique_ptr<TEngineStatement> statement;
  TEngineResult result = engine.AllocStatement(OpenDatabase(), qlSQL, statement);
  if (result != eeNone) EngineError(result, engine.ErrorDetail);
  auto check = [&](TEngineResult Code) {
    if (Code != eeNone) EngineError(Code, statement->ErrorDetail);
  };
  if (Live) check(statement->SetProperty(spLiveRequest, 1));
  statement->SetParams(Params);
  check(statement->Prepare(Text));
  std::unique_ptr<TCursorProvider> cursor;
  check(statement->Execute(cursor));
  return cursor;
}
