// TSQLiteStatement, TSQLiteTransaction and the value forms the SQLite provider stores.

#include "framework/db/SQLiteStatement.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "framework/SysUtils.h"
#include "framework/db/EngineErrors.h"
#include "framework/db/TypedText.h"

namespace {

bool IsDateTimeType(TFieldType DataType) {
  return DataType == ftDate || DataType == ftTime || DataType == ftDateTime ||
         DataType == ftTimeStamp;
}

constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;

bool IsBlobType(TFieldType DataType) {
  return DataType == ftBlob || DataType == ftGraphic || DataType == ftOraBlob;
}

bool IsIntegerType(TFieldType DataType) {
  return DataType == ftSmallint || DataType == ftInteger || DataType == ftWord ||
         DataType == ftAutoInc || DataType == ftLargeint;
}

bool IsFractionType(TFieldType DataType) {
  return DataType == ftFloat || DataType == ftCurrency || DataType == ftBCD || DataType == ftFMTBcd;
}

// A parameter's number without a field type is bound as an integer when it is one.
bool IsWholeNumber(double Value) { return Value == std::floor(Value) && std::fabs(Value) < 9e15; }

// Reads Count digits at Pos into Value; false when they are not all digits.
bool ReadDigits(std::string_view Text, size_t& Pos, size_t Count, int& Value) {
  if (Pos + Count > Text.size()) return false;
  Value = 0;
  for (size_t i = 0; i < Count; ++i) {
    char c = Text[Pos + i];
    if (c < '0' || c > '9') return false;
    Value = Value * 10 + (c - '0');
  }
  Pos += Count;
  return true;
}

bool ReadTimePart(std::string_view Text, size_t& Pos, double& Time) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (!ReadDigits(Text, Pos, 2, hour) || Pos >= Text.size() || Text[Pos++] != ':' ||
      !ReadDigits(Text, Pos, 2, minute))
    return false;
  if (Pos < Text.size() && Text[Pos] == ':') {
    ++Pos;
    if (!ReadDigits(Text, Pos, 2, second)) return false;
    if (Pos < Text.size() && Text[Pos] == '.') {
      ++Pos;
      size_t start = Pos;
      int digits = 0;
      while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') {
        if (Pos - start < 3) digits = digits * 10 + (Text[Pos] - '0');
        ++Pos;
      }
      for (size_t n = Pos - start; n < 3; ++n) digits *= 10;
      msec = digits;
    }
  }
  return TryEncodeTime(hour, minute, second, msec, Time);
}

// A stored value in the form a field of DataType reads it (TSQLiteStatement::Column): a text
// as ReadTypedText reads it (a blank one as null, one it cannot read kept as it stands), any
// Boolean number as True unless 0.
void ReadStoredValue(sqlite3_value* Stored, TFieldType DataType, Variant& Value) {
  const int storage = sqlite3_value_type(Stored);
  if (storage == SQLITE_NULL) {
    Value = Variant();
  } else if (IsBlobType(DataType) || storage == SQLITE_BLOB) {
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(Stored));
    const auto size = static_cast<size_t>(sqlite3_value_bytes(Stored));
    Value.AssignText(bytes ? bytes : "", bytes ? size : 0);
  } else if (storage == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(Stored));
    const auto size = static_cast<size_t>(sqlite3_value_bytes(Stored));
    const std::string_view read(text ? text : "", text ? size : 0);
    std::optional<Variant> typed;
    if (IsTypedFieldType(DataType) && (typed = ReadTypedText(read, DataType)))
      Value = *typed;
    else
      Value.AssignText(read.data(), read.size());
  } else if (DataType == ftBoolean) {
    Value = Variant(sqlite3_value_double(Stored) != 0);
  } else if (storage == SQLITE_INTEGER && !IsDateTimeType(DataType) && !IsFractionType(DataType)) {
    Value = Variant(static_cast<int64_t>(sqlite3_value_int64(Stored)));
  } else {
    Value = Variant(sqlite3_value_double(Stored));
  }
}

TFieldType ReadAsType(std::string_view Name) {
  for (TFieldType type : {ftDate, ftTime, ftDateTime, ftTimeStamp, ftBoolean})
    if (ReadAsTypeName(type) == Name) return type;
  return ftUnknown;
}

// What a field of Type shows of a value it read, as a number: a Boolean 1 or 0, a date its
// day, a time its milliseconds since midnight (counted, so that a time read alone and one read
// with a date compare equal); none for a text the field does not read as its type.
std::optional<double> ShownNumber(const Variant& Value, TFieldType Type) {
  if (Value.IsNull() || Value.IsText()) return std::nullopt;
  const double read = Value.AsFloat();
  const double day = std::trunc(read);
  if (Type == ftDate) return day;
  if (Type == ftTime) return std::round(std::fabs(read - day) * MSecsPerDay);
  return read;
}

