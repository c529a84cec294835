// Turning a query-by-example text into SQL: every row becomes a table in a FROM list under
// an alias of its own, example elements become the columns they bind and the equalities that
// join rows, and the rows an example element links are one statement.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <numeric>

#include "framework/SysUtils.h"
#include "framework/db/DBTypes.h"
#include "framework/db/DeclaredType.h"
#include "framework/db/EngineErrors.h"
#include "framework/db/Fields.h"
#include "framework/db/QBE.h"
#include "framework/db/QBEText.h"
#include "framework/db/SQLiteStatement.h"
#include "framework/db/TypedText.h"

namespace {

bool IsNumberText(const std::string& Text) {
  size_t i = Text.size() > 0 && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
  auto digits = [&] {
    size_t start = i;
    while (i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i]))) ++i;
    return i - start;
  };
  size_t count = digits();
  if (i < Text.size() && Text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count > 0 && i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) ++i;
    if (digits() == 0) return false;
  }
  return count > 0 && i == Text.size();
}

std::string TextLiteral(const std::string& Text) {
  std::string literal = "'";
  for (char c : Text) literal += c == '\'' ? std::string("''") : std::string(1, c);
  return literal + "'";
}

// ".." is any run of characters and "@" one character; LIKE's own wildcards are escaped.
std::string PatternLiteral(const std::string& Text) {
  std::string pattern;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text.compare(i, 2, "..") == 0) {
      pattern += '%';
      ++i;
    } else if (Text[i] == '@') {
      pattern += '_';
    } else {
      if (Text[i] == '%' || Text[i] == '_' || Text[i] == '\\') pattern += '\\';
      pattern += Text[i];
    }
  }
  return TextLiteral(pattern) + " ESCAPE '\\'";
}

bool IsEmpty(const TQBEEntry& Entry) {
  return Entry.Check == qcNone && Entry.Example.empty() && Entry.Alternatives.empty() &&
         !Entry.ChangeTo;
}

struct TRow {
  const TQBETable* Table = nullptr;
  const TQBETableInfo* Info = nullptr;
  const TQBERow* Row = nullptr;
  std::string Alias;
  // The table's column behind each field of the text.
  std::vector<size_t> Columns;
};

// Where an example element takes its value: a row's field.
struct TBinding {
  size_t Row = 0;
  size_t Field = 0;
};

class TQBETranslator {
 public:
  TQBETranslator(const TQBEText& Text, const TQBETableLookup& Lookup, const TQBEOptions& Options);
  TQBEPlan Plan();

 private:
  void BindExamples();
  void GroupRows();
  size_t GroupOf(size_t Row);
  const TQBEColumn& ColumnOf(size_t Row, size_t Field) const;
  std::string FieldExpr(size_t Row, size_t Field) const;
  const TBinding& BindingOf(const std::string& Example) const;
  std::string StoredValue(const TQBEOperand& Operand, size_t Row, size_t Field) const;
  TFieldType ComparedType(const TQBEOperand& Operand, size_t Row, size_t Field) const;
  std::string ConditionSql(const TQBECondition& Condition, size_t Row, size_t Field) const;
  std::string EntrySql(const TQBEEntry& Entry, size_t Row, size_t Field) const;
  std::string FromWhere(size_t Group) const;
  std::string AnswerSql(const std::vector<size_t>& Groups) const;
  std::string SelectOf(size_t Group, bool& Plus, std::string& Order) const;
  TQBEAction ActionOf(size_t Row) const;
  TQBEAction InsertOf(size_t Row) const;

  const TQBEOptions& FOptions;
  std::vector<TQBETableInfo> FInfos;
  std::vector<TRow> FRows;
  std::map<std::string, TBinding> FBindings;
  std::vector<size_t> FParent;
};

TQBETranslator::TQBETranslator(const TQBEText& Text, const TQBETableLookup& Lookup,
                               const TQBEOptions& Options)
    : FOptions(Options) {
  FInfos.reserve(Text.Tables.size());
  for (const TQBETable& table : Text.Tables) {
    FInfos.push_back(Lookup(table.Name));
    for (const TQBERow& row : table.Rows) {
      if (row.Action == qrNone && std::all_of(row.Entries.begin(), row.Entries.end(), IsEmpty))
        continue;
      FRows.push_back({&table,
                       &FInfos.back(),
                       &row,
                       "q" + IntToStr(static_cast<int64_t>(FRows.size() + 1)),
                       {}});
    }
  }
  for (TRow& row : FRows)
    for (const std::string& field : row.Table->Fields) {
      const auto& columns = row.Info->Columns;
      auto found = std::find_if(columns.begin(), columns.end(),
                                [&](const TQBEColumn& c) { return SameText(c.Name, field); });
      if (found == columns.end())
        QBEUnreadable("the table " + row.Table->Name + " has no field " + field);
      row.Columns.push_back(static_cast<size_t>(found - columns.begin()));
    }
  BindExamples();
  GroupRows();
}

