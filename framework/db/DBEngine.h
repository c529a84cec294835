#pragma once
// TDBEngine: the operations the data-access routines call on the database engine by name,
// each answering a result code (0 or one of EngineErrors.h) instead of raising, as those
// routines test the codes. TSQLiteEngine (SQLiteEngine.h) is the engine on SQLite files;
// tests put a stand-in behind the same interface for codes SQLite never gives.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/db/CursorProvider.h"
#include "framework/db/Database.h"
#include "framework/db/EngineErrors.h"
#include "framework/db/Variant.h"

// Statement languages.
enum TQueryLanguage { qlQBE = 1, qlSQL = 2 };

// Statement properties: the two of the QBE language, and whether a SQL answer should be an
// editable view of its table ("live") rather than a copy.
enum : uint32_t {
  spBlankAsZero = 0x60023,
  spAuxiliaryTables = 0x60026,
  spLiveRequest = 0x60101,
};

// Batch move modes; only the copy into a new table exists here.
enum : int { batCopy = 4 };

using TParamValues = std::map<std::string, Variant, TParamNameLess>;

// One node of the engine's configuration: a name and its value.
struct TConfigRecord {
  std::string Name;
  std::string Value;
};

// One picture of a table's validity checks: the 1-based field number and its picture.
struct TValidityCheck {
  int FieldNo = 0;
  std::string Picture;
};

class TEngineStatement {
 public:
  TEngineStatement() = default;
  TEngineStatement(const TEngineStatement&) = delete;
  TEngineStatement& operator=(const TEngineStatement&) = delete;
  virtual ~TEngineStatement() = default;

  virtual TEngineResult SetProperty(uint32_t Property, int Value) = 0;
  // Values for the statement's named parameters (":Name"); others stay null.
  virtual void SetParams(const TParamValues& Params) = 0;
  virtual TEngineResult Prepare(const std::string& Text) = 0;
  // Runs the prepared statement: an answer set comes back as a cursor the caller owns, a
  // statement without one (an insert, an update) leaves Cursor empty.
  virtual TEngineResult Execute(std::unique_ptr<TCursorProvider>& Cursor) = 0;
  // What went wrong in the last failed call, beyond its code.
  std::string ErrorDetail;
};

class TDBEngine {
 public:
  TDBEngine() = default;
  TDBEngine(const TDBEngine&) = delete;
  TDBEngine& operator=(const TDBEngine&) = delete;
  virtual ~TDBEngine() = default;

  // The records of a configuration node: "\Databases\<alias>\db info" lists an alias's
  // "TYPE", "PATH" and parameters. eeObjectNotFound for a path that does not exist.
  virtual TEngineResult OpenConfigList(const std::string& Path,
                                       std::vector<TConfigRecord>& Records) = 0;
  virtual TEngineResult AllocStatement(TDatabase& Database, TQueryLanguage Language,
                                       std::unique_ptr<TEngineStatement>& Statement) = 0;
  virtual TEngineResult SetToBegin(TCursorProvider& Cursor) = 0;
  // Table names (here and below) are as datasets give them: "customer.db" is the table
  // customer; "<file>/<table>" is a table of another SQLite file. eeNoSuchTable when missing.
  virtual TEngineResult DeleteTable(TDatabase& Database, const std::string& TableName,
                                    const std::string& DriverType) = 0;
  // Copies the cursor's rows into a new table TableName of Database (replacing one of that
  // name), all or nothing.
  virtual TEngineResult BatchMove(TCursorProvider& Source, TDatabase& Database,
                                  const std::string& TableName, const std::string& DriverType,
                                  int Mode) = 0;
  // Keeps the answer set of a statement's cursor as the table Name, all or nothing;
  // eeTableExists when the table exists and Overwrite is off.
  virtual TEngineResult MakePermanent(TCursorProvider& Cursor, const std::string& Name,
                                      bool Overwrite) = 0;
  virtual TEngineResult FinishAnswerTable(TCursorProvider& Cursor) = 0;
  // The picture checks of a table's fields.
  virtual TEngineResult ValidityChecks(TDatabase& Database, const std::string& TableName,
                                       const std::string& DriverType,
                                       std::vector<TValidityCheck>& Checks) = 0;
  virtual std::string ErrorText(TEngineResult Code) { return EngineErrorText(Code); }

  // What went wrong in the last failed operation, beyond its code.
  std::string ErrorDetail;
};
