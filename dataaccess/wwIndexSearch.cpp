// Searches on a table's index as the lookup controls type into it, and switching a table's
// index without losing its record on a SQL server.

#include <optional>
#include <vector>

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Dialogs.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/Field.h"
#include "framework/db/FieldsMapToIndex.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwIntl.h"

namespace {

// The search options of the library's own table class, read by name; other tables have none.
struct TSearchOptions {
  bool NarrowSearch = false;
  bool SyncSQLByRange = false;
  int NarrowSearchUpperChar = 255;
};

// Default covers three cases alike: no property of that name, one that is not ordinal, and one
// without a getter, so callers need no check of their own.
int64_t OrdProp(TObject* Instance, const char* Name, int64_t Default) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  return info && info->IsOrdinal() && info->GetOrd ? info->GetOrd(Instance) : Default;
}

bool IsLibraryTable(const TTable* Table) {
  return ClassNameInherits(Table->ClassInfo(), "RovUrevu");
}

TSearchOptions SearchOptionsOf(TTable* Table) {
  TSearchOptions options;
  // A table of another class keeps the struct's defaults, which turn both narrowing and range
  // syncing off.
  if (!IsLibraryTable(Table)) return options;
  options.NarrowSearch = OrdProp(Table, "NarrowSearch", 0) != 0;
  options.SyncSQLByRange = OrdProp(Table, "SyncSQLByRange", 0) != 0;
  options.NarrowSearchUpperChar = static_cast<int>(OrdProp(Table, "NarrowSearchUpperChar", 255));
  return options;
}

// A table without a database object counts as not SQL based.
bool IsSQLBased(TTable* Table) { return Table->Database() && Table->Database()->IsSQLBased(); }

// Kinds of key text: a number or date the text must be, or text matched by its beginning.
bool TextFitsKey(TField* Key, const std::string& Text, bool& StringSearch) {
  StringSearch = false;
  switch (Key->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftDate:
    case ftTime:
    case ftDateTime:
    // Text that is no valid value of the key's type makes the caller give up before the table is
    // moved or its range changed.
    case ftTimeStamp: return IsValidTextForType(Key->DataType(), Text);
    default: StringSearch = true; return true;
  }
}

// The current record's values (as text) of index fields 0 to Count - 1, then Text.
std::vector<Variant> LeadingValues(TTable* Table, int Count, const std::string& Text) {
  std::vector<Variant> values;
  // The leading fields keep the current record's values, so typing into a later key field searches
  // among records that share them. With Count 2 and text "Sm" the result is {value 0, value 1,
  // "Sm"}.
  for (int i = 0; i < Count; ++i) values.push_back(Table->IndexFields(i)->AsString());
  values.push_back(Text);
  return values;
}

// The library's table clears its range its own way (a SQL table is reopened).
void ClearSearchRange(TTable* Table) {
  if (auto* table = dynamic_cast<RovUrevu*>(Table))
    table->ClearSearchRange();
  else
    Table->CancelRange();
}

void SetRangeFrom(TTable* Table, const std::vector<Variant>& Values) {
  if (auto* table = dynamic_cast<RovUrevu*>(Table))
    table->SetRangeFrom(Values);
  else
    Table->SetRange(Values, {});
}

// May return null when no definition has the current index name, so the result must be tested
// before use.
const TIndexDef* CurrentIndexDef(TTable* Table) {
  return Table->IndexDefs().Find(Table->IndexName());
}

// The order's first field compares ignoring case (a NOCASE key column).
bool IsFirstIndexCaseInsensitive(TTable* Table) {
  return Table->IndexFieldCount() > 0 &&
         FieldsMapToIndex(Table, Table->IndexFields(0)->FieldName(), false);
}

void NarrowToText(TTable* Table, TField* Key, const std::string& Text, bool StringSearch,
                  int UpperChar) {
  TwwBusyDataSet busy(Table);
  // A number or date is not matched by its beginning, so the range gets a start value only and no
  // padded upper end.
  if (!StringSearch) {
    SetRangeFrom(Table, {Text});
    return;
  }
  // With nothing typed there is no prefix to narrow to, so the full table is shown again.
  if (Text.empty()) {
    ClearSearchRange(Table);
    return;
  }
  // The upper bound is the text padded to the key's size with the upper character. For "Sm", size
  // 5 and character 255 the range runs from "Sm" to "Sm" plus three characters 255, which takes in
  // the keys beginning with "Sm". Text that already fills the key is its own upper bound.
  std::string upper = Text;
  if (static_cast<int>(upper.size()) < Key->Size())
    upper.append(static_cast<size_t>(Key->Size()) - upper.size(),
                 static_cast<char>(UpperChar & 0xFF));
  bool descending = false;
  // The definition is looked up when an index name is set or when no field names give the order.
  // An order given by field names alone is taken as ascending, as is one whose definition is not
  // found.
  if (!Table->IndexName().empty() || Table->IndexFieldNames().empty()) {
    const TIndexDef* def = CurrentIndexDef(Table);
    descending = def && def->Options.Contains(ixDescending);
  }
  // In a descending index the larger key comes first, so the padded text has to be the start of
  // the range and the typed text its end.
  if (descending)
    Table->SetRange({upper}, {Text});
  else
    Table->SetRange({Text}, {upper});
}

void RangeFromText(TTable* Table, const std::string& Text, int FieldIndex) {
  TwwBusyDataSet busy(Table);
  if (Text.empty()) {
    ClearSearchRange(Table);
    return;
  }
  // At most four key values are used, that is field indexes 0 to 3. For a higher index the table
  // stays where it is.
  if (FieldIndex <= 3) SetRangeFrom(Table, LeadingValues(Table, FieldIndex, Text));
}

