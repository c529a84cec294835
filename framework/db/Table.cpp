// TTable: a SQLite table as a dataset.

#include "framework/db/DBTables.h"
#include "framework/db/SQLiteCursor.h"

void TTable::SetTableName(const std::string& Value) {
  if (Value == FTableName) return;
  CheckInactive();
  FTableName = Value;
}

void TTable::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  CheckInactive();
  FReadOnly = Value;
}

void TTable::SetIndexFieldNames(const std::string& Value) {
  if (Value == FIndexFieldNames) return;
  if (Active()) {
    CheckBrowseMode();
    Handle()->SetOrder(Value);
    FIndexFieldNames = Value;
    First();
  } else {
    FIndexFieldNames = Value;
  }
}

std::unique_ptr<TCursorProvider> TTable::CreateHandle() {
  if (FTableName.empty()) DatabaseError("Missing TableName property");
  TTableLocation location = LocateTable(FTableName);
  std::shared_ptr<TDatabase> database = location.FileName.empty()
                                            ? OpenDatabase().shared_from_this()
                                            : Session().OpenDatabase(location.FileName);
  auto cursor = std::make_unique<TSQLiteCursor>(database, "main", location.Table, FReadOnly);
  if (!FIndexFieldNames.empty()) cursor->SetOrder(FIndexFieldNames);
  return cursor;
}
