// The lookup list and the combo's pop-up grid: the lookup source, the roles of the
// lookup-table fields, the value state, the highlighted row and the pop-up window.

#include "dataaccess/wwDBLookupList.h"

#include <algorithm>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwLookupFields.h"
#include "dataaccess/wwTable.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/WindowBorder.h"
#include "framework/db/DBActns.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwGridColumn.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// Part Index (0-based) of a ";" list; empty past the last.
std::string PartOf(const std::string& List, size_t Index) {
  const std::vector<std::string> parts = SplitEntry(List, ';');
  return Index < parts.size() ? parts[Index] : std::string();
}

struct TKeyPair {
  std::string Key;        // field of the edited dataset
  std::string LookupKey;  // field of the lookup table
};

// A lookup field pairs its KeyFields with its LookupKeyFields; a calculated lookup data field
// takes its pairs (source field, lookup-table field) from its link entry.
std::vector<TKeyPair> LookupKeyPairs(TDataSet* Edited, TField* Field) {
  std::vector<TKeyPair> pairs;
  if (Field->Lookup()) {
    const std::vector<std::string> keys = SplitEntry(Field->KeyFields, ';');
    const std::vector<std::string> lookupKeys = SplitEntry(Field->LookupKeyFields, ';');
    // Lists of unequal length are paired up to the shorter one. A lookup field does not fall back
    // to the link entry, even when this leaves no pairs.
    for (size_t i = 0; i < std::min(keys.size(), lookupKeys.size()); ++i)
      pairs.push_back({keys[i], lookupKeys[i]});
    return pairs;
  }
  std::string link;
  GetLookupLinkEntry(Edited, Field->FieldName(), link);
  const std::vector<std::string> parts = SplitEntry(link, ';');
  // The link alternates source and target: "CustNo;Id;Region;Area" gives CustNo with Id and Region
  // with Area. The first pair with an empty or absent half ends the list.
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty() && !parts[i + 1].empty(); i += 2)
    pairs.push_back({parts[i], parts[i + 1]});
  return pairs;
}

// The record whose lookup keys all hold the edited record's keys.
bool LocateAllKeys(TDataSet* Table, TDataSet* Edited, const std::vector<TKeyPair>& Pairs) {
  std::string lookupKeys;
  std::vector<Variant> values;
  for (const TKeyPair& pair : Pairs) {
    // Names and values grow in step, because Locate matches them by position: "Id;Area" goes with
    // the values of CustNo and Region.
    lookupKeys += (lookupKeys.empty() ? "" : ";") + pair.LookupKey;
    values.emplace_back(Edited->FieldByName(pair.Key)->AsString());
  }
  return Table->Locate(lookupKeys, values, {});
}

}  // namespace

// ----- TwwDBLookupList -----

TwwDBLookupList::TwwDBLookupList(TComponent* AOwner)
    : TwwCustomDBGrid(AOwner), FListDataLink(std::make_unique<TFieldDataLink>()) {
  // Two links meet in this class: FListDataLink carries the field being edited, while
  // FLookupSource feeds the grid with the rows to choose from. The value travels between them as
  // text in FLookupValue.
  FListDataLink->Control = this;
  FListDataLink->OnDataChange = [this](TObject*) { ListFieldDataChanged(); };
  FListDataLink->OnUpdateData = [this](TObject*) { ListFieldUpdateData(); };
  FListDataLink->OnActiveChange = [this](TObject*) { ListFieldActiveChanged(); };
  SetWriteBackWidths(false);
  // The base version is called by name, because this class's own SetOptions takes the list's
  // options and not the grid's.
  TwwCustomDBGrid::SetOptions({dgRowSelect, dgRowLinesDisableFixed});
  SetFixedCols(0);
  SetFixedRows(0);
  SetWidth(121);
  SetHeight(97);
  FLookupSource = new TDataSource(this);
  SetGridDataSource(FLookupSource);
  // Comes last, as it reads the lookup source and the data link set up above.
  RelinkLookupTable();
}

TwwDBLookupList::~TwwDBLookupList() {
  // The handler is taken off first, so that tearing down the link cannot call back into a list
  // that is being destroyed. After the reset DataSource and Notification see a null link and do
  // nothing with it.
  FListDataLink->OnDataChange = nullptr;
  FListDataLink.reset();
}

void TwwDBLookupList::Loaded() {
  TwwCustomDBGrid::Loaded();
  // Changes that arrive during loading are ignored by ListFieldDataChanged, so the field's value
  // is taken here.
  ListFieldDataChanged();
}

