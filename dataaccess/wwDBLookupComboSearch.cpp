// The lookup combo's incremental search: the text typed moves the lookup table to the record
// whose display field matches it, by a locate or a record scan on the display field, by a
// seek on the index of a RovUrevu, or through OnPerformCustomSearch; with ShowMatchText the
// rest of the record's text is completed and selected.

#include <algorithm>
#include <vector>

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwQuery.h"
#include "dataaccess/wwTable.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/FieldsMapToIndex.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwIntl.h"

namespace {

// The locates below take the kind of match as a number: 1 for a partial match, 0 for the whole
// text.
int SearchMatchType(bool Partial) { return Partial ? 1 : 0; }

TLocateOptions SearchLocateOptions(bool Partial, bool CaseSensitive) {
  TLocateOptions options;
  if (!CaseSensitive) options.Include(loCaseInsensitive);
  if (Partial) options.Include(loPartialKey);
  return options;
}

// The index a dBASE table is ordered by now is an expression index.
bool OrderedByExpression(RovUrevu* Table) {
  // An index name without a definition gives null here and counts as not being an expression
  // index.
  const TIndexDef* def = Table->IndexDefs().Find(Table->IndexName());
  return def && def->Options.Contains(ixExpression);
}

}  // namespace

// ----- Which search -----

bool TwwDBCustomLookupCombo::UsesScanSearch() const {
  // False promises that the lookup table is a RovUrevu ordered by at least one index field.
  // IndexSearch and the grid's FindValueRecord cast without a test on the strength of that
  // promise.
  auto* table = dynamic_cast<RovUrevu*>(LookupTable());
  if (!table || OnPerformCustomSearch) return true;
  if (table->IndexFieldCount() == 0) return true;
  return table->IsDBaseTable() && !FKeySearchField.empty() && OrderedByExpression(table);
}

// Gives the zero-based place of the searched field in the current index, or -1 when it is not part
// of it. With an index on Region;City and FKeySearchField "city" the result is 1; an empty
// FKeySearchField means the leading field, 0.
int TwwDBCustomLookupCombo::IndexSearchFieldPosition() const {
  auto* table = dynamic_cast<RovUrevu*>(LookupTable());
  if (!table || table->IndexFieldCount() == 0) return -1;
  if (FKeySearchField.empty()) return 0;
  for (int i = 0; i < table->IndexFieldCount(); ++i)
    if (LowerCase(table->IndexFields(i)->FieldName()) == LowerCase(FKeySearchField)) return i;
  return -1;
}

// ----- The search -----

void TwwDBCustomLookupCombo::RestartSearch() {
  // PerformSearch skips a text equal to the last one searched, so the last one is forgotten first.
  // An empty text still equals the cleared one and is not searched.
  FLastSearchText.clear();
  PerformSearch();
}

void TwwDBCustomLookupCombo::PerformSearch() {
  // Stopped before the checks, so an early return leaves no further tick pending.
  FSearchTimer->SetEnabled(false);
  TDataSet* table = LookupTable();
  if (Text() == FLastSearchText || !table) return;
  // A custom search handler may run on a closed table, which is why SearchKeepingPlaceOnFailure
  // tests Active before it takes a bookmark.
  if (!table->Active() && !OnPerformCustomSearch) return;
  // While the list is open or opening, the start of a value is enough; otherwise the whole text
  // must match.
  const bool partial = IsDroppedDown() || FAutoDropping;
  bool found = false;
  // On false FLastSearchText keeps its old value, so the same text can be searched again later.
  if (!SearchKeepingPlaceOnFailure(partial, found)) return;
  TwwPopupGrid* grid = FPopup;
  grid->TakeValueFields();
  if (!grid->Visible()) grid->FHighlightRow = -1;
  if (ShowMatchText && found && FLastSearchText != SearchAgainMark && grid->DisplayField()) {
    // The typed part ends at the caret, or is the whole text when the caret is at 0. After "lon"
    // with the caret at 3, a record "London" puts "London" in the edit with "don" selected, so the
    // next key typed replaces the completion.
    const std::string prefix = SelStart() == 0 ? Text() : Text().substr(0, SelStart());
    SetText(grid->DisplayField()->AsString());
    SetModified(true);
    SetSelStart(static_cast<int>(prefix.size()));
    // The sizes are unsigned: the min makes a prefix longer than the new text select nothing
    // instead of wrapping round.
    SetSelLength(static_cast<int>(Text().size() - std::min(Text().size(), prefix.size())));
    if (!grid->Visible()) grid->FHighlightRow = 0;
  }
  // This stores the completed text, so a second call without further typing returns at once.
  FLastSearchText = Text();
}

