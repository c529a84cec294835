// The colour combo's keys: the arrow and page keys move through the list (open or not),
// typing completes the name of a colour, and Backspace or Delete may clear the value.

#include "controls/fcColorCombo.h"
#include "controls/fcCommon.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"

namespace {

// Turns keystrokes into a choice of colour. WndProc offers key messages to PreviewKeyMessage
// first, which moves the list's selection and copies the new row into the combo; what it does not
// use up goes on to the base, and KeyDown, KeyPress and KeyUp do the rest. KeyPress hands
// printable characters to TypeCharacter, which completes them to a row's name. The text,
// FItemIndex and FSelectedColor describe one choice, so ClearByKey and KeyUp reset all three
// together.
bool IsPageOrArrow(unsigned Key) {
  return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP ||
         Key == VK_DOWN;
}

}  // namespace

void TfcCustomColorCombo::WndProc(TMessage& Message) {
  const bool keyMessage =
      Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_CHAR;
  if (keyMessage && PreviewKeyMessage(Message)) {
    Message.Result = 1;
    return;
  }
  TfcCustomCombo::WndProc(Message);
  // A pasted name selects its row.
  if (Message.Msg == WM_PASTE) SetColorIndex(RowNamed(Text()));
}

bool TfcCustomColorCombo::PreviewKeyMessage(TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  if (shift.Contains(ssShift) || IsReadOnly()) return false;
  const bool keyDown = Message.Msg != WM_CHAR;
  auto key = static_cast<uint16_t>(Message.WParam);
  if (keyDown) {
    TShiftState dropShift = shift;
    if (GetKeyState(VK_MENU) < 0) dropShift.Include(ssAlt);
    HandleDropDownKeys(key, dropShift);
    if (key == 0) return true;
  }
  TfcColorList* list = ColorList();
  const bool down = IsDroppedDown();
  const bool inGrid = fcIsInGrid(this);
  // At either end of the list the key is used up, as there is no row to move to. With an empty
  // list and nothing selected, Count() - 1 and FItemIndex are both -1, so End and Down stop here
  // too.
  if (keyDown && !down && !FShowMatchText && !inGrid) {
    if (FItemIndex == list->Count() - 1 && (key == VK_END || key == VK_DOWN)) return true;
    if (FItemIndex == 0 && (key == VK_HOME || key == VK_UP)) return true;
  }
  if (key == 0 || key == VK_BACK || key == VK_DELETE) return false;
  if (keyDown && (key == VK_LEFT || key == VK_RIGHT) && (down || inGrid)) return false;
  if (!keyDown && FShowMatchText) return false;
  const bool pageOrArrow = keyDown && IsPageOrArrow(key);
  if (pageOrArrow && inGrid && !down) return false;
  // With completion on, only page and arrow keys go to the list, and Home and End only while it is
  // open; closed, they are left to the edit's text. KeyDown makes the same exception, so the two
  // conditions must stay in step.
  const bool forward =
      !FShowMatchText || (pageOrArrow && (down || (key != VK_END && key != VK_HOME)));
  if (forward) {
    const int before = list->ItemIndex();
    list->Perform(Message.Msg, Message.WParam, Message.LParam);
    if (list->ItemIndex() != before && EditCanModify()) {
      SetColorIndex(list->ItemIndex());
      SetModified(true);
    }
  }
  if (down && pageOrArrow) {
    SelectAll();
    return true;
  }
  return false;
}

void TfcCustomColorCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool typingKey = Key == VK_SPACE || (Key >= 48 && Key <= 111) || Key > 145;
  if (!IsDroppedDown() && FAutoDropDown && ButtonStyle() != TfcComboButtonStyle::cbsEllipsis &&
      typingKey && !Shift.Contains(ssAlt)) {
    TFlagScope typingDrop(FTypingDrop);
    DropDown();
  }
  TfcCustomCombo::KeyDown(Key, Shift);
  if ((Key == VK_BACK || Key == VK_DELETE) && Style() == csDropDownList) {
    // Delete clears whatever is selected; Backspace clears only when the whole text is, which
    // holds for an empty text as well.
    const bool whole = SelLength() == static_cast<int>(Text().size());
    if (AllowClearKey() && (whole || Key == VK_DELETE)) {
      if (EditCanModify()) ClearByKey();
      return;
    }
    Key = 0;
    // Grows the selection one character to the left instead of deleting. With "Blue" completed
    // from "Bl", characters 2 to 4 are selected; Backspace makes that 1 to 4, so the next
    // character typed is matched after "B".
    if (SelStart() > 0 && FShowMatchText) {
      const int start = SelStart() - 1;
      Perform(EM_SETSEL, static_cast<intptr_t>(Text().size()), start);
    }
    return;
  }
  if (Key >= VK_PRIOR && Key <= VK_DOWN && Key != VK_LEFT && Key != VK_RIGHT &&
      ColorList()->AllColors()->Count() > 0 && !Shift.Contains(ssShift) &&
      (IsDroppedDown() || (Key != VK_END && Key != VK_HOME))) {
    SelectAll();
    if (!FShowMatchText) HideEditCaret();
    Key = 0;
  }
}

void TfcCustomColorCombo::ClearByKey() {
  SetText("");
  SetColorIndex(-1);
  SetModified(true);
  if (FSelectedColor != NoColor) {
    FSelectedColor = NoColor;
    Invalidate();
  }
}

void TfcCustomColorCombo::KeyPress(char& Key) {
  TfcCustomCombo::KeyPress(Key);
  if (Key == 0) return;
  // With completion off, PreviewKeyMessage has already passed the character to the list; a
  // drop-down list's Backspace was dealt with in KeyDown.
  if (!FShowMatchText || (Key == '\b' && Style() == csDropDownList)) {
    Key = 0;
    return;
  }
  if (Key == '\r') {
    Key = 0;
    return;
  }
  const auto code = static_cast<unsigned char>(Key);
  if (code >= 32 && code <= 254 && ColorList()->AllColors()->Count() > 0) TypeCharacter(Key);
}

void TfcCustomColorCombo::TypeCharacter(char& Key) {
  TfcColorList* list = ColorList();
  const std::string text = Text();
  const std::string candidate =
      text.substr(0, SelStart()) + Key + text.substr(SelStart() + SelLength());
  const std::string wanted = AnsiUpperCase(candidate);
  const int count = list->Count();
  // The search starts at the current row, so that row is kept while it still matches, and wraps
  // round: from row 5 of 8 it tries 5, 6, 7, 0 and on to 4. An empty list never reaches the
  // modulo.
  const int from = std::max(FItemIndex, 0);
  int match = -1;
  for (int step = 0; step < count && match < 0; ++step) {
    const int row = (from + step) % count;
    if (AnsiUpperCase(fcListName(list->Items(), row)).rfind(wanted, 0) == 0) match = row;
  }
  if (match >= 0) {
    if (EditCanModify()) {
      FSelectedColor = list->GetItemColor(match);
      list->SelectIndex(match);
      const std::string name = fcListName(list->Items(), match);
      SetText(name);
      // Selects the completed tail with the caret at its front, so the next character replaces it:
      // "Bl" completed to "Blue" leaves "ue" selected.
      Perform(EM_SETSEL, static_cast<intptr_t>(name.size()),
              static_cast<intptr_t>(candidate.size()));
      SetModified(true);
    }
    Key = 0;
    return;
  }
  if (Style() == csDropDownList || !EditCanModify()) {
    Key = 0;
    return;
  }
  // The character goes on to the edit, and the text no longer begins any row's name, so the row
  // and colour are dropped.
  SetColorIndex(-1);
  SetModified(true);
  if (FSelectedColor != NoColor) {
    FSelectedColor = NoColor;
    Invalidate();
  }
}

void TfcCustomColorCombo::KeyUp(uint16_t& Key, TShiftState Shift) {
  const bool clearing = Text().empty() || (!FShowMatchText && (Key == VK_DELETE || Key == VK_BACK));
  if (clearing && EditCanModify()) {
    SetColorIndex(-1);
    ColorList()->SelectIndex(-1);
    SetText("");
    FSelectedColor = NoColor;
    Change();
    SetModified(true);
    Invalidate();
  }
  TfcCustomCombo::KeyUp(Key, Shift);
  if (!FShowMatchText) Key = 0;
}
