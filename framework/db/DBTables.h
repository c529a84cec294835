#pragma once
// The datasets on the database engine: TBDEDataSet reads an engine cursor, TDBDataSet finds
// its database by DatabaseName (an alias of the session), and TTable, TQuery and TStoredProc
// open a table, the answer of a SQL statement, or a statement stored in the database's
// table _procs(name, sql).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Strings.h"
#include "framework/db/CursorFilters.h"
#include "framework/db/DBEngine.h"
#include "framework/db/DataSet.h"
#include "framework/db/IndexDefs.h"

class TDataSource;
class TQueryMasterLink;
class TSQLiteCursor;
class TTableMasterLink;

class TBDEDataSet : public TDataSet {
  FW_CLASS(TBDEDataSet, TDataSet)
 public:
  explicit TBDEDataSet(TComponent* AOwner);
  ~TBDEDataSet() override;
  // The engine cursor the dataset reads; nil while closed.
  TCursorProvider* Handle() const { return FHandle.get(); }

  // ----- filters the engine runs on the cursor -----
  // An expression on the record's fields, or a handler reading the fields of each record
  // considered (State dsFilter). A filter is added inactive and lives until dropped or until
  // the cursor closes; only while the cursor exists (from PrepareCursor on). Activating,
  // deactivating or dropping one lists the records again: RecordCount, moves, Locate and the
  // key searches see only the records every active filter keeps.
  TFilterHandle AddFilter(std::unique_ptr<TFilterNode> Expression);
  TFilterHandle AddFilter(TFilterRecordEvent Handler);
  void ActivateFilter(TFilterHandle Handle);
  // Activates the filter and reads the records again (as Refresh) through it at once: a
  // table in its own order is then read once. The filter is dropped when that fails.
  void RefreshWithFilter(TFilterHandle Handle);
  void DeactivateFilter(TFilterHandle Handle);
  void DropFilter(TFilterHandle Handle);

 protected:
  // The cursor the next Open reads.
  virtual std::unique_ptr<TCursorProvider> CreateHandle() = 0;
  // Runs while opening, once the cursor is open and the fields bound, before the first
  // records are read: the place to add filters.
  virtual void PrepareCursor() {}
  void OpenCursor() override;
  void CloseCursor() override;
  void CheckInactive() const;

 private:
  TSQLiteCursor& FilterCursor() const;
  void FilteredRowsChanged();

  std::unique_ptr<TCursorProvider> FHandle;
};

class TDBDataSet : public TBDEDataSet {
  FW_CLASS(TDBDataSet, TBDEDataSet)
 public:
  explicit TDBDataSet(TComponent* AOwner) : TBDEDataSet(AOwner) {}
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& Value);
  // The database while open; nil while closed.
  TDatabase* Database() const { return FDatabase.get(); }

 protected:
  // Finds the database of DatabaseName; EDBEngineError eeObjectNotFound for an unknown alias.
  TDatabase& OpenDatabase();
  void CloseCursor() override;
  // Runs Text as SQL on the database through the session's engine; the answer's cursor, or
  // nil for a statement without one. Engine failures raise EDBEngineError; a missing right or
  // password asks the session for a password and tries again while one is given.
  std::unique_ptr<TCursorProvider> ExecuteStatement(const std::string& Text,
                                                    const TParamValues& Params, bool Live);

 private:
  std::unique_ptr<TCursorProvider> RunStatement(const std::string& Text, const TParamValues& Params,
                                                bool Live);

  std::string FDatabaseName;
  std::shared_ptr<TDatabase> FDatabase;
};

enum TTableType { ttDefault, ttParadox, ttDBase, ttASCII };

class TTable : public TDBDataSet {
  FW_CLASS(TTable, TDBDataSet)
 public:
  explicit TTable(TComponent* AOwner);
  ~TTable() override;
  // Kept as given: "customer.db" opens the table customer.
  const std::string& TableName() const { return FTableName; }
  void SetTableName(const std::string& Value);
  TTableType TableType() const { return FTableType; }
  void SetTableType(TTableType Value) { FTableType = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // ----- indexes -----
  // The table's indexes, read on first use and again by Update.
  TIndexDefs& IndexDefs();
  // Orders the records by the named index, with its collations and directions, then by
  // rowid; empty: the primary index (the rowid when there is none). Clears IndexFieldNames.
  const std::string& IndexName() const { return FIndexName; }
  void SetIndexName(const std::string& Value);
  // Orders the records by these fields (";"-separated), each as BINARY ascending; empty: the
  // order of IndexName. Clears IndexName.
  const std::string& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const std::string& Value);
  // The key fields of the current order (while open).
  int IndexFieldCount() const;
  TField* IndexFields(int Index) const;

  // ----- key searches -----
  // Binary searches on the current order. A key of fewer values than the order's fields
  // matches on its leading fields.
  // Makes current the first record whose key equals KeyValues; false, without moving, when
  // none does.
  bool FindKey(const std::vector<Variant>& KeyValues);
  // Makes current the first record whose key orders at or after KeyValues (the last record
  // when none does).
  void FindNearest(const std::vector<Variant>& KeyValues);
  // dsSetKey: assigning the index fields builds the key GotoKey and GotoNearest search.
  void SetKey();
  bool GotoKey();
  void GotoNearest();