void TwwDBLookupList::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomDBGrid::Notification(AComponent, Operation);
  if (Operation == opRemove && FListDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TwwDBLookupList::CreateWnd() {
  TwwCustomDBGrid::CreateWnd();
  // The record of a value is not sought until the window handle exists, so the value is applied
  // again now that it does.
  ListFieldDataChanged();
}

bool TwwDBLookupList::IsLoading() const { return ComponentState().Contains(csLoading); }

// ----- Properties -----

TDataSource* TwwDBLookupList::DataSource() const {
  return FListDataLink ? FListDataLink->DataSource() : nullptr;
}

// The edited field and the rows must come from different datasets, or picking a row would move the
// very record being edited. A second source on the same table counts as shared; a null source does
// not.
bool TwwDBLookupList::SharesLookupSource(TDataSource* Source) const {
  return Source &&
         (Source == FLookupSource || (Source->DataSet() && Source->DataSet() == LookupTable()));
}

void TwwDBLookupList::SetDataSource(TDataSource* Value) {
  // Refused before the link is touched, so the list keeps the source it had.
  if (SharesLookupSource(Value)) throw EInvalidOperation(DuplicateLookupSourceMessage);
  FListDataLink->SetDataSource(Value);
  // A source owned by another form would otherwise be destroyed without Notification hearing of
  // it, leaving the link with a dangling pointer.
  if (Value) Value->FreeNotification(this);
}

const std::string& TwwDBLookupList::DataField() const { return FListDataLink->FieldName(); }

void TwwDBLookupList::SetDataField(const std::string& Value) { FListDataLink->SetFieldName(Value); }

bool TwwDBLookupList::ReadOnly() const { return FListDataLink->ReadOnly(); }

void TwwDBLookupList::SetReadOnly(bool Value) { FListDataLink->SetReadOnly(Value); }

TDataSet* TwwDBLookupList::LookupTable() const {
  return FLookupSource ? FLookupSource->DataSet() : nullptr;
}

void TwwDBLookupList::SetLookupTable(TDataSet* Value) {
  // The same rule as in SetDataSource, kept from the side of the lookup table.
  TDataSource* own = DataSource();
  if ((own && own->DataSet() == Value) ||
      (Value && FListDataLink->DataSource() && FListDataLink->DataSet() == Value))
    throw EInvalidOperation(DuplicateLookupSourceMessage);
  FLookupSource->SetDataSet(Value);
  RelinkLookupTable();
}

void TwwDBLookupList::SetLookupField(const std::string& Value) {
  if (Value == FLookupField) return;
  FLookupField = Value;
  RelinkLookupTable();
}

void TwwDBLookupList::SetOptions(TwwDBLookupListOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  TwwDBGridOptions grid = {dgRowSelect, dgRowLinesDisableFixed};
  if (Value.Contains(loColLines)) grid.Include(dgColLines);
  if (Value.Contains(loRowLines)) grid.Include(dgRowLines);
  if (Value.Contains(loTitles)) grid.Include(dgTitles);
  // With a title row, data row 0 is grid row 1. IsHighlightCell uses this offset to compare the
  // two, and AssignValue uses it to recognise the first data row.
  FFirstDataRow = Value.Contains(loTitles) ? 1 : 0;
  TwwCustomDBGrid::SetOptions(grid);
}

int TwwDBLookupList::LinkRecordCount() const { return DataLink()->RecordCount(); }

void TwwDBLookupList::RelinkLookupTable() {
  // The roles come first, as the value is found through them. A missing value field raises here,
  // before the layout and the held values change.
  BuildFieldRoles(true);
  RebuildLayout();
  // The held values belong to the former table or field. Left in place, one equal to the field's
  // value would make AssignValue return without looking for it in the new table.
  FLookupValue.clear();
  FLookupValue2.clear();
  FLookupValue3.clear();
  ListFieldDataChanged();
}

// ----- The list's own field -----

void TwwDBLookupList::ListFieldDataChanged() {
  if (!FListDataLink || !FListDataLink->Field() || IsLoading()) return;
  // AssignValue does not locate when the value is unchanged or is itself the text shown, so
  // ShowValueRecord moves the table in a step of its own.
  AssignValue(FListDataLink->Field()->AsString());
  ShowValueRecord();
}

// The list stands on the record of its field's value, which brings it into view and makes it
// the highlighted row; the row painted for the record before goes.
void TwwDBLookupList::ShowValueRecord() {
  LocateValueRecord();
  Invalidate();
}

void TwwDBLookupList::ListFieldUpdateData() {
  // The value goes back to the edited record when the link asks for it, not when a row is picked.
  if (FListDataLink->Field()) FListDataLink->Field()->SetAsString(FLookupValue);
}

void TwwDBLookupList::ListFieldActiveChanged() {
  // The two datasets can open in either order; the value is taken once both are open.
  if (FListDataLink->Active() && DataLink()->Active()) ListFieldDataChanged();
}

// ----- Field roles -----

void TwwDBLookupList::BuildFieldRoles(bool ReportMissing) {
  // Cleared before the checks, so a closed table leaves no pointers to its former fields behind.
  FDisplayField = FValueField = FValueField2 = FValueField3 = nullptr;
  TDataSet* table = LookupTable();
  if (!DataLink()->Active() || FLookupField.empty() || !table) return;
  // LookupField may name up to three fields: "Id;Area" makes Id the value and Area the second
  // value. A missing first field can be reported; a missing second or third stays null and is left
  // out of the comparisons.
  FValueField = table->FindField(PartOf(FLookupField, 0));
  if (!FValueField && ReportMissing)
    throw EInvalidOperation("Field '" + FLookupField + "' not found");
  const std::string second = PartOf(FLookupField, 1);
  const std::string third = PartOf(FLookupField, 2);
  if (!second.empty()) FValueField2 = table->FindField(second);
  if (!third.empty()) FValueField3 = table->FindField(third);
  if (FOwnerCombo && FOwnerCombo->IsLookupDataField()) TakeLookupDataFieldRoles(table);
  if (!FValueField) return;
  if (Selected()->Count() > 0) {
    // The display field is named before the first tab of the first column entry, so an entry
    // starting with "City", a tab and "20" shows City.
    const std::string entry = Selected()->Strings(0);
    const size_t tab = entry.find('\t');
    if (tab != std::string::npos) FDisplayField = table->FindField(entry.substr(0, tab));
  }
  // From here on, equal value and display fields mean that the text shown is the value itself, and
  // several methods then skip the search for a record.
  if (!FDisplayField) FDisplayField = FValueField;
}

// For a combo editing a lookup data field, the lookup-table side of the field's link names
// the value fields, and the field's own display field is shown.
void TwwDBLookupList::TakeLookupDataFieldRoles(TDataSet* Table) {
  TDataSet* edited = FOwnerCombo->DataSource()->DataSet();
  const std::string& name = FOwnerCombo->DataField();
  std::string link;
  GetLookupLinkEntry(edited, name, link);
  // With chosen columns BuildFieldRoles takes the display field from the first of them afterwards,
  // so it is looked up here when there are none.
  if (Selected()->Count() == 0) {
    std::string display;
    GetLookupDisplayFieldName(edited, name, display);
    FDisplayField = Table->FindField(display);
  }
  TField** roles[] = {&FValueField, &FValueField2, &FValueField3};
  for (size_t pair = 0; pair < 3; ++pair) {
    // Pair 1 reads parts 2 and 3: in "CustNo;Id;Region;Area" that makes Area the second value
    // field, after Id as the first.
    const std::string source = PartOf(link, 2 * pair);
    const std::string target = PartOf(link, 2 * pair + 1);
    // The first incomplete pair ends the loop, and later roles keep what LookupField gave them.
    if (source.empty() || target.empty()) break;
    *roles[pair] = Table->FindField(target);
  }
}

void TwwDBLookupList::BuildFieldMap() {
  // Rebuilding the map must not raise, so a missing value field ends the mapping quietly on the
  // next line.
  BuildFieldRoles(false);
  if (!FValueField) return;
  if (!UseTFields()) return TwwCustomDBGrid::BuildFieldMap();
  DataLink()->ClearMapping();
  for (TField* field : LookupTable()->Fields())
    if (field->Visible()) DataLink()->AddFieldMapping(field->FieldName());
}

// The last column fills the client unless the others already (nearly) do.
void TwwDBLookupList::ApplyColumnLayout() {
  TwwCustomDBGrid::ApplyColumnLayout();
  if (DataLink()->MappedCount() == 0 || ColCount() == 0) return;
  const int line = FOptions.Contains(loColLines) ? 1 : 0;
  int others = 0;
  for (int c = 0; c < ColCount() - 1; ++c) others += ColWidths(c) + line;
  // In a client width of 200 with the others at 150, the last column gets 50. With the others at
  // 185 or more it keeps its own width. A single column takes the full width.
  if (ColCount() == 1 || others < ClientWidth() - 15)
    SetColWidths(ColCount() - 1, ClientWidth() - others);
}

// ----- The value -----

void TwwDBLookupList::FindCurrentValue(bool Reorder) {
  FValueFound = false;
  TDataSet* table = LookupTable();
  if (!HandleAllocated() || !table || !table->Active() || !FValueField) return;
  auto* wrapper = dynamic_cast<RovUrevu*>(table);
  // Moving the table fires DataChanged, which would clear the value being sought. The raised depth
  // makes it return early, and the scope exit lowers it again even when the search raises.
  if (wrapper) ++wrapper->FFindDepth;
  TScopeExit lower([wrapper] {
    if (wrapper) --wrapper->FFindDepth;
  });
  if (FOwnerCombo && FOwnerCombo->IsLookupDataField())
    FindLookupDataFieldValue(table, Reorder);
  else
    FindPlainValue(table, Reorder);
}

// The record the edited dataset's key fields point at holds the value.
void TwwDBLookupList::FindLookupDataFieldValue(TDataSet* Table, bool Reorder) {
  TDataSet* edited = FOwnerCombo->DataSource()->DataSet();
  const std::string& name = FOwnerCombo->DataField();
  TField* field = edited->FieldByName(name);
  auto* wrapper = dynamic_cast<RovUrevu*>(Table);
  // A calculated lookup field on a library table without a master is synchronised through its link
  // entry; the other cases seek by key pairs.
  if (field->Calculated() && wrapper && !wrapper->MasterSource()) {
    TFlagScope seeking(wrapper->FSeekingLookup);
    std::string firstLinkField;
    FValueFound = SyncLookupTable(edited, Table, name, firstLinkField);
  } else {
    FValueFound = FindKeyRecord(Table, edited, field);
  }
  // The values are the found record's, whatever record the display order leaves current.
  if (FValueFound) TakeValueFields();
  // The display order is restored after the values are taken, since reordering may leave another
  // record current.
  if (Reorder) FOwnerCombo->OrderLookupTable(true);
  if (FValueFound) return;
  // Without a match the list stands on the first record and holds no value, so that record is not
  // mistaken for the choice.
  Table->First();
  FLookupValue.clear();
  if (FValueField2) FLookupValue2.clear();
  if (FValueField3) FLookupValue3.clear();
  Repaint();
}

// A detail table's range holds the leading keys, so the last pair is sought; a table of the
// library is first put on the order of LookupField.
bool TwwDBLookupList::FindKeyRecord(TDataSet* Table, TDataSet* Edited, TField* Field) {
  const std::vector<TKeyPair> pairs = LookupKeyPairs(Edited, Field);
  if (pairs.empty()) throw EStringListError("List index out of bounds (0)");
  // With the pairs CustNo/Id and Region/Area on a detail table, the range has already fixed Id,
  // and the edited Region is sought in Area.
  const std::string key = Edited->FieldByName(pairs.back().Key)->AsString();
  const std::string& lookupKey = pairs.back().LookupKey;
  auto* wrapper = dynamic_cast<RovUrevu*>(Table);
  if (!wrapper) {
    // Another table has no range to hold the leading keys: all of them are located.
    if (pairs.size() > 1) return LocateAllKeys(Table, Edited, pairs);
    // The three flags ask for a whole match, without regard to case, and tell a custom search
    // handler that this is no value lookup.
    return FOwnerCombo->LocateLookupValue(key, lookupKey, false, false, false);
  }
  // For a real lookup field the detail table keeps its current order; the steps below change it.
  if (wrapper->MasterSource() && Field->Lookup())
    return FOwnerCombo->SeekLookupValue(key, lookupKey, false);
  FOwnerCombo->OrderLookupTable(false);
  // Without a range the last key alone could match a record of another group, so the full set of
  // keys is located.
  if (!wrapper->MasterSource() && pairs.size() > 1) return LocateAllKeys(Table, Edited, pairs);
  return FOwnerCombo->SeekLookupValue(key, lookupKey, false);
}

void TwwDBLookupList::FindPlainValue(TDataSet* Table, bool Reorder) {
  if (FOwnerCombo) FOwnerCombo->OrderLookupTable(false);
  // Moving a table that is being given a search key would break off that operation.
  if (Table->State() == dsSetKey) return;
  // A combo without a dataset has no field to read, so its text serves as the value when value and
  // display are the same field.
  if (FOwnerCombo && !FOwnerCombo->DataLinkHasDataSet() && FValueField == FDisplayField) {
    FLookupValue = FOwnerCombo->Text();
    FDisplayText = FLookupValue;
  }
  LocateValueRecord();
  if (!Reorder || !FOwnerCombo) return;
  FOwnerCombo->FValueInList = FValueFound;
  FOwnerCombo->FTypedText = FOwnerCombo->Text();
  // Text that cannot be typed is judged by the value held. If the result is empty it counts as
  // being in the list, although no record was found for it.
  const std::string searchText = FOwnerCombo->IsEditableText() ? FOwnerCombo->Text() : FLookupValue;
  if (searchText.empty()) FOwnerCombo->FValueInList = true;
  // The search needed the order of LookupField; this puts the display order back, and the jump to
  // the first record follows so that it means the first one shown.
  FOwnerCombo->OrderLookupTable(true);
  if (!FValueFound) Table->First();
}

void TwwDBLookupList::LocateValueRecord() {
  FValueFound = false;
  TDataSet* table = LookupTable();
  if (!HandleAllocated() || FLookupField.empty() || !table || !table->Active() || !FValueField)
    return;
  std::string value = FLookupValue;
  // For a bound combo the field of the edited record outranks the held value, which may be out of
  // date.
  if (FOwnerCombo && FOwnerCombo->DataLinkField()) value = FOwnerCombo->DataLinkField()->AsString();
  FValueFound = FindValueRecord(table, value, true);
}

// The combo's own search finds the record of Value: its locate or scan, or on a table of the
// library a seek along the order of LookupField.
bool TwwDBLookupList::FindValueRecord(TDataSet* Table, const std::string& Value,
                                      bool PerformLookup) {
  // The combo's value search knows one value field; the second and third are matched too.
  if (!FOwnerCombo || (FOwnerCombo->UsesScanSearch() && FValueField2))
    return LocateValue(Table, Value);
  // One value field remains here, so the combo's search, with its custom handler if there is one,
  // can do the work.
  if (FOwnerCombo->UsesScanSearch())
    return FOwnerCombo->LocateLookupValue(Value, FLookupField, false,
                                          FOwnerCombo->SeqSearchOptions.Contains(ssoCaseSensitive),
                                          PerformLookup);
  auto* wrapper = static_cast<RovUrevu*>(Table);
  if (wrapper->MasterSource()) {
    // On a detail table the keys follow the range, so two or three value fields are sought
    // together.
    if (FValueField2) return wrapper->FindKeyOrRange(ValueKeys(Value));
    return FOwnerCombo->SeekLookupValue(Value, FLookupField, false);
  }
  // Without an index of LookupField the order leads with another field: no key to seek.
  if (wrapper->IndexFields(0) != FValueField) return LocateValue(Table, Value);
  if (FValueField2) return wrapper->FindKeyOrRange(ValueKeys(Value));
  return wrapper->FindKeyOrRange({Variant(Value)});
}

// Value, then the second and third values of the edited record (or the held ones).
std::vector<Variant> TwwDBLookupList::ValueKeys(const std::string& Value) const {
  // Called when there is a combo and a second value field; the third is optional.
  TDataSet* edited =
      FOwnerCombo->DataLinkHasDataSet() ? FOwnerCombo->DataSource()->DataSet() : nullptr;
  // If the second value field is Region and the edited dataset has a Region field, that field's
  // text is the key. Otherwise the value taken from the last record is used.
  auto extra = [edited](TField* ValueField, const std::string& Held) {
    TField* field = edited ? edited->FindField(ValueField->FieldName()) : nullptr;
    return Variant(field ? field->AsString() : Held);
  };
  std::vector<Variant> keys{Variant(Value), extra(FValueField2, FLookupValue2)};
  if (FValueField3) keys.push_back(extra(FValueField3, FLookupValue3));
  return keys;
}

// Finds the record whose value fields hold Value and the second and third values.
bool TwwDBLookupList::LocateValue(TDataSet* Table, const std::string& Value) {
  const bool caseSensitive =
      FOwnerCombo && FOwnerCombo->SeqSearchOptions.Contains(ssoCaseSensitive);
  std::string fields = FValueField->FieldName();
  std::vector<Variant> values{Variant(Value)};
  // Names and values are extended together, as Locate pairs them by position.
  if (FValueField2) {
    fields += ";" + FValueField2->FieldName();
    values.push_back(Variant(FLookupValue2));
  }
  if (FValueField3) {
    fields += ";" + FValueField3->FieldName();
    values.push_back(Variant(FLookupValue3));
  }
  TLocateOptions options;
  if (!caseSensitive) options.Include(loCaseInsensitive);
  return Table->Locate(fields, values, options);
}

void TwwDBLookupList::AssignValue(const std::string& Value) {
  // FindCurrentValue does nothing without a window handle, so the handle is created first.
  HandleNeeded();
  // Tested again here because a source accepted earlier may have been given the lookup table
  // since.
  if (DataLink()->Active() && FListDataLink->Active() && SharesLookupSource(DataSource()))
    throw EInvalidOperation(DuplicateLookupSourceMessage);
  // An unchanged value is skipped, except on the first data row, where it is assigned again.
  if (Value == FLookupValue && Row() != FFirstDataRow) return;
  if (!DataLink()->Active() || !FValueField) return;
  FLookupValue = Value;
  FHighlightRow = -1;
  // During a refresh started by DataChanged the text comes from the combo's field. Searching here
  // would move the lookup table while it is still reporting its own change.
  if (FDataChangeDepth > 0 && FOwnerCombo && FOwnerCombo->IsLookupDataField()) {
    FDisplayText = FOwnerCombo->DataLinkField() ? FOwnerCombo->DataLinkField()->AsString() : "";
  } else if (FValueField == FDisplayField) {
    FDisplayText = Value;
  } else {
    // The display text stands in another field of the record, so the record must be found first.
    // If it is not, the text is left empty and the value is kept.
    FindCurrentValue(false);
    FDisplayText = FValueFound && FDisplayField ? FDisplayField->AsString() : std::string();
  }
}

void TwwDBLookupList::AssignDisplayText(const std::string& Text) {
  if (Text == FDisplayText && Row() != FFirstDataRow) return;
  FValueFound = false;
  if (!DataLink()->Active() || !FDisplayField) return;
  FHighlightRow = -1;
  TDataSet* table = LookupTable();
  // The search goes by the value held so far, not by the new text.
  if (table->Active()) FValueFound = FindValueRecord(table, FLookupValue, false);
  if (FOwnerCombo) {
    FOwnerCombo->FValueInList = FValueFound;
    FOwnerCombo->FTypedText = FOwnerCombo->Text();
    const std::string searchText =
        FOwnerCombo->IsEditableText() ? FOwnerCombo->Text() : FLookupValue;
    if (searchText.empty()) FOwnerCombo->FValueInList = true;
  }
  FDisplayText = Text;
  // When value and display are one field, the text becomes the value whether or not a record was
  // found. Otherwise the value comes from the record found, and both are emptied without one.
  if (FValueField == FDisplayField) {
    FLookupValue = Text;
  } else if (FValueFound) {
    FLookupValue = FValueField->AsString();
  } else {
    FLookupValue.clear();
    FDisplayText.clear();
  }
}

// Needs FValueField to be set. The display text is left alone, so a caller that wants it as well
// uses TakeRecordValues or reads the display field itself.
void TwwDBLookupList::TakeValueFields() {
  FLookupValue = FValueField->AsString();
  if (FValueField2) FLookupValue2 = FValueField2->AsString();
  if (FValueField3) FLookupValue3 = FValueField3->AsString();
}

void TwwDBLookupList::TakeRecordValues() {
  if (!FDisplayField) return;
  FDisplayText = FDisplayField->AsString();
  FLookupValue = FValueField == FDisplayField ? FDisplayText : FValueField->AsString();
  if (FValueField2) FLookupValue2 = FValueField2->AsString();
  if (FValueField3) FLookupValue3 = FValueField3->AsString();
}

void TwwDBLookupList::TakeCurrentRecord() {
  const bool comboReadOnly = FOwnerCombo && FOwnerCombo->ReadOnly();
  // The pick is refused when the edited record cannot change or the combo is read-only, yet
  // OnClick below still fires.
  if (CanChangeValue() && !comboReadOnly && FDisplayField) {
    if (FListDataLink->Editing()) FListDataLink->Modified();
    TakeRecordValues();
    FValueFound = true;
  }
  if (OnClick) OnClick(this);
}

bool TwwDBLookupList::CanChangeValue() {
  // A list without a data source is free to choose; a bound one needs its dataset in edit state.
  // TwwPopupGrid overrides this to ask the combo's link.
  return !FListDataLink->DataSource() || FListDataLink->Editing();
}

bool TwwDBLookupList::ExecuteAction(TContainedAction* Action) {
  if (!TwwCustomDBGrid::ExecuteAction(Action)) return false;
  // In a list without a data source moving the record is the choice itself, so the new record's
  // values are taken at once. In a bound list the same action goes to the edited dataset.
  if (!DataSource() && MovesRecord(Action)) {
    Invalidate();
    TakeCurrentRecord();
  }
  return true;
}

TDataLink* TwwDBLookupList::ActionDataLink() const {
  // Standard dataset actions act on the edited dataset when there is one, and on the lookup rows
  // otherwise.
  if (DataSource()) return FListDataLink.get();
  return TwwCustomDBGrid::ActionDataLink();
}

bool TwwDBLookupList::MovesRecord(const TContainedAction* Action) {
  return dynamic_cast<const TDataSetFirst*>(Action) || dynamic_cast<const TDataSetPrior*>(Action) ||
         dynamic_cast<const TDataSetNext*>(Action) || dynamic_cast<const TDataSetLast*>(Action);
}

// ----- The highlighted row -----

bool TwwDBLookupList::RowHoldsValue(int DataRow) {
  TwwGridDataLink* link = DataLink();
  const int saved = link->ActiveRecord();
  // Fields read the link's active record, so that is moved to the row being painted. The scope
  // exit puts it back; without it the table would seem to stand on the last row tested.
  link->SetActiveRecord(DataRow);
  TScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
  // A second or third value field has to match too, so rows sharing the first value are not
  // highlighted together.
  return FValueField->AsString() == FLookupValue &&
         (!FValueField2 || FValueField2->AsString() == FLookupValue2) &&
         (!FValueField3 || FValueField3->AsString() == FLookupValue3);
}

// The highlight shows the value: only while the user selects is it the row being selected.
bool TwwDBLookupList::HighlightsCurrentRow() {
  return CanChangeValue() && (GridState() == gsSelecting || FKeySelecting);
}

bool TwwDBLookupList::IsHighlightCell(int, int DataRow, TGridDrawState, const std::string&) {
  if (!DataLink()->Active() || !FValueField) return false;
  // Rows below the last record are painted as well and hold no value.
  if (DataRow < 0 || DataRow >= DataLink()->RecordCount()) return false;
  const bool highlight =
      HighlightsCurrentRow() ? Row() == FFirstDataRow + DataRow : RowHoldsValue(DataRow);
  // Painting records which row is highlighted, so FHighlightRow is current only after pending
  // paints are done.
  if (highlight) FHighlightRow = DataRow;
  return highlight;
}

void TwwDBLookupList::ScrollRecords(int Distance) {
  if (!Visible()) return;
  if (FHighlightRow >= 0) {
    // The mark moves with its record: row 4 scrolled by 3 becomes row 1, and scrolled by 5 it
    // leaves the window and becomes -1.
    FHighlightRow -= Distance;
    if (FHighlightRow < 0 || FHighlightRow >= VisibleRowCount()) FHighlightRow = -1;
  }
  TwwCustomDBGrid::ScrollRecords(Distance);
}

// ----- Reactions to the lookup table -----

void TwwDBLookupList::LinkActiveChanged(bool Active) {
  TwwCustomDBGrid::LinkActiveChanged(Active);
  if (!DataLink()->Active() || (FOwnerCombo && FOwnerCombo->FCustomSearching)) return;
  // Emptied first, so the field's value counts as new and is sought in the table just opened.
  AssignValue("");
  ListFieldDataChanged();
}

void TwwDBLookupList::DataChanged() {
  TwwCustomDBGrid::DataChanged();
  // What follows concerns a combo whose lookup table is a detail table: when the master moves, the
  // range changes and the combo's value must be matched against other rows.
  auto* table = dynamic_cast<RovUrevu*>(LookupTable());
  if (!FOwnerCombo || !table || !table->MasterSource() || table->MasterFields().empty() ||
      table->State() != dsBrowse || !FOwnerCombo->DataLinkField() || IsLoading())
    return;
  // A change caused by a search, or by the refresh below, must not start another refresh.
  if (table->FFindDepth > 0 || FDataChangeDepth > 0) return;
  ++FDataChangeDepth;
  TScopeExit lower([this] { --FDataChangeDepth; });
  // With the held value gone, the combo's refresh does not take an equal value for one already
  // shown.
  FLookupValue.clear();
  FOwnerCombo->FieldDataChanged();
}

// ----- Window -----

void TwwDBLookupList::WMSize(TMessage& Message) {
  if (ComponentState().Contains(csDestroying)) return;
  // A hidden list ignores size changes unless FSizeWhileHidden allows them, which saves laying out
  // columns nobody sees.
  if (!Visible() && !FSizeWhileHidden) return;
  TwwCustomDBGrid::WMSize(Message);
  ApplyColumnLayout();
}

// ----- TwwPopupGrid -----

namespace {

// Runs before the base constructor, so a null or wrong owner raises before anything is built, and
// the cast in the constructor body can go unchecked.
TwwDBCustomLookupCombo* ComboOwner(TComponent* AOwner) {
  auto* combo = dynamic_cast<TwwDBCustomLookupCombo*>(AOwner);
  if (!combo) throw EInvalidCast("Invalid class typecast");
  return combo;
}

}  // namespace

TwwPopupGrid::TwwPopupGrid(TComponent* AOwner) : TwwDBLookupList(ComboOwner(AOwner)) {
  // Set after the base constructor has run, so code reached from there has no combo to rely on
  // yet.
  FOwnerCombo = static_cast<TwwDBCustomLookupCombo*>(AOwner);
  ControlStyle.Include(csNoDesignVisible);
  ControlStyle.Include(csReplicatable);
  FFocusOnScroll = false;
  SetTabStop(false);
  // Whole repaints instead of moved pixels keep the border drawn over the grid's edge intact.
  PaintOptions()->FastRecordScrolling = false;
}

// A bordered tool window of its own, above the form, while the combo stays its parent.
void TwwPopupGrid::CreateParams(TCreateParams& Params) {
  TwwDBLookupList::CreateParams(Params);
  // A window cannot be both child and popup, so the child bit goes before the popup bit is added.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  // Replaces the extended style of the base instead of adding to it. A tool window gets no taskbar
  // button.
  Params.ExStyle = WS_EX_TOOLWINDOW;
  // Windows keeps the pixels under the list and can restore them on closing without repainting the
  // form below.
  Params.ClassStyle = CS_SAVEBITS;
}

void TwwPopupGrid::PaintWindow(TCanvas* DC) {
  TwwDBLookupList::PaintWindow(DC);
  // Drawn after the rows, so that they cannot cover it.
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WS_BORDER, 0);
}

