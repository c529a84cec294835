#pragma once

// A SQLite file a benchmark program reads under an alias: made and filled by SQL once per
// program run, and removed with its alias when the program ends.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/db/DBTables.h"

class TBenchDatabaseFile {
 public:
  TBenchDatabaseFile(const std::string& Alias, const std::string& Sql)
      : FAlias(Alias),
        FPath(std::filesystem::temp_directory_path() /
              ("vz_bench_" + Alias + "_" + std::to_string(getpid()) + ".sqlite")) {
    std::filesystem::remove(FPath);
    Session().AddAlias(FAlias, FPath.string());
    Session().OpenDatabase(FAlias)->OpenOrCreate();
    TQuery fill(nullptr);
    fill.SetDatabaseName(FAlias);
    fill.SQL()->SetText(Sql);
    fill.ExecSQL();
  }
  ~TBenchDatabaseFile() {
    Session().DeleteAlias(FAlias);
    Session().CloseDatabases();
    std::filesystem::remove(FPath);
  }
  TBenchDatabaseFile(const TBenchDatabaseFile&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  TBenchDatabaseFile& operator=(const TBenchDatabaseFile&) = delete;

 private:
  std::string FAlias;
  std::filesystem::path FPath;
};
