// TSQLiteEngine: configuration, statements, table copies and validity checks on SQLite.

#include "framework/db/SQLiteEngine.h"

#include <sqlite3.h>

#include "framework/SysUtils.h"
#include "framework/db/QBE.h"
#include "framework/db/SQLiteCursor.h"
#include "framework/db/SQLiteStatement.h"

namespace {

// Schema is "main", "temp" or an attached name, since each has its own sqlite_master. NOCASE
// follows SQLite, which ignores ASCII case in table names; a view of that name does not count.
bool TableExists(sqlite3* Db, const std::string& Schema, const std::string& Table) {
  TSQLiteStatement statement(Db, "SELECT 1 FROM " + QuoteName(Schema) +
                                     ".sqlite_master WHERE type = 'table' AND name = ?1 "
                                     "COLLATE NOCASE");
  statement.Bind(1, Table);
  return statement.Step();
}

// Parameters are numbered from 1 and looked up by name, so a value whose name the statement lacks
// is passed over. A parameter with no value stays unbound, which SQLite reads as NULL.
void BindParams(TSQLiteStatement& Statement, const TParamValues& Params) {
  for (int i = 1; i <= Statement.ParameterCount(); ++i) {
    auto param = Params.find(Statement.ParameterName(i));
    if (param != Params.end()) Statement.Bind(i, param->second);
  }
}

// The first statement's text without the semicolons and blanks after it.
std::string FirstStatement(const std::string& Sql, const std::string& Tail) {
  // Tail is the end of Sql, so its length tells where the first statement stops: "SELECT 1; SELECT
  // 2" with the tail " SELECT 2" leaves "SELECT 1;", then "SELECT 1".
  std::string first = Sql.substr(0, Sql.size() - Tail.size());
  while (!first.empty() &&
         (first.back() == ';' || std::isspace(static_cast<unsigned char>(first.back()))))
    first.pop_back();
  return first;
}

// Result column names made unique, so that an answer table can hold them all.
std::vector<std::string> AnswerColumnNames(const TSQLiteStatement& Statement) {
  std::vector<std::string> names;
  for (int i = 0; i < Statement.ColumnCount(); ++i) {
    std::string name = Statement.ColumnName(i);
    std::string unique = name;
    // The comparison ignores case because SQLite's column names do, and a numbered name is itself
    // tested again. Columns Name, name, Name become Name, name_1, Name_2: the third tries Name_1,
    // which meets name_1, and goes on to 2.
    for (int n = 1; std::any_of(names.begin(), names.end(),
                                [&](const std::string& s) { return SameText(s, unique); });
         ++n)
      unique = name + "_" + IntToStr(n);
    names.push_back(unique);
  }
  return names;
}

// Copies the answer into a temporary table and opens a cursor on that. Statement is never stepped
// here: it supplies the column names and types, while the rows come from running Sql again inside
// an INSERT.
std::unique_ptr<TCursorProvider> OpenAnswerCursor(const std::shared_ptr<TDatabase>& Database,
                                                  const std::string& Sql,
                                                  const TSQLiteStatement& Statement,
                                                  const TParamValues& Params) {
  sqlite3* db = Database->Handle();
  std::string table = Database->NewAnswerTableName();
  std::vector<std::string> names = AnswerColumnNames(Statement);
  std::string columns;
  // An expression has no declared type, which leaves a bare column name; SQLite accepts a column
  // without a type.
  for (size_t i = 0; i < names.size(); ++i)
    columns += (i ? ", " : "") + QuoteName(names[i]) + " " +
               Statement.ColumnDeclaredType(static_cast<int>(i));
  ExecSQLite(db, "DROP TABLE IF EXISTS temp." + QuoteName(table) + "; CREATE TEMP TABLE " +
                     QuoteName(table) + " (" + columns + ")");
  try {
    // INSERT ... SELECT pairs columns by position, so the renamed ones still receive their values.
    // Rows get rising rowids as they arrive, and the cursor lists by rowid, which is how the
    // statement's ORDER BY survives the copy.
    TSQLiteStatement fill(db, "INSERT INTO temp." + QuoteName(table) + " " + Sql);
    BindParams(fill, Params);
    fill.Run();
  } catch (...) {
    // The result of this DROP is ignored on purpose of keeping the first error: the caller must
    // see why the fill failed.
    sqlite3_exec(db, ("DROP TABLE temp." + QuoteName(table)).c_str(), nullptr, nullptr, nullptr);
    throw;
  }
  // The two flags make the cursor read-only and the owner of the table, which it drops when it is
  // destroyed.
  return std::make_unique<TSQLiteCursor>(Database, "temp", table, true, true);
}

// A live answer needs a plain SELECT of one table's columns: no joins, groups, DISTINCT or
// compound statements, whose rows are no rows of the table.
bool MayBeLive(const std::string& Sql, const TSQLiteStatement& Statement, std::string& Table) {
  // A plain text search, so it errs towards refusing: a column called UNION_CODE also rules out a
  // live answer, and the statement is then served from a copy.
  std::string upper = UpperCase(Sql);
  for (const char* word : {"DISTINCT", "GROUP BY", "UNION", "INTERSECT", "EXCEPT"})
    if (upper.find(word) != std::string::npos) return false;
  // Each column must come straight from one table of the main database. An expression such as
  // COUNT(*) or Price * 2 has no table name and ends the test; from the second column on, the
  // table must equal the one before.
  for (int i = 0; i < Statement.ColumnCount(); ++i) {
    std::string table = Statement.ColumnTableName(i);
    if (table.empty() || Statement.ColumnDatabaseName(i) != "main" ||
        (i > 0 && !SameText(table, Table)))
      return false;
    Table = table;
  }
  // The text must start with SELECT, which leaves out a WITH clause and lets the caller take the
  // first SELECT it finds as the outer one.
  return Statement.ColumnCount() > 0 && Trim(upper).rfind("SELECT", 0) == 0;
}

// Answers null whenever the statement cannot be tied to rows of one table; ExecuteSQL then falls
// back to a copied answer, so null here is no error.
std::unique_ptr<TCursorProvider> OpenLiveCursor(const std::shared_ptr<TDatabase>& Database,
                                                const std::string& Sql,
                                                const TSQLiteStatement& Statement,
                                                const TParamValues& Params) {
  std::string table;
  if (!MayBeLive(Sql, Statement, table)) return nullptr;
  size_t select = UpperCase(Sql).find("SELECT");
  // Puts rowid in front of the selected columns and keeps the rest, so WHERE and ORDER BY still
  // choose and order the rows: "select Name from customer" becomes "SELECT rowid,  Name from
  // customer". The 6 is the length of SELECT.
  std::string rowList = Sql.substr(0, select) + "SELECT rowid, " + Sql.substr(select + 6);
  try {
    // Compiling is the real test of the rewritten text. A join that shows columns of one table
    // passes MayBeLive, but its bare rowid is ambiguous and fails here, as does a table made
    // without rowids.
    TSQLiteStatement probe(Database->Handle(), rowList);
    if (!SameText(probe.ColumnTableName(0), table)) return nullptr;
  } catch (const EDBEngineError&) {
    return nullptr;
  }
  // Serves as a description of the table's columns and is not opened here.
  TSQLiteCursor tableCursor(Database, "main", table, false);
  std::vector<TFieldDef> defs;
  std::vector<std::string> columns, types;
  for (int i = 0; i < Statement.ColumnCount(); ++i) {
    // The origin is the table's own column name, whatever alias the statement gives it. For "Name
    // AS Title" the field is called Title while reads and writes go to the column Name.
    std::string origin = Statement.ColumnOriginName(i);
    for (size_t k = 0; k < tableCursor.Columns().size(); ++k) {
      if (!SameText(tableCursor.Columns()[k], origin)) continue;
      TFieldDef def = tableCursor.FieldDefs()[k];
      def.Name = Statement.ColumnName(i);
      defs.push_back(def);
      columns.push_back(tableCursor.Columns()[k]);
      types.push_back(tableCursor.DeclaredTypes()[k]);
      break;
    }
  }
  // A selected column that matched none of the table's columns, such as a bare rowid without an
  // integer key column, would leave the fields out of step with the statement.
  if (defs.size() != static_cast<size_t>(Statement.ColumnCount())) return nullptr;
  return std::make_unique<TSQLiteCursor>(Database, table, defs, columns, types, rowList, Params);
}

// Runs the statements that give no answer, all in one transaction.
void RunStatements(sqlite3* Db, std::unique_ptr<TSQLiteStatement> First, std::string Tail,
                   const TParamValues& Params) {
  // Commit comes after the last statement, so an error in a later one also takes back what the
  // earlier ones did.
  TSQLiteTransaction transaction(Db);
  First->Run();
  First.reset();
  while (!Trim(Tail).empty()) {
    std::string rest;
    // Each statement is compiled after the ones before it have run, so it may use a table they
    // created. All share Params, and a name used in several gets the same value in each.
    TSQLiteStatement next(Db, Tail, &rest);
    BindParams(next, Params);
    next.Run();
    Tail = rest;
  }
  transaction.Commit();
}

// One SQL or QBE text: Prepare checks it, Execute runs it, and engine errors come back as result
// codes. It shares ownership of the database, which therefore outlives it.
class TSQLiteEngineStatement : public TEngineStatement {
 public:
  TSQLiteEngineStatement(std::shared_ptr<TDatabase> Database, TQueryLanguage Language)
      : FDatabase(std::move(Database)), FLanguage(Language) {}

