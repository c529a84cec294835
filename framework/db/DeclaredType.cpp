// Declared SQLite column types read as field types.

#include "framework/db/DeclaredType.h"

#include <cstdlib>
#include <vector>

#include "framework/SysUtils.h"

namespace {

// The numbers between the parentheses of a declared type: "DECIMAL(10, 2)" gives 10 and 2.
std::vector<int> TypeArguments(const std::string& Type) {
  std::vector<int> numbers;
  size_t open = Type.find('(');
  if (open == std::string::npos) return numbers;
  size_t close = Type.find(')', open);
  // Without a closing parenthesis, the rest of the text counts as the arguments. In "DECIMAL(10,
  // 2)" the parentheses stand at 7 and 13, so 5 characters are taken: "10, 2".
  std::string inner =
      Type.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  size_t start = 0;
  // The <= lets an empty last part through, so "VARCHAR()" gives one 0 and not an empty list;
  // callers must test the number as well as the count.
  while (start <= inner.size()) {
    size_t comma = inner.find(',', start);
    if (comma == std::string::npos) comma = inner.size();
    numbers.push_back(StrToIntDef(Trim(inner.substr(start, comma - start)), 0));
    start = comma + 1;
  }
  return numbers;
}

// SQLite's own affinity rules, for type names the table above does not list.
TFieldType TypeByAffinity(const std::string& Type) {
  // The order decides: a name holding both "INT" and "CHAR" is an integer. The search heeds case,
  // so Type must already be in upper case.
  if (Type.find("INT") != std::string::npos) return ftLargeint;
  if (Type.find("CHAR") != std::string::npos || Type.find("CLOB") != std::string::npos ||
      Type.find("TEXT") != std::string::npos)
    return ftMemo;
  if (Type.find("BLOB") != std::string::npos) return ftBlob;
  return ftFloat;
}

}  // namespace

// The name before the parenthesis is compared whole with the listed names, and only an unlisted
// one goes to TypeByAffinity: "UNSIGNED BIG INT" matches none and becomes ftLargeint through its
// "INT".
TFieldDef FieldDefOfDeclaredType(const std::string& Name, const std::string& DeclaredType,
                                 bool AutoIncrement) {
  std::string type = UpperCase(Trim(DeclaredType));
  std::string base = Trim(type.substr(0, type.find('(')));
  std::vector<int> arguments = TypeArguments(type);
  TFieldDef def{Name, ftUnknown, 0};
  // Also taken when nothing stands before the parenthesis, as in "(10)".
  if (base.empty()) return def;
  if (base == "SMALLINT") {
    def.DataType = ftSmallint;
  } else if (base == "INTEGER" || base == "INT") {
    // AutoIncrement counts only for these two names; with any other declared type it is ignored.
    def.DataType = AutoIncrement ? ftAutoInc : ftInteger;
  } else if (base == "WORD") {
    def.DataType = ftWord;
  } else if (base == "BIGINT") {
    def.DataType = ftLargeint;
  } else if (base == "BOOLEAN" || base == "BOOL") {
    def.DataType = ftBoolean;
  } else if (base == "REAL" || base == "FLOAT" || base == "DOUBLE" || base == "DOUBLE PRECISION") {
    def.DataType = ftFloat;
  } else if (base == "CURRENCY" || base == "MONEY") {
    def.DataType = ftCurrency;
  } else if (base == "DECIMAL" || base == "NUMERIC") {
    def.DataType = ftBCD;
    // DECIMAL(10,2) gives Size 2 and DECIMAL(10) gives 0; the precision is not kept.
    def.Size = arguments.size() > 1 ? arguments[1] : 0;
  } else if (base == "DATE") {
    def.DataType = ftDate;
  } else if (base == "TIME") {
    def.DataType = ftTime;
  } else if (base == "DATETIME") {
    def.DataType = ftDateTime;
  } else if (base == "TIMESTAMP") {
    def.DataType = ftTimeStamp;
  } else if (base == "VARCHAR" || base == "CHAR" || base == "CHARACTER" || base == "NVARCHAR" ||
             base == "NCHAR") {
    def.DataType = ftString;
    // A CHAR without a length holds one character; a VARCHAR without one, up to 255.
    bool varying = base.find("VAR") != std::string::npos;
    // A length of zero, a negative one or one that is no number counts as missing: NVARCHAR(0)
    // gets 255, NCHAR(0) gets 1.
    def.Size = !arguments.empty() && arguments[0] > 0 ? arguments[0] : (varying ? 255 : 1);
  } else if (base == "TEXT" || base == "MEMO") {
    def.DataType = ftMemo;
  } else if (base == "BLOB") {
    def.DataType = ftBlob;
  } else if (base == "GRAPHIC") {
    def.DataType = ftGraphic;
  } else {
    def.DataType = TypeByAffinity(base);
  }
  return def;
}
