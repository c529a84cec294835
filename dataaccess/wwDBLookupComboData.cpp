// The lookup combo's value and its data field: the field data link's handlers, the value and
// the text kept in step with the field, the key fields behind a lookup data field, taking
// the drop-down's choice, ordering the lookup table for searching, and the text the user
// leaves behind on entry, Escape and exit.

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwLookupFields.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/Timer.h"
#include "framework/TypInfo.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwFocus.h"

namespace {

// The Index-th ";" part of List (0-based); empty past the last.
std::string LookupListPart(const std::string& List, size_t Index) {
  // For "CustNo;ItemNo" index 1 gives "ItemNo" and index 2 an empty string, so callers need no
  // bounds check of their own.
  const std::vector<std::string> parts = SplitEntry(List, ';');
  return Index < parts.size() ? parts[Index] : std::string();
}

// The pairs of a LookupLinks entry: (dataset field, lookup-table field) until one is
// incomplete.
std::vector<std::pair<std::string, std::string>> LinkPairs(const std::string& Entry) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const std::vector<std::string> parts = SplitEntry(Entry, ';');
  // Parts go two at a time: "A;B;C;D" gives (A,B) and (C,D), while "A;B;C" gives just (A,B). An
  // empty part ends the loop too, so pairs behind a gap are dropped.
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty() && !parts[i + 1].empty(); i += 2)
    pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

bool IsEditingState(TDataSetState State) { return State == dsEdit || State == dsInsert; }

// The field name of a Selected entry (up to the first TAB).
std::string SelectedFieldName(const std::string& Entry) {
  return Entry.substr(0, Entry.find('\t'));
}

}  // namespace

// ----- Modifying -----

bool TwwDBCustomLookupCombo::CanModify() {
  bool result = true;
  if (DataSource()) {
    // A lookup data field is judged by its dataset's state instead of the link's, because
    // WriteLookupKeys changes the key fields and not this field.
    if (DataField().empty() || (FFieldDataLink->Editing() && IsEditableText()))
      result = true;
    else if (IsLookupDataField())
      result = IsEditingState(DataSource()->State()) || DataSource()->AutoEdit;
    else
      result = false;
  }
  // A closed csDropDownList combo can change only with AutoDropDown on; once it is dropped down
  // this extra condition falls away.
  if (!IsDroppedDown() && FStyle == csDropDownList) result = result && AutoDropDown;
  if (ReadOnly()) result = false;
  TCustomEdit::SetReadOnly(!result);
  return result;
}

// FieldDataChanged is muted during Edit, since a data change reported then would reload the text
// from the field.
void TwwDBCustomLookupCombo::EditField() {
  if (!DataSource()) return;
  TFlagScope ignoring(FIgnoreDataChange);
  FFieldDataLink->Edit();
}

// ----- The field data link's handlers -----

bool TwwDBCustomLookupCombo::LookupTableHasMaster() const {
  return LookupTable() && GetMasterSourceProp(LookupTable());
}

// The lookup table's first index field against the edited record's first master field.
bool TwwDBCustomLookupCombo::LookupTableLagsMaster() const {
  auto* table = dynamic_cast<TTable*>(LookupTable());
  if (!table || !table->Active() || !table->MasterSource() ||
      table->MasterSource() != DataSource() || table->IndexFieldCount() == 0)
    return false;
  // With master fields "CustNo;OrderNo" only CustNo is compared: "7" in the edited record against
  // "5" in the lookup table's first index field answers true. A missing or null master field
  // answers false.
  TField* master = DataSource()->DataSet()->FindField(LookupListPart(table->MasterFields(), 0));
  if (!master || master->IsNull()) return false;
  return master->AsString() != table->IndexFields(0)->AsString();
}