  // The QBE options are read when the text is translated, so they must be set before Prepare; the
  // live request is read at Execute and affects SQL alone. An unknown property is ignored and
  // still answers eeNone.
  TEngineResult SetProperty(uint32_t Property, int Value) override {
    if (Property == spLiveRequest) FLive = Value != 0;
    if (Property == spBlankAsZero) FQBEOptions.BlankAsZero = Value != 0;
    if (Property == spAuxiliaryTables) FQBEOptions.AuxiliaryTables = Value != 0;
    return eeNone;
  }
  void SetParams(const TParamValues& Params) override { FParams = Params; }

  TEngineResult Prepare(const std::string& Text) override {
    if (FLanguage == qlQBE) return Run([&] { PrepareQBE(Text); });
    return Run([&] {
      // Compiled just to report a mistake now, then thrown away; Execute compiles the text again
      // with the parameters set by then.
      TSQLiteStatement check(FDatabase->Handle(), Text);
      FText = Text;
    });
  }

  TEngineResult Execute(std::unique_ptr<TCursorProvider>& Cursor) override {
    // Empty text means that no Prepare has succeeded yet.
    if (FText.empty()) return eeInvalidParameter;
    if (FLanguage == qlSQL)
      return Run([&] { Cursor = ExecuteSQL(FDatabase, FText, FParams, FLive); });
    return Run([&] {
      Cursor.reset();
      // A plan with an answer statement opens a copied, read-only cursor; otherwise its actions
      // run and Cursor stays null.
      if (!FQBEPlan.AnswerSql.empty())
        Cursor = ExecuteSQL(FDatabase, FQBEPlan.AnswerSql, {}, false);
      else
        RunQBEActions(*FDatabase, FQBEPlan, FQBEOptions);
    });
  }

