// Running a query-by-example text's actions on SQLite, and reading the tables it names.

#include <sqlite3.h>

#include "framework/db/Database.h"
#include "framework/db/EngineErrors.h"
#include "framework/db/QBE.h"
#include "framework/db/SQLiteCursor.h"
#include "framework/db/SQLiteStatement.h"

namespace {

// Runs a plan's actions in their listed order inside one transaction that is committed after the
// last. When the auxiliary tables are wanted, those of an earlier run are dropped first, and each
// action then copies its rows into the temporary table of its kind: before the statement for a
// delete or change, after it for an insert. Reading a table's name and columns for the translation
// is a separate step that changes nothing.
const char* AuxiliaryTableName(TQBEActionKind Kind) {
  switch (Kind) {
    case qaInsert: return "Inserted";
    case qaDelete: return "Deleted";
    case qaChange: return "Changed";
  }
  return "";
}

// Adds the rows Select reads to the auxiliary table of the action's kind, made on first use.
void KeepRows(sqlite3* Db, TQBEActionKind Kind, const std::string& Select) {
  const std::string table = "temp." + QuoteName(AuxiliaryTableName(Kind));
  TSQLiteStatement exists(Db,
                          "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?1");
  exists.Bind(1, std::string(AuxiliaryTableName(Kind)));
  // A second action of the same kind adds to the table that the first one created.
  ExecSQLite(Db, (exists.Step() ? "INSERT INTO " + table + " " : "CREATE TABLE " + table + " AS ") +
                     Select);
}

int64_t LastRowId(sqlite3* Db, const std::string& Table) {
  // MAX over an empty table is null, made 0 here; SQLite numbers the first row 1, which is past
  // it.
  TSQLiteStatement last(Db, "SELECT IFNULL(MAX(rowid), 0) FROM " + Table);
  last.Step();
  return last.ColumnInt64(0);
}

void RunAction(sqlite3* Db, const TQBEAction& Action, bool Keep) {
  if (!Keep) {
    ExecSQLite(Db, Action.Sql);
    return;
  }
  // The rows are copied first because afterwards they are gone or hold their new values.
  if (Action.Kind != qaInsert) {
    KeepRows(Db, Action.Kind,
             "SELECT * FROM " + Action.Table + " WHERE rowid IN (" + Action.RowIds + ")");
    ExecSQLite(Db, Action.Sql);
    return;
  }
  // New rows take rowids past the largest one.
  const int64_t last = LastRowId(Db, Action.Table);
  ExecSQLite(Db, Action.Sql);
  KeepRows(Db, qaInsert,
           "SELECT * FROM " + Action.Table + " WHERE rowid > " + std::to_string(last));
}

}  // namespace

void RunQBEActions(TDatabase& Database, const TQBEPlan& Plan, const TQBEOptions& Options) {
  sqlite3* db = Database.Handle();
  TSQLiteTransaction transaction(db);
  // Drops all three, whatever the plan holds, so that no table left by an earlier query passes for
  // a result of this one.
  if (Options.AuxiliaryTables)
    for (TQBEActionKind kind : {qaInsert, qaDelete, qaChange})
      ExecSQLite(db, "DROP TABLE IF EXISTS temp." + QuoteName(AuxiliaryTableName(kind)));
  for (const TQBEAction& action : Plan.Actions) RunAction(db, action, Options.AuxiliaryTables);
  transaction.Commit();
}

TQBETableInfo QBETableOf(TDatabase& Database, const std::string& TableName) {
  const TTableLocation location = LocateTable(TableName);
  if (!location.FileName.empty())
    EngineError(eeNotSupported, "a query by example reads tables of its own database only");
  TQBETableInfo info;
  TSQLiteStatement columns(Database.Handle(),
                           "SELECT name, type FROM pragma_table_info(?1, 'main')");
  columns.Bind(1, location.Table);
  while (columns.Step()) info.Columns.push_back({columns.ColumnText(0), columns.ColumnText(1)});
  if (info.Columns.empty()) EngineError(eeNoSuchTable, TableName);
  TSQLiteStatement name(Database.Handle(),
                        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 "
                        "COLLATE NOCASE");
  name.Bind(1, location.Table);
  info.Name = name.Step() ? name.ColumnText(0) : location.Table;
  return info;
}