// A search that fails (an engine error, a custom search raising) leaves the lookup table on
// the record it was on; the text is not touched before the search succeeded.
bool TwwDBCustomLookupCombo::SearchKeepingPlaceOnFailure(bool Partial, bool& Found) {
  TDataSet* table = LookupTable();
  const bool active = table->Active();
  const TBookmark place = active ? table->GetBookmark() : TBookmark();
  try {
    return UsesScanSearch() ? ScanSearch(Partial, Found) : IndexSearch(Partial, Found);
  } catch (...) {
    // The search may have closed the table or lost the record, so both are tested before the jump.
    // A search that merely finds nothing does not come here and leaves the table where it stopped.
    if (active && table->Active() && table->BookmarkValid(place)) table->GotoBookmark(place);
    throw;
  }
}

bool TwwDBCustomLookupCombo::ScanSearch(bool Partial, bool& Found) {
  TwwPopupGrid* grid = FPopup;
  TField* display = grid->DisplayField();
  if (!SeqSearchOptions.Contains(ssoEnabled) || !display) return false;
  // When the text cannot be typed, the value held by the grid is searched instead of the text
  // shown.
  const std::string text = IsEditableText() ? Text() : grid->LookupValue();
  Found = LocateLookupValue(text, display->FieldName(), Partial,
                            SeqSearchOptions.Contains(ssoCaseSensitive), false);
  FValueInList = Found;
  // The display field is also the value here, so a failed partial search leaves no value to hold.
  // Returning false keeps PerformSearch from taking the current record's value.
  if (Partial && !Found && display == grid->ValueField()) {
    grid->FLookupValue.clear();
    return false;
  }
  FTypedText = Text();
  grid->FDisplayText = display->AsString();
  // The record found holds only the start of a longer text (a field shorter than the text).
  if (Found && Text().size() > grid->FDisplayText.size()) FValueInList = false;
  return true;
}

bool TwwDBCustomLookupCombo::IndexSearch(bool Partial, bool& Found) {
  auto* table = static_cast<RovUrevu*>(LookupTable());
  TwwPopupGrid* grid = FPopup;
  const std::string text = Text();
  if (table->IsDBaseTable() && !FKeySearchField.empty() && OrderedByExpression(table)) {
    TField* key = table->FieldByName(FKeySearchField);
    if (!IsValidFieldTypeText(key, text)) return false;
    table->FindNearest({Variant(text)});
    grid->FDisplayText = key->AsString();
    FValueInList = AnsiUpperCase(grid->FDisplayText).rfind(AnsiUpperCase(text), 0) == 0;
    Found = FValueInList;
    return true;
  }
  const int p = IndexSearchFieldPosition();
  const std::string displayName = grid->DisplayField() ? grid->DisplayField()->FieldName() : "";
  // The index leads with a field other than the one shown, so the typed text is no key for it and
  // the display field is searched instead.
  if (p == 0 && table->IndexFields(0) != grid->DisplayField()) {
    if (SeqSearchOptions.Contains(ssoEnabled))
      FValueInList = SeekLookupValue(text, displayName, Partial);
  } else if (p < 0) {
    FValueInList = SeekLookupValue(text, FKeySearchField, Partial);
  } else {
    if (Partial) {
      FValueInList = table->FindIndexValue(text, p);
    } else {
      std::vector<Variant> keys;
      // A key must start with the leading index fields, so theirs are taken from the current
      // record. With Region;City, p = 1, a current Region "North" and the text "York", the key is
      // North, York.
      if (p == 1 || p == 2)
        for (int i = 0; i < p; ++i) keys.emplace_back(table->IndexFields(i)->AsString());
      keys.emplace_back(text);
      FValueInList = table->FindKeyOrRange(keys);
    }
    FTypedText = text;
    grid->FDisplayText = table->IndexFields(p)->Text();
  }
  Found = FValueInList;
  return true;
}

// ----- Finding a value -----

