#pragma once
// A key column as other programs store it: the table keyed(ID, Kept) indexed by Kept, its rows
// written by SQL literals on the test's own connection, row n holding the n-th literal, and
// opened as a dataset in that index's order or in the table's own.

#include <memory>
#include <string>
#include <vector>

#include "tests/db/SQLiteFixture.h"

class StoredKeyFixture : public SQLiteFixture {
 protected:
  void MakeKeyed(const std::string& DeclaredType, const std::vector<std::string>& Stored) {
    Exec("CREATE TABLE keyed (ID INTEGER PRIMARY KEY, Kept " + DeclaredType + ")");
    Exec("CREATE INDEX byKept ON keyed (Kept)");
    for (size_t n = 0; n < Stored.size(); ++n)
      Exec("INSERT INTO keyed VALUES (" + std::to_string(n + 1) + ", " + Stored[n] + ")");
  }
  static std::unique_ptr<TTable> OpenKeyed(const std::string& IndexName) {
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName("TESTDB");
    table->SetTableName("keyed");
    table->SetIndexName(IndexName);
    table->Open();
    return table;
  }
  static std::vector<int64_t> Ids(TTable& Table) {
    std::vector<int64_t> ids;
    for (Table.First(); !Table.Eof(); Table.Next())
      ids.push_back(Table.FieldByName("ID")->AsInteger());
    return ids;
  }
  static int64_t CurrentId(TTable& Table) { return Table.FieldByName("ID")->AsInteger(); }
  // The rows left in the file, in ID order, each as "ID:" and its stored literal.
  std::string StoredRows() {
    return Scalar(
        "SELECT group_concat(ID || ':' || quote(Kept)) FROM (SELECT * FROM keyed "
        "ORDER BY ID)");
  }
  // What StoredRows answers for the rows of Stored whose IDs Kept lists.
  std::string StoredRowsOf(const std::vector<std::string>& Stored,
                           const std::vector<int64_t>& Kept) {
    std::string rows;
    for (int64_t id : Kept)
      rows += (rows.empty() ? "" : ",") + std::to_string(id) + ":" +
              Scalar("SELECT quote(" + Stored[static_cast<size_t>(id - 1)] + ")");
    return rows;
  }
};