 private:
  template <typename F>
  TEngineResult Run(F Operation) {
    // Turns EDBEngineError into its code; other exceptions pass through. ErrorDetail is written on
    // failure and not cleared on success.
    try {
      Operation();
      return eeNone;
    } catch (const EDBEngineError& E) {
      ErrorDetail = E.Message;
      return E.ErrorCode();
    }
  }

  // The text becomes SQL, which SQLite compiles here so that a wrong name fails now.
  void PrepareQBE(const std::string& Text) {
    FQBEPlan = TranslateQBE(
        Text, [this](const std::string& Name) { return QBETableOf(*FDatabase, Name); },
        FQBEOptions);
    if (!FQBEPlan.AnswerSql.empty())
      TSQLiteStatement check(FDatabase->Handle(), FQBEPlan.AnswerSql);
    for (const TQBEAction& action : FQBEPlan.Actions)
      TSQLiteStatement check(FDatabase->Handle(), action.Sql);
    // Marks the statement as prepared; for QBE, Execute runs the plan and not this text.
    FText = Text;
  }

  std::shared_ptr<TDatabase> FDatabase;
  TQueryLanguage FLanguage;
  std::string FText;
  TParamValues FParams;
  bool FLive = false;
  TQBEOptions FQBEOptions;
  TQBEPlan FQBEPlan;
};

// Attaches another file to a connection for the life of the object, making it an empty
// database first when there is none: the file is a copy's target.
class TAttachedFile {
 public:
  TAttachedFile(sqlite3* Db, const std::string& FileName) : FDb(Db) {
    // The temporary TDatabase is gone by the end of this line, before the file is attached to the
    // other connection.
    TDatabase("", FileName, TDatabaseParams()).OpenOrCreate();
    TSQLiteStatement attach(Db, "ATTACH DATABASE ?1 AS vz_target");
    attach.Bind(1, FileName);
    attach.Run();
  }
  TAttachedFile(const TAttachedFile&) = delete;
  TAttachedFile& operator=(const TAttachedFile&) = delete;
  ~TAttachedFile() { sqlite3_exec(FDb, "DETACH DATABASE vz_target", nullptr, nullptr, nullptr); }

