// The combo box's value and list: construction, the entries and their mapping of shown texts
// to stored values, the selected index, the filling of the list from the entries and the
// history, the history operations and the owner-drawn edit area.
//
// Only unbound combos exist here: the text is the value, and the paths a data field would
// take (edit state, the field's text) are not part of this unit.

#include "inspector/wwDBComboBox.h"

#include "framework/Canvas.h"
#include "framework/db/Field.h"
#include "inspector/wwStr.h"

namespace {

// An entry's shown text (up to the first TAB) and stored value (after it, empty without).
struct TEntryParts {
  std::string Display;
  std::string Value;
};

TEntryParts SplitEntry(const std::string& Entry) {
  // The position is tested before the second read, so an entry without a TAB keeps an empty Value.
  // "Best", TAB, "352 x 288" splits into those two parts, while a plain "Best" gives only the
  // Display.
  int pos = 1;
  TEntryParts parts;
  parts.Display = GetTokenAt(Entry, "\t", pos);
  if (pos > 0) parts.Value = GetTokenAt(Entry, "\t", pos);
  return parts;
}

}  // namespace

// --- TwwComboStringList --------------------------------------------------------------------

void TwwComboStringList::MarkDirty() { FCombo->ListDirty = true; }

// The base call comes first, here and in the other overrides, so the flag is raised only once the
// change has succeeded. EnsureListFilled later sees it and rebuilds the rows.
int TwwComboStringList::Add(const std::string& S) {
  const int index = TStringList::Add(S);
  MarkDirty();
  return index;
}

int TwwComboStringList::AddObject(const std::string& S, TObject* AObject) {
  const int index = TStringList::AddObject(S, AObject);
  MarkDirty();
  return index;
}

void TwwComboStringList::Clear() {
  TStringList::Clear();
  MarkDirty();
}

void TwwComboStringList::Delete(int Index) {
  TStringList::Delete(Index);
  MarkDirty();
}

void TwwComboStringList::Exchange(int Index1, int Index2) {
  TStringList::Exchange(Index1, Index2);
  MarkDirty();
}

void TwwComboStringList::Insert(int Index, const std::string& S) {
  TStringList::Insert(Index, S);
  MarkDirty();
}

// --- Construction --------------------------------------------------------------------------

TwwDBCustomComboBox::TwwDBCustomComboBox(TComponent* AOwner)
    : TwwDBCustomCombo(AOwner),
      FItems(std::make_unique<TwwComboStringList>(this)),
      FHistoryList(std::make_unique<TwwHistoryList>()) {
  FHistoryList->OwnerComponent = this;
  SetButtonStyle(cbsDownArrow);
  // With the button acting on its press, its click does nothing more.
  if (!ExtensionFlags[2]) Button()->OnClick = nullptr;
}

// The base setter must run last: the second test needs Style() to still return the old style.
// Going from csSimple to csDropDown brings the button back, while a change between two other
// styles leaves its visibility alone.
void TwwDBCustomComboBox::SetStyle(TwwDBLookupComboStyle Value) {
  if (Value == csSimple) SetShowButton(false);
  if (Style() == csSimple && Value != csSimple) SetShowButton(true);
  TwwDBCustomCombo::SetStyle(Value);
}

bool TwwDBCustomComboBox::IsListStyle() const {
  return Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable;
}

// csDropDownList counts here only while ShowMatchText is on, because typed completion then works
// in the text. IsEditableStyle leaves it out in either case.
bool TwwDBCustomComboBox::IsEditStyle() const {
  switch (Style()) {
    case csDropDown:
    case csSimple: return true;
    case csDropDownList: return ShowMatchText;
    default: return false;
  }
}

bool TwwDBCustomComboBox::IsEditableStyle() const {
  return Style() == csDropDown || Style() == csSimple;
}

// --- Entries and the selected index --------------------------------------------------------

void TwwDBCustomComboBox::SetItems(TStrings* Value) {
  FItems->Assign(Value);
  ShowField();
}

void TwwDBCustomComboBox::DataChange() { ComboDataChange(); }

