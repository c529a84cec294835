// TTable: a SQLite table as a dataset, ordered by an index or by named fields, with key
// searches on that order.

#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/db/DBTables.h"
#include "framework/db/Field.h"
#include "framework/db/IndexLocate.h"
#include "framework/db/SQLiteCursor.h"
#include "framework/db/TableMasterLink.h"

// The chosen index or field list becomes key columns on the cursor, and searches and ranges are
// given as values for the leading ones. EditKey enters dsSetKey and notes what the key is for;
// TakeKey reads the values back and leaves that state. A search uses its key at once, while range
// bounds wait in FRangeStart and FRangeEnd until ApplyRange hands them to the cursor. A change of
// order forgets the applied range. The callback given here reads the index definitions when
// FIndexDefs updates.
TTable::TTable(TComponent* AOwner)
    : TDBDataSet(AOwner), FIndexDefs([this] {
        TTableLocation location = LocateTable(FTableName);
        return ReadIndexDefs(TableDatabase()->Handle(), "main", location.Table);
      }) {}

TTable::~TTable() {
  Close();
  if (FMasterLink) FMasterLink->SetDataSource(nullptr);
}

void TTable::SetTableName(const std::string& Value) {
  if (Value == FTableName) return;
  CheckInactive();
  FTableName = Value;
  FIndexDefs.Clear();
}

void TTable::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  CheckInactive();
  FReadOnly = Value;
}

TIndexDefs& TTable::IndexDefs() {
  if (!FIndexDefs.Updated()) FIndexDefs.Update();
  return FIndexDefs;
}

void TTable::SetIndexName(const std::string& Value) {
  // While field names set the order FIndexName is empty, so setting an empty name must still get
  // past this test: it drops the field names and returns to the primary key order.
  if (Value == FIndexName && FIndexFieldNames.empty()) return;
  std::string oldName = FIndexName, oldFields = FIndexFieldNames;
  FIndexName = Value;
  FIndexFieldNames.clear();
  // A table that cannot take the new order keeps the one it had.
  TScopeExit rollBack([&] {
    FIndexName = oldName;
    FIndexFieldNames = oldFields;
  });
  ReorderOpenTable();
  rollBack.Dismiss();
}

void TTable::SetIndexFieldNames(const std::string& Value) {
  if (Value == FIndexFieldNames) return;
  if (Active()) {
    CheckBrowseMode();
    ClearAppliedRange();
    // The cursor takes the order before the properties change, so if it throws, both names keep
    // their old values.
    Handle()->SetOrder(Value);
    FIndexFieldNames = Value;
    FIndexName.clear();
    KeepRecordAfterReorder();
  } else {
    FIndexFieldNames = Value;
    FIndexName.clear();
  }
}

void TTable::ReorderOpenTable() {
  ClearAppliedRange();
  if (!Active()) return;
  CheckBrowseMode();
  ApplyOrder(TableCursor());
  KeepRecordAfterReorder();
}

// A new order keeps the current record current, where it now stands (a range reapplied for
// the master starts again at the first record).
void TTable::KeepRecordAfterReorder() {
  CursorRowsChanged();
  RangeAfterReorder();
}

TKeyColumns TTable::OrderKeys() {
  const TIndexDef* def = nullptr;
  if (FIndexName.empty()) {
    for (int i = 0; i < IndexDefs().Count() && !def; ++i)
      if (IndexDefs().Items(i).Options.Contains(ixPrimary)) def = &IndexDefs().Items(i);
    // Without a primary index the key list is empty, which is passed on as no key order and not
    // treated as an error.
    if (!def) return {};
  } else {
    def = IndexDefs().Find(FIndexName);
    if (!def) DatabaseError("Index '" + FIndexName + "' not found");
  }
  // Keys are column numbers, which an expression does not have.
  if (def->Options.Contains(ixExpression))
    EngineError(eeNotSupported, "index '" + def->Name + "' orders by an expression");
  return def->Keys;
}