 private:
  sqlite3* FDb;
};

// Raises for a foreign cursor, so callers use it inside Guarded, which makes the error a result
// code.
TSQLiteCursor& SQLiteCursorOf(TCursorProvider& Cursor) {
  auto* cursor = dynamic_cast<TSQLiteCursor*>(&Cursor);
  if (!cursor) EngineError(eeInvalidParameter, "not a cursor of this engine");
  return *cursor;
}

}  // namespace

std::unique_ptr<TCursorProvider> ExecuteSQL(std::shared_ptr<TDatabase> Database,
                                            const std::string& Sql, const TParamValues& Params,
                                            bool Live) {
  sqlite3* db = Database->Handle();
  std::string tail;
  auto statement = std::make_unique<TSQLiteStatement>(db, Sql, &tail);
  BindParams(*statement, Params);
  // The first statement decides: without result columns, it and all after it run and the answer is
  // null. With columns, a cursor is opened on it and the text after it is not run.
  if (statement->ColumnCount() == 0) {
    RunStatements(db, std::move(statement), tail, Params);
    return nullptr;
  }
  std::string first = FirstStatement(Sql, tail);
  if (Live)
    if (auto cursor = OpenLiveCursor(Database, first, *statement, Params)) return cursor;
  return OpenAnswerCursor(Database, first, *statement, Params);
}

template <typename F>
TEngineResult TSQLiteEngine::Guarded(F Operation) {
  try {
    Operation();
    ErrorDetail.clear();
    return eeNone;
  } catch (const EDBEngineError& E) {
    ErrorDetail = E.Message;
    return E.ErrorCode();
  }
}

TEngineResult TSQLiteEngine::OpenConfigList(const std::string& Path,
                                            std::vector<TConfigRecord>& Records) {
  Records.clear();
  std::vector<std::string> parts;
  size_t start = 0;
  // A path "\Databases\sales\db info" splits into "", "Databases", "sales" and "db info": the
  // leading backslash gives the empty first part, hence four. The <= lets a trailing backslash
  // yield an empty last part, which fails the count.
  while (start <= Path.size()) {
    size_t end = Path.find('\\', start);
    if (end == std::string::npos) end = Path.size();
    parts.push_back(Path.substr(start, end - start));
    start = end + 1;
  }
  if (parts.size() != 4 || !parts[0].empty() || !SameText(parts[1], "Databases") ||
      !SameText(parts[3], "db info") || !Session().IsAlias(parts[2]))
    return eeObjectNotFound;
  Records.push_back({"TYPE", "SQLITE"});
  Records.push_back({"PATH", Session().AliasPath(parts[2])});
  for (const auto& param : Session().AliasParams(parts[2]))
    Records.push_back({param.first, param.second});
  return eeNone;
}

TEngineResult TSQLiteEngine::AllocStatement(TDatabase& Database, TQueryLanguage Language,
                                            std::unique_ptr<TEngineStatement>& Statement) {
  // shared_from_this needs a database that is already held by a shared_ptr.
  Statement = std::make_unique<TSQLiteEngineStatement>(Database.shared_from_this(), Language);
  return eeNone;
}

// A cursor reads its rows by position, so there is no reading place to take back.
TEngineResult TSQLiteEngine::SetToBegin(TCursorProvider& Cursor) { return eeNone; }

TEngineResult TSQLiteEngine::DeleteTable(TDatabase& Database, const std::string& TableName,
                                         const std::string& DriverType) {
  return Guarded([&] {
    TTableLocation location = LocateTable(TableName);
    // Declared before the transaction so that a connection opened for another file outlives it.
    std::shared_ptr<TDatabase> target =
        location.FileName.empty()
            ? Database.shared_from_this()
            : std::make_shared<TDatabase>("", location.FileName, TDatabaseParams());
    sqlite3* db = target->Handle();
    TSQLiteTransaction transaction(db);
    if (!TableExists(db, "main", location.Table)) EngineError(eeNoSuchTable, TableName);
    ExecSQLite(db, "DROP TABLE main." + QuoteName(location.Table));
    transaction.Commit();
  });
}

