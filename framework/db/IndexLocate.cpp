// Locate along the leading key column of a table's order. A record matches as Locate compares
// (framework/db/DataSetSearch.cpp): a null key only nulls; a whole key numbers of its value
// and texts equal to its text; a partial key texts (and numbers' texts) that start with it;
// ignoring case, both sides lower-cased first. The order sorts nulls, then numbers, then texts
// by the column's collation, so each kind of match is one run that two binary searches find.

#include "framework/db/IndexLocate.h"

#include <algorithm>
#include <functional>
#include <string>

#include "framework/Exceptions.h"
#include "framework/db/KeyOrder.h"
#include "framework/db/SQLiteCursor.h"

namespace {

// Where a value stands against the target in ascending order: < 0 before, 0 in the run.
using TStanding = std::function<int(const Variant&)>;

TPositionRun RunWhere(TSQLiteCursor& Cursor, const TStanding& Standing) {
  const TKeyColumn& key = Cursor.KeyOrder().front();
  auto ordered = [&](const TRecordValues& Row) {
    const int order = Standing(Row[key.Column]);
    return key.Descending ? -order : order;
  };
  const int count = Cursor.RecordCount();
  const int first =
      Cursor.PartitionPoint(0, count, [&](const TRecordValues& Row) { return ordered(Row) < 0; });
  const int last = Cursor.PartitionPoint(
      first, count, [&](const TRecordValues& Row) { return ordered(Row) <= 0; });
  return {first, last};
}

TPositionRun ValueRun(TSQLiteCursor& Cursor, const Variant& Value, bool NoCase) {
  return RunWhere(Cursor, [&](const Variant& V) { return CompareSQLiteValues(V, Value, NoCase); });
}

// The texts that start with Prefix by the collation.
TPositionRun PrefixRun(TSQLiteCursor& Cursor, const std::string& Prefix, bool NoCase) {
  const Variant prefix(Prefix);
  return RunWhere(Cursor, [&](const Variant& V) {
    if (!V.IsText()) return CompareSQLiteValues(V, prefix, NoCase);
    return CompareSQLiteValues(Variant(V.AsString().substr(0, Prefix.size())), prefix, NoCase);
  });
}

// Numbers stand between the nulls and the texts: the first record past the nulls (past the
// texts when descending) tells whether there are any.
bool HoldsNumbers(TSQLiteCursor& Cursor) {
  const TKeyColumn& key = Cursor.KeyOrder().front();
  const int count = Cursor.RecordCount();
  const int next = Cursor.PartitionPoint(0, count, [&](const TRecordValues& Row) {
    return key.Descending ? Row[key.Column].IsText() : Row[key.Column].IsNull();
  });
  if (next == count) return false;
  TRecordValues row;
  TBookmark bookmark;
  Cursor.Fetch(next, row, bookmark);
  return row[key.Column].IsNumeric();
}

bool IsAsciiText(const std::string& Text) {
  return std::all_of(Text.begin(), Text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool HasAsciiLetter(const std::string& Text) {
  return std::any_of(Text.begin(), Text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Lower-casing maps two non-ASCII letters onto ASCII ones that NOCASE, folding ASCII only,
// sorts apart from them: the Kelvin sign onto "k", and the capital I with dot above onto "i"
// and a combining dot, which only a partial key ending in that "i" can match. A record holding
// one matches where the key has that letter, so only the key's part before it narrows the run.
size_t CaseBlindLength(const std::string& Text, bool Partial) {
  size_t length = std::min(Text.find_first_of("kK"), Text.size());
  if (Partial && !Text.empty() && (Text.back() == 'i' || Text.back() == 'I'))
    length = std::min(length, Text.size() - 1);
  return length;
}

// The run of the texts that match Text; nullopt when they need not lie together.
std::optional<TPositionRun> TextRun(TSQLiteCursor& Cursor, const std::string& Text, bool Partial,
                                    bool IgnoreCase) {
  const bool noCase = Cursor.KeyOrder().front().NoCase;
  // A key of ASCII characters other than letters matches the same texts ignoring case or not.
  if (!IgnoreCase || (IsAsciiText(Text) && !HasAsciiLetter(Text)))
    return Partial ? PrefixRun(Cursor, Text, noCase) : ValueRun(Cursor, Variant(Text), noCase);
  if (!noCase || !IsAsciiText(Text)) return std::nullopt;
  const size_t sure = CaseBlindLength(Text, Partial);
  if (sure < Text.size()) return PrefixRun(Cursor, Text.substr(0, sure), true);
  return Partial ? PrefixRun(Cursor, Text, true) : ValueRun(Cursor, Variant(Text), true);
}

std::optional<double> NumberOf(const Variant& Key) {
  try {
    return Key.AsFloat();
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

bool IsBlobType(TFieldType DataType) {
  return DataType == ftBlob || DataType == ftGraphic || DataType == ftOraBlob;
}

}  // namespace

std::optional<std::vector<TPositionRun>> LeadingKeyRuns(TSQLiteCursor& Cursor, const Variant& Key,
                                                        TLocateOptions Options) {
  if (Cursor.KeyOrder().empty()) return std::nullopt;
  const TKeyColumn& key = Cursor.KeyOrder().front();
  if (IsBlobType(Cursor.FieldDefs()[key.Column].DataType)) return std::nullopt;
  if (Key.IsNull()) return std::vector<TPositionRun>{ValueRun(Cursor, Key, key.NoCase)};
  const bool partial = Options.Contains(loPartialKey);
  if (partial && HoldsNumbers(Cursor)) return std::nullopt;
  const std::optional<TPositionRun> text =
      TextRun(Cursor, Key.AsString(), partial, Options.Contains(loCaseInsensitive));
  if (!text) return std::nullopt;
  std::vector<TPositionRun> runs{*text};
  if (!partial)
    if (const std::optional<double> number = NumberOf(Key))
      runs.push_back(ValueRun(Cursor, Variant(*number), key.NoCase));
  std::sort(runs.begin(), runs.end(),
            [](const TPositionRun& A, const TPositionRun& B) { return A.First < B.First; });
  return runs;
}
