// TFakeEngine's statements: the SQLite engine's, behind the password check and the log, and
// a query-by-example statement that answers with rows of SQL.

#include "framework/db/FakeEngine.h"

#include <algorithm>

#include "framework/SysUtils.h"

namespace {

// Stands between a dataset and a SQLite statement, logging calls in the engine before passing them
// on. AllocStatement gives it an inner statement for SQL and none for QBE, which is answered here.
// It holds the engine by reference, so the engine must outlive it, but shares ownership of the
// database.
class TFakeStatement : public TEngineStatement {
 public:
  TFakeStatement(TFakeEngine& Engine, std::shared_ptr<TDatabase> Database,
                 std::unique_ptr<TEngineStatement> Inner)
      : FEngine(Engine), FDatabase(std::move(Database)), FInner(std::move(Inner)) {}

  TEngineResult SetProperty(uint32_t Property, int Value) override {
    FEngine.Log.push_back("property 0x" + LowerCase(IntToHex(Property, 5)) + " = " +
                          IntToStr(Value));
    return FInner ? FInner->SetProperty(Property, Value) : eeNone;
  }
  void SetParams(const TParamValues& Params) override {
    if (FInner) FInner->SetParams(Params);
  }
  TEngineResult Prepare(const std::string& Text) override {
    FEngine.Log.push_back("prepare " + Text);
    // The passwords are looked up at each Prepare, so a refused statement can be prepared again
    // once the session has been given the password.
    const std::vector<std::string>& known = Session().Passwords();
    if (!FEngine.Password.empty() &&
        std::find(known.begin(), known.end(), FEngine.Password) == known.end())
      return FEngine.PasswordError;
    return FInner ? Pass(FInner->Prepare(Text)) : eeNone;
  }
  TEngineResult Execute(std::unique_ptr<TCursorProvider>& Cursor) override {
    FEngine.Log.push_back("execute");
    if (FInner) return Pass(FInner->Execute(Cursor));
    // Cursor is left untouched here, which is how a statement without rows looks to the caller.
    if (FEngine.QBEAnswerSQL.empty()) return eeNone;
    try {
      // ExecuteSQL reports failure by exception but this interface by code, so an engine error is
      // translated; other exceptions pass through.
      Cursor = ExecuteSQL(FDatabase, FEngine.QBEAnswerSQL, {}, false);
      return eeNone;
    } catch (const EDBEngineError& E) {
      ErrorDetail = E.Message;
      return E.ErrorCode();
    }
  }

 private:
  // Callers see only the wrapper's ErrorDetail. The inner call is an argument, so it has finished
  // before its detail is copied.
  TEngineResult Pass(TEngineResult Result) {
    ErrorDetail = FInner->ErrorDetail;
    return Result;
  }

  TFakeEngine& FEngine;
  std::shared_ptr<TDatabase> FDatabase;
  // The SQLite engine's statement for SQL; none for QBE.
  std::unique_ptr<TEngineStatement> FInner;
};

}  // namespace

TEngineResult TFakeEngine::AllocStatement(TDatabase& Database, TQueryLanguage Language,
                                          std::unique_ptr<TEngineStatement>& Statement) {
  Log.push_back(Language == qlQBE ? "alloc QBE" : "alloc SQL");
  std::unique_ptr<TEngineStatement> inner;
  if (Language == qlSQL) {
    // The qualified name calls the base version; a plain call would come back to this override
    // without end.
    TEngineResult result = TSQLiteEngine::AllocStatement(Database, Language, inner);
    if (result != eeNone) return result;
  }
  // shared_from_this needs a database already owned by a shared_ptr, and throws otherwise.
  Statement =
      std::make_unique<TFakeStatement>(*this, Database.shared_from_this(), std::move(inner));
  return eeNone;
}