// Reloads the value and text from the data field. The grid's FDataChangeDepth is above zero while
// a reload runs, so a nested call passes over the two master checks and goes to the full reload.
void TwwDBCustomLookupCombo::FieldDataChanged() {
  if (FIgnoreDataChange) return;
  TField* field = DataLinkField();
  if (!field || ComponentState().Contains(csLoading)) {
    // An unbound combo's text is its own choice: a window made again keeps it.
    if (!OnPerformCustomSearch && DataSource()) SetText("");
  } else if (dynamic_cast<RovUrevu*>(LookupTable()) && LookupTableHasMaster() &&
             FPopup->FDataChangeDepth == 0 && IsLookupDataField()) {
    SetText(field->AsString());
    return;
  } else if (FPopup->FDataChangeDepth == 0 && LookupTableLagsMaster()) {
    // The lookup table still stands on another master value, so a search now would look among the
    // wrong records.
    return;
  } else {
    ++FPopup->FDataChangeDepth;
    TScopeExit lower([this] { --FPopup->FDataChangeDepth; });
    // With further value fields the record is found first and the text taken from it, because
    // SetLookupValue may return early when the first value is unchanged.
    if (FPopup->FValueField2 || FPopup->FValueField3) {
      FPopup->FindCurrentValue(false);
      if (FPopup->DisplayField()) SetText(FPopup->DisplayField()->AsString());
      FPopup->FDisplayText = Text();
    }
    SetLookupValue(field->AsString());
    TakeExtraValuesFromDataSet();
    // Only a browsing record renews the saved pair. During an edit or insert the earlier pair
    // stays, so that RestoreSavedText and RestoreSavedValue have something to go back to.
    if (DataSource()->State() == dsBrowse) {
      FSavedText = Text();
      FSavedValue = LookupValue();
    }
    if (LookupTableHasMaster() && IsLookupDataField()) SetText(field->AsString());
  }
  if (Focused() && IsEditableText()) SelectAll();
}

// The second (and third) value of the edited record; a changed second value refreshes the
// text from the record the grid found.
void TwwDBCustomLookupCombo::TakeExtraValuesFromDataSet() {
  TDataSet* edited = DataLinkHasDataSet() ? DataSource()->DataSet() : nullptr;
  if (!edited) return;
  if (TField* second = FPopup->FValueField2) {
    if (TField* field = edited->FindField(second->FieldName())) {
      // The comparison must come before FLookupValue2 is renewed below; afterwards both sides
      // would be equal and the text would not refresh.
      if (field->AsString() != FPopup->FLookupValue2 && FPopup->DisplayField()) {
        SetText(FPopup->DisplayField()->AsString());
        FPopup->FDisplayText = Text();
      }
      FPopup->FLookupValue2 = field->AsString();
    }
  }
  if (TField* third = FPopup->FValueField3)
    if (TField* field = edited->FindField(third->FieldName()))
      FPopup->FLookupValue3 = field->AsString();
}

// Called for CanModify's side effect: it passes its answer on to the edit's read-only state.
void TwwDBCustomLookupCombo::FieldEditingChanged() { CanModify(); }

// Settles a closed combo's text first, then takes one of three routes: the key fields of a lookup
// data field, the text itself, or the grid's value. Extra values follow only for the last two.
void TwwDBCustomLookupCombo::UpdateFieldFromCombo() {
  TField* field = DataLinkField();
  if (!field) return;
  // Settling may offer the text to OnNotInList or put the saved text back. FInNotInList keeps an
  // update made from within that handler from starting a second offer.
  if (!FInNotInList && !Text().empty() && !IsDroppedDown()) CloseUp(true);
  TwwPopupGrid* grid = FPopup;
  if (IsLookupDataField()) {
    bool changed = false;
    if (grid->HighlightRow() >= 0) WriteLookupKeys(changed);
    return;
  }
  if (grid->ValueField() == grid->DisplayField()) {
    if (field->AsString() != Text()) field->SetText(Text());
    if (grid->LookupValue() != Text() && !FAutoDropping) grid->AssignValue(Text());
  } else if (field->AsString() != grid->LookupValue()) {
    field->SetAsString(grid->LookupValue());
  }
  // Without a highlighted row no record was picked, so the extra fields are copied only if
  // ForceExtraValueCopy asks for it.
  if (grid->HighlightRow() < 0 && !ForceExtraValueCopy()) return;
  TDataSet* edited = DataSource()->DataSet();
  for (TField* extra : {grid->FValueField2, grid->FValueField3})
    if (extra)
      if (TField* target = edited->FindField(extra->FieldName())) target->SetValue(extra->Value());
}

