// Typing into the combo box: stepping through the entries with the arrows, completing the
// text from the list, jumping to an entry by its first letter, clearing a text that cannot
// be edited, the clipboard, and the history kept on Enter.

#include <algorithm>

#include "framework/Beep.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwStr.h"

namespace {

bool IsPrintable(char Key) {
  const auto code = static_cast<unsigned char>(Key);
  return code >= 32 && code <= 254;
}

}  // namespace

// The caret at the text's start: a value wider than the box is shown from its beginning, and
// typing replaces it whole all the same.
void TwwDBCustomComboBox::SelectAllIfEditStyle() {
  if (IsEditStyle()) Perform(EM_SETSEL, static_cast<intptr_t>(Text().size()), 0);
}

void TwwDBCustomComboBox::SelectMatchedEntry(int Index) {
  if (!FList || Index < 0 || Index >= FList->Count()) return;
  EnsureEditing();
  SetItemIndex(Index);
  MarkModified(true);
}

void TwwDBCustomComboBox::StepSelection(int Index) {
  EnsureListFilled();
  if (Index < 0 || Index >= FList->Count()) return;
  EnsureEditing();
  SetItemIndex(Index);
  MarkModified(true);
  SelectAllIfEditStyle();
}

void TwwDBCustomComboBox::ClearComboValue() {
  EnsureEditing();
  SetItemIndex(-1);
  MarkModified(true);
}

// --- Key down ------------------------------------------------------------------------------

void TwwDBCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool editKey = Key <= 0xFF && IsGridEditChar(static_cast<char>(Key));
  if (Key == VK_RETURN && FHistoryList->Enabled) AddHistoryItem(Text(), true);
  if (!IsDroppedDown() && editKey && AutoDropDown && Key != VK_BACK && Key != VK_DELETE &&
      !Shift.Contains(ssAlt)) {
    AutoDropping = true;
    try {
      DropDown();
    } catch (...) {
      AutoDropping = false;
      throw;
    }
    AutoDropping = false;
  }
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  const bool clearKey =
      Key == VK_DELETE || Key == VK_BACK || (Key == 'X' && Shift.Contains(ssCtrl));
  if (ShowMatchText && Style() == csDropDownList && clearKey) {
    if (AllowClearKey && SelLength() == static_cast<int>(Text().size()) &&
        (IsBound() || !ReadOnly()))
      ClearComboValue();
    // Backspace still moves the completed part back (as a character, through the list).
    FTypeConsumedKey = Key != VK_DELETE;
    Key = 0;
    return;
  }
  if (!IsDroppedDown() && !IsInGrid(this) && (Key == VK_UP || Key == VK_DOWN)) {
    if (IsBound() || !ReadOnly()) StepSelection(FStoredIndex + (Key == VK_DOWN ? 1 : -1));
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    Key = 0;
    return;
  }
  if (IsDroppedDown() && (Style() != csDropDown || AutoDropDown) && editKey && FirstKeyPending) {
    EnsureEditing();
    FirstKeyPending = false;
  }
  const uint16_t typed = Key;
  TwwDBCustomCombo::KeyDown(Key, Shift);
  // A style whose text cannot be edited consumes the key, yet its character still picks an
  // entry by its first letter.
  FTypeConsumedKey = typed != 0 && Key == 0 && editKey && !IsEditStyle();
}

// --- Key press -----------------------------------------------------------------------------

// With ShowMatchText, typing at the end completes the text with the first entry (below the
// recent block) that starts with what was typed; a drop-down list refuses a character that
// matches no entry.
void TwwDBCustomComboBox::CompleteMatch(char& Key, const std::string& NewText) {
  if (SelStart() < static_cast<int>(NewText.size()) - 1) return;
  const int count = FList->Count();
  for (int step = 0, from = std::max(0, MRUCount()); step < count; ++step) {
    const int i = (from + step) % count;
    if (!StartsWithText(FList->Items()->Strings(i), NewText)) continue;
    SelectMatchedEntry(i);
    Perform(EM_SETSEL, static_cast<intptr_t>(NewText.size()), static_cast<intptr_t>(Text().size()));
    Key = 0;
    return;
  }
  if (Style() == csDropDownList) {
    Key = 0;
    Beep();
  }
}

// A text that cannot be edited moves to the next entry starting with the typed letter.
void TwwDBCustomComboBox::JumpToFirstLetter(char& Key) {
  const int count = FList->Count();
  for (int step = 1; step <= count; ++step) {
    const int i = ((FStoredIndex + step) % count + count) % count;
    if (!StartsWithText(FList->Items()->Strings(i), std::string(1, Key))) continue;
    SelectMatchedEntry(i);
    break;
  }
  if (Style() == csDropDownList) Key = 0;
}

void TwwDBCustomComboBox::KeyPress(char& Key) {
  const std::string& text = Text();
  const auto start = static_cast<size_t>(std::min<int>(SelStart(), static_cast<int>(text.size())));
  const size_t end = std::min(text.size(), start + static_cast<size_t>(SelLength()));
  const std::string newText = text.substr(0, start) + Key + text.substr(end);
  EnsureListFilled();
  if (Key == '\b' || Key == 24) {
    if (IsDroppedDown()) {
      Key = 0;  // the list applied it already
    } else if (Style() == csDropDownList) {
      RefillDropDownList();
      FList->HandKeyPress(Key);
    }
  }
  if (Key != 0 && ShowMatchText && IsPrintable(Key) && newText != Text()) {
    CompleteMatch(Key, newText);
  } else if (Key != 0 && !IsEditStyle() && IsPrintable(Key)) {
    JumpToFirstLetter(Key);
  }
  if (Key == 0) return;
  const bool autoFill = AutoFillDate;
  if (MapList) AutoFillDate = false;
  try {
    TwwDBCustomCombo::KeyPress(Key);
  } catch (...) {
    AutoFillDate = autoFill;
    throw;
  }
  AutoFillDate = autoFill;
  if (Key == '\r') Key = 0;
}

// --- Key up --------------------------------------------------------------------------------

void TwwDBCustomComboBox::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (AllowClearKey && (Key == VK_DELETE || Key == VK_BACK)) {
    if (IsDroppedDown()) {
      if (Text().empty()) SetItemIndex(-1);
    } else if (Style() == csDropDownList && !ShowMatchText) {
      EnsureEditing();
      SetText("");
      SetItemIndex(-1);
      MarkModified(true);
    }
  }
  TwwDBCustomCombo::KeyUp(Key, Shift);
}

// --- Clipboard -----------------------------------------------------------------------------

void TwwDBCustomComboBox::WMCut(TMessage& Message) {
  if (Style() == csDropDownList && ShowMatchText && !AllowClearKey) {
    Message.Result = 1;
    return;
  }
  TwwDBCustomCombo::WMCut(Message);
}

void TwwDBCustomComboBox::WMPaste(TMessage& Message) {
  if (Style() == csDropDownList) return;
  TwwDBCustomCombo::WMPaste(Message);
}

// --- Focus ---------------------------------------------------------------------------------

void TwwDBCustomComboBox::CMEnter(TMessage& Message) {
  TwwDBCustomCombo::CMEnter(Message);
  if (FHistoryList->Enabled) RefillDropDownList();
}
