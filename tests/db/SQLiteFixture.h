#pragma once
// A SQLite file of its own for each test, under the alias "TESTDB", with a second connection
// of the test's own for changing the file behind the datasets' backs.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/db/DBTables.h"
#include "framework/db/Field.h"
#include "framework/db/Fields.h"

class SQLiteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("vz_db_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    FileName = (Folder / "test.sqlite").string();
    ASSERT_EQ(sqlite3_open(FileName.c_str(), &Db), SQLITE_OK);
    Session().AddAlias("TESTDB", FileName);
  }
  void TearDown() override {
    Session().DeleteAlias("TESTDB");
    Session().CloseDatabases();
    sqlite3_close(Db);
    std::filesystem::remove_all(Folder);
  }

  // The table Name of the test's file, open.
  std::unique_ptr<TTable> OpenTable(const std::string& Name) {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName(Name);
    table->Open();
    return table;
  }

  // Runs statements on the test's own connection.
  void Exec(const std::string& Sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << Sql;
  }
  // The first column of the first row of a query on the test's own connection, as text.
  std::string Scalar(const std::string& Sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Db, Sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << Sql;
    std::string value;
    if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
  }
  // A table customer(ID, Name, Price) of Rows rows: n, "Name n", n * 1.5.
  void MakeCustomers(int Rows) {
    Exec("CREATE TABLE customer (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Price FLOAT)");
    Exec("BEGIN");
    for (int n = 1; n <= Rows; ++n)
      Exec("INSERT INTO customer VALUES (" + std::to_string(n) + ", 'Name " + std::to_string(n) +
           "', " + std::to_string(n * 1.5) + ")");
    Exec("COMMIT");
  }

  std::filesystem::path Folder;
  std::string FileName;
  sqlite3* Db = nullptr;
};
