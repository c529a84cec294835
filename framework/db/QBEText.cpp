// Reading a query-by-example text: its lines, the table blocks and the entries of their rows.

#include "framework/db/QBEText.h"

#include <algorithm>
#include <cctype>

#include "framework/SysUtils.h"
#include "framework/db/EngineErrors.h"

// Turns the text into tables, rows and entries in one pass over its lines. A line with bars either
// opens a table or adds a row to the table opened last, so a header must come before its rows.
// Each cell of a row is cut into tokens, loses a leading check mark, and is split at "or" and then
// at commas; every part that is not empty becomes an example element, a new value or a condition.
// Malformed text and forms that are not run are reported through separate errors.
void QBEUnreadable(const std::string& Detail) { EngineError(eeInvalidParameter, Detail); }
void QBEUnsupported(const std::string& Detail) { EngineError(eeNotSupported, Detail); }

namespace {

[[noreturn]] void Unsupported(const std::string& Form) {
  QBEUnsupported("the query-by-example form " + Form + " is not supported");
}

enum TTokenKind { tkWord, tkQuoted, tkOp, tkComma };

struct TToken {
  TTokenKind Kind;
  std::string Text;
};

bool IsOpChar(char C) { return C == '<' || C == '>' || C == '='; }

// Enters with i on the opening quote and leaves it just past the closing one. A backslash takes
// the next character as it is, so "a\"b" reads as a"b.
std::string QuotedText(const std::string& Text, size_t& i) {
  std::string value;
  for (++i; i < Text.size() && Text[i] != '"'; ++i) {
    if (Text[i] == '\\' && i + 1 < Text.size()) ++i;
    value += Text[i];
  }
  if (i >= Text.size()) QBEUnreadable("a quoted value is not closed: " + Text);
  ++i;
  return value;
}

std::vector<TToken> Tokens(const std::string& Text) {
  std::vector<TToken> tokens;
  size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '"') {
      tokens.push_back({tkQuoted, QuotedText(Text, i)});
    } else if (c == ',') {
      tokens.push_back({tkComma, ","});
      ++i;
    } else if (IsOpChar(c)) {
      // Two characters are tried before one, so "<=5" gives "<=" and "5", not "<", "=" and "5".
      const std::string pair = Text.substr(i, 2);
      const size_t length = pair == "<=" || pair == ">=" || pair == "<>" ? 2 : 1;
      tokens.push_back({tkOp, Text.substr(i, length)});
      i += length;
    } else {
      size_t end = i;
      // The first character is none of those that stop a word, so each word is at least one
      // character long and the outer loop moves on. Dots and "@" stay inside it: "10.." is one
      // word.
      while (end < Text.size() && !std::isspace(static_cast<unsigned char>(Text[end])) &&
             Text[end] != ',' && Text[end] != '"' && !IsOpChar(Text[end]))
        ++end;
      tokens.push_back({tkWord, Text.substr(i, end - i)});
      i = end;
    }
  }
  return tokens;
}

bool IsWord(const TToken& Token, const char* Word) {
  return Token.Kind == tkWord && SameText(Token.Text, Word);
}

bool IsExample(const TToken& Token) {
  // A lone underscore is an ordinary word, and a quoted "_x" is text.
  return Token.Kind == tkWord && Token.Text.size() > 1 && Token.Text[0] == '_';
}

// The operators and words of the language this engine does not run.
void RefuseUnsupportedWord(const TToken& Token) {
  static const char* const words[] = {
      "calc", "as", "count", "sum",     "average", "min",     "max",   "all",  "unique",
      "only", "no", "every", "exactly", "set",     "groupby", "today", "find", "checkgroup"};
  // Quoted, such a word is plain text: "sum" in quotes can be searched for.
  if (Token.Kind != tkWord) return;
  for (const char* word : words)
    if (SameText(Token.Text, word)) Unsupported("\"" + Token.Text + "\"");
}

// Reads everything from First on as one value: a quoted text, an example element, or unquoted
// words.
TQBEOperand Operand(const std::vector<TToken>& Tokens, size_t First, const std::string& Entry) {
  if (First >= Tokens.size()) QBEUnreadable("a value is missing in \"" + Entry + "\"");
  TQBEOperand operand;
  if (Tokens.size() - First == 1 && Tokens[First].Kind == tkQuoted) {
    operand.Text = Tokens[First].Text;
    operand.Quoted = true;
    return operand;
  }
  if (Tokens.size() - First == 1 && IsExample(Tokens[First])) {
    // Lower-cased here and in TakeSpecial, so _X in one cell and _x in another are the same
    // element.
    operand.Text = LowerCase(Tokens[First].Text);
    operand.Example = true;
    return operand;
  }
  for (size_t i = First; i < Tokens.size(); ++i) {
    // Several tokens must all be plain words. They are joined by one space whatever stood between
    // them; a quoted text, operator or example element among them is refused.
    if (Tokens[i].Kind != tkWord || IsExample(Tokens[i]))
      QBEUnreadable("\"" + Entry + "\" is no single value");
    operand.Text += (i > First ? " " : "") + Tokens[i].Text;
  }
  return operand;
}