// The first row (other than an insert row) naming an example element alone binds it.
void TQBETranslator::BindExamples() {
  for (size_t r = 0; r < FRows.size(); ++r) {
    if (FRows[r].Row->Action == qrInsert) continue;
    const auto& entries = FRows[r].Row->Entries;
    for (size_t f = 0; f < entries.size(); ++f)
      if (!entries[f].Example.empty()) FBindings.try_emplace(entries[f].Example, TBinding{r, f});
  }
}

size_t TQBETranslator::GroupOf(size_t Row) {
  while (FParent[Row] != Row) Row = FParent[Row] = FParent[FParent[Row]];
  return Row;
}

// Rows that share an example element answer one question together.
void TQBETranslator::GroupRows() {
  FParent.resize(FRows.size());
  std::iota(FParent.begin(), FParent.end(), size_t{0});
  auto link = [&](size_t Row, const std::string& Example) {
    FParent[GroupOf(Row)] = GroupOf(BindingOf(Example).Row);
  };
  for (size_t r = 0; r < FRows.size(); ++r)
    for (const TQBEEntry& entry : FRows[r].Row->Entries) {
      if (!entry.Example.empty()) link(r, entry.Example);
      if (entry.ChangeTo && entry.ChangeTo->Example) link(r, entry.ChangeTo->Text);
      for (const auto& alternative : entry.Alternatives)
        for (const TQBECondition& condition : alternative)
          if (condition.Value.Example) link(r, condition.Value.Text);
    }
  for (size_t r = 0; r < FRows.size(); ++r) FParent[r] = GroupOf(r);
}

const TBinding& TQBETranslator::BindingOf(const std::string& Example) const {
  auto found = FBindings.find(Example);
  if (found == FBindings.end())
    QBEUnreadable("the example element " + Example + " stands alone in no field of a query row");
  return found->second;
}

const TQBEColumn& TQBETranslator::ColumnOf(size_t Row, size_t Field) const {
  return FRows[Row].Info->Columns[FRows[Row].Columns[Field]];
}

std::string TQBETranslator::FieldExpr(size_t Row, size_t Field) const {
  return FRows[Row].Alias + "." + QuoteName(ColumnOf(Row, Field).Name);
}

TFieldType TypeOf(const TQBEColumn& Column) {
  return FieldDefOfDeclaredType(Column.Name, Column.DeclaredType).DataType;
}

bool IsDateOrTime(TFieldType Type) {
  return Type == ftDate || Type == ftTime || Type == ftDateTime || Type == ftTimeStamp;
}

bool IsNumericType(const TQBEColumn& Column) {
  switch (TypeOf(Column)) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return false;
  }
}

// What a date or time text holds: ftDate, ftTime or ftDateTime; ftUnknown when it is neither
// as the locale writes it nor as the file stores it (ISO-8601).
TFieldType ReadDateTime(const std::string& Text, TDateTime& Value) {
  TFieldType written = ftUnknown;
  if (TryTextToDateTime(Text, Value, &written)) return written;
  if (!TryIsoToDateTime(Text, Value)) return ftUnknown;
  if (Text.find(':') == std::string::npos) return ftDate;
  return Text.find('-') == std::string::npos ? ftTime : ftDateTime;
}

// A date, a time or both as the column stores them: the ISO text the dataset layer writes. A time
// for a date column, or a date for a time column, is refused rather than compared as something it
// is not.
std::string DateTimeLiteral(const std::string& Text, const TQBEColumn& Column, TFieldType Type) {
  TDateTime value = 0;
  const TFieldType written = ReadDateTime(Trim(Text), value);
  const bool fits = Type == ftDate   ? written == ftDate
                    : Type == ftTime ? written == ftTime
                                     : written == ftDate || written == ftDateTime;
  if (!fits)
    QBEUnsupported("\"" + Text + "\" is no " +
                   (Type == ftDate   ? "date"
                    : Type == ftTime ? "time"
                                     : "date and time") +
                   " for the field " + Column.Name);
  return TextLiteral(DateTimeToIso(value, Type));
}