void TwwPopupGrid::CreateWnd() {
  TwwDBLookupList::CreateWnd();
  // The combo's value could not be located while there was no handle, so the combo passes it on
  // again.
  FOwnerCombo->FieldDataChanged();
}

bool TwwPopupGrid::CanChangeValue() {
  TFieldDataLink* link = FOwnerCombo->FFieldDataLink.get();
  if (!link->DataSource() || link->Editing()) return true;
  // A lookup data field is changed through its key fields and not by its own link, so the dataset
  // decides: it must be in edit or insert state, or be allowed to enter it by AutoEdit.
  if (!FOwnerCombo->IsLookupDataField()) return false;
  TDataSource* source = FOwnerCombo->DataSource();
  return source->State() == dsEdit || source->State() == dsInsert || source->AutoEdit;
}

void TwwPopupGrid::LinkActiveChanged(bool Active) {
  // Without a parent no window can be made, and AssignValue below would ask for one.
  if (!Parent()) return;
  TwwDBLookupList::LinkActiveChanged(Active);
  if (!DataLink()->Active()) return;
  // The roles are null when the table was closed at the time they were last built. A missing value
  // field raises here.
  if (!FValueField) BuildFieldRoles(true);
  if (FOwnerCombo->FCustomSearching) return;
  AssignValue("");
  FOwnerCombo->FieldDataChanged();
}

void TwwPopupGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Editing starts before the grid handles the click, because CanChangeValue is asked during the
  // selection and refuses a bound combo that is not being edited.
  FOwnerCombo->EditField();
  TwwDBLookupList::MouseDown(Button, Shift, X, Y);
}

void TwwPopupGrid::WMLButtonUp(TWMMouse& Message) {
  TwwDBLookupList::WMLButtonUp(Message);
  // Pending paints mark the picked row as the highlighted one the close-up takes.
  Update();
  FOwnerCombo->CloseUp(true);
}
