#pragma once
// TDatabase and TSession: where datasets find their data. The session keeps the aliases
// (a name standing for a SQLite file, with parameters), the private directory for temporary
// tables, the prompt that asks the user for a password, and the engine that datasets call;
// a TDatabase is one alias's open connection, shared by the datasets that name it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/db/EngineErrors.h"

struct sqlite3;
class TDBEngine;

// Parameter names compare ignoring case ("SQL BASED" and "sql based" are one).
struct TParamNameLess {
  bool operator()(const std::string& A, const std::string& B) const;
};
using TDatabaseParams = std::map<std::string, std::string, TParamNameLess>;

class TDatabase : public std::enable_shared_from_this<TDatabase> {
 public:
  TDatabase(std::string DatabaseName, std::string FileName, TDatabaseParams Params);
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;
  ~TDatabase();

  const std::string& DatabaseName() const { return FDatabaseName; }
  const std::string& FileName() const { return FFileName; }
  const TDatabaseParams& Params() const { return FParams; }
  // Whether the database counts as a SQL server: the parameter "SQL BASED" set to "TRUE"
  // (off by default, since a SQLite file is a local table store).
  bool IsSQLBased() const;
  // The connection to the file, opened on first use; raises EDBEngineError naming the file
  // when there is none (none is made: a mistyped alias leaves no stray file) or it cannot be
  // opened.
  sqlite3* Handle();
  // The connection, the file made an empty database first when there is none: for a caller
  // that makes its tables.
  sqlite3* OpenOrCreate();
  // How long a statement waits for another connection's lock before it fails with
  // SQLITE_BUSY (10 s unless set).
  int BusyTimeout() const { return FBusyTimeout; }
  void SetBusyTimeout(int Milliseconds) { FBusyTimeout = Milliseconds; }
  // A name for the next temporary answer table of this connection.
  std::string NewAnswerTableName();
  // Closes the connection when the file at FileName is no longer the one it opened (a restore
  // or a sync tool renamed another file over it, or it was deleted), so that the next use
  // opens the file there now. For a database that no dataset uses.
  void CloseIfFileReplaced();

 private:
  // The file a connection has open, as the file system tells files apart.
  struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
  };
  static std::optional<TFileIdentity> IdentityOf(const std::string& FileName);

  sqlite3* Open(int Flags);
  static int WaitWhileBusy(void* Database, int Attempts);

  std::string FDatabaseName;
  std::string FFileName;
  TDatabaseParams FParams;
  sqlite3* FHandle = nullptr;
  std::optional<TFileIdentity> FOpenedFile;
  int FBusyTimeout = 10000;
  std::chrono::steady_clock::time_point FBusySince;
  int FAnswerCount = 0;
};

class TSession {
 public:
  TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;
  ~TSession();

  // An alias replaces one of the same name (ignoring case); databases already open on the
  // old one keep their connection until their datasets close.
  void AddAlias(const std::string& Name, const std::string& FileName,
                const TDatabaseParams& Params = {});
  void DeleteAlias(const std::string& Name);
  bool IsAlias(const std::string& Name) const;
  std::vector<std::string> AliasNames() const;
  // The file of an alias; empty for a name that is no alias.
  std::string AliasPath(const std::string& Name) const;
  TDatabaseParams AliasParams(const std::string& Name) const;
  // Adds the aliases of the section "[Databases]" of an INI file, one a line:
  //   NAME=file[;PARAMETER=value]...
  // A missing file or section adds none.
  void LoadAliases(const std::string& IniFileName);

  // The database a dataset's DatabaseName names: an alias, or a SQLite file named by its path
  // (a name holding "/"). Raises EDBEngineError eeObjectNotFound for anything else.
  std::shared_ptr<TDatabase> OpenDatabase(const std::string& DatabaseName);
  // Drops the session's own references; open datasets keep theirs.
  void CloseDatabases();

  const std::string& PrivateDir() const { return FPrivateDir; }
  void SetPrivateDir(const std::string& Value) { FPrivateDir = Value; }

  // Asks the user for a password for a database that wants one; true when one was given.
  std::function<bool(std::string& Password)> OnPassword;
  bool GetPassword();
  // Passwords given so far, for an engine that checks them.
  const std::vector<std::string>& Passwords() const { return FPasswords; }
  void AddPassword(const std::string& Password) { FPasswords.push_back(Password); }
  void RemoveAllPasswords() { FPasswords.clear(); }

  // The engine datasets call: the SQLite engine unless another was set (nil: back to it).
  TDBEngine& Engine() const { return *FEngine; }
  void SetEngine(TDBEngine* Value);

 private:
  struct TAlias {
    std::string FileName;
    TDatabaseParams Params;
  };
  std::map<std::string, TAlias, TParamNameLess> FAliases;
  std::map<std::string, std::shared_ptr<TDatabase>, TParamNameLess> FDatabases;
  std::string FPrivateDir;
  std::vector<std::string> FPasswords;
  std::unique_ptr<TDBEngine> FSQLiteEngine;
  TDBEngine* FEngine;
};

// The program's one session.
TSession& Session();