// A bound combo shows its field's stored value (through the value map); the change its own
// close-up writes is not shown again.
void TwwDBCustomComboBox::ComboDataChange() {
  // CommitCloseUp raises ExtensionFlags[1] around its own write, so the text it has just set is
  // not processed again here.
  if (ExtensionFlags[1] || ComponentState().Contains(csDestroying)) return;
  // The rows must be current before a value is looked up, since FindListEntry prefers them to the
  // entries once they exist.
  if (MapList || FHistoryList->Enabled) EnsureListFilled();
  TField* field = Field();
  if (MapList) {
    if (field)
      ShowStoredValue(field->AsString());
    else
      ShowStoredValue(ComponentState().Contains(csDesigning) ? Name() : "");
    return;
  }
  if (field) {
    ShowStoredValue(field->DisplayText());
    // The field's display text may differ from its stored text, so the index is looked up again by
    // the stored one. PaintText hands that index to OnDrawItem, hence the repaint.
    if (IsListStyle()) {
      FStoredIndex = FindListEntry(field->AsString(), 0);
      Invalidate();
    }
  }
  TwwDBCustomCombo::DataChange();
}

int TwwDBCustomComboBox::ItemIndex() const { return FList ? FList->ItemIndex() : FStoredIndex; }

// The list is filled first because SetListSelection and the range check both use FList. With three
// rows, 0 to 2 set the text, -1 empties it, and 7 leaves it as it was.
void TwwDBCustomComboBox::SetItemIndex(int Value) {
  FStoredIndex = Value;
  EnsureListFilled();
  SetListSelection(Value);
  if (Value >= 0 && Value < FList->Count())
    SetText(FList->Items()->Strings(Value));
  else if (Value == -1)
    SetText("");
}

// FList must exist already. LB_SETCURSEL sends no LBN_SELCHANGE, so selecting a row this way does
// not write the combo's text through the list's CNCommand.
void TwwDBCustomComboBox::SetListSelection(int Index) { FList->Perform(LB_SETCURSEL, Index, 0); }

// --- Mapping of shown texts and stored values ----------------------------------------------

std::string TwwDBCustomComboBox::DisplayOfValue(const std::string& Value) const {
  if (!MapList && !TwoColumnDisplay) return Value;
  for (int i = 0; i < FItems->Count(); ++i) {
    TEntryParts parts = SplitEntry(FItems->Strings(i));
    // Stored values are compared exactly, whereas ValueOfDisplay ignores case for shown texts.
    // With duplicates the first entry wins.
    if (parts.Value == Value) return parts.Display;
  }
  return "";
}

std::string TwwDBCustomComboBox::ValueOfDisplay(const std::string& AText) const {
  if (!MapList && !TwoColumnDisplay) return AText;
  for (int i = 0; i < FItems->Count(); ++i) {
    TEntryParts parts = SplitEntry(FItems->Strings(i));
    if (SameTextUpper(parts.Display, AText)) return parts.Value;
  }
  // A text that matches no entry is kept as its own value in a two-column list, but has no value
  // in a list that is only mapped.
  return TwoColumnDisplay ? AText : "";
}

std::string TwwDBCustomComboBox::GetStoredText() const {
  // An empty text in this style stops here, so an entry whose shown part is empty cannot lend it a
  // value.
  if (Style() == csDropDown && Text().empty()) return "";
  return ValueOfDisplay(Text());
}

// True means that mapping applies, not that an entry was found: an unknown value gives true with
// an empty Display. On false, Display is left untouched.
bool TwwDBCustomComboBox::MapValueToDisplay(const std::string& Value, std::string& Display) const {
  if (!MapList) return false;
  Display = DisplayOfValue(Value);
  return true;
}

