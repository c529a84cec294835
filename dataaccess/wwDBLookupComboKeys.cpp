// The keys of the lookup combo, closed or dropped down, alone or as a grid's cell editor:
// Alt+Down and F4 drop the list, the arrows and page keys move its highlight, Enter takes
// the highlighted record and Escape leaves it, a grid parent takes the keys that move
// between cells, a csDropDownList without AllowClearKey refuses to clear its text, and a
// typed text is searched for in the lookup table (at once while closed; after the search
// delay while dropped, so a burst of keys searches once). The mouse wheel moves a dropped
// list's highlight.

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Beep.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/Timer.h"
#include "framework/Utf8.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwCommon.h"

namespace {

bool IsComboRowKey(uint16_t Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
}

bool IsComboCaretKey(uint16_t Key) {
  return Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT;
}

bool IsClearKey(uint16_t Key) { return Key == VK_BACK || Key == VK_DELETE; }

bool ParentIsDataGrid(const TControl* Control) {
  return Control->Parent() && Control->Parent()->InheritsFrom("TwwCustomDBGrid");
}

// The parent is a data grid whose Enter moves to the next cell.
bool ParentEntersToTab(const TControl* Control) {
  auto* grid = dynamic_cast<TwwCustomDBGrid*>(Control->Parent());
  return grid && grid->KeyOptions.Contains(dgEnterToTab);
}

}  // namespace

bool TwwDBCustomLookupCombo::IsSearchKey(uint16_t Key) {
  return Key == VK_BACK || Key == VK_SPACE || Key == VK_DELETE || (Key >= 48 && Key <= 111) ||
         Key > 145;
}

// ----- Key down -----

void TwwDBCustomLookupCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  FTextAtKeyDown = Text();
  FCtrlShortcutKey = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) ? Key : 0;
  const uint16_t pressed = Key;
  const bool dropped = IsDroppedDown();
  if (!dropped && IsInGrid(this)) {
    // Escape goes to the grid without judging the text as not in the list.
    const bool escape = Key == VK_ESCAPE;
    if (escape) FInNotInList = true;
    TScopeExit clearFlag([this, escape] {
      if (escape) FInNotInList = false;
    });
    if (GridKeyDown(Key, Shift)) return;
  }
  if (IsClearKey(Key) && FStyle == csDropDownList && !AllowClearKey && !dropped) Key = 0;
  if (Key != 0) {
    if (IsSearchKey(Key) && AutoDropDown && !dropped) FAutoDropping = true;
    TwwCustomMaskEdit::KeyDown(Key, Shift);
  }
  if (Key != 0) {
    if (Key == VK_BACK || Key == VK_INSERT || Key == VK_DELETE) {
      if (IsEditableText()) EditField();
      if (!CanModify()) Key = 0;
    } else if (!IsEditableText() && !IsLookupDataField() && IsComboCaretKey(Key)) {
      Key = 0;
    }
  }
  if (Key != 0) HandleDropKeys(Key, Shift);
  if (ShowMatchText && IsClearKey(pressed)) {
    if (dropped) FLastSearchText = SearchAgainMark;
  } else {
    FLastSearchText.clear();
  }
}

// Alt with a row key, or F4 alone, drops a closed list; while dropped, the row keys and F4
// move the list's highlight.
void TwwDBCustomLookupCombo::HandleDropKeys(uint16_t& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  if (IsDroppedDown()) {
    if (IsComboRowKey(Key) || Key == VK_F4) {
      EditField();
      const bool unbound = !DataLinkHasDataSet();
      if ((unbound || FFieldDataLink->Editing() || IsLookupDataField()) && !ReadOnly())
        FPopup->HandKeyDown(Key, Shift);
      Key = 0;
    }
    // Escape stays a key: its character closes the list (KeyPress).
    return;
  }
  if ((alt && IsComboRowKey(Key)) || (Key == VK_F4 && !alt)) {
    DropDown();
    Key = 0;
  }
}

// ----- Key up -----