  // ----- ranges -----
  // dsSetKey: assigning the index fields builds the first or the last key of the range.
  void SetRangeStart();
  void SetRangeEnd();
  // Keeps only the records whose key lies between the two bounds, both inclusive; a bound
  // of fewer values compares on the leading fields, an unassigned one does not limit. The
  // range applied is remembered: applying the same bounds again reads nothing until
  // ForgetAppliedRange.
  void ApplyRange();
  // Gives every record back.
  void CancelRange();
  void ForgetAppliedRange() { FRangeRemembered = false; }
  // Whether the range has an upper bound.
  bool HasRangeEnd() const { return !FRangeEnd.empty(); }
  // The bounds in one call: SetRangeStart, SetRangeEnd, ApplyRange.
  void SetRange(const std::vector<Variant>& StartValues, const std::vector<Variant>& EndValues);

  // ----- master and detail -----
  // A detail table shows the records whose leading index fields equal the MasterFields
  // (";"-separated) of the master source's current record: a range applied on opening and
  // again whenever the master moves or changes order (a closed master limits nothing).
  TDataSource* MasterSource() const { return FMasterSource; }
  void SetMasterSource(TDataSource* Value);
  const std::string& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const std::string& Value);

 protected:
  std::unique_ptr<TCursorProvider> CreateHandle() override;
  void DoAfterOpen() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void InitNewRecord() override;
  // A Locate or Lookup of the order's leading field reads only the runs of the order that can
  // hold its matches (IndexLocate.h); the other fields are compared on those records.
  std::optional<std::vector<TPositionRun>> LocateRuns(const std::vector<TField*>& Fields,
                                                      const std::vector<Variant>& Values,
                                                      TLocateOptions Options) override;

 private:
  friend class TTableMasterLink;
  bool HasMaster() const;
  void MasterChanged();
  void ApplyMasterRange();
  // The master's current values of MasterFields.
  std::vector<Variant> MasterValues() const;
  void RangeAfterReorder();

  std::shared_ptr<TDatabase> TableDatabase();
  TSQLiteCursor& TableCursor() const;
  // The key columns of the current order.
  TKeyColumns OrderKeys();
  void ApplyOrder(TSQLiteCursor& Cursor);
  void ReorderOpenTable();
  void KeepRecordAfterReorder();
  // The key assigned in dsSetKey, leaving dsSetKey: the leading index fields assigned.
  TRecordValues TakeKey();
  enum TKeyTarget { ktSearch, ktRangeStart, ktRangeEnd };
  // Assigns KeyValues to the leading index fields in dsSetKey, for a search or a bound.
  void AssignKey(const std::vector<Variant>& KeyValues, TKeyTarget Target);
  void EditKey(TKeyTarget Target);
  // Keeps the bound being assigned, leaving dsSetKey.
  void TakeRangeBound();
  void ClearAppliedRange();

  std::string FTableName;
  TTableType FTableType = ttDefault;
  bool FReadOnly = false;
  std::string FIndexName;
  std::string FIndexFieldNames;
  TIndexDefs FIndexDefs;
  TKeyTarget FKeyTarget = ktSearch;
  TRecordValues FRangeStart;
  TRecordValues FRangeEnd;
  bool FRangeApplied = false;
  bool FRangeRemembered = false;
  TRecordValues FAppliedStart;
  TRecordValues FAppliedEnd;
  TDataSource* FMasterSource = nullptr;
  std::string FMasterFields;
  std::unique_ptr<TTableMasterLink> FMasterLink;
  // The master's values the applied range was made from; empty for a range of another origin.
  std::vector<Variant> FMasterValuesApplied;
};

class TQuery : public TDBDataSet {
  FW_CLASS(TQuery, TDBDataSet)
 public:
  explicit TQuery(TComponent* AOwner);
  ~TQuery() override;
  // The statement's lines; changing them closes the query.
  TStrings* SQL() const { return FSQL.get(); }
  // Ask for an answer that edits its table: granted for a plain SELECT of one table's
  // columns; any other answer is a read-only copy.
  bool RequestLive() const { return FRequestLive; }
  void SetRequestLive(bool Value);
  // The master: each parameter named like one of its fields takes that field's value, and
  // the query runs again when the master's record changes.
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  // Values of the named parameters (":Name") not taken from the master.
  TParamValues& Params() { return FParams; }
  // Runs a statement that gives no answer (or drops the answer it gives).
  void ExecSQL();

 protected:
  std::unique_ptr<TCursorProvider> CreateHandle() override;

 private:
  friend class TQueryMasterLink;
  class TSQLiteCursor;
  TParamValues CurrentParams() const;
  void MasterChanged();

  std::unique_ptr<TStringList> FSQL;
  bool FRequestLive = false;
  TDataSource* FDataSource = nullptr;
  std::unique_ptr<TQueryMasterLink> FMasterLink;
  TParamValues FParams;
  TParamValues FParamsUsed;
};

class TStoredProc : public TDBDataSet {
  FW_CLASS(TStoredProc, TDBDataSet)
 public:
  explicit TStoredProc(TComponent* AOwner) : TDBDataSet(AOwner) {}
  ~TStoredProc() override { Close(); }
  // The name of a row of the database's table _procs(name, sql), ignoring case.
  const std::string& StoredProcName() const { return FStoredProcName; }
  void SetStoredProcName(const std::string& Value);
  TParamValues& Params() { return FParams; }
  // Runs a procedure that gives no answer.
  void ExecProc();

 protected:
  std::unique_ptr<TCursorProvider> CreateHandle() override;

 private:
  // The statement stored under StoredProcName; EDBEngineError eeObjectNotFound when none.
  std::string ProcedureText();

  std::string FStoredProcName;
  TParamValues FParams;
};