void CallReadAs(sqlite3_context* Context, int, sqlite3_value** Arguments) {
  const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(Arguments[1]));
  const TFieldType type = ReadAsType(name ? name : "");
  Variant value;
  ReadStoredValue(Arguments[0], type, value);
  const std::optional<double> shown = type == ftUnknown ? std::nullopt : ShownNumber(value, type);
  if (shown)
    sqlite3_result_double(Context, *shown);
  else
    sqlite3_result_null(Context);
}

void AddFunction(sqlite3* Db, const char* Name,
                 void (*Call)(sqlite3_context*, int, sqlite3_value**)) {
  const int result = sqlite3_create_function_v2(Db, Name, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                nullptr, Call, nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) RaiseSQLiteError(Db, result);
}

}  // namespace

std::string QuoteName(const std::string& Name) {
  std::string quoted = "\"";
  for (char c : Name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string DateTimeToIso(double Value, TFieldType DataType) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(Value, year, month, day);
  DecodeTime(Value, hour, minute, second, msec);
  char date[16], time[24];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  if (msec != 0)
    std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", hour, minute, second, msec);
  else
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
  if (DataType == ftDate) return date;
  if (DataType == ftTime) return time;
  return std::string(date) + " " + time;
}

std::string ReadAsTypeName(TFieldType DataType) {
  switch (DataType) {
    case ftDate: return "DATE";
    case ftTime: return "TIME";
    case ftDateTime: return "DATETIME";
    case ftTimeStamp: return "TIMESTAMP";
    case ftBoolean: return "BOOLEAN";
    default: return "";
  }
}

void AddReadAsFunction(sqlite3* Db) { AddFunction(Db, ReadAsFunction, &CallReadAs); }

bool TryIsoToDateTime(std::string_view Text, double& Value) {
  size_t pos = 0;
  double date = 0, time = 0;
  if (Text.size() >= 5 && Text[2] == ':') {
    if (!ReadTimePart(Text, pos, time)) return false;
  } else {
    int year = 0, month = 0, day = 0;
    if (!ReadDigits(Text, pos, 4, year) || pos >= Text.size() || Text[pos++] != '-' ||
        !ReadDigits(Text, pos, 2, month) || pos >= Text.size() || Text[pos++] != '-' ||
        !ReadDigits(Text, pos, 2, day) || !TryEncodeDate(year, month, day, date))
      return false;
    if (pos < Text.size() && (Text[pos] == ' ' || Text[pos] == 'T')) {
      ++pos;
      if (!ReadTimePart(Text, pos, time)) return false;
    }
  }
  if (pos != Text.size()) return false;
  // Days before 1899-12-30 count down while their time of day counts up.
  Value = date < 0 ? date - time : date + time;
  return true;
}

[[noreturn]] void RaiseSQLiteError(sqlite3* Db, int Result) {
  int code = Result & 0xFF;
  std::string detail = Db ? sqlite3_errmsg(Db) : sqlite3_errstr(Result);
  throw EDBEngineError(code, detail);
}

TSQLiteStatement::TSQLiteStatement(sqlite3* Db, const std::string& Sql, std::string* Tail)
    : FDb(Db) {
  const char* tail = nullptr;
  int result =
      sqlite3_prepare_v2(Db, Sql.c_str(), static_cast<int>(Sql.size()), &FStatement, &tail);
  if (result != SQLITE_OK) RaiseSQLiteError(Db, result);
  if (Tail) *Tail = tail ? std::string(tail) : std::string();
  if (!FStatement) throw EDBEngineError(SQLITE_MISUSE, "The text holds no statement");
}

TSQLiteStatement::~TSQLiteStatement() { sqlite3_finalize(FStatement); }

void TSQLiteStatement::Bind(int Index, const Variant& Value, TFieldType DataType) {
  int result = SQLITE_OK;
  if (Value.IsNull()) {
    result = sqlite3_bind_null(FStatement, Index);
  } else if (IsDateTimeType(DataType) && !Value.IsText()) {
    std::string text = DateTimeToIso(Value.AsFloat(), DataType);
    result = sqlite3_bind_text(FStatement, Index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
  } else if (IsBlobType(DataType)) {
    std::string bytes = Value.AsString();
    result = sqlite3_bind_blob(FStatement, Index, bytes.data(), static_cast<int>(bytes.size()),
                               SQLITE_TRANSIENT);
  } else if (Value.IsText()) {
    std::string text = Value.AsString();
    result = sqlite3_bind_text(FStatement, Index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
  } else if (DataType == ftBoolean || IsIntegerType(DataType) ||
             (DataType == ftUnknown && IsWholeNumber(Value.AsFloat()))) {
    result = sqlite3_bind_int64(FStatement, Index, Value.AsInteger());
  } else {
    result = sqlite3_bind_double(FStatement, Index, Value.AsFloat());
  }
  if (result != SQLITE_OK) RaiseSQLiteError(FDb, result);
}

void TSQLiteStatement::BindNamed(const std::string& Name, const Variant& Value) {
  for (const char* prefix : {":", "@", "$"}) {
    int index = sqlite3_bind_parameter_index(FStatement, (prefix + Name).c_str());
    if (index > 0) Bind(index, Value);
  }
}

int TSQLiteStatement::ParameterCount() const { return sqlite3_bind_parameter_count(FStatement); }

std::string TSQLiteStatement::ParameterName(int Index) const {
  const char* name = sqlite3_bind_parameter_name(FStatement, Index);
  return name && *name ? std::string(name + 1) : std::string();
}

bool TSQLiteStatement::Step() {
  int result = sqlite3_step(FStatement);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  int code = sqlite3_reset(FStatement);
  RaiseSQLiteError(FDb, code != SQLITE_OK ? code : result);
}

void TSQLiteStatement::Reset() {
  sqlite3_reset(FStatement);
  sqlite3_clear_bindings(FStatement);
}

void TSQLiteStatement::Run() {
  while (Step()) {
  }
}

int TSQLiteStatement::ColumnCount() const { return sqlite3_column_count(FStatement); }

std::string TSQLiteStatement::ColumnName(int Index) const {
  const char* name = sqlite3_column_name(FStatement, Index);
  return name ? name : "";
}

std::string TSQLiteStatement::ColumnDeclaredType(int Index) const {
  const char* type = sqlite3_column_decltype(FStatement, Index);
  return type ? type : "";
}

std::string TSQLiteStatement::ColumnTableName(int Index) const {
  const char* table = sqlite3_column_table_name(FStatement, Index);
  return table ? table : "";
}

std::string TSQLiteStatement::ColumnOriginName(int Index) const {
  const char* name = sqlite3_column_origin_name(FStatement, Index);
  return name ? name : "";
}

std::string TSQLiteStatement::ColumnDatabaseName(int Index) const {
  const char* name = sqlite3_column_database_name(FStatement, Index);
  return name ? name : "";
}

int64_t TSQLiteStatement::ColumnInt64(int Index) const {
  return sqlite3_column_int64(FStatement, Index);
}

std::string TSQLiteStatement::ColumnText(int Index) const {
  const unsigned char* text = sqlite3_column_text(FStatement, Index);
  int size = sqlite3_column_bytes(FStatement, Index);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
              : std::string();
}

bool TSQLiteStatement::IsReadOnly() const { return sqlite3_stmt_readonly(FStatement) != 0; }

// A stored value the field type cannot read (text in a number column) comes back as stored,
// so that nothing is lost; the field shows it as text.
Variant TSQLiteStatement::Column(int Index, TFieldType DataType) const {
  Variant value;
  ReadColumn(Index, DataType, value);
  return value;
}

// The column's value is read through one call that takes the connection's lock; the value is
// then read without taking it again for its type, its bytes and its size (the connection is
// used by one thread at a time, and the value is read before the statement steps on).
void TSQLiteStatement::ReadColumn(int Index, TFieldType DataType, Variant& Value) const {
  ReadStoredValue(sqlite3_column_value(FStatement, Index), DataType, Value);
}

TSQLiteTransaction::TSQLiteTransaction(sqlite3* Db)
    : FDb(Db), FOwn(sqlite3_get_autocommit(Db) != 0) {
  ExecSQLite(FDb, FOwn ? "BEGIN IMMEDIATE" : "SAVEPOINT vz_engine");
}

// Releasing a savepoint that rolled back its changes still commits the transaction it opened,
// which waits for the readers again and may be refused again: a transaction of our own is
// rolled back whole instead.
TSQLiteTransaction::~TSQLiteTransaction() {
  if (FDone) return;
  const char* undo = FOwn ? "ROLLBACK" : "ROLLBACK TO vz_engine; RELEASE vz_engine";
  sqlite3_exec(FDb, undo, nullptr, nullptr, nullptr);
}

void TSQLiteTransaction::Commit() {
  ExecSQLite(FDb, FOwn ? "COMMIT" : "RELEASE vz_engine");
  FDone = true;
}

void ExecSQLite(sqlite3* Db, const std::string& Sql) {
  std::string rest = Sql;
  while (!Trim(rest).empty()) {
    std::string tail;
    TSQLiteStatement statement(Db, rest, &tail);
    statement.Run();
    rest = tail;
  }
}