TEngineResult TSQLiteEngine::BatchMove(TCursorProvider& Source, TDatabase& Database,
                                       const std::string& TableName, const std::string& DriverType,
                                       int Mode) {
  if (Mode != batCopy) return eeNotSupported;
  return Guarded([&] {
    TTableLocation location = LocateTable(TableName);
    // Without a file in the name the target is the given Database, which need not be the source's
    // own; MakePermanent passes the empty name on, meaning the cursor's database. An existing
    // table is replaced.
    CopyToTable(SQLiteCursorOf(Source),
                location.FileName.empty() ? Database.FileName() : location.FileName, location.Table,
                true);
  });
}

TEngineResult TSQLiteEngine::MakePermanent(TCursorProvider& Cursor, const std::string& Name,
                                           bool Overwrite) {
  return Guarded([&] {
    TTableLocation location = LocateTable(Name);
    CopyToTable(SQLiteCursorOf(Cursor), location.FileName, location.Table, Overwrite);
  });
}

// The target table is made from the source's columns and declared types and filled with the
// cursor's rows in its order, in one transaction: the old table (when replaced) stays as it
// was unless all of it succeeds.
void TSQLiteEngine::CopyToTable(TSQLiteCursor& Source, const std::string& FileName,
                                const std::string& Table, bool Overwrite) {
  sqlite3* db = Source.Database().Handle();
  // Declared before the transaction and the copy statement, so it is destroyed after both: SQLite
  // refuses to detach a database that a transaction is still using.
  std::unique_ptr<TAttachedFile> attached;
  std::string schema = "main";
  if (!FileName.empty() && FileName != Source.Database().FileName()) {
    attached = std::make_unique<TAttachedFile>(db, FileName);
    schema = "vz_target";
  }
  std::string target = QuoteName(schema) + "." + QuoteName(Table);
  std::string columns, sourceColumns;
  // New columns take the field names, while values are read by the source's column names, which
  // differ under an alias. Names and declared types are all that carries over; keys, indexes and
  // defaults do not.
  for (size_t i = 0; i < Source.Columns().size(); ++i) {
    columns +=
        (i ? ", " : "") + QuoteName(Source.FieldDefs()[i].Name) + " " + Source.DeclaredTypes()[i];
    sourceColumns += (i ? ", " : "") + QuoteName(Source.Columns()[i]);
  }
  TSQLiteTransaction transaction(db);
  if (TableExists(db, schema, Table)) {
    if (!Overwrite) EngineError(eeTableExists, Table);
    ExecSQLite(db, "DROP TABLE " + target);
  }
  ExecSQLite(db, "CREATE TABLE " + target + " (" + columns + ")");
  TSQLiteStatement copy(db, "INSERT INTO " + target + " SELECT " + sourceColumns + " FROM " +
                                QuoteName(Source.Schema()) + "." + QuoteName(Source.Table()) +
                                " WHERE rowid = ?1");
  // Walking the cursor's rowids copies its filtered, ranged and ordered rows, and the new table's
  // rowids rise in that order. A row deleted since the listing matches nothing and adds nothing.
  for (int64_t id : Source.RowIds()) {
    copy.Reset();
    copy.Bind(1, Variant(id));
    copy.Run();
  }
  transaction.Commit();
}

TEngineResult TSQLiteEngine::FinishAnswerTable(TCursorProvider& Cursor) { return eeNone; }

TEngineResult TSQLiteEngine::ValidityChecks(TDatabase& Database, const std::string& TableName,
                                            const std::string& DriverType,
                                            std::vector<TValidityCheck>& Checks) {
  Checks.clear();
  return Guarded([&] {
    sqlite3* db = Database.Handle();
    // A database without this table simply has no checks: the list stays empty and the result is
    // eeNone.
    if (!TableExists(db, "main", "_vchk")) return;
    TSQLiteStatement read(db,
                          "SELECT fieldno, picture FROM main._vchk WHERE tbl = ?1 COLLATE "
                          "NOCASE OR tbl = ?2 COLLATE NOCASE ORDER BY rowid");
    // Rows may name the table either way: for "customer.db" both customer and customer.db match.
    read.Bind(1, LocateTable(TableName).Table);
    read.Bind(2, TableName);
    while (read.Step())
      Checks.push_back({static_cast<int>(read.ColumnInt64(0)), read.ColumnText(1)});
  });
}
