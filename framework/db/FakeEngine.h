#pragma once
// TFakeEngine: the SQLite engine with a stand-in for what SQLite never does, for tests of the
// branches that handle it: statements refused for want of a password (or of field or table
// rights) until the session knows the password, query-by-example statements that prepare and
// answer with the rows of a SQL statement (or with none, as an action query), and a log of
// every statement call. Everything else is the SQLite engine's.

#include <string>
#include <vector>

#include "framework/db/SQLiteEngine.h"

class TFakeEngine : public TSQLiteEngine {
 public:
  // While set and not among the session's passwords, statements fail to prepare with
  // PasswordError (eeFieldRights, eeTableRights or eePassword).
  std::string Password;
  TEngineResult PasswordError = eePassword;
  // The SQL whose rows a QBE statement answers; empty: QBE statements answer no rows.
  std::string QBEAnswerSQL;
  // Every statement call, in order: "alloc QBE", "property 0x60026 = 0", "prepare <text>",
  // "execute".
  std::vector<std::string> Log;

  TEngineResult AllocStatement(TDatabase& Database, TQueryLanguage Language,
                               std::unique_ptr<TEngineStatement>& Statement) override;
};