void TwwDBCustomLookupCombo::KeyUp(uint16_t& Key, TShiftState Shift) {
  const bool shortcutReleased = Key != 0 && Key == FCtrlShortcutKey;
  if (shortcutReleased) FCtrlShortcutKey = 0;
  if (AllowClearKey && IsClearKey(Key)) ClearByKey(Key);
  TwwCustomMaskEdit::KeyUp(Key, Shift);
  // A letter with Ctrl that left the text as it was (Ctrl+A selecting all, Ctrl+C copying)
  // searches nothing, whichever key was let go first: a completion would undo the selection.
  const bool typedNothing = shortcutReleased && Text() == FTextAtKeyDown;
  const bool searchKey = IsSearchKey(Key) && !typedNothing;
  const bool textChanged = Text() != FLastSearchText || FLastSearchText.size() == 1;
  if (textChanged && searchKey) {
    const bool dropped = IsDroppedDown();
    bool forced = false;
    if (ShowMatchText && IsClearKey(Key)) {
      auto* table = dynamic_cast<RovUrevu*>(LookupTable());
      if (table && !TableHasQuery(table) && table->NarrowSearch && Text().empty())
        table->ClearSearchRange();
      forced = true;
    }
    if (IsClearKey(Key) && !dropped && FStyle == csDropDownList && !AllowClearKey) {
      Key = 0;
    } else if (!dropped && !AutoDropDown && ShowMatchText && FStyle == csDropDown &&
               !Text().empty() && !forced) {
      OrderLookupTable(true);
      TFlagScope dropping(FAutoDropping);
      PerformSearch();
    } else if (!dropped && AutoDropDown && !Text().empty()) {
      OrderLookupTable(true);
      TFlagScope dropping(FAutoDropping);
      PerformSearch();
      DropDown();
    }
  }
  FAutoDropping = false;
  if (searchKey && !IsDroppedDown() && Key != 0) FFieldDataLink->Modified();
}

// AllowClearKey: an emptied dropped text, or a closed text cleared whole, clears the value.
void TwwDBCustomLookupCombo::ClearByKey(uint16_t& Key) {
  TwwPopupGrid* grid = FPopup;
  if (IsDroppedDown()) {
    if (IsLookupDataField() || !Text().empty()) return;
    if (DataLinkField()) {
      EditField();
      FFieldDataLink->Modified();
    }
    grid->FLookupValue.clear();
    grid->FDisplayText.clear();
    grid->FHighlightRow = -1;
    grid->Invalidate();
    Key = 0;
    return;
  }
  if (SelText() != Text()) return;
  SetText("");
  if (IsLookupDataField()) {
    grid->FLookupValue.clear();
    grid->FLookupValue2.clear();
    grid->FLookupValue3.clear();
    bool changed = false;
    WriteLookupKeys(changed);
  } else if (DataLinkField()) {
    EditField();
    FFieldDataLink->Modified();
    grid->FLookupValue.clear();
  } else {
    SetLookupValue("");
  }
  Key = 0;
}

// ----- Characters -----

void TwwDBCustomLookupCombo::KeyPress(char& Key) {
  if (IsInGrid(this)) Parent()->HandKeyPress(Key);
  const auto code = static_cast<unsigned char>(Key);
  const bool dropped = IsDroppedDown();
  if (HasPictureMask() && code >= 32 && code <= 254 && IsEditableText()) EditField();
  TwwCustomMaskEdit::KeyPress(Key);
  if (KeyAppliedText) {
    SetSelStart(static_cast<int>(Text().size()));
    if (dropped || ShowMatchText) {
      TFlagScope dropping(FAutoDropping);
      PerformSearch();
    }
  }
  if (Key == 0) return;
  if (AutoDropDown && (Key == '\b' || Key == 24) && FStyle == csDropDownList && !AllowClearKey &&
      !dropped)
    Key = 0;
  if (dropped) ScheduleSearch(Key);
  if (Key == '\r' && dropped) {
    AcceptByKey();
    Key = 0;
    return;
  }
  if (Key == 27) {
    CancelByKey();
    Key = 0;
    return;
  }
  TField* field = DataLinkField();
  if (!dropped && code >= 32 && field && !field->IsValidChar(Key) && !AutoDropDown &&
      IsEditableText() && !ShowMatchText) {
    Key = 0;
    Beep();
    return;
  }
  if (Key == '\b' || Key == 22 || Key == 24 || code >= 32) {
    if (IsEditableText()) EditField();
    if (!CanModify()) Key = 0;
  } else if (Key == '\t' || Key == '\r') {
    Key = 0;
  }
}

// The text the key leaves decides whether a search is due; it runs when the timer fires, so
// further keys within the delay add to the same search.
void TwwDBCustomLookupCombo::ScheduleSearch(char Key) {
  const std::string& text = Text();
  const auto start = static_cast<size_t>(std::min<int>(SelStart(), static_cast<int>(text.size())));
  std::string after;
  if (Key == '\b') {
    after = start == 0 ? text : text.substr(0, Utf8Prior(text, start)) + text.substr(start);
  } else {
    const size_t end = std::min(text.size(), start + static_cast<size_t>(SelLength()));
    after = text.substr(0, start) + Key + text.substr(end);
  }
  const bool changes = after != FLastSearchText || FLastSearchText.size() == 1;
  const bool printable = static_cast<unsigned char>(Key) >= 32;
  if (!changes || !(printable || (Key == '\b' && Options().Contains(loSearchOnBackspace)))) return;
  if (SearchDelay > 0) FSearchTimer->SetInterval(SearchDelay);
  FSearchTimer->SetEnabled(true);
}

