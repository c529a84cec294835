#pragma once
// The indexes of a SQLite table as index definitions: name, key fields and options, read from
// the table's index list. An INTEGER PRIMARY KEY, which SQLite keeps as the rowid and lists
// as no index, is shown as the table's primary index.

#include <functional>
#include <string>
#include <vector>

#include "framework/Set.h"
#include "framework/db/KeyOrder.h"

struct sqlite3;

enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression };
using TIndexOptions = TSet<TIndexOption>;

struct TIndexDef {
  // Empty for the primary index.
  std::string Name;
  // The key columns, ";"-separated; an expression key has no name and is left out.
  std::string Fields;
  TIndexOptions Options;
  // The key columns in order; empty for an index with an expression key.
  TKeyColumns Keys;
};

// The indexes of Table in Schema, the primary one first.
std::vector<TIndexDef> ReadIndexDefs(sqlite3* Db, const std::string& Schema,
                                     const std::string& Table);

class TIndexDefs {
 public:
  explicit TIndexDefs(std::function<std::vector<TIndexDef>()> Reader)
      : FReader(std::move(Reader)) {}
  // Reads the definitions again.
  void Update() {
    FItems = FReader();
    FUpdated = true;
  }
  // Forgets the definitions: the next use reads them.
  void Clear() {
    FItems.clear();
    FUpdated = false;
  }
  bool Updated() const { return FUpdated; }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TIndexDef& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  // By name, ignoring case; nil when there is none.
  const TIndexDef* Find(const std::string& Name) const;

 private:
  std::function<std::vector<TIndexDef>()> FReader;
  std::vector<TIndexDef> FItems;
  bool FUpdated = false;
};