void TTable::ApplyOrder(TSQLiteCursor& Cursor) {
  if (FIndexFieldNames.empty())
    Cursor.SetKeyOrder(OrderKeys());
  else
    Cursor.SetOrder(FIndexFieldNames);
}

// A file named in the table name wins, then the attached database, then the one the session opens
// by name. The table need not be open, so index definitions can be read beforehand.
std::shared_ptr<TDatabase> TTable::TableDatabase() {
  if (FTableName.empty()) DatabaseError("Missing TableName property");
  TTableLocation location = LocateTable(FTableName);
  if (!location.FileName.empty()) return Session().OpenDatabase(location.FileName);
  if (Database()) return Database()->shared_from_this();
  return Session().OpenDatabase(DatabaseName());
}

TSQLiteCursor& TTable::TableCursor() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
  // The cast relies on CreateHandle making a TSQLiteCursor.
  return static_cast<TSQLiteCursor&>(*Handle());
}

std::unique_ptr<TCursorProvider> TTable::CreateHandle() {
  if (FTableName.empty()) DatabaseError("Missing TableName property");
  TTableLocation location = LocateTable(FTableName);
  std::shared_ptr<TDatabase> database = location.FileName.empty()
                                            ? OpenDatabase().shared_from_this()
                                            : Session().OpenDatabase(location.FileName);
  auto cursor = std::make_unique<TSQLiteCursor>(database, "main", location.Table, FReadOnly);
  // Definitions are read afresh at each open, and before ApplyOrder, which looks up the key
  // columns in them.
  FIndexDefs.Update();
  ApplyOrder(*cursor);
  return cursor;
}

int TTable::IndexFieldCount() const {
  return Active() ? static_cast<int>(TableCursor().KeyOrder().size()) : 0;
}

TField* TTable::IndexFields(int Index) const {
  const TKeyColumns& keys = TableCursor().KeyOrder();
  if (Index < 0 || Index >= static_cast<int>(keys.size()))
    DatabaseError("Index field " + IntToStr(int64_t{Index}) + " out of range");
  // Key columns count from 0 and field numbers from 1: key column 2 is field number 3.
  for (TField* field : Fields())
    if (field->FieldNo() == keys[Index].Column + 1) return field;
  DatabaseError("Field '" + TableCursor().Columns()[keys[Index].Column] + "' not found");
}

std::optional<std::vector<TPositionRun>> TTable::LocateRuns(const std::vector<TField*>& Fields,
                                                            const std::vector<Variant>& Values,
                                                            TLocateOptions Options) {
  // Only the SQLite cursor keeps a key order to seek on.
  auto* cursor = dynamic_cast<TSQLiteCursor*>(Handle());
  if (!cursor || cursor->KeyOrder().empty()) return std::nullopt;
  // Only the first key column can narrow the search. With an order on A, B, a search on B alone
  // gives no runs, and one on A and B gives the runs for A only.
  const int leading = cursor->KeyOrder().front().Column + 1;
  for (size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i]->FieldKind() == fkData && Fields[i]->FieldNo() == leading)
      return LeadingKeyRuns(*cursor, Values[i], Options);
  return std::nullopt;
}

void TTable::SetKey() { EditKey(ktSearch); }

void TTable::EditKey(TKeyTarget Target) {
  // A bound still being entered is stored before FKeyTarget changes, so SetRangeEnd straight after
  // SetRangeStart keeps the start values.
  TakeRangeBound();
  BeginSetKey();
  FKeyTarget = Target;
}

TRecordValues TTable::TakeKey() {
  if (State() != dsSetKey) DatabaseError("Dataset not in set key mode");
  TRecordValues key;
  for (int i = 0; i < IndexFieldCount(); ++i) {
    std::optional<Variant> value = KeyValueOf(IndexFields(i));
    // The key is an unbroken prefix: with key fields A, B, C and values for A and C, only A is
    // used.
    if (!value) break;
    key.push_back(*value);
  }
  EndSetKey();
  return key;
}