void TwwDBCustomLookupCombo::FieldLinkActiveChanged() {
  if (!DataSource()) return;
  const bool active = FFieldDataLink->Active();
  if (IsDesigning(this) && active && !HasFieldNamed(DataSource()->DataSet(), DataField()))
    SetDataField("");
  if (active) DeriveLookupField();
  // The empty value goes in first so that SetLookupValue, reached through FieldDataChanged, does
  // not return early on an unchanged value. FCustomSearching holds this off while SetLookupValue's
  // own custom search runs.
  if (active && FPopup->DataLink()->Active() && !FCustomSearching) {
    FPopup->AssignValue("");
    FieldDataChanged();
  }
}

void TwwDBCustomLookupCombo::SetLookupField(const std::string& Value) {
  FPopup->SetLookupField(Value);
  FieldDataChanged();
}

// ----- The value and the text -----

void TwwDBCustomLookupCombo::SetLookupValue(const std::string& Value) {
  TwwPopupGrid* grid = FPopup;
  // Searching the lookup table moves its cursor; if it were also the edited dataset, each search
  // would leave the record being edited.
  if (grid->DataLink()->Active() && FFieldDataLink->Active() &&
      DataSource()->DataSet() == LookupTable())
    throw EInvalidOperation(DuplicateLookupSourceMessage);
  // An equal value still needs work when the text is out of step: an empty text with value "7",
  // or, where one field serves as both value and display, text "Ann" with value "Bob".
  const bool textFollows = (Text().empty() && !Value.empty()) ||
                           (grid->ValueField() == grid->DisplayField() && Text() != Value);
  if (Value == LookupValue() && !textFollows) return;
  if (grid->DataLink()->Active()) {
    // FWritingField is up while the grid's own value is being written to the field, so assigning
    // it back is skipped and only the text follows.
    if (!FWritingField) grid->AssignValue(Value);
    SetText(grid->DisplayText());
    return;
  }
  if (!LookupTable()) {
    if (LookupField().empty()) SetText(Value);
    return;
  }
  if (LookupTable()->Active()) return;
  if (!OnPerformCustomSearch) {
    SetText(Value);
    return;
  }
  bool found = false;
  {
    // Both flags are up before the handler runs: if it opens or moves a dataset, neither
    // FieldDataChanged nor the reload in FieldLinkActiveChanged starts another search.
    TFlagScope ignoring(FIgnoreDataChange);
    TFlagScope searching(FCustomSearching);
    DoPerformCustomSearch(LookupField(), Value, true, found);
  }
  if (found && grid->DisplayField()) grid->FDisplayText = grid->DisplayField()->AsString();
}

void TwwDBCustomLookupCombo::DoPerformCustomSearch(const std::string& SearchField,
                                                   const std::string& SearchValue,
                                                   bool PerformLookup, bool& Found) {
  // Without a handler Found stays as the caller set it, so the caller must initialise it, as
  // SetLookupValue does.
  if (OnPerformCustomSearch)
    OnPerformCustomSearch(this, LookupTable(), SearchField, SearchValue, PerformLookup, Found);
}

void TwwDBCustomLookupCombo::SetDisplayText(const std::string& Text) {
  // Returns without touching the edit's text when the grid already shows Text, which is why
  // RestoreSavedText calls SetText itself afterwards.
  if (Text == FPopup->DisplayText() || !FPopup->DataLink()->Active()) return;
  FPopup->AssignDisplayText(Text);
  SetText(FPopup->DisplayText());
}

// Writes the grid's fields directly instead of going through SetLookupValue, so no search is made
// for the old value.
void TwwDBCustomLookupCombo::RestoreSavedValue(bool AModified) {
  FPopup->FDisplayText = FSavedText;
  FPopup->FLookupValue = FSavedValue;
  SetText(FSavedText);
  SetModified(AModified);
  TFlagScope ignoring(FIgnoreDataChange);
  FFieldDataLink->Reset();
}

// ----- Lookup data fields -----

std::vector<std::string> TwwDBCustomLookupCombo::LookupKeyFieldNames() const {
  // These names belong to the edited dataset, not to the lookup table: a LookupLinks entry
  // "CustNo;Id;Region;Code" gives CustNo and Region.
  TField* field = DataLinkField();
  if (field && field->Lookup()) return SplitEntry(field->KeyFields, ';');
  std::string entry;
  GetLookupLinkEntry(DataSource()->DataSet(), DataField(), entry);
  std::vector<std::string> names;
  for (const auto& pair : LinkPairs(entry)) names.push_back(pair.first);
  return names;
}