void TwwDBCustomComboBox::LoadStoredValue(const std::string& Value) {
  EnsureEditing();
  EnsureListFilled();
  if (!MapList) {
    FStoredIndex = FindListEntry(Value, 0);
    SetText(Value);
    return;
  }
  FStoredIndex = -1;
  for (int i = 0; i < FItems->Count(); ++i) {
    TEntryParts parts = SplitEntry(FItems->Strings(i));
    if (parts.Value != Value) continue;
    if (FList->Items()->IndexOf(parts.Display) >= 0) {
      FStoredIndex = i;
      SetText(parts.Display);
      SetListSelection(i);
    }
    return;
  }
  SetText("");
}

void TwwDBCustomComboBox::ShowStoredValue(const std::string& Value) {
  // In a mapped list an empty stored text can also mean that the shown text matches no entry. An
  // empty Value therefore goes on, so that such a text is cleared.
  if (Value == GetStoredText() && !(Value.empty() && MapList)) return;
  // Free text is shown even when no row matches; the index is then -1.
  if (Style() == csDropDown && !MapList) {
    SetText(Value);
    FStoredIndex = FindListEntry(Value, 0);
    return;
  }
  int index = -1;
  if (MapList) {
    for (int i = 0; i < FItems->Count(); ++i) {
      TEntryParts parts = SplitEntry(FItems->Strings(i));
      if (parts.Value != Value) continue;
      // The row is searched by its shown text instead of reusing i, because sorting and history
      // can place rows in another order than the entries.
      index = FindListEntry(parts.Display, 0);
      SetText(parts.Display);
      break;
    }
  } else if (!Value.empty()) {
    index = FindListEntry(Value, 0);
  }
  if (FList && FList->HandleAllocated())
    SetItemIndex(index);
  else
    FStoredIndex = index;
  if (index < 0 && ItemIndex() < 0) SetText("");
}

// --- The list's rows -----------------------------------------------------------------------

int TwwDBCustomComboBox::FindListEntry(const std::string& AText, int StartIndex) const {
  // Until the list has a window and rows, the search runs over the entries, and the result is an
  // entry index, not a row index.
  if (!FList || !FList->HandleAllocated() || FList->Count() == 0) return FItems->IndexOf(AText);
  TStrings* rows = FList->Items();
  if (StartIndex == 0) return rows->IndexOf(AText);
  const int count = rows->Count();
  for (int step = 0; step < count; ++step) {
    // The second modulo keeps a negative start in range. With 4 rows, a start of 5 begins at row 1
    // and a start of -1 at row 3.
    const int i = ((StartIndex + step) % count + count) % count;
    if (SameTextUpper(rows->Strings(i), AText)) return i;
  }
  return -1;
}

void TwwDBCustomComboBox::CreateDropDownList() {
  if (FList) return;
  FList = new TwwPopupListbox(this);
  FList->SetVisible(false);
  FList->SetItemHeight(11);
  FList->SetParent(this);
  FList->SetParentShowHint(false);
  FList->SetShowHint(false);
  // The window is created now, after the parent is set, because FindListEntry and the history
  // methods use the rows only when a handle exists.
  FList->HandleNeeded();
  FList->ShowWindow(SW_HIDE);
  FList->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ListMouseUp(Sender, Button, Shift, X, Y);
  };
}

void TwwDBCustomComboBox::EnsureListFilled() {
  CreateDropDownList();
  // A list without rows is rebuilt on each call, even when the flag is down.
  if (FList->Count() == 0 || ListDirty) RefillDropDownList();
  ListDirty = false;
}