bool TTable::GotoKey() {
  TRecordValues key = TakeKey();
  TSQLiteCursor& cursor = TableCursor();
  int position = cursor.LowerBound(key);
  if (position >= cursor.RecordCount()) return false;
  TRecordValues row;
  TBookmark bookmark;
  cursor.Fetch(position, row, bookmark);
  // The lower bound may be a later key. Among 10, 20, 30, a search for 25 lands on 30, which
  // differs, so the result is false and the current record stays.
  if (CompareKeyPrefix(cursor.KeyOrder(), row, key) != 0) return false;
  GotoPosition(position);
  return true;
}

void TTable::GotoNearest() {
  TRecordValues key = TakeKey();
  TSQLiteCursor& cursor = TableCursor();
  int count = cursor.RecordCount();
  if (count == 0) return;
  // A key past the last record gives a bound equal to the count; with 3 records, 3 becomes
  // position 2.
  GotoPosition(std::min(cursor.LowerBound(key), count - 1));
}

void TTable::AssignKey(const std::vector<Variant>& KeyValues, TKeyTarget Target) {
  // This must come before CheckBrowseMode, as a key still being entered keeps the dataset out of
  // browse mode.
  TakeRangeBound();
  CheckBrowseMode();
  if (static_cast<int>(KeyValues.size()) > IndexFieldCount())
    DatabaseError("The key has more values than the index has fields");
  EditKey(Target);
  try {
    for (size_t i = 0; i < KeyValues.size(); ++i)
      IndexFields(static_cast<int>(i))->SetValue(KeyValues[i]);
  } catch (...) {
    // A value the field refuses must not leave the dataset in dsSetKey.
    EndSetKey();
    throw;
  }
}

bool TTable::FindKey(const std::vector<Variant>& KeyValues) {
  AssignKey(KeyValues, ktSearch);
  return GotoKey();
}

void TTable::FindNearest(const std::vector<Variant>& KeyValues) {
  AssignKey(KeyValues, ktSearch);
  GotoNearest();
}

// Ends key entry whatever its purpose: a search key is dropped, a range bound is stored.
void TTable::TakeRangeBound() {
  if (State() != dsSetKey) return;
  if (FKeyTarget == ktSearch) {
    EndSetKey();
    return;
  }
  TKeyTarget target = FKeyTarget;
  TRecordValues bound = TakeKey();
  (target == ktRangeStart ? FRangeStart : FRangeEnd) = std::move(bound);
}

void TTable::SetRangeStart() { EditKey(ktRangeStart); }

void TTable::SetRangeEnd() { EditKey(ktRangeEnd); }

void TTable::ApplyRange() {
  TakeRangeBound();
  CheckBrowseMode();
  // Applying the same bounds again changes nothing, so the current record is not moved to the
  // first.
  if (FRangeRemembered && FRangeApplied && FRangeStart == FAppliedStart && FRangeEnd == FAppliedEnd)
    return;
  TableCursor().SetRange(FRangeStart, FRangeEnd);
  FAppliedStart = FRangeStart;
  FAppliedEnd = FRangeEnd;
  FRangeApplied = FRangeRemembered = true;
  FMasterValuesApplied.clear();
  First();
}

void TTable::CancelRange() {
  TakeRangeBound();
  CheckBrowseMode();
  // Pending bounds are dropped even when no range is applied, including one TakeRangeBound has
  // just stored.
  FRangeStart.clear();
  FRangeEnd.clear();
  if (!FRangeApplied) return;
  ClearAppliedRange();
  TableCursor().ClearRange();
  First();
}

// Forgets only the record of what was applied. The cursor's own range and the pending bounds stay,
// so CancelRange clears those itself.
void TTable::ClearAppliedRange() {
  FRangeApplied = FRangeRemembered = false;
  FAppliedStart.clear();
  FAppliedEnd.clear();
  FMasterValuesApplied.clear();
}

void TTable::SetRange(const std::vector<Variant>& StartValues,
                      const std::vector<Variant>& EndValues) {
  AssignKey(StartValues, ktRangeStart);
  // Starting the end key stores the start key, and ApplyRange then stores the end key.
  AssignKey(EndValues, ktRangeEnd);
  ApplyRange();
}