bool TwwDBCustomLookupCombo::LocateLookupValue(const std::string& Value,
                                               const std::string& FieldName, bool Partial,
                                               bool CaseSensitive, bool PerformLookup) {
  // A custom search handler that leads back here gets false instead of starting a second search
  // inside the first.
  if (FCustomSearching) return false;
  TDataSet* table = LookupTable();
  TField* field = table->FindField(FieldName);
  std::string value = Value;
  bool found = false;
  if (auto* library = dynamic_cast<RovUrevu*>(table); library && !OnPerformCustomSearch) {
    found = library->LocateValue(value, FieldName, SearchMatchType(Partial), CaseSensitive);
  } else if (FieldName.find(';') == std::string::npos && field && !field->Calculated() &&
             !field->Lookup() && field->AsString() == value) {
    // The record is on the value already; a field made of several fields or computed per
    // record cannot vouch for that.
    FPopup->Invalidate();
    found = true;
  } else {
    // A text longer than the field finds the record holding its start.
    if (field && field->DataType() == ftString && field->Size() > 0 &&
        field->Size() < static_cast<int>(Text().size()))
      value = value.substr(0, static_cast<size_t>(field->Size()));
    // An empty text, or one the field's type cannot hold, is refused before a handler or a locate
    // sees it.
    const bool acceptable = !value.empty() && (!field || IsValidFieldText(field, value));
    if (OnPerformCustomSearch) {
      if (!acceptable) {
        FPopup->Invalidate();
        return false;
      }
      // Both flags last as long as the handler runs. FCustomSearching also makes the grid's
      // LinkActiveChanged leave its value alone if the handler reopens the table.
      TFlagScope ignoring(FIgnoreDataChange);
      TFlagScope searching(FCustomSearching);
      DoPerformCustomSearch(FieldName, value, PerformLookup, found);
    } else if (!acceptable || !field) {
      FPopup->Invalidate();
    } else {
      found = BuiltInLocate(field, value, FieldName, Partial, CaseSensitive);
    }
  }
  // The record reached must hold the value somewhere in the field's text.
  if (found &&
      (!field || AnsiUpperCase(field->AsString()).find(AnsiUpperCase(value)) == std::string::npos))
    found = false;
  // For the value "on" a record "London" passes and "Paris" does not. Without a field of the given
  // name the answer is false, whatever the search reported.
  return found;
}

bool TwwDBCustomLookupCombo::BuiltInLocate(TField* Field, const std::string& Value,
                                           const std::string& FieldName, bool Partial,
                                           bool CaseSensitive) {
  TDataSet* table = LookupTable();
  TwwBusyDataSet hourglass(table, false);
  const int match = SearchMatchType(Partial);
  if (!GlobalIntl()->UseLocateMethodForSearch)
    return LocateFieldValue(table, Value, FieldName, match, CaseSensitive);
  // Values computed per record are scanned without regard to case, whatever CaseSensitive says.
  if (Field->Calculated() || Field->Lookup())
    return LocateFieldValue(table, Value, FieldName, match, false);
  auto* query = dynamic_cast<TwwQuery*>(table);
  if (!query)
    return table->Locate(FieldName, {Variant(Value)}, SearchLocateOptions(Partial, CaseSensitive));
  // On a query that cannot be edited CaseSensitive has no effect: a partial search ignores case
  // and a whole match uses no options.
  if (!(query->RequestLive() && query->CanModify()))
    return table->Locate(FieldName, {Variant(Value)},
                         Partial ? SearchLocateOptions(true, false) : TLocateOptions{});
  if (query->DataSource()) return LocateFieldValue(table, Value, FieldName, match, CaseSensitive);
  try {
    // The index the field maps to decides the case rule of the search.
    for (const bool indexCaseSensitive : {false, true})
      if (FieldsMapToIndex(query, FieldName, indexCaseSensitive))
        return table->Locate(FieldName, {Variant(Value)},
                             SearchLocateOptions(Partial, indexCaseSensitive));
    return LocateFieldValue(table, Value, FieldName, match, CaseSensitive);
  } catch (const Exception&) {
    // An error while looking for an index or locating falls back to the scan; an error of the scan
    // itself goes on to the caller.
    return LocateFieldValue(table, Value, FieldName, match, CaseSensitive);
  }
}

bool TwwDBCustomLookupCombo::SeekLookupValue(const std::string& Value, const std::string& FieldName,
                                             bool Partial) {
  auto* table = dynamic_cast<RovUrevu*>(LookupTable());
  const bool caseSensitive = SeqSearchOptions.Contains(ssoCaseSensitive);
  if (!table) return LocateLookupValue(Value, FieldName, Partial, caseSensitive, false);
  const bool masterLink = table->MasterSource() != nullptr;
  int n = 0;
  bool useFinder = false;
  if (masterLink) {
    const std::string& masters = table->MasterFields();
    // Counts the linked fields, which lead the index: "CustNo;Region" has one separator, so n is 2
    // and index field 2 is the first one free to seek.
    n = static_cast<int>(std::count(masters.begin(), masters.end(), ';')) + 1;
    // If the index ends with the linked fields, or continues with another field than the one
    // wanted, it cannot be sought and the table's own locate is used.
    useFinder =
        table->IndexFieldCount() <= n || !SameText(table->IndexFields(n)->FieldName(), FieldName);
  }
  TField* field = table->FindField(FieldName);
  // A whole match already on the current record moves nothing. This comparison ignores case even
  // with ssoCaseSensitive.
  if (!Partial && field && SameText(field->AsString(), Value)) return true;
  if (useFinder)
    return table->LocateValue(Value, FieldName, SearchMatchType(Partial), caseSensitive);
  if (masterLink) return table->FindIndexValue(Value, n);
  const int p = IndexSearchFieldPosition();
  if (p >= 0) return table->FindIndexValue(Value, p);
  return LocateLookupValue(Value, FieldName, Partial, caseSensitive, false);
}
