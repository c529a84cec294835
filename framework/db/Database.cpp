// TDatabase's connection, and TSession's aliases, databases, passwords and engine.

#include "framework/db/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "framework/SysUtils.h"
#include "framework/db/SQLiteEngine.h"
#include "framework/db/SQLiteStatement.h"

bool TParamNameLess::operator()(const std::string& A, const std::string& B) const {
  return LowerCase(A) < LowerCase(B);
}

TDatabase::TDatabase(std::string DatabaseName, std::string FileName, TDatabaseParams Params)
    : FDatabaseName(std::move(DatabaseName)),
      FFileName(std::move(FileName)),
      FParams(std::move(Params)) {}

TDatabase::~TDatabase() { sqlite3_close_v2(FHandle); }

bool TDatabase::IsSQLBased() const {
  auto param = FParams.find("SQL BASED");
  return param != FParams.end() && SameText(Trim(param->second), "TRUE");
}

sqlite3* TDatabase::Handle() { return Open(SQLITE_OPEN_READWRITE); }

sqlite3* TDatabase::OpenOrCreate() { return Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

sqlite3* TDatabase::Open(int Flags) {
  if (FHandle) return FHandle;
  sqlite3* handle = nullptr;
  int result = sqlite3_open_v2(FFileName.c_str(), &handle, Flags, nullptr);
  if (result != SQLITE_OK) {
    std::string detail = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
    if (handle && sqlite3_system_errno(handle) == ENOENT) detail = "the file does not exist";
    sqlite3_close_v2(handle);
    throw EDBEngineError(result & 0xFF, "Cannot open database " + FFileName + ": " + detail);
  }
  // A double-quoted name is a column's, never a text: SQL naming a column that another program
  // renamed or dropped fails, naming the column, instead of reading the name as the value.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_busy_handler(handle, &TDatabase::WaitWhileBusy, this);
  // A query by example compares stored values as the dataset reads them, through this.
  try {
    AddReadAsFunction(handle);
  } catch (...) {
    sqlite3_close_v2(handle);
    throw;
  }
  FHandle = handle;
  FOpenedFile = IdentityOf(FFileName);
  return FHandle;
}

// A connection keeps reading the file it opened, also once another file was renamed over
// it: SQLite then refuses every write to it as to a read-only database.
void TDatabase::CloseIfFileReplaced() {
  if (!FHandle || !FOpenedFile || IdentityOf(FFileName) == FOpenedFile) return;
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
  FOpenedFile.reset();
}

std::optional<TDatabase::TFileIdentity> TDatabase::IdentityOf(const std::string& FileName) {
  struct stat status {};
  if (stat(FileName.c_str(), &status) != 0) return std::nullopt;
  return TFileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// Another connection writing is waited for, not failed, in steps of a millisecond: a writer
// posting in short transactions back to back frees the file often but briefly, and a wait
// of growing sleeps would miss those moments until the whole BusyTimeout had passed.
int TDatabase::WaitWhileBusy(void* Database, int Attempts) {
  auto* database = static_cast<TDatabase*>(Database);
  const auto now = std::chrono::steady_clock::now();
  if (Attempts == 0) database->FBusySince = now;
  if (now - database->FBusySince >= std::chrono::milliseconds(database->FBusyTimeout)) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

std::string TDatabase::NewAnswerTableName() { return "answer" + IntToStr(++FAnswerCount); }

TSession::TSession()
    : FSQLiteEngine(std::make_unique<TSQLiteEngine>()), FEngine(FSQLiteEngine.get()) {}

TSession::~TSession() = default;

void TSession::AddAlias(const std::string& Name, const std::string& FileName,
                        const TDatabaseParams& Params) {
  FAliases[Name] = {FileName, Params};
  FDatabases.erase(Name);
}

void TSession::DeleteAlias(const std::string& Name) {
  FAliases.erase(Name);
  FDatabases.erase(Name);
}

bool TSession::IsAlias(const std::string& Name) const { return FAliases.count(Name) > 0; }

std::vector<std::string> TSession::AliasNames() const {
  std::vector<std::string> names;
  for (const auto& alias : FAliases) names.push_back(alias.first);
  return names;
}

std::string TSession::AliasPath(const std::string& Name) const {
  auto alias = FAliases.find(Name);
  return alias == FAliases.end() ? std::string() : alias->second.FileName;
}

TDatabaseParams TSession::AliasParams(const std::string& Name) const {
  auto alias = FAliases.find(Name);
  return alias == FAliases.end() ? TDatabaseParams() : alias->second.Params;
}

void TSession::LoadAliases(const std::string& IniFileName) {
  std::ifstream file(IniFileName);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      inSection = SameText(line, "[Databases]");
      continue;
    }
    size_t equals = line.find('=');
    if (!inSection || equals == std::string::npos) continue;
    std::string name = Trim(line.substr(0, equals));
    std::string value = line.substr(equals + 1);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= value.size()) {
      size_t semicolon = value.find(';', start);
      if (semicolon == std::string::npos) semicolon = value.size();
      parts.push_back(Trim(value.substr(start, semicolon - start)));
      start = semicolon + 1;
    }
    TDatabaseParams params;
    for (size_t i = 1; i < parts.size(); ++i) {
      size_t eq = parts[i].find('=');
      if (eq != std::string::npos)
        params[Trim(parts[i].substr(0, eq))] = Trim(parts[i].substr(eq + 1));
    }
    if (!name.empty() && !parts[0].empty()) AddAlias(name, parts[0], params);
  }
}

std::shared_ptr<TDatabase> TSession::OpenDatabase(const std::string& DatabaseName) {
  auto open = FDatabases.find(DatabaseName);
  if (open != FDatabases.end()) {
    // Held by the session alone, no dataset reads through the connection: the database
    // follows its file, so that a dataset opened after a restore reads the restored file.
    if (open->second.use_count() == 1) open->second->CloseIfFileReplaced();
    return open->second;
  }
  std::shared_ptr<TDatabase> database;
  auto alias = FAliases.find(DatabaseName);
  if (alias != FAliases.end())
    database =
        std::make_shared<TDatabase>(DatabaseName, alias->second.FileName, alias->second.Params);
  else if (DatabaseName.find('/') != std::string::npos)
    database = std::make_shared<TDatabase>(DatabaseName, DatabaseName, TDatabaseParams());
  else
    EngineError(eeObjectNotFound, "Unknown database alias " + DatabaseName);
  FDatabases[DatabaseName] = database;
  return database;
}

void TSession::CloseDatabases() { FDatabases.clear(); }

bool TSession::GetPassword() {
  std::string password;
  if (!OnPassword || !OnPassword(password)) return false;
  AddPassword(password);
  return true;
}

void TSession::SetEngine(TDBEngine* Value) { FEngine = Value ? Value : FSQLiteEngine.get(); }

TSession& Session() {
  static TSession session;
  return session;
}
