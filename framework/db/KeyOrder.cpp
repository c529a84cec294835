// Key comparison in SQLite's order.

#include "framework/db/KeyOrder.h"

#include <algorithm>
#include <numeric>

#include "framework/db/SQLiteStatement.h"

namespace {

// Compares two values by storage class first and by content within a class second.
// CompareSQLiteValues is the one place that decides this, and both the key prefix comparison and
// the sort of read rows call it, so they agree on the order; the ORDER BY text names the same
// collation and direction for SQLite. Keys apply in turn, the first difference decides, and a
// descending key turns the result round.
int StorageClassRank(const Variant& Value) {
  if (Value.IsNull()) return 0;
  return Value.IsText() ? 2 : 1;
}

char FoldAsciiLetter(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

int CompareCollatedText(const std::string& A, const std::string& B, bool NoCase) {
  if (!NoCase) return A.compare(B);
  size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    // Bytes compare unsigned, as std::string compares them: a UTF-8 byte of 0x80 or more as a
    // signed char would be negative and sort before the ASCII ones.
    auto a = static_cast<unsigned char>(FoldAsciiLetter(A[i]));
    auto b = static_cast<unsigned char>(FoldAsciiLetter(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // With the common part equal the shorter text comes first: "ab" stands before "ABC".
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace

int CompareSQLiteValues(const Variant& A, const Variant& B, bool NoCase) {
  int rankA = StorageClassRank(A), rankB = StorageClassRank(B);
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  if (rankA == 0) return 0;
  if (rankA == 2) return CompareCollatedText(A.AsString(), B.AsString(), NoCase);
  double a = A.AsFloat(), b = B.AsFloat();
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

int CompareKeyPrefix(const TKeyColumns& Keys, const TRecordValues& Row, const TRecordValues& Key) {
  size_t count = std::min(Keys.size(), Key.size());
  for (size_t i = 0; i < count; ++i) {
    const TKeyColumn& key = Keys[i];
    // Row is indexed by the key's column, Key by the key's place in the order.
    int order = CompareSQLiteValues(Row[key.Column], Key[i], key.NoCase);
    if (order != 0) return key.Descending ? -order : order;
  }
  return 0;
}

std::string KeyOrderSql(const TKeyColumns& Keys, const std::vector<std::string>& Columns) {
  std::string sql;
  for (const TKeyColumn& key : Keys) {
    if (!sql.empty()) sql += ", ";
    sql += QuoteName(Columns[key.Column]) + (key.NoCase ? " COLLATE NOCASE" : " COLLATE BINARY");
    if (key.Descending) sql += " DESC";
  }
  return sql;
}

// Checking the order costs a comparison a row; only rows out of it cost a sort.
void SortByReadKeys(const TKeyColumns& Keys, std::vector<int64_t>& Rows,
                    std::vector<std::vector<Variant>>& Values) {
  // Rowids break ties upwards even under a descending key. As rowids differ, no two rows are
  // equal, so the unstable std::sort has one possible result.
  auto before = [&](size_t A, size_t B) {
    for (size_t k = 0; k < Keys.size(); ++k) {
      const int order = CompareSQLiteValues(Values[k][A], Values[k][B], Keys[k].NoCase);
      if (order != 0) return Keys[k].Descending ? order > 0 : order < 0;
    }
    return Rows[A] < Rows[B];
  };
  bool sorted = true;
  for (size_t i = 1; i < Rows.size() && sorted; ++i) sorted = before(i - 1, i);
  if (sorted) return;
  // Sorts indexes, not rows, so that one permutation can be applied to Rows and to each vector of
  // Values; the comparison reads both, so they stay unmoved until the sort ends. Rows {7, 3, 5}
  // with keys {2, 1, 2} give the order {1, 2, 0} and so the rows {3, 5, 7}.
  std::vector<size_t> order(Rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), before);
  std::vector<int64_t> rows(Rows.size());
  for (size_t i = 0; i < order.size(); ++i) rows[i] = Rows[order[i]];
  Rows = std::move(rows);
  for (std::vector<Variant>& values : Values) {
    std::vector<Variant> sortedValues(values.size());
    for (size_t i = 0; i < order.size(); ++i) sortedValues[i] = std::move(values[order[i]]);
    values = std::move(sortedValues);
  }
}