// A Boolean column holds 0 and 1; it takes True and False (or their beginnings) and numbers,
// any but 0 being True, as the dataset reads them.
std::string BooleanLiteral(const std::string& Text, const TQBEColumn& Column) {
  if (IsNumberText(Text)) return std::strtod(Text.c_str(), nullptr) != 0 ? "1" : "0";
  const std::optional<Variant> value = ReadBooleanText(Text);
  if (!value || value->IsNull())
    QBEUnsupported("\"" + Text + "\" is no True or False for the field " + Column.Name);
  return value->AsBoolean() ? "1" : "0";
}

// A stored date, time or Boolean is compared as the dataset reads and shows it, whatever form
// it was stored in (ISO with a "T", a time without seconds, the text True, any number for
// True); the other columns as stored.
std::string ReadAs(const std::string& Sql, TFieldType Type) {
  const std::string type = ReadAsTypeName(Type);
  return type.empty() ? Sql : std::string(ReadAsFunction) + "(" + Sql + ", '" + type + "')";
}

// Two columns compared are both read as the first of them that has such a type.
TFieldType SharedReadType(const TQBEColumn& Column, const TQBEColumn& Other) {
  const TFieldType type = TypeOf(Column);
  return ReadAsTypeName(type).empty() ? TypeOf(Other) : type;
}

// A value is written as its column stores it: a number typed for a numeric (or untyped)
// column is a number, dates, times and Booleans are converted, anything else is text.
std::string TQBETranslator::StoredValue(const TQBEOperand& Operand, size_t Row,
                                        size_t Field) const {
  if (Operand.Example) {
    const TBinding& binding = BindingOf(Operand.Text);
    return FieldExpr(binding.Row, binding.Field);
  }
  const TQBEColumn& column = ColumnOf(Row, Field);
  const TFieldType type = TypeOf(column);
  if (IsDateOrTime(type)) return DateTimeLiteral(Operand.Text, column, type);
  if (type == ftBoolean) return BooleanLiteral(Operand.Text, column);
  const bool numeric = IsNumericType(column) || Trim(column.DeclaredType).empty();
  return !Operand.Quoted && numeric && IsNumberText(Operand.Text) ? Operand.Text
                                                                  : TextLiteral(Operand.Text);
}

// A condition compares a value (or an example element's field) with its field, both read
// as that field's type (the example's, where the field has none of those types).
TFieldType TQBETranslator::ComparedType(const TQBEOperand& Operand, size_t Row,
                                        size_t Field) const {
  const TQBEColumn& column = ColumnOf(Row, Field);
  if (!Operand.Example) return TypeOf(column);
  const TBinding& binding = BindingOf(Operand.Text);
  return SharedReadType(column, ColumnOf(binding.Row, binding.Field));
}

std::string TQBETranslator::ConditionSql(const TQBECondition& Condition, size_t Row,
                                         size_t Field) const {
  std::string field = FieldExpr(Row, Field);
  std::string sql;
  if (Condition.Kind == qkBlank) {
    sql = field + " IS NULL OR " + field + " = ''";
  } else if (Condition.Kind == qkLike) {
    if (Condition.Value.Example) QBEUnsupported("\"like\" takes a value, not an example element");
    const TFieldType type = TypeOf(ColumnOf(Row, Field));
    if (IsDateOrTime(type) || type == ftBoolean)
      QBEUnsupported("a pattern for the field " + ColumnOf(Row, Field).Name +
                     ", which holds no text");
    sql = field + " LIKE " + PatternLiteral(Condition.Value.Text);
  } else {
    if (FOptions.BlankAsZero && IsNumericType(ColumnOf(Row, Field)))
      field = "IFNULL(" + field + ", 0)";
    const TFieldType type = ComparedType(Condition.Value, Row, Field);
    sql = ReadAs(field, type) + " " + Condition.Op + " " +
          ReadAs(StoredValue(Condition.Value, Row, Field), type);
  }
  // "not" holds for a blank as well, whose comparisons are unknown.
  return Condition.Not ? "(" + sql + ") IS NOT 1" : "(" + sql + ")";
}

std::string TQBETranslator::EntrySql(const TQBEEntry& Entry, size_t Row, size_t Field) const {
  std::vector<std::string> parts;
  if (!Entry.Example.empty()) {
    const TBinding& binding = BindingOf(Entry.Example);
    if (binding.Row != Row || binding.Field != Field) {
      const TFieldType type =
          SharedReadType(ColumnOf(Row, Field), ColumnOf(binding.Row, binding.Field));
      parts.push_back(ReadAs(FieldExpr(Row, Field), type) + " = " +
                      ReadAs(FieldExpr(binding.Row, binding.Field), type));
    }
  }
  std::string alternatives;
  for (const auto& alternative : Entry.Alternatives) {
    std::string all;
    for (const TQBECondition& condition : alternative)
      all += (all.empty() ? "" : " AND ") + ConditionSql(condition, Row, Field);
    alternatives += (alternatives.empty() ? "" : " OR ") + all;
  }
  if (!alternatives.empty())
    parts.push_back(Entry.Alternatives.size() > 1 ? "(" + alternatives + ")" : alternatives);
  std::string sql;
  for (const std::string& part : parts) sql += (sql.empty() ? "" : " AND ") + part;
  return sql;
}

