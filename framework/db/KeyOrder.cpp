// Key comparison in SQLite's order.

#include "framework/db/KeyOrder.h"

#include <algorithm>

#include "framework/db/SQLiteStatement.h"

namespace {

int StorageClassRank(const Variant& Value) {
  if (Value.IsNull()) return 0;
  return Value.IsText() ? 2 : 1;
}

char FoldAsciiLetter(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

int CompareCollatedText(const std::string& A, const std::string& B, bool NoCase) {
  if (!NoCase) return A.compare(B);
  size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    auto a = static_cast<unsigned char>(FoldAsciiLetter(A[i]));
    auto b = static_cast<unsigned char>(FoldAsciiLetter(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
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
    int order = CompareSQLiteValues(Row[key.Column], Key[i], key.NoCase);
    if (order != 0) return key.Descending ? -order : order;
  }
  return 0;
}

std::string KeyOrderSql(const TKeyColumns& Keys, const std::vector<std::string>& KeySql) {
  std::string sql;
  for (size_t k = 0; k < Keys.size(); ++k) {
    const TKeyColumn& key = Keys[k];
    if (!sql.empty()) sql += ", ";
    sql += KeySql[k] + (key.NoCase ? " COLLATE NOCASE" : " COLLATE BINARY");
    if (key.Descending) sql += " DESC";
  }
  return sql;
}