void TwwDBCustomLookupCombo::WriteLookupKeys(bool& Changed) {
  // Guards against re-entry: a field change raised by writing a key could lead back here. Changed
  // then keeps the caller's value.
  if (FWritingField) return;
  TFlagScope writing(FWritingField);
  TScopeExit repaint([this] { Invalidate(); });
  const std::vector<std::string> names = LookupKeyFieldNames();
  // With no key names Changed starts as true, so the dataset is still asked to edit although the
  // loops below have nothing to write.
  Changed = names.empty();
  TwwPopupGrid* grid = FPopup;
  TDataSet* edited = DataSource()->DataSet();
  // The first key takes the value, the second and third the values of their fields.
  const std::string* values[] = {&grid->FLookupValue,
                                 grid->FValueField2 ? &grid->FLookupValue2 : nullptr,
                                 grid->FValueField3 ? &grid->FLookupValue3 : nullptr};
  // Four names give keys = 3, as the grid holds three values at most. A key without a matching
  // value field never counts as different.
  const size_t keys = std::min<size_t>(names.size(), 3);
  auto differs = [&](size_t i) {
    return values[i] && edited->FieldByName(names[i])->Text() != *values[i];
  };
  for (size_t i = 0; i < keys; ++i)
    if (differs(i)) Changed = true;
  if (!Changed) return;
  // The values array points into the grid's own fields, so a reload between two key writes would
  // alter what is still to be written.
  TFlagScope ignoring(FIgnoreDataChange);
  auto* table = dynamic_cast<TTable*>(edited);
  if ((table && table->ReadOnly()) || (edited && !edited->CanModify()) || ReadOnly()) return;
  DataSource()->Edit();
  if (!edited || !IsEditingState(edited->State())) return;
  // A lookup table under a master takes its leading keys from there.
  const size_t first = LookupTableHasMaster() && keys > 0 ? keys - 1 : 0;
  // With three keys under a master first is 2 and only the last key can be written; without a
  // master first is 0 and each differing key is.
  for (size_t i = first; i < keys; ++i)
    if (differs(i)) edited->FieldByName(names[i])->SetText(*values[i]);
  Changed = true;
}

// The table side of the pairs LookupKeyFieldNames reads: "CustNo;Id;Region;Code" gives "Id;Code".
// A field with neither definition yields no names, and the LookupField already set stays.
void TwwDBCustomLookupCombo::DeriveLookupField() {
  TField* field = DataLinkField();
  if (DataField().empty() || !field) return;
  std::string names;
  if (field->Lookup()) {
    names = field->LookupKeyFields;
  } else {
    std::string entry;
    GetLookupLinkEntry(DataSource()->DataSet(), DataField(), entry);
    for (const auto& pair : LinkPairs(entry)) names += (names.empty() ? "" : ";") + pair.second;
  }
  if (names.empty()) return;
  // Set directly because SetLookupField would reload from the field at once;
  // FieldLinkActiveChanged does that itself afterwards.
  FPopup->FLookupField = names;
  FPopup->BuildFieldRoles(false);
}

// ----- Taking the drop-down's choice -----

void TwwDBCustomLookupCombo::AcceptListSelection() {
  FValueInList = true;
  const bool bound = DataSource() != nullptr;
  // A bound combo that is neither editing nor modified just notes that its value is in the list,
  // without starting an edit.
  if (bound && !FFieldDataLink->Editing() && !Modified()) return;
  EditField();
  if (bound && !FFieldDataLink->Editing()) {
    if (!IsLookupDataField()) return;
    auto* table = dynamic_cast<TTable*>(DataSource()->DataSet());
    if ((table && table->ReadOnly()) || ReadOnly()) return;
  }
  FFieldDataLink->Modified();
  if (FMarkModifiedOnChange) SetText(FPopup->DisplayText());
  if (IsEditableText()) SelectAll();
  ShowCaret(this);
  FLastSearchText = Text();
}

void TwwDBCustomLookupCombo::AcceptHighlightedRow() {
  // A running timer means the latest typing has not been searched for yet, so the highlight may be
  // out of date. The search runs now in place of taking the row.
  if (FSearchTimer->Enabled()) {
    FSearchTimer->SetEnabled(false);
    PerformSearch();
    return;
  }
  TwwPopupGrid* grid = FPopup;
  // A dropped grid without a highlight offers no choice, while a closed combo goes on with the
  // lookup table's current record.
  if (IsDroppedDown() && grid->HighlightRow() < 0) return;
  if (!ClassNameInherits(ClassInfo(), "TwwDBLookupComboDlg") && grid->HighlightRow() >= 0)
    grid->DataLink()->SetActiveRecord(grid->HighlightRow());
  grid->TakeRecordValues();
}