// An unquoted value with ".." (any characters) or "@" (one character) is a pattern.
bool IsPattern(const TQBEOperand& Value) {
  // Quotes turn the wildcards off: "a@b" in quotes is compared as it stands.
  return !Value.Quoted && !Value.Example &&
         (Value.Text.find("..") != std::string::npos || Value.Text.find('@') != std::string::npos);
}

// Tokens must not be empty, which ParseQBEEntry sees to by skipping empty parts. It is a copy
// because a leading "not" is removed, after which the rest reads like any other condition.
TQBECondition Condition(std::vector<TToken> Tokens, const std::string& Entry) {
  TQBECondition condition;
  if (IsWord(Tokens[0], "not")) {
    condition.Not = true;
    Tokens.erase(Tokens.begin());
    if (Tokens.empty()) QBEUnreadable("\"not\" wants a condition in \"" + Entry + "\"");
  }
  // Only the leading word is tested: "count" is refused, but "head count" is a value.
  RefuseUnsupportedWord(Tokens[0]);
  // TakeSpecial has already taken a "changeto" that stands first in its part, unless the entry has
  // alternatives, so one that gets here follows "not" or stands beside "or".
  if (IsWord(Tokens[0], "changeto"))
    QBEUnreadable("\"changeto\" stands alone, not with \"not\" or \"or\": " + Entry);
  // Followed by more words, "blank" is the start of a value, as in "blank page".
  if (IsWord(Tokens[0], "blank") && Tokens.size() == 1) {
    condition.Kind = qkBlank;
  } else if (IsWord(Tokens[0], "like")) {
    condition.Kind = qkLike;
    condition.Value = Operand(Tokens, 1, Entry);
  } else if (Tokens[0].Kind == tkOp) {
    condition.Op = Tokens[0].Text;
    condition.Value = Operand(Tokens, 1, Entry);
  } else {
    condition.Value = Operand(Tokens, 0, Entry);
    // Wildcards make a pattern only where no operator is written; after "=" or ">" the value keeps
    // its dots as text.
    if (IsPattern(condition.Value)) condition.Kind = qkLike;
  }
  return condition;
}

// Splits at the tokens Separator holds for, dropping them.
template <typename F>
std::vector<std::vector<TToken>> SplitTokens(const std::vector<TToken>& Tokens, F Separator) {
  // Starts with one part, so n separators give n + 1 parts, some possibly empty, and no tokens
  // give one empty part.
  std::vector<std::vector<TToken>> parts(1);
  for (const TToken& token : Tokens) {
    if (Separator(token))
      parts.emplace_back();
    else
      parts.back().push_back(token);
  }
  return parts;
}

TQBECheck CheckOf(const TToken& Token) {
  if (IsWord(Token, "Check")) return qcCheck;
  if (IsWord(Token, "CheckPlus")) return qcCheckPlus;
  if (IsWord(Token, "CheckDescending")) return qcCheckDescending;
  return qcNone;
}

// A condition that is an example element alone binds the column; "changeto" a new value.
bool TakeSpecial(TQBEEntry& Entry, const std::vector<TToken>& Tokens, const std::string& Text) {
  // Returning true tells the caller that the part is used up and forms no condition.
  if (Tokens.size() == 1 && IsExample(Tokens[0])) {
    if (!Entry.Example.empty()) QBEUnreadable("two example elements in \"" + Text + "\"");
    Entry.Example = LowerCase(Tokens[0].Text);
    return true;
  }
  if (!IsWord(Tokens[0], "changeto")) return false;
  if (Entry.ChangeTo) QBEUnreadable("two changeto values in \"" + Text + "\"");
  Entry.ChangeTo = Operand(Tokens, 1, Text);
  return true;
}

}  // namespace