// The group's rows (insert rows aside) joined by their example elements and conditions.
std::string TQBETranslator::FromWhere(size_t Group) const {
  std::string from, where;
  for (size_t r = 0; r < FRows.size(); ++r) {
    if (FParent[r] != Group || FRows[r].Row->Action == qrInsert) continue;
    from +=
        (from.empty() ? " FROM " : ", ") + QuoteName(FRows[r].Info->Name) + " AS " + FRows[r].Alias;
    for (size_t f = 0; f < FRows[r].Row->Entries.size(); ++f) {
      std::string condition = EntrySql(FRows[r].Row->Entries[f], r, f);
      if (!condition.empty()) where += (where.empty() ? " WHERE " : " AND ") + condition;
    }
  }
  return from + where;
}

std::string TQBETranslator::SelectOf(size_t Group, bool& Plus, std::string& Order) const {
  std::string columns;
  int position = 0;
  Order.clear();
  for (size_t r = 0; r < FRows.size(); ++r) {
    if (FParent[r] != Group) continue;
    for (size_t f = 0; f < FRows[r].Row->Entries.size(); ++f) {
      const TQBECheck check = FRows[r].Row->Entries[f].Check;
      if (check == qcNone) continue;
      Plus = Plus || check == qcCheckPlus;
      columns +=
          (columns.empty() ? "" : ", ") + FieldExpr(r, f) + " AS " + QuoteName(ColumnOf(r, f).Name);
      Order += (Order.empty() ? "" : ", ") + IntToStr(++position) +
               (check == qcCheckDescending ? " DESC" : "");
    }
  }
  return "SELECT " + columns + FromWhere(Group);
}

// Each group answers its rows; groups not linked to each other give the union of their rows,
// which must have the same columns. Check marks keep distinct rows in order, CheckPlus all.
std::string TQBETranslator::AnswerSql(const std::vector<size_t>& Groups) const {
  bool plus = false;
  std::string order, firstOrder;
  std::vector<std::string> selects;
  for (size_t group : Groups) {
    selects.push_back(SelectOf(group, plus, order));
    if (selects.size() == 1) firstOrder = order;
    if (std::count(order.begin(), order.end(), ',') !=
        std::count(firstOrder.begin(), firstOrder.end(), ','))
      QBEUnsupported("rows that are not linked by example elements check different fields");
  }
  std::string sql;
  for (const std::string& select : selects) {
    std::string part = plus ? select : "SELECT DISTINCT" + select.substr(6);
    sql += (sql.empty() ? "" : plus ? " UNION ALL " : " UNION ") + part;
  }
  return plus ? sql : sql + " ORDER BY " + firstOrder;
}

TQBEAction TQBETranslator::InsertOf(size_t Row) const {
  TQBEAction action;
  action.Kind = qaInsert;
  action.Table = QuoteName(FRows[Row].Info->Name);
  std::string columns, values;
  const auto& entries = FRows[Row].Row->Entries;
  for (size_t f = 0; f < entries.size(); ++f) {
    const TQBEEntry& entry = entries[f];
    if (IsEmpty(entry)) continue;
    std::string value;
    if (!entry.Example.empty() && entry.Alternatives.empty()) {
      const TBinding& binding = BindingOf(entry.Example);
      value = FieldExpr(binding.Row, binding.Field);
    } else if (entry.Example.empty() && entry.Alternatives.size() == 1 &&
               entry.Alternatives[0].size() == 1 && entry.Alternatives[0][0].Kind == qkCompare &&
               entry.Alternatives[0][0].Op == "=" && !entry.Alternatives[0][0].Not) {
      value = StoredValue(entry.Alternatives[0][0].Value, Row, f);
    }
    if (value.empty() || entry.Check != qcNone || entry.ChangeTo)
      QBEUnsupported("an insert row takes a value or an example element in each field");
    columns += (columns.empty() ? "" : ", ") + QuoteName(ColumnOf(Row, f).Name);
    values += (values.empty() ? "" : ", ") + value;
  }
  if (columns.empty()) QBEUnreadable("an insert row of " + FRows[Row].Table->Name + " is empty");
  action.Sql = "INSERT INTO " + action.Table + " (" + columns + ") SELECT " + values +
               FromWhere(FParent[Row]);
  return action;
}

