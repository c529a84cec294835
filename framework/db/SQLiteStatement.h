#pragma once
// Thin owners of SQLite's handles for the dataset layer: a prepared statement that binds and
// reads values in the form of a field type, and a transaction that rolls back unless
// committed. Failures raise EDBEngineError with SQLite's result code and message.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

class TSQLiteStatement {
 public:
  // Compiles the first statement of Sql; Tail (when given) receives the text after it.
  TSQLiteStatement(sqlite3* Db, const std::string& Sql, std::string* Tail = nullptr);
  TSQLiteStatement(const TSQLiteStatement&) = delete;
  TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;
  ~TSQLiteStatement();

  // Index is 1-based. Dates and times are written as ISO-8601 text, so that they sort and
  // compare as text; Booleans as 0 and 1; BLOB types as bytes.
  void Bind(int Index, const Variant& Value, TFieldType DataType = ftUnknown);
  // Binds Value to the parameter called ":" + Name, when the statement has one.
  void BindNamed(const std::string& Name, const Variant& Value);
  int ParameterCount() const;
  // The name of parameter Index without its leading ":", "@" or "$".
  std::string ParameterName(int Index) const;

  // True while a row was read; false when the statement has run to its end.
  bool Step();
  void Reset();
  // Runs the statement to its end.
  void Run();

  int ColumnCount() const;
  std::string ColumnName(int Index) const;
  // Declared type of a result column read straight from a table column; empty otherwise.
  std::string ColumnDeclaredType(int Index) const;
  // The table a result column is read from; empty for an expression.
  std::string ColumnTableName(int Index) const;
  std::string ColumnOriginName(int Index) const;
  // The schema ("main", "temp" or an attached name) a result column is read from.
  std::string ColumnDatabaseName(int Index) const;
  // The value of a column of the current row in the stored form of DataType.
  Variant Column(int Index, TFieldType DataType) const;
  // Column read into Value, a text in the room of the one Value held.
  void ReadColumn(int Index, TFieldType DataType, Variant& Value) const;
  int64_t ColumnInt64(int Index) const;
  std::string ColumnText(int Index) const;
  bool IsReadOnly() const;

 private:
  sqlite3* FDb;
  sqlite3_stmt* FStatement = nullptr;
};

// A transaction around the engine's writes. On a connection in none it is a transaction of
// its own that takes the write lock at once, so that what it reads before writing stays so
// until it commits; inside the caller's transaction it is a savepoint. Unless committed it
// ends rolled back: a failed write, or a commit refused because another connection reads,
// never leaves the connection inside a transaction that would swallow the later writes.
class TSQLiteTransaction {
 public:
  explicit TSQLiteTransaction(sqlite3* Db);
  TSQLiteTransaction(const TSQLiteTransaction&) = delete;
  TSQLiteTransaction& operator=(const TSQLiteTransaction&) = delete;
  ~TSQLiteTransaction();
  void Commit();

 private:
  sqlite3* FDb;
  bool FOwn;
  bool FDone = false;
};

// Runs every statement of Sql.
void ExecSQLite(sqlite3* Db, const std::string& Sql);
// Raises EDBEngineError with the connection's last error, Result being SQLite's code.
[[noreturn]] void RaiseSQLiteError(sqlite3* Db, int Result);
// Sql with Name as one identifier: in double quotes, inner quotes doubled.
std::string QuoteName(const std::string& Name);

// ISO-8601 texts of a date, a time or both (milliseconds only when there are some), and back;
// TryIsoToDateTime accepts "YYYY-MM-DD", "HH:MM[:SS[.fff]]" and both joined by a blank or "T".
std::string DateTimeToIso(double Value, TFieldType DataType);
bool TryIsoToDateTime(std::string_view Text, double& Value);

// The name of the SQL function the connection's Open adds: vz_read(value, type) answers a
// stored value as a field of the type ('DATE', 'TIME', 'DATETIME', 'TIMESTAMP' or 'BOOLEAN')
// reads and shows it, for SQL that compares what the dataset would show: a date as its day
// number, a time as its milliseconds since midnight, both as the date and time value, a
// Boolean as 1 or 0; NULL for a null and for a stored text the field does not read as its type.
inline const char* const ReadAsFunction = "vz_read";
// The field type's name vz_read takes; empty for a type it does not convert.
std::string ReadAsTypeName(TFieldType DataType);
// Adds vz_read to the connection.
void AddReadAsFunction(sqlite3* Db);