// "Check >5, <10 or 20" gives the check mark and two alternatives: the first holds >5 and <10
// together, the second 20.
TQBEEntry ParseQBEEntry(const std::string& Text) {
  TQBEEntry entry;
  std::vector<TToken> tokens = Tokens(Text);
  if (!tokens.empty()) entry.Check = CheckOf(tokens[0]);
  // A check mark counts only as the first token; later in the entry the same word is part of a
  // value.
  if (entry.Check != qcNone) tokens.erase(tokens.begin());
  const auto alternatives = SplitTokens(tokens, [](const TToken& t) { return IsWord(t, "or"); });
  for (const auto& alternative : alternatives) {
    std::vector<TQBECondition> conditions;
    for (const auto& part :
         SplitTokens(alternative, [](const TToken& t) { return t.Kind == tkComma; })) {
      // Stray commas are harmless: "5,," is the single condition 5.
      if (part.empty()) continue;
      // With "or" in the entry, an example element goes to Condition instead and becomes the value
      // of that alternative, since it cannot bind the column for one side only.
      if (alternatives.size() == 1 && TakeSpecial(entry, part, Text)) continue;
      conditions.push_back(Condition(part, Text));
    }
    // An entry without "or" may end up with no condition: an empty cell, or one with just a check
    // mark, an example element or a new value.
    if (!conditions.empty())
      entry.Alternatives.push_back(std::move(conditions));
    else if (alternatives.size() > 1)
      QBEUnreadable("\"or\" wants a condition on each side: " + Text);
  }
  return entry;
}

namespace {

// The cells of a row line between its bars; a bar inside quotes is text.
std::vector<std::string> Cells(const std::string& Line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < Line.size(); ++i) {
    const char c = Line[i];
    if (c == '"') quoted = !quoted;
    // Copies the backslash and, below, the character after it, so an escaped quote does not end
    // the quoted part. The backslash stays in the cell for QuotedText to resolve.
    if (quoted && c == '\\' && i + 1 < Line.size()) cells.back() += Line[i++];
    if (c == '|' && !quoted)
      cells.emplace_back();
    else
      cells.back() += Line[i];
  }
  // A closing bar leaves an empty last cell: "customer | Name | City |" splits into four and keeps
  // three. Only one is dropped, so a further empty cell still counts as an entry.
  if (cells.size() > 1 && Trim(cells.back()).empty()) cells.pop_back();
  return cells;
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The start may equal the size, which gives the empty line after a final line break; the next
  // start is then past the size and ends the loop.
  while (start <= Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TQBERow Row(const TQBETable& Table, const std::vector<std::string>& Cells, TQBERowAction Action) {
  // The first cell is the row's head, not an entry.
  if (Cells.size() - 1 > Table.Fields.size())
    QBEUnreadable("a row of " + Table.Name + " has more entries than the table has fields");
  TQBERow row;
  row.Action = Action;
  // A short row is filled up with empty entries, so that Entries and Fields match index by index.
  for (size_t i = 1; i <= Table.Fields.size(); ++i)
    row.Entries.push_back(i < Cells.size() ? ParseQBEEntry(Cells[i]) : TQBEEntry());
  return row;
}

// A line with bars: a table's header (its name and fields) or a row of the table above.
void ReadBarLine(TQBEText& Query, const std::string& Line) {
  const std::vector<std::string> cells = Cells(Line);
  const std::string head = Trim(cells[0]);
  TQBERowAction action = qrNone;
  if (SameText(head, "insert")) action = qrInsert;
  if (SameText(head, "delete")) action = qrDelete;
  if (SameText(head, "set") || SameText(head, "find")) Unsupported("\"" + head + "\"");
  // An empty head or an action word makes the line a row of the latest table; any other head names
  // a new table.
  if (head.empty() || action != qrNone) {
    if (Query.Tables.empty()) QBEUnreadable("a row stands before any table: " + Line);
    Query.Tables.back().Rows.push_back(Row(Query.Tables.back(), cells, action));
    return;
  }
  TQBETable table;
  table.Name = head;
  for (size_t i = 1; i < cells.size(); ++i) {
    table.Fields.push_back(Trim(cells[i]));
    if (table.Fields.back().empty()) QBEUnreadable("a field of " + head + " has no name");
  }
  Query.Tables.push_back(std::move(table));
}

}  // namespace

TQBEText ParseQBEText(const std::string& Text) {
  TQBEText query;
  bool begun = false;
  for (const std::string& raw : Lines(Text)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    if (!begun) {
      if (!SameText(line, "Query")) QBEUnreadable("a query text begins with the line Query");
      begun = true;
    } else if (SameText(line, "EndQuery")) {
      // Lines after EndQuery are not read. The end of the text closes the query as well.
      break;
    } else if (SameText(line.substr(0, 7), "ANSWER:")) {
      // The answer is the statement's cursor; the dataset keeps it as a table when asked.
    } else if (line.find('|') != std::string::npos) {
      ReadBarLine(query, raw);
    } else {
      Unsupported("\"" + line + "\"");
    }
  }
  // Reached without the opening line when the text is empty or holds only blank lines.
  if (!begun) QBEUnreadable("a query text begins with the line Query");
  return query;
}