void TwwDBCustomLookupCombo::AcceptByKey() {
  AcceptHighlightedRow();
  if (FValueInList) AcceptListSelection();
  CloseUp(true);
  SelectAll();
  ShowCaret(this);
}

// Escape leaves a dropped list without taking its record, then brings back the text and
// value the editing began with.
void TwwDBCustomLookupCombo::CancelByKey() {
  const bool wasDropped = IsDroppedDown();
  if (wasDropped) CloseUp(false);
  if (DataLinkField()) {
    RestoreSavedValue(false);
  } else {
    FPopup->FDisplayText = FSavedText;
    FPopup->FLookupValue = FSavedValue;
    SetText(FSavedText);
  }
  SelectAll();
  // In a data grid the cell editor goes and the grid takes the keys again; a mirrored grid
  // keeps the combo in its cell and repaints the row the list lay over.
  if (!IsEditableText() || !wasDropped || !ParentIsDataGrid(this)) return;
  auto* grid = static_cast<TwwCustomDBGrid*>(Parent());
  if (grid->UseRightToLeftAlignment())
    grid->InvalidateCurrentRow();
  else if (grid->CanFocus())
    grid->SetFocus();
}

// ----- Before the key reaches the edit -----

void TwwDBCustomLookupCombo::CNKeyDown(TMessage& Message) {
  if (IsDesigning(this)) {
    TwwDBCustomEdit::CNKeyDown(Message);
    return;
  }
  const auto key = static_cast<uint16_t>(Message.WParam);
  const bool inDataGrid = ParentIsDataGrid(this);
  if (key == VK_ESCAPE && !inDataGrid) {
    if (IsDroppedDown()) return;
    if (Modified()) {
      RestoreSavedValue(true);
      Message.Result = 1;
      return;
    }
  }
  if (FAutoDropping && IsDroppedDown()) return;
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  const bool enterToTab = ParentEntersToTab(this);
  if (IsDroppedDown() && (key == VK_TAB || (key == VK_RETURN && enterToTab))) {
    AcceptHighlightedRow();
    if (FValueInList) AcceptListSelection();
    CloseUp(true);
    SelectAll();
  }
  if (key == VK_TAB || key == VK_RETURN) {
    if (IsDroppedDown()) return;
    if (grid && (key == VK_RETURN || grid->Options().Contains(goTabs))) {
      if (grid->CanFocus()) grid->SetFocus();
      if (grid->Focused() &&
          (IsInInspector(this) || key == VK_TAB || (key == VK_RETURN && enterToTab))) {
        uint16_t passed = key;
        grid->HandKeyDown(passed, KeyDataToShiftState(Message.LParam));
      }
      Message.Result = 1;
      return;
    }
  }
  TwwDBCustomEdit::CNKeyDown(Message);
}

// A dropped list keeps Enter and Escape from the form's default and cancel buttons: its
// character takes or leaves the highlighted record.
void TwwDBCustomLookupCombo::WMGetDlgCode(TMessage& Message) {
  TwwDBCustomEdit::WMGetDlgCode(Message);
  if (IsDroppedDown()) Message.Result |= DLGC_WANTALLKEYS;
}

void TwwDBCustomLookupCombo::WMChar(TMessage& Message) {
  // Every character but the control characters changes the text, as a search key does.
  const bool changesText = Message.WParam == '\b' || Message.WParam >= 32;
  if (changesText && AutoDropDown && !IsDroppedDown() && ParentIsDataGrid(this))
    FAutoDropping = true;
  TwwDBCustomEdit::WMChar(Message);
}

// ----- The mouse wheel -----

bool TwwDBCustomLookupCombo::DoMouseWheelDown(TShiftState Shift, TPoint) {
  return WheelMovesList(VK_DOWN, Shift);
}

bool TwwDBCustomLookupCombo::DoMouseWheelUp(TShiftState Shift, TPoint) {
  return WheelMovesList(VK_UP, Shift);
}

bool TwwDBCustomLookupCombo::WheelMovesList(uint16_t Key, TShiftState Shift) {
  if (!IsDroppedDown()) return false;
  TDataSource* source = FPopup->LookupSource();
  if (source && source->DataSet() && source->DataSet()->Active()) {
    EditField();
    FPopup->HandKeyDown(Key, Shift);
  }
  return true;
}
