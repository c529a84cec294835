// Index definitions read from PRAGMA index_list and index_xinfo.

#include "framework/db/IndexDefs.h"

#include "framework/SysUtils.h"
#include "framework/db/SQLiteStatement.h"

namespace {

// The column an INTEGER PRIMARY KEY names (the rowid's alias); -1 when the table has none.
int RowIdKeyColumn(sqlite3* Db, const std::string& Schema, const std::string& Table) {
  TSQLiteStatement info(Db,
                        "PRAGMA " + QuoteName(Schema) + ".table_info(" + QuoteName(Table) + ")");
  int column = -1, keyColumns = 0;
  for (int cid = 0; info.Step(); ++cid) {
    // Column 5 of table_info is the place in the primary key, counted from 1; 0 marks a column
    // outside it.
    if (info.ColumnInt64(5) == 0) continue;
    ++keyColumns;
    // Only the exact type INTEGER makes a rowid alias in SQLite; a key declared INT gets an
    // ordinary index, listed by index_list.
    if (SameText(Trim(info.ColumnText(2)), "INTEGER")) column = cid;
  }
  // A key of two or more columns is no rowid alias, even if one of them is INTEGER.
  return keyColumns == 1 ? column : -1;
}

TIndexDef ReadIndexKeys(sqlite3* Db, const std::string& Schema, const std::string& Name) {
  TIndexDef def;
  def.Name = Name;
  bool allNoCase = true, allDescending = true;
  TSQLiteStatement xinfo(Db,
                         "PRAGMA " + QuoteName(Schema) + ".index_xinfo(" + QuoteName(Name) + ")");
  while (xinfo.Step()) {
    if (xinfo.ColumnInt64(5) == 0) continue;  // the rowid SQLite appends
    int64_t cid = xinfo.ColumnInt64(1);
    TKeyColumn key{static_cast<int>(cid), SameText(xinfo.ColumnText(4), "NOCASE"),
                   xinfo.ColumnInt64(3) != 0};
    // Updated before expression keys are skipped, so they count too: a single key that differs
    // keeps the whole index from getting the option.
    allNoCase = allNoCase && key.NoCase;
    allDescending = allDescending && key.Descending;
    // SQLite gives an expression key a negative column number, as it has no table column to name.
    if (cid < 0) {
      def.Options.Include(ixExpression);
      continue;
    }
    def.Fields += (def.Fields.empty() ? "" : ";") + xinfo.ColumnText(2);
    def.Keys.push_back(key);
  }
  // For keys on a, lower(b), c the Fields text is "a;c", which would pass for the leading keys.
  // Without Keys, code that matches fields to the index finds nothing to use.
  if (def.Options.Contains(ixExpression)) def.Keys.clear();
  if (allNoCase) def.Options.Include(ixCaseInsensitive);
  if (allDescending) def.Options.Include(ixDescending);
  return def;
}

}  // namespace

std::vector<TIndexDef> ReadIndexDefs(sqlite3* Db, const std::string& Schema,
                                     const std::string& Table) {
  std::vector<TIndexDef> defs;
  int rowIdKey = RowIdKeyColumn(Db, Schema, Table);
  // This key has no entry in index_list, so its definition is built by hand, with the column as
  // its one ascending, case-sensitive key.
  if (rowIdKey >= 0) {
    TSQLiteStatement info(Db,
                          "PRAGMA " + QuoteName(Schema) + ".table_info(" + QuoteName(Table) + ")");
    for (int cid = 0; info.Step(); ++cid)
      if (cid == rowIdKey) defs.push_back({"", info.ColumnText(1), {ixPrimary, ixUnique}, {{cid}}});
  }
  TSQLiteStatement list(Db,
                        "PRAGMA " + QuoteName(Schema) + ".index_list(" + QuoteName(Table) + ")");
  std::vector<TIndexDef> indexes;
  while (list.Step()) {
    TIndexDef def = ReadIndexKeys(Db, Schema, list.ColumnText(1));
    if (list.ColumnInt64(2) != 0) def.Options.Include(ixUnique);
    // Origin "pk" marks the index SQLite made for a PRIMARY KEY clause. Its generated name is
    // dropped and it goes to the front, so an empty name finds it.
    if (list.ColumnText(3) == "pk") {
      def.Name.clear();
      def.Options.Include(ixPrimary);
      defs.insert(defs.begin(), def);
    } else {
      indexes.push_back(def);
    }
  }
  // index_list answers the newest index first; the definitions follow the order of creation.
  defs.insert(defs.end(), indexes.rbegin(), indexes.rend());
  return defs;
}

const TIndexDef* TIndexDefs::Find(const std::string& Name) const {
  // Searches only what Update has read; before that, or after Clear, the list is empty. The
  // pointer refers into FItems and must not be kept across Update or Clear.
  for (const TIndexDef& def : FItems)
    if (SameText(def.Name, Name)) return &def;
  return nullptr;
}
