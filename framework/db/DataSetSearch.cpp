// Finding records in TDataSet: bookmarks, Locate and Lookup. Positions and bookmarks are the
// cursor's; a search reads the cursor's rows without moving the window.

#include <algorithm>
#include <optional>

#include "framework/SysUtils.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "framework/db/TypedText.h"

namespace {

// A key of Locate, converted once for the records it is compared with: a null key matches
// nulls; a number matches numbers of its value unless the key is partial; texts (and numbers'
// texts) match its text, whole or at their start, lower-cased first when ignoring case.
class TLocateKey {
 public:
  TLocateKey(const Variant& Key, TLocateOptions Options)
      : FNull(Key.IsNull()),
        FPartial(Options.Contains(loPartialKey)),
        FIgnoreCase(Options.Contains(loCaseInsensitive)) {
    if (FNull) return;
    FText = FIgnoreCase ? AnsiLowerCase(Key.AsString()) : Key.AsString();
    try {
      FNumber = Key.AsFloat();
    } catch (const EConvertError&) {
      FNumber.reset();
    }
  }
  bool Matches(const Variant& Value) const {
    if (FNull || Value.IsNull()) return FNull && Value.IsNull();
    if (Value.IsNumeric() && !FPartial) return FNumber && Value.AsFloat() == *FNumber;
    const std::string text = FIgnoreCase ? AnsiLowerCase(Value.AsString()) : Value.AsString();
    return FPartial ? text.compare(0, FText.size(), FText) == 0 : text == FText;
  }

 private:
  bool FNull;
  bool FPartial;
  bool FIgnoreCase;
  std::string FText;
  std::optional<double> FNumber;
};

}  // namespace

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || FState == dsInsert || FRecordCount == 0) return TBookmark();
  return FBuffers[FActiveRecord].Bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  CheckBrowseMode();
  int position = Bookmark.empty() ? -1 : FCursor->PositionOf(Bookmark);
  if (position < 0) DatabaseError("Record not found");
  ShowRecord(position);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) {
  return Active() && !Bookmark.empty() && FCursor->PositionOf(Bookmark) >= 0;
}

std::vector<bool> TDataSet::RecordsExist(const std::vector<TBookmark>& Bookmarks) {
  if (!Active()) return std::vector<bool>(Bookmarks.size(), false);
  std::vector<bool> exists = FCursor->RowsExist(Bookmarks);
  for (size_t i = 0; i < Bookmarks.size(); ++i)
    if (Bookmarks[i].empty()) exists[i] = false;
  return exists;
}

int TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) {
  if (A == B) return 0;
  if (A.empty() || B.empty()) return A.empty() ? -1 : 1;
  int a = Active() ? FCursor->PositionOf(A) : -1;
  int b = Active() ? FCursor->PositionOf(B) : -1;
  if (a == b) return A < B ? -1 : 1;
  return a < b ? -1 : 1;
}

// Reads the record at Position for a search; the calculated-field pass runs only when one of
// Fields needs it, so a lookup field never looks up through its own dataset's search.
void TDataSet::ReadRow(TRecordBuffer& Row, int Position, const std::vector<TField*>& Fields) {
  bool calculated = std::any_of(Fields.begin(), Fields.end(),
                                [](const TField* f) { return f->FieldKind() != fkData; });
  if (calculated) {
    FetchRecord(Row, Position);
    return;
  }
  FCursor->Fetch(Position, Row.Values, Row.Bookmark);
  Row.Values.resize(FSlotCount);
}

// The position of the first record whose Fields hold Values; -1 when none does.
int TDataSet::FindRecord(const std::vector<TField*>& Fields, const std::vector<Variant>& Values,
                         TLocateOptions Options) {
  if (Fields.size() != Values.size())
    DatabaseError("Locate needs one value for each of its fields");
  // A key is taken as its field reads a value: "5/17/1980" finds the date, "t" and -1 find
  // the True ones.
  std::vector<Variant> read;
  for (size_t i = 0; i < Values.size(); ++i)
    read.push_back(ReadAsFieldType(Values[i], Fields[i]->DataType()));
  std::optional<std::vector<TPositionRun>> runs = LocateRuns(Fields, read, Options);
  if (!runs) runs = std::vector<TPositionRun>{{0, FCursor->RecordCount()}};
  std::vector<TLocateKey> keys;
  for (const Variant& value : read) keys.emplace_back(value, Options);
  auto matches = [&](const TRecordValues& Row) {
    for (size_t i = 0; i < Fields.size(); ++i)
      if (!keys[i].Matches(Row[Fields[i]->FSlot])) return false;
    return true;
  };
  const bool calculated = std::any_of(Fields.begin(), Fields.end(),
                                      [](const TField* f) { return f->FieldKind() != fkData; });
  std::vector<int> columns;
  for (const TField* field : Fields) columns.push_back(field->FSlot);
  TRecordBuffer row;
  for (const TPositionRun& run : *runs) {
    // Data fields are the cursor's columns, which it reads for the search alone.
    if (!calculated) {
      const int found = FCursor->FindPosition(run.First, run.Last, columns, matches);
      if (found >= 0) return found;
      continue;
    }
    for (int position = run.First; position < run.Last; ++position) {
      ReadRow(row, position, Fields);
      if (matches(row.Values)) return position;
    }
  }
  return -1;
}

std::optional<std::vector<TPositionRun>> TDataSet::LocateRuns(const std::vector<TField*>&,
                                                              const std::vector<Variant>&,
                                                              TLocateOptions) {
  return std::nullopt;
}

bool TDataSet::Locate(const std::string& KeyFields, const std::vector<Variant>& KeyValues,
                      TLocateOptions Options) {
  CheckBrowseMode();
  int position = FindRecord(FieldList(KeyFields), KeyValues, Options);
  if (position < 0) return false;
  ShowRecord(position);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  return true;
}

Variant TDataSet::Lookup(const std::string& KeyFields, const std::vector<Variant>& KeyValues,
                         const std::string& ResultField) {
  if (!Active()) return Variant();
  TField* result = FieldByName(ResultField);
  int position = FindRecord(FieldList(KeyFields), KeyValues, {});
  if (position < 0) return Variant();
  TRecordBuffer row;
  ReadRow(row, position, {result});
  return row.Values[result->FSlot];
}

void TDataSet::BeginSetKey() {
  CheckBrowseMode();
  FKeyBuffer.assign(static_cast<size_t>(FSlotCount), std::nullopt);
  SetState(dsSetKey);
  DataEvent(deDataSetChange);
}

void TDataSet::EndSetKey() {
  if (FState != dsSetKey) return;
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
}

std::optional<Variant> TDataSet::KeyValueOf(const TField* Field) const {
  if (Field->FSlot < 0 || static_cast<size_t>(Field->FSlot) >= FKeyBuffer.size())
    return std::nullopt;
  return FKeyBuffer[Field->FSlot];
}

void TDataSet::GotoPosition(int Position) {
  ShowRecord(Position);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
}