// ----- Ordering the lookup table for searching -----

void TwwDBCustomLookupCombo::OrderLookupTable(bool ByDisplay) {
  auto* table = dynamic_cast<TTable*>(LookupTable());
  auto* wrapper = dynamic_cast<RovUrevu*>(table);
  if (!table || (wrapper && wrapper->Query()->Count() > 0)) return;
  const bool master = table->MasterSource() != nullptr;
  bool remembered = false;
  std::string keepText;
  if (!ByDisplay) {
    if (master) {
      const std::vector<std::string> keys = SplitEntry(LookupField(), ';');
      // The master fixes the leading keys, so only the last is left to search: "CustNo;ItemNo"
      // gives ItemNo.
      FKeySearchField = keys.empty() ? std::string() : keys.back();
      if (TField* key = table->FindField(FKeySearchField)) keepText = key->AsString();
      remembered = true;
    }
    if (wrapper)
      wrapper->UseIndexForFields(LookupField());
    else if (!master)
      table->SetIndexFieldNames(LookupField());
  } else {
    if (!OrderByDisplay) return;
    if (Selected()->Count() == 0) {
      AddDisplayColumnEntry();
      if (Selected()->Count() == 0) return;
    } else if (TField* shown = table->FindField(SelectedFieldName(Selected()->Strings(0)))) {
      // Read before the index changes, while the cursor is still on the record to return to.
      keepText = shown->AsString();
      remembered = master;
    }
    const std::string shownField = SelectedFieldName(Selected()->Strings(0));
    if (wrapper)
      wrapper->UseIndexForSelectedFields(Selected());
    else
      SelectIndexForFields(table, shownField);
    if (remembered) FKeySearchField = shownField;
  }
  // A detail table goes back to the record it was on.
  if (remembered && table->FindField(FKeySearchField))
    SeekLookupValue(keepText, FKeySearchField, false);
}

// ----- Entry, changes, exit -----

void TwwDBCustomLookupCombo::DoEnter() {
  FPopup->FDisplayText = Text();
  // The edit base's entry would clear Modified also after a refused exit.
  TwwCustomMaskEdit::DoEnter();
  if (IsClassByName(Parent(), "TwwDBGrid")) SelectAll();
  // Focus is coming back after a refused update, so Modified must stay set and the refused text
  // must not become the saved one.
  if (FInNotInList) return;
  SetModified(false);
  if (IsDroppedDown()) return;
  FSavedText = Text();
  FSavedValue = LookupValue();
}

// Text set by code leaves Modified alone (the edit base marks every change of an unbound
// edit); the user's typing marks the field link's record.
void TwwDBCustomLookupCombo::Change() {
  if (FFieldDataLink->Editing()) {
    FFieldDataLink->Modified();
    if (FMarkModifiedOnChange) SetModified(true);
  }
  TwwCustomMaskEdit::Change();
}

void TwwDBCustomLookupCombo::UpdateRecordOnExit() {
  if (FInNotInList) return;
  try {
    FFieldDataLink->UpdateRecord();
  } catch (...) {
    SelectAll();
    // SetFocus brings about DoEnter, which returns early under this flag and leaves Modified and
    // the saved pair alone.
    TFlagScope recovering(FInNotInList);
    if (CanTakeFocus(this)) SetFocus();
    throw;
  }
  SetSelStart(0);
}

void TwwDBCustomLookupCombo::WMPaste(TMessage& Message) {
  // Editing starts first because for an ordinary bound field CanModify answers true only once the
  // link is editing.
  if (IsEditableText()) EditField();
  if (!CanModify() || (AutoDropDown && !IsDroppedDown())) return;
  TwwDBCustomEdit::WMPaste(Message);
  FFieldDataLink->Modified();
  if (!IsDroppedDown()) return;
  FLastSearchText.clear();
  PerformSearch();
}

void TwwDBCustomLookupCombo::WMCut(TMessage& Message) {
  if (IsEditableText()) EditField();
  if (CanModify()) TwwDBCustomEdit::WMCut(Message);
}