void LocateText(TTable* Table, const std::string& Text, int FieldIndex) {
  TLocateOptions options{loPartialKey};
  if (IsFirstIndexCaseInsensitive(Table)) options.Include(loCaseInsensitive);
  // An empty text matches no particular record, so the search goes back to the top of the table.
  if (Text.empty()) {
    Table->First();
    return;
  }
  std::string names;
  // The names run through FieldIndex itself, which gives FieldIndex + 1 of them, the same count as
  // LeadingValues returns. Index 1 gives "A;B" for index fields A and B, against the current value
  // of A and the typed text.
  for (int i = 0; i <= FieldIndex; ++i) {
    if (Table->IndexFields(i)->IsNull()) return;
    names += (i ? ";" : "") + Table->IndexFields(i)->FieldName();
  }
  Table->Locate(names, LeadingValues(Table, FieldIndex, Text), options);
}

// Tells whether the record the search stopped at fits the text. Floats and currencies compare as
// numbers, so "1.50" matches 1.5; integers must equal the field's text in full; other types match
// by their beginning, ignoring case.
bool KeyMatches(TField* Key, const std::string& Text) {
  switch (Key->DataType()) {
    case ftFloat:
    case ftCurrency: {
      if (Text.empty()) return Key->Text().empty();
      double value = 0;
      const Variant key = Key->Value();
      return TryStrToFloat(Text, value) && key.IsNumeric() && value == key.AsFloat();
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return Text == Key->Text();
    default:
      // An empty text would be the beginning of every key, so it is ruled out first and counts as
      // no match.
      return !Text.empty() &&
             AnsiLowerCase(Key->Text()).compare(0, Text.size(), AnsiLowerCase(Text)) == 0;
  }
}

}  // namespace

// Checks the class, the index, the field number and the text in that order, and returns false
// before moving anything if one fails. Then one of four ways positions the table, and KeyMatches
// judges the record reached, since a nearest-key search can stop at a record that does not fit.
bool IncrementalIndexSearch(TDataSet* DataSet, const std::string& Text, int FieldIndex) {
  auto* table = dynamic_cast<TTable*>(DataSet);
  if (!table) return false;
  TSearchOptions options = SearchOptionsOf(table);
  if (table->IndexFieldCount() == 0) {
    MessageDlg("Table " + table->Name() + ": Table index not found", mtWarning, {mbOK});
    return false;
  }
  if (FieldIndex < 0 || FieldIndex >= table->IndexFieldCount()) return false;
  TField* key = table->IndexFields(FieldIndex);
  bool stringSearch = false;
  if (!TextFitsKey(key, Text, stringSearch)) return false;
  // The order of these tests is the precedence: narrowing wins over syncing by range, and both win
  // over the global choice of Locate. A detail table with a master source is not ranged here,
  // because its range serves the master link.
  if (options.NarrowSearch)
    NarrowToText(table, key, Text, stringSearch, options.NarrowSearchUpperChar);
  else if (IsSQLBased(table) && options.SyncSQLByRange && !table->MasterSource())
    RangeFromText(table, Text, FieldIndex);
  else if (GlobalIntl()->UseLocateMethodForSearch)
    LocateText(table, Text, FieldIndex);
  else if (FieldIndex <= 3)
    table->FindNearest(LeadingValues(table, FieldIndex, Text));
  return KeyMatches(key, Text);
}

void SwitchIndexKeepingRecord(TDataSet* DataSet, const TIndexDef& Def) {
  auto* table = dynamic_cast<TTable*>(DataSet);
  if (!table) return;
  // Tables of other classes have no SyncSQLByRange option to read, so on a SQL server they take
  // the range path.
  bool syncByRange = !IsLibraryTable(table) || SearchOptionsOf(table).SyncSQLByRange;
  if (!IsSQLBased(table) || !syncByRange) {
    // The table's new order starts at its first record; the record that was current stays so.
    const bool reorders = table->IndexName() != Def.Name || !table->IndexFieldNames().empty();
    // The bookmark must be taken before the index changes, while the table still stands on the
    // record to keep.
    const TBookmark place = table->GetBookmark();
    table->SetIndexName(Def.Name);
    if (reorders && !place.empty() && table->BookmarkValid(place)) table->GotoBookmark(place);
    return;
  }
  // The index is already in use, so closing and reopening the table would gain nothing.
  if (table->IndexName() == Def.Name) return;
  // The table is closed below: an edit under way is written first, and the range starts from
  // what was written.
  table->CheckBrowseMode();
  TwwBusyDataSet busy(table, false);
  std::vector<Variant> values;
  size_t start = 0;
  // Collects the current record's value for each field of the new index. "CustNo;OrderNo" is cut
  // at 0 to 6 and 7 to 14; start then becomes 15, past the size of 14, and the loop ends.
  while (start <= Def.Fields.size()) {
    size_t end = Def.Fields.find(';', start);
    if (end == std::string::npos) end = Def.Fields.size();
    values.push_back(table->FieldByName(Def.Fields.substr(start, end - start))->AsString());
    start = end + 1;
  }
  table->DisableControls();
  // Re-enables the controls on leaving the function, also when Open or SetRange throws; otherwise
  // they would stay frozen.
  struct TEnable {
    TTable* Table;
    ~TEnable() { Table->EnableControls(); }
  } enable{table};
  // The values were read above because the current record is gone once the table is closed.
  table->Close();
  table->SetIndexName(Def.Name);
  table->Open();
  // With a start and no end, the range begins at the key of the former record, so records ordered
  // before it are outside the range.
  table->SetRange(values, {});
}
