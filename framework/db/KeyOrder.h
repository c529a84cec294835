#pragma once
// The order of an index's key columns, as SQLite sorts them (ORDER BY with each column's
// collation and direction) and as the dataset compares keys in memory: the two agree, so a
// binary search on the cursor's rows lands where the order puts a key. The values compared are
// those the fields read, not the stored forms: where those differ, the rows are sorted here.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/db/Variant.h"

struct TKeyColumn {
  // The column's place among the cursor's columns.
  int Column = 0;
  // NOCASE folds the ASCII letters only, as SQLite does; any other collation sorts as BINARY.
  bool NoCase = false;
  bool Descending = false;
};
using TKeyColumns = std::vector<TKeyColumn>;

// SQLite's order of two values: null, then numbers by value, then text by the collation, then
// blobs; answers <0, 0 or >0.
int CompareSQLiteValues(const Variant& A, const Variant& B, bool NoCase);
// Compares the leading key columns of Row with Key, as many as Key holds, in the key order.
int CompareKeyPrefix(const TKeyColumns& Keys, const TRecordValues& Row, const TRecordValues& Key);
// The ORDER BY list of Keys over the named Columns, each with its collation and direction.
std::string KeyOrderSql(const TKeyColumns& Keys, const std::vector<std::string>& Columns);
// Puts Rows in the order of Keys, then of rowid, by the key values read with them (Values: a
// vector per key, in the order of Rows), unless they already are. SQLite sorts what is
// stored, and other programs store one value in forms a field reads alike (a date as ISO text
// and as a day number, True as -1 and 'true') but SQLite sorts apart.
void SortByReadKeys(const TKeyColumns& Keys, std::vector<int64_t>& Rows,
                    std::vector<std::vector<Variant>>& Values);