void TwwDBCustomComboBox::RefillDropDownList() {
  CreateDropDownList();
  TStrings* rows = FList->Items();
  rows->BeginUpdate();
  try {
    rows->Clear();
    for (int i = 0; i < FItems->Count(); ++i) {
      TEntryParts parts = SplitEntry(FItems->Strings(i));
      // For "Best", TAB, "352 x 288" the row reads "Best" with MapList and "352 x 288" without it.
      // An entry with no value shows its only part.
      rows->Add(MapList || parts.Value.empty() ? parts.Display : parts.Value);
    }
    if (FHistoryList->Enabled) FHistoryList->MergeInto(rows);
    if (FHistoryList->Enabled && FHistoryList->MRUEnabled) {
      // The rows are sorted in a temporary list and the list box's own sorting is turned off;
      // otherwise the recent values inserted on top would be sorted in among the rest.
      TStringList sorted;
      sorted.SetSorted(Sorted());
      sorted.AddStrings(rows);
      FList->SetSorted(false);
      rows->Assign(&sorted);
      const TStringList* entries = FHistoryList->Entries();
      const int count = entries->Count();
      const int recent = FHistoryList->MRUCount();
      // New history values are appended, so the latest are at the end. With 10 entries and a
      // recent count of 3, entries 7, 8 and 9 are each inserted at the top, leaving 9 first.
      for (int i = count > recent ? count - recent : 0; i < count; ++i)
        rows->Insert(0, entries->Strings(i));
    }
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate, also when filling fails.
    rows->EndUpdate();
    throw;
  }
  rows->EndUpdate();
  ListDirty = false;
}

// --- History -------------------------------------------------------------------------------

void TwwDBCustomComboBox::AddHistoryItem(const std::string& Value, bool ToHistory) {
  std::string value = Value;
  // A value of only spaces and TABs becomes empty and is dropped before the handler is asked.
  TrimRightSet(value, "\t ");
  if (value.empty()) return;
  bool accept = true;
  if (OnAddHistoryItem) OnAddHistoryItem(this, value, accept);
  if (!accept) return;
  if (ToHistory) {
    TStringList* entries = FHistoryList->Entries();
    // Deleting and adding again moves a repeated value to the end, which RefillDropDownList treats
    // as the most recent place.
    const int existing = entries->IndexOf(value);
    if (existing >= 0) entries->Delete(existing);
    entries->Add(value);
  }
  // A row added without ToHistory lasts only until the next refill, which rebuilds the rows from
  // the entries and the history.
  if (FList && FList->HandleAllocated() && FList->Items()->IndexOf(value) < 0)
    FList->Items()->Add(value);
}

void TwwDBCustomComboBox::DeleteHistoryItem(const std::string& Value, bool FromHistory) {
  if (FromHistory) {
    TStringList* entries = FHistoryList->Entries();
    const int existing = entries->IndexOf(Value);
    if (existing >= 0) entries->Delete(existing);
  }
  if (!FList || !FList->HandleAllocated()) return;
  // A value in the recent block and below it goes from both places.
  for (int pass = 0; pass < 2; ++pass) {
    const int row = FList->Items()->IndexOf(Value);
    if (row >= 0) FList->Items()->Delete(row);
  }
}

// The emptied history is saved at once; rows already in the list stay until it is refilled.
void TwwDBCustomComboBox::ClearHistory() {
  FHistoryList->Entries()->Clear();
  FHistoryList->SaveHistory();
}

// --- The edit area -------------------------------------------------------------------------

void TwwDBCustomComboBox::PaintText(TCanvas* Canvas, const TRect& Rect, int X, int Y,
                                    const std::string& AText) {
  if (!OnDrawItem || !IsListStyle()) return TwwDBCustomCombo::PaintText(Canvas, Rect, X, Y, AText);
  FItemCanvas = Canvas;
  if (IsDroppedDown()) {
    Canvas->Brush()->SetColor(Color());
    Canvas->Font()->SetColor(Font()->Color());
  }
  Canvas->TextRect(Rect, Rect.Left, Rect.Top, "");
  try {
    // The index is -1 when no entry is selected, so a handler must cope with that.
    OnDrawItem(this, FStoredIndex, Rect, TOwnerDrawState{odFocused});
  } catch (...) {
    // A failing handler leaves the area cleared.
  }
  // Reached after a failing handler too, so ItemCanvas does not keep a canvas beyond this paint.
  FItemCanvas = nullptr;
}

// Control must not be null: the cast would tolerate it, but the fallback reads its Text.
std::string StoredTextOf(TWinControl* Control) {
  if (auto* edit = dynamic_cast<TwwDBCustomEdit*>(Control)) return edit->GetStoredText();
  return Control->Text();
}
