// FieldsMapToIndex: the fields against the key columns of the index in use.

#include "framework/db/FieldsMapToIndex.h"

#include <algorithm>
#include <vector>

#include "framework/SysUtils.h"
#include "framework/db/DBTables.h"
#include "framework/db/FieldNames.h"
#include "framework/db/IndexDefs.h"
#include "framework/db/SQLiteCursor.h"

namespace {

// Both kinds of current index, a named definition or a plain IndexFieldNames list, are reduced to
// these keys, so KeysMap has one form to test. The requested fields are first turned into table
// columns by ColumnsOf, since Column holds a column name.
struct TIndexKey {
  std::string Column;
  bool NoCase = false;
};
using TIndexKeys = std::vector<TIndexKey>;

TIndexKeys KeysOf(const TIndexDef& Def) {
  TIndexKeys keys;
  const std::vector<std::string> names = SplitFieldNames(Def.Fields);
  // An index with an expression key has an empty Keys list while Fields may still name its other
  // columns. The double bound then gives no keys, and KeysMap refuses every request.
  for (size_t i = 0; i < Def.Keys.size() && i < names.size(); ++i)
    keys.push_back({names[i], Def.Keys[i].NoCase});
  return keys;
}

// IndexFieldNames orders by its fields as they are (BINARY); else the index named IndexName.
TIndexKeys CurrentKeys(TTable& Table) {
  TIndexKeys keys;
  if (!Table.IndexFieldNames().empty()) {
    for (const std::string& name : SplitFieldNames(Table.IndexFieldNames()))
      keys.push_back({name, false});
    return keys;
  }
  // An empty IndexName finds the primary index, whose definition has an empty name. With no match
  // the empty key list makes KeysMap answer false.
  const TIndexDef* def = Table.IndexDefs().Find(Table.IndexName());
  return def ? KeysOf(*def) : keys;
}

// The cursor's columns behind the named fields; empty when one is not among them.
std::vector<std::string> ColumnsOf(const TSQLiteCursor& Cursor, const std::string& Fields) {
  std::vector<std::string> columns;
  const auto& defs = Cursor.FieldDefs();
  for (const std::string& name : SplitFieldNames(Fields)) {
    auto found = std::find_if(defs.begin(), defs.end(),
                              [&](const TFieldDef& d) { return SameText(d.Name, name); });
    if (found == defs.end()) return {};
    // FieldDefs and Columns run in parallel, so the position found in one picks the column in the
    // other.
    columns.push_back(Cursor.Columns()[static_cast<size_t>(found - defs.begin())]);
  }
  return columns;
}

bool KeysMap(const TIndexKeys& Keys, const std::vector<std::string>& Columns, bool CaseSensitive) {
  // Fewer fields than keys is fine: an index on A;B;C serves A or A;B, but not B or B;A.
  if (Columns.empty() || Columns.size() > Keys.size()) return false;
  for (size_t i = 0; i < Columns.size(); ++i)
    if (!SameText(Keys[i].Column, Columns[i]) || Keys[i].NoCase == CaseSensitive) return false;
  return true;
}

}  // namespace

bool FieldsMapToIndex(TDataSet* DataSet, const std::string& Fields, bool CaseSensitive) {
  auto* dataSet = dynamic_cast<TBDEDataSet*>(DataSet);
  auto* cursor = dataSet ? dynamic_cast<TSQLiteCursor*>(dataSet->Handle()) : nullptr;
  if (!cursor) return false;
  const std::vector<std::string> columns = ColumnsOf(*cursor, Fields);
  // A table answers for its current index alone, even if another of its indexes would fit.
  if (auto* table = dynamic_cast<TTable*>(DataSet))
    return KeysMap(CurrentKeys(*table), columns, CaseSensitive);
  for (const TIndexDef& def :
       ReadIndexDefs(cursor->Database().Handle(), cursor->Schema(), cursor->Table()))
    if (KeysMap(KeysOf(def), columns, CaseSensitive)) return true;
  return false;
}
