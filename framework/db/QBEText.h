#pragma once
// A query-by-example text as read, before it is turned into SQL: the tables it names, each
// with its field columns and rows of entries under them. An entry holds a check mark, an
// example element binding its column, conditions ("," joins them, "or" gives alternatives)
// and a "changeto" value. ParseQBEText raises EDBEngineError for a text it cannot read or
// a form it does not run (eeNotSupported, the detail naming the form).

#include <optional>
#include <string>
#include <vector>

// The engine's errors for a text it cannot read and for a form it does not run.
[[noreturn]] void QBEUnreadable(const std::string& Detail);
[[noreturn]] void QBEUnsupported(const std::string& Detail);

enum TQBECheck { qcNone, qcCheck, qcCheckPlus, qcCheckDescending };

// A value as typed (quoted or not), or an example element ("_name", kept lower-cased).
struct TQBEOperand {
  std::string Text;
  bool Quoted = false;
  bool Example = false;
};

enum TQBEConditionKind { qkCompare, qkBlank, qkLike };

struct TQBECondition {
  TQBEConditionKind Kind = qkCompare;
  bool Not = false;
  // "=", "<>", "<", ">", "<=" or ">=" for a comparison.
  std::string Op = "=";
  TQBEOperand Value;
};

struct TQBEEntry {
  TQBECheck Check = qcNone;
  // An example element standing alone: the column's value goes by that name.
  std::string Example;
  // Alternatives ("or"), each a list of conditions that must all hold (",").
  std::vector<std::vector<TQBECondition>> Alternatives;
  std::optional<TQBEOperand> ChangeTo;
};

enum TQBERowAction { qrNone, qrInsert, qrDelete };

struct TQBERow {
  TQBERowAction Action = qrNone;
  // One per field of the table (empty entries for cells left blank).
  std::vector<TQBEEntry> Entries;
};

struct TQBETable {
  std::string Name;
  std::vector<std::string> Fields;
  std::vector<TQBERow> Rows;
};

struct TQBEText {
  std::vector<TQBETable> Tables;
};

TQBEText ParseQBEText(const std::string& Text);
// One entry's text (the part of a row line between two "|").
TQBEEntry ParseQBEEntry(const std::string& Text);
