#pragma once
// Query by example on SQLite: a QBE text (QBEText.h) turned into SQL and run. The forms run:
// check marks (Check: distinct rows sorted up, CheckDescending: sorted down, CheckPlus: every
// row as found), conditions (a value, =, <>, <, >, <=, >=, "not", "blank", "like" and the
// patterns ".." and "@", "," joining conditions and "or" giving alternatives in one entry),
// example elements joining rows and tables, and the action rows "insert" and "delete" and
// entries with "changeto". Rows linked by example elements form one SELECT; unlinked groups of
// rows give the union of their answers. Any other form is refused (eeNotSupported).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCursorProvider;
class TDatabase;

struct TQBEOptions {
  // A blank number compares as zero in conditions.
  bool BlankAsZero = false;
  // An action query keeps the rows it inserted, deleted (as they were) and changed (as they
  // were) in the temporary tables Inserted, Deleted and Changed of the connection.
  bool AuxiliaryTables = true;
};

struct TQBEColumn {
  std::string Name;
  std::string DeclaredType;
};

struct TQBETableInfo {
  // The table's own name and columns.
  std::string Name;
  std::vector<TQBEColumn> Columns;
};

// The table a QBE text names ("customer.db" is customer); raises eeNoSuchTable.
using TQBETableLookup = std::function<TQBETableInfo(const std::string& TableName)>;

enum TQBEActionKind { qaInsert, qaDelete, qaChange };

struct TQBEAction {
  TQBEActionKind Kind = qaInsert;
  // The target table, quoted.
  std::string Table;
  // A delete's or change's SELECT of the target's rowids.
  std::string RowIds;
  std::string Sql;
};

struct TQBEPlan {
  // A query's SELECT; empty for an action query.
  std::string AnswerSql;
  std::vector<TQBEAction> Actions;
};

// Raises EDBEngineError: eeInvalidParameter for a text it cannot read (an unknown field, an
// example element without a value), eeNotSupported for a form it does not run.
TQBEPlan TranslateQBE(const std::string& Text, const TQBETableLookup& Lookup,
                      const TQBEOptions& Options);

// Runs an action plan in one transaction: all of it or nothing.
void RunQBEActions(TDatabase& Database, const TQBEPlan& Plan, const TQBEOptions& Options);
// The table a QBE text names, read from the database.
TQBETableInfo QBETableOf(TDatabase& Database, const std::string& TableName);
