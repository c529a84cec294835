// TStoredProc: a statement kept in the database's table _procs(name, sql), run by name.

#include "framework/db/DBTables.h"
#include "framework/db/SQLiteStatement.h"

void TStoredProc::SetStoredProcName(const std::string& Value) {
  if (Value == FStoredProcName) return;
  CheckInactive();
  FStoredProcName = Value;
}

std::string TStoredProc::ProcedureText() {
  TDatabase& database = OpenDatabase();
  try {
    TSQLiteStatement read(database.Handle(),
                          "SELECT sql FROM main._procs WHERE name = ?1 COLLATE NOCASE");
    read.Bind(1, FStoredProcName);
    if (read.Step()) return read.ColumnText(0);
  } catch (const EDBEngineError&) {
    // A database without the table _procs holds no procedures.
  }
  EngineError(eeObjectNotFound, "Stored procedure " + FStoredProcName);
}

std::unique_ptr<TCursorProvider> TStoredProc::CreateHandle() {
  std::unique_ptr<TCursorProvider> cursor = ExecuteStatement(ProcedureText(), FParams, false);
  if (!cursor) DatabaseError("Error creating cursor handle");
  return cursor;
}

void TStoredProc::ExecProc() { ExecuteStatement(ProcedureText(), FParams, false); }
