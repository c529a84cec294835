#pragma once
// TSQLiteEngine: the engine's operations on SQLite files. Every operation that writes runs in
// one transaction, so a failure leaves the tables as they were. A query-by-example statement
// is turned into SQL (QBE.h); a form outside the ones it runs fails to prepare.

#include "framework/db/DBEngine.h"

class TSQLiteCursor;

class TSQLiteEngine : public TDBEngine {
 public:
  TEngineResult OpenConfigList(const std::string& Path,
                               std::vector<TConfigRecord>& Records) override;
  TEngineResult AllocStatement(TDatabase& Database, TQueryLanguage Language,
                               std::unique_ptr<TEngineStatement>& Statement) override;
  TEngineResult SetToBegin(TCursorProvider& Cursor) override;
  TEngineResult DeleteTable(TDatabase& Database, const std::string& TableName,
                            const std::string& DriverType) override;
  TEngineResult BatchMove(TCursorProvider& Source, TDatabase& Database,
                          const std::string& TableName, const std::string& DriverType,
                          int Mode) override;
  TEngineResult MakePermanent(TCursorProvider& Cursor, const std::string& Name,
                              bool Overwrite) override;
  TEngineResult FinishAnswerTable(TCursorProvider& Cursor) override;
  TEngineResult ValidityChecks(TDatabase& Database, const std::string& TableName,
                               const std::string& DriverType,
                               std::vector<TValidityCheck>& Checks) override;

 private:
  // Runs Operation; an EDBEngineError becomes its code (and ErrorDetail its message).
  template <typename F>
  TEngineResult Guarded(F Operation);
  void CopyToTable(TSQLiteCursor& Source, const std::string& FileName, const std::string& Table,
                   bool Overwrite);
};

// Opens the answer of a SQL statement on Database: with Live set and a statement that reads
// one table's columns, an editable cursor on that table; otherwise a read-only copy of the
// answer in a temporary table. Nil for a statement without an answer, which has then run.
std::unique_ptr<TCursorProvider> ExecuteSQL(std::shared_ptr<TDatabase> Database,
                                            const std::string& Sql, const TParamValues& Params,
                                            bool Live);
