// Lookup fields of the dataset wrappers: the calculated-field pass that fills them from
// lookup tables, and the routines the grid and the lookup controls find those tables with.

#include "dataaccess/wwLookupFields.h"

#include <memory>

#include "dataaccess/wwDataSetConfig.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/db/Field.h"

namespace {

using TParts = std::vector<std::string>;

// Every piece between ";", the last always (an empty text gives one empty piece).
TParts SplitParts(const std::string& Text) {
  TParts parts;
  size_t start = 0;
  for (;;) {
    const size_t end = Text.find(';', start);
    // Without a further ";" end is npos, and the oversized length makes substr take the rest of
    // the text. "a;b;" therefore gives "a", "b" and an empty piece.
    parts.push_back(Text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Joins the parts from First up to but not including Last; the text is empty when First is not
// below Last.
std::string JoinParts(const TParts& Parts, size_t First, size_t Last) {
  std::string text;
  for (size_t i = First; i < Last; ++i) text += (i > First ? ";" : "") + Parts[i];
  return text;
}

// The links list may be absent or shorter than the fields list, and an entry without a partner
// then has an empty link. Index must not be negative.
std::string ListEntry(TStrings* List, int Index) {
  return List && Index < List->Count() ? List->Strings(Index) : std::string();
}

bool IsBlobField(const TField* Field) {
  return Field->DataType() == ftBlob || Field->DataType() == ftMemo ||
         Field->DataType() == ftGraphic;
}

// An entry needs its field, database, table and display field; a shorter one is left alone.
constexpr size_t MinEntryParts = 4;

// Turns a dataset of the wrong class into an exception instead of a null pointer, so callers can
// use the reference at once.
RovUrevu& AsLookupTable(TDataSet* Table) {
  auto* table = dynamic_cast<RovUrevu*>(Table);
  if (!table) throw EInvalidCast("Invalid class typecast");
  return *table;
}

// The index fields of an entry of 6 or more parts: parts 5 to the second-to-last.
std::string EntryIndexFields(const TParts& Entry) { return JoinParts(Entry, 5, Entry.size() - 1); }

// Database and table name must match exactly, the link only apart from case. Entries that agree in
// all three share one table, and with it one seek per pass.
RovUrevu* FindLookupTable(const TwwLookupTableList& Tables, const TParts& Entry,
                          const std::string& LinkEntry) {
  const std::string link = AnsiLowerCase(LinkEntry);
  for (RovUrevu* table : Tables)
    if (IsLookupTableFor(table, Entry) && AnsiLowerCase(table->FLinkEntry) == link) return table;
  return nullptr;
}

// A read-only table opened for the entry, owned by the wrapper; nil (and nothing left behind)
// when it cannot be opened.
RovUrevu* MakeLookupTable(TDataSet* DataSet, const TParts& Entry, const std::string& LinkEntry) {
  // Until release at the end the table belongs to this pointer, so a failed setting or opening
  // destroys it on the way out.
  std::unique_ptr<RovUrevu> table = std::make_unique<RovUrevu>(DataSet);
  try {
    table->SetDatabaseName(Entry[1]);
    table->SetTableName(HasStripExtensionFlag(Entry) ? TextBeforeDot(Entry[2]) : Entry[2]);
    // The entry's length decides how the index is found: four parts mean no index name, five give
    // the name directly, and six or more have it worked out from field names.
    if (Entry.size() < 6)
      table->SetIndexName(Entry.size() > 4 ? Entry[4] : std::string());
    else
      table->SetIndexName(table->IndexNameForFields(EntryIndexFields(Entry)));
    table->SetReadOnly(true);
    table->Open();
  } catch (const std::exception&) {
    return nullptr;
  }
  // A new table has not been positioned for the current record yet, so the pass that asked for it
  // must still seek.
  table->FLookupDone = false;
  table->FLinkEntry = LinkEntry;
  return table.release();
}

// The link's source fields (its even parts) must be fields of the dataset; the first that is
// not hides the lookup field.
bool SourceFieldsExist(TDataSet* DataSet, const TParts& Link, const std::string& FieldName) {
  for (size_t i = 0; i < Link.size(); i += 2) {
    if (HasFieldNamed(DataSet, Link[i])) continue;
    if (TField* field = DataSet->FindField(FieldName)) field->SetVisible(false);
    return false;
  }
  return true;
}

// The result is kept in FLookupFound because later entries that share the table copy from it
// without seeking again. The seeking flag is held only for the length of the seek.
bool SeekOnce(RovUrevu& Table, TDataSet* Source, const TParts& Link) {
  TFlagScope seeking(Table.FSeekingLookup);
  Table.FLookupFound = SeekLookupRecord(&Table, Source, Link);
  return Table.FLookupFound;
}

void CopyLookupText(TField* Field, RovUrevu& Table, const std::string& DisplayFieldName) {
  // A field stored in the dataset itself is never overwritten by a lookup.
  if (!Field || Field->FieldKind() == fkData) return;
  // When no record was found the field is blanked, as it would otherwise show text that does not
  // belong to the current record.
  TField* display = Table.FLookupFound ? Table.FindField(DisplayFieldName) : nullptr;
  if (!display)
    Field->SetAsString("");
  else
    Field->SetAsString(IsBlobField(display) ? display->AsString() : display->Text());
}

// The first LookupFields entry of the field, of at least MinParts parts; -1 when none.
int FindEntry(TStrings* LookupFields, const std::string& FieldName, size_t MinParts,
              TParts& Entry) {
  if (!LookupFields) return -1;
  for (int i = 0; i < LookupFields->Count(); ++i) {
    TParts parts = SplitParts(LookupFields->Strings(i));
    if (parts[0] != FieldName || parts.size() < MinParts) continue;
    Entry = std::move(parts);
    return i;
  }
  return -1;
}

}  // namespace

// The pass runs once for each record calculated. For every usable entry it finds or makes the
// lookup table, seeks the linked record unless an entry before it in this pass did so, and copies
// the display text into the field.
void CalcLookupFields(TDataSet* DataSet, TStrings* LookupFields, TStrings* LookupLinks,
                      TwwLookupTableList& LookupTables) {
  // The flags still stand from the previous record; without this reset the old lookup record would
  // be copied again.
  for (RovUrevu* table : LookupTables) table->FLookupDone = false;
  if (!LookupFields) return;
  for (int i = 0; i < LookupFields->Count(); ++i) {
    const TParts entry = SplitParts(LookupFields->Strings(i));
    if (entry.size() < MinEntryParts) continue;
    const std::string linkEntry = ListEntry(LookupLinks, i);
    RovUrevu* table = FindLookupTable(LookupTables, entry, linkEntry);
    if (!table) {
      table = MakeLookupTable(DataSet, entry, linkEntry);
      // The failed table was not added to the list, so the next pass tries to open it once more.
      if (!table) continue;
      LookupTables.push_back(table);
    } else if (!table->Active()) {
      // A table closed since the last pass is reopened in place. If that fails only this entry is
      // skipped, and the table stays in the list.
      try {
        table->Open();
      } catch (const std::exception&) {
        continue;
      }
    }
    const TParts link = SplitParts(linkEntry);
    if (!SourceFieldsExist(DataSet, link, entry[0])) return;
    // Two entries with the same database, table and link, such as a name and a city of one
    // customer, cost one seek: the first does it and the second only copies.
    if (!table->FLookupDone) SeekOnce(*table, DataSet, link);
    CopyLookupText(DataSet->FindField(entry[0]), *table, entry[3]);
    table->FLookupDone = true;
  }
}

bool SeekLookupRecord(TDataSet* Table, TDataSet* Source, const std::vector<std::string>& Link) {
  RovUrevu& table = AsLookupTable(Table);
  // Without index fields there is no key to search, so the value of the first source field is
  // located in the first lookup field, and further pairs are not used.
  if (table.IndexFieldCount() == 0) {
    if (Link.size() < 2) return false;
    TField* source = Source->FindField(Link[0]);
    return table.LocateValue(source ? source->AsString() : std::string(), Link[1], 0, false);
  }
  // Parts must come in pairs, at most six of them. An empty link splits into one empty part and is
  // refused here as odd.
  if (Link.size() % 2 != 0 || Link.size() > 12) return false;
  std::vector<Variant> values;
  // Only the source fields, parts 0, 2, 4 and so on, are read. Their values are matched to the
  // index fields by position, so the link must list its pairs in the order of the index.
  // FieldByName raises an exception for a missing field, which is why callers check the source
  // fields first.
  for (size_t i = 0; i < Link.size(); i += 2)
    values.emplace_back(Source->FieldByName(Link[i])->AsString());
  return table.FindKeyOrRange(values);
}

bool SyncLookupTable(TDataSet* DataSet, TDataSet* LookupTable, const std::string& FieldName,
                     std::string& FirstLinkField) {
  RovUrevu& table = AsLookupTable(LookupTable);
  TStrings* lookupFields = GetLookupFieldsList(DataSet);
  TStrings* lookupLinks = GetLookupLinksList(DataSet);
  // Pruning comes before the search below because it can shift entries, and the index found is
  // also used to pick the link.
  PruneMissingFieldEntries(DataSet, lookupFields, lookupLinks, GetControlTypeList(DataSet));
  if (!lookupFields) return false;
  int index = -1;
  TParts entry;
  for (int i = 0; i < lookupFields->Count() && index < 0; ++i) {
    entry = SplitParts(lookupFields->Strings(i));
    // Field names compare without case here, unlike in FindEntry.
    if (entry.size() >= MinEntryParts && AnsiUpperCase(entry[0]) == AnsiUpperCase(FieldName))
      index = i;
  }
  if (index < 0) return false;
  // The extension and case are ignored, so "CUST.DB" and "cust" count as the same table. The index
  // is changed only then, since the entry's index belongs to the entry's table.
  if (AnsiUpperCase(TextBeforeDot(table.TableName())) == AnsiUpperCase(TextBeforeDot(entry[2]))) {
    if (entry.size() < 6) {
      const std::string indexName = entry.size() > 4 ? entry[4] : std::string();
      if (table.IndexName() != indexName) table.SetIndexName(indexName);
    } else {
      // The flag is raised just while the index is being chosen and falls back when this block
      // ends.
      TFlagScope ignoresMaster(table.FIndexIgnoresMaster);
      table.UseIndexForFields(EntryIndexFields(entry));
    }
  }
  const TParts link = SplitParts(ListEntry(lookupLinks, index));
  if (!SourceFieldsExist(DataSet, link, entry[0])) return false;
  // The link has at least one part even when its text is empty, so this element exists.
  FirstLinkField = link[0];
  return SeekLookupRecord(&table, DataSet, link);
}

// DisplayField starts as the field itself, which is what the caller gets when no lookup applies.
// Once the display field is known it stays set, even if the final seek finds no record and the
// result is false.
bool wwGetLinkedLookupText(TField* Field, std::string& KeyText, TField*& DisplayField) {
  DisplayField = Field;
  if (!Field || !Field->DataSet()) return false;
  TDataSet* dataSet = Field->DataSet();
  TwwLookupTableList* tables = GetLookupTableList(dataSet);
  if (!tables) return false;
  TParts entry;
  const int index = FindEntry(GetLookupFieldsList(dataSet), Field->FieldName(), 5, entry);
  if (index < 0) return false;
  // The table is matched as the pass made it, the "N" flag's shortened name included.
  const std::string linkEntry = ListEntry(GetLookupLinksList(dataSet), index);
  RovUrevu* table = FindLookupTable(*tables, entry, linkEntry);
  if (!table || !table->Active()) return false;
  TField* display = table->FindField(entry[3]);
  if (!display) return false;
  DisplayField = display;
  TField* key = dataSet->FindField(SplitParts(linkEntry)[0]);
  KeyText = key ? key->AsString() : std::string();
  return table->FindKeyOrRange({Variant(KeyText)});
}

// A null field, or one without a dataset, leaves the four outputs untouched. A field without a
// lookup entry reports the dataset's own database and clears the other three.
void GetLookupFieldInfo(TField* Field, std::string& DatabaseName, std::string& TableName,
                        std::string& LinkEntry, std::string& DisplayField) {
  if (!Field || !Field->DataSet()) return;
  TDataSet* dataSet = Field->DataSet();
  TParts entry;
  const int index = FindEntry(GetLookupFieldsList(dataSet), Field->FieldName(), 5, entry);
  if (index < 0) {
    GetDatabaseNameProp(dataSet, DatabaseName);
    TableName.clear();
    LinkEntry.clear();
    DisplayField.clear();
    return;
  }
  DatabaseName = entry[1];
  TableName = entry[2];
  DisplayField = entry[3];
  LinkEntry = ListEntry(GetLookupLinksList(dataSet), index);
}

void GetLookupLinkEntry(TDataSet* DataSet, const std::string& FieldName, std::string& LinkEntry) {
  LinkEntry.clear();
  TStrings* links = GetLookupLinksList(DataSet);
  if (!links) return;
  TParts entry;
  // One part is enough here, because only the entry's position is needed to pick its link.
  const int index = FindEntry(GetLookupFieldsList(DataSet), FieldName, 1, entry);
  if (index >= 0) LinkEntry = ListEntry(links, index);
}

void GetLookupDisplayFieldName(TDataSet* DataSet, const std::string& FieldName,
                               std::string& DisplayField) {
  DisplayField.clear();
  TParts entry;
  if (FindEntry(GetLookupFieldsList(DataSet), FieldName, MinEntryParts, entry) >= 0)
    DisplayField = entry[3];
}

// The pointer leads into the dataset's own configuration, so it must not be kept longer than the
// dataset lives.
TwwLookupTableList* GetLookupTableList(TDataSet* DataSet) {
  auto* config = dynamic_cast<TwwDataSetConfig*>(DataSet);
  return config ? &config->FLookupTableList : nullptr;
}

// Cuts at the first dot: "cust.db" gives "cust". Without a dot find returns npos and the whole
// text comes back.
std::string TextBeforeDot(const std::string& Text) { return Text.substr(0, Text.find('.')); }

// Six parts are required so that a five-part entry whose index is named "N" is not mistaken for a
// flagged one.
bool HasStripExtensionFlag(const std::vector<std::string>& Entry) {
  return Entry.size() >= 6 && Entry.back() == "N";
}

// The name is shortened just as MakeLookupTable shortens it. If the two differed, a table would
// not be found again and each pass would open another.
bool IsLookupTableFor(const RovUrevu* Table, const std::vector<std::string>& Entry) {
  if (Entry.size() < 3) return false;
  const std::string tableName = HasStripExtensionFlag(Entry) ? TextBeforeDot(Entry[2]) : Entry[2];
  return Table->DatabaseName() == Entry[1] && Table->TableName() == tableName;
}