// A delete row deletes, a row with "changeto" entries changes, the rows its group finds.
TQBEAction TQBETranslator::ActionOf(size_t Row) const {
  if (FRows[Row].Row->Action == qrInsert) return InsertOf(Row);
  TQBEAction action;
  action.Table = QuoteName(FRows[Row].Info->Name);
  action.RowIds = "SELECT " + FRows[Row].Alias + ".rowid" + FromWhere(FParent[Row]);
  const std::string target = " WHERE rowid IN (" + action.RowIds + ")";
  if (FRows[Row].Row->Action == qrDelete) {
    action.Kind = qaDelete;
    action.Sql = "DELETE FROM " + action.Table + target;
    return action;
  }
  action.Kind = qaChange;
  std::string sets;
  const auto& entries = FRows[Row].Row->Entries;
  for (size_t f = 0; f < entries.size(); ++f) {
    if (!entries[f].ChangeTo) continue;
    const TQBEOperand& value = *entries[f].ChangeTo;
    std::string sql = StoredValue(value, Row, f);
    if (value.Example) {
      const TBinding& binding = BindingOf(value.Text);
      if (binding.Row != Row)
        QBEUnsupported("changeto takes a value or an example element of its own row");
      sql = QuoteName(ColumnOf(Row, binding.Field).Name);
    }
    sets += (sets.empty() ? "" : ", ") + QuoteName(ColumnOf(Row, f).Name) + " = " + sql;
  }
  action.Sql = "UPDATE " + action.Table + " SET " + sets + target;
  return action;
}

// A query either answers (every group checks fields) or acts (every group inserts, deletes or
// changes): both in one text, or a group doing neither, is no question this engine answers.
TQBEPlan TQBETranslator::Plan() {
  if (FRows.empty()) QBEUnsupported("a query without rows under its tables");
  std::vector<size_t> groups;
  std::map<size_t, std::pair<bool, bool>> kinds;  // checks, acts
  for (size_t r = 0; r < FRows.size(); ++r) {
    const TQBERow& row = *FRows[r].Row;
    const auto has = [&](auto Test) {
      return std::any_of(row.Entries.begin(), row.Entries.end(), Test);
    };
    const bool checks = has([](const TQBEEntry& e) { return e.Check != qcNone; });
    const bool changes = has([](const TQBEEntry& e) { return e.ChangeTo.has_value(); });
    if (row.Action != qrNone && (checks || changes))
      QBEUnsupported("check marks and changeto in an insert or delete row");
    if (!kinds.count(FParent[r])) groups.push_back(FParent[r]);
    auto& kind = kinds[FParent[r]];
    kind.first = kind.first || checks;
    kind.second = kind.second || changes || row.Action != qrNone;
  }
  const bool answers =
      std::any_of(kinds.begin(), kinds.end(), [](auto& k) { return k.second.first; });
  for (const auto& [group, kind] : kinds) {
    if (kind.first && kind.second) QBEUnsupported("a query that checks fields and changes tables");
    if (kind.first != answers || kind.second == answers)
      QBEUnsupported(
          "rows of " + FRows[group].Table->Name +
          (answers ? " linked to no checked field" : " that neither check nor change anything"));
  }
  TQBEPlan plan;
  if (answers) {
    plan.AnswerSql = AnswerSql(groups);
    return plan;
  }
  for (size_t r = 0; r < FRows.size(); ++r) {
    const TQBERow& row = *FRows[r].Row;
    if (row.Action != qrNone ||
        std::any_of(row.Entries.begin(), row.Entries.end(),
                    [](const TQBEEntry& e) { return e.ChangeTo.has_value(); }))
      plan.Actions.push_back(ActionOf(r));
  }
  // An auxiliary table holds the rows of one table.
  if (FOptions.AuxiliaryTables)
    for (const TQBEAction& action : plan.Actions)
      for (const TQBEAction& other : plan.Actions)
        if (other.Kind == action.Kind && other.Table != action.Table)
          QBEUnsupported("one action on two tables while auxiliary tables keep their rows");
  return plan;
}

}  // namespace

TQBEPlan TranslateQBE(const std::string& Text, const TQBETableLookup& Lookup,
                      const TQBEOptions& Options) {
  const TQBEText text = ParseQBEText(Text);
  return TQBETranslator(text, Lookup, Options).Plan();
}
