// The edit's own behaviour: what it does with the keys, characters, mouse messages, clipboard
// commands and edit messages that reach its default handling.

#include <algorithm>

#include "framework/Clipboard.h"
#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/Utf8.h"

namespace {

// Works on single bytes. Every byte of a multi-byte UTF-8 character counts as part of a word, so
// word ends never fall inside a character; punctuation counts too.
bool IsWordChar(char C) { return C != ' ' && C != '\t' && C != '\r' && C != '\n'; }

}  // namespace

void TCustomEdit::DefaultHandler(TMessage& Message) {
  if (!HandleInputMessage(Message) && !HandleEditMessage(Message))
    TWinControl::DefaultHandler(Message);
}

bool TCustomEdit::HandleInputMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      NativeKeyDown(static_cast<uint16_t>(Message.WParam), KeyDataToShiftState(Message.LParam));
      return true;
    case WM_CHAR: NativeChar(static_cast<unsigned>(Message.WParam)); return true;
    case WM_GETDLGCODE: {
      uint32_t style = EditStyle();
      Message.Result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) Message.Result |= DLGC_WANTALLKEYS;
      return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Hides still open are forgotten on a focus change, so a ShowCaret after it answers false,
      // and a drag selection ends.
      FCaretHidden = 0;
      FSelecting = false;
      Invalidate();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      NativeMouseDown({Message.XPos(), Message.YPos()}, (Message.Keys() & MK_SHIFT) != 0,
                      Message.Msg == WM_LBUTTONDBLCLK);
      return true;
    case WM_MOUSEMOVE:
      // The button is tested too, since a release that went elsewhere leaves FSelecting set.
      if (FSelecting && (Message.Keys() & MK_LBUTTON))
        NativeMouseMove({Message.XPos(), Message.YPos()});
      return true;
    case WM_LBUTTONUP: FSelecting = false; return true;
    default: return false;
  }
}

bool TCustomEdit::HandleEditMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COPY: Copy(); return true;
    case WM_CUT: Cut(); return true;
    case WM_PASTE: Paste(); return true;
    case WM_CLEAR:
      if (!FReadOnly) ReplaceSelection("", false);
      return true;
    case WM_UNDO:
    case EM_UNDO:
      // Taken before SwapUndo, so it answers whether this undo is carried out.
      Message.Result = FCanUndo && !FReadOnly;
      SwapUndo();
      return true;
    case EM_CANUNDO: Message.Result = FCanUndo; return true;
    case EM_EMPTYUNDOBUFFER: ClearUndo(); return true;
    case EM_GETSEL: {
      int first = SelStart();
      int last = first + SelLength();
      if (Message.WParam) *ParamPointer<int>(Message.WParam) = first;
      if (Message.LParam) *ParamPointer<int>(Message.LParam) = last;
      // The packed answer holds 16 bits for each end; in longer texts only the pointers give the
      // full positions.
      Message.Result = (first & 0xFFFF) | ((last & 0xFFFF) << 16);
      return true;
    }
    case EM_SETSEL: {
      // A start of 0 with an end of -1 selects everything; an end past the text is clamped by
      // SetSelection.
      size_t end = Message.LParam < 0 ? Text().size() : static_cast<size_t>(Message.LParam);
      if (Message.WParam < 0)
        SetSelection(FCaret, FCaret);
      else
        SetSelection(static_cast<size_t>(Message.WParam), end);
      return true;
    }
    case EM_GETRECT: *ParamPointer<TRect>(Message.LParam) = FormatRect(); return true;
    case EM_SETRECT:
    case EM_SETRECTNP: {
      auto* rect = ParamPointer<const TRect>(Message.LParam);
      // An empty rectangle stands for the default one. Either way the caret may now lie outside,
      // hence the scrolling for both messages.
      FRect = rect ? *rect : TRect{};
      ScrollCaretIntoView();
      if (Message.Msg == EM_SETRECT) Invalidate();
      return true;
    }
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      Invalidate();
      return true;
    case EM_GETMODIFY: Message.Result = FModified; return true;
    case EM_SETMODIFY: FModified = Message.WParam != 0; return true;
    case EM_REPLACESEL:
      // A null pointer counts as empty text and so deletes the selection.
      ReplaceSelection(Message.LParam ? ParamPointer<const char>(Message.LParam) : "", false);
      return true;
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(Message.WParam)); return true;
    case EM_SETPASSWORDCHAR: SetPasswordChar(static_cast<char>(Message.WParam)); return true;
    case EM_SETREADONLY:
      SetReadOnly(Message.WParam != 0);
      Message.Result = 1;
      return true;
    case EM_SETMARGINS:
      if (Message.WParam & EC_LEFTMARGIN) FLeftMargin = static_cast<int>(Message.LParam & 0xFFFF);
      if (Message.WParam & EC_RIGHTMARGIN)
        FRightMargin = static_cast<int>((Message.LParam >> 16) & 0xFFFF);
      Invalidate();
      return true;
    // Margins of 3 and 5 answer 0x50003.
    case EM_GETMARGINS: Message.Result = FLeftMargin | (FRightMargin << 16); return true;
    default: return false;
  }
}

// --- Keys ----------------------------------------------------------------------------------

void TCustomEdit::MoveCaret(size_t Pos, bool Extend) { SetSelection(Extend ? FAnchor : Pos, Pos); }

// Skips blanks to the left, then the word before them: in "foo bar" 7 goes to 4, and 4 goes to 0.
size_t TCustomEdit::WordStart(size_t Pos) const {
  const std::string& text = Text();
  while (Pos > 0 && !IsWordChar(text[Pos - 1])) --Pos;
  while (Pos > 0 && IsWordChar(text[Pos - 1])) --Pos;
  return Pos;
}

// Stops at the start of the next word, not at the end of this one: in "foo bar" 0 goes to 4.
size_t TCustomEdit::WordEnd(size_t Pos) const {
  const std::string& text = Text();
  while (Pos < text.size() && IsWordChar(text[Pos])) ++Pos;
  while (Pos < text.size() && !IsWordChar(text[Pos])) ++Pos;
  return Pos;
}

// Arrows move the caret (Shift extends the selection, Ctrl goes by words; a single-line edit
// takes Up and Down as Left and Right), Home and End go to the line's ends (Ctrl: the text's),
// Delete removes, Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
void TCustomEdit::NativeKeyDown(uint16_t Key, TShiftState Shift) {
  const std::string& text = Text();
  bool extend = Shift.Contains(ssShift);
  bool ctrl = Shift.Contains(ssCtrl);
  bool multi = Multiline();
  std::vector<TLine> lines = Lines();
  // Relies on Lines giving at least one line, even for an empty text.
  const TLine& line = lines[LineOf(lines, FCaret)];
  // At least one line, so that paging still moves in a rectangle lower than a line.
  int page = std::max(FormatRect().Height() / LineHeight(), 1);
  // Done before the switch, so Ctrl and Shift work on these arrows as on Left and Right.
  if (!multi && (Key == VK_UP || Key == VK_DOWN)) Key = Key == VK_UP ? VK_LEFT : VK_RIGHT;
  switch (Key) {
    case VK_LEFT: MoveCaret(ctrl ? WordStart(FCaret) : Utf8Prior(text, FCaret), extend); break;
    case VK_RIGHT: MoveCaret(ctrl ? WordEnd(FCaret) : Utf8Next(text, FCaret), extend); break;
    case VK_UP: MoveCaret(VerticalMove(FCaret, -1), extend); break;
    case VK_DOWN: MoveCaret(VerticalMove(FCaret, 1), extend); break;
    case VK_PRIOR:
      if (multi) MoveCaret(VerticalMove(FCaret, -page), extend);
      break;
    case VK_NEXT:
      if (multi) MoveCaret(VerticalMove(FCaret, page), extend);
      break;
    case VK_HOME: MoveCaret(ctrl ? 0 : line.Start, extend); break;
    case VK_END: MoveCaret(ctrl ? text.size() : line.End, extend); break;
    case VK_DELETE:
      if (extend)
        Perform(WM_CUT, 0, 0);
      else if (!ctrl)
        DeleteForward();
      break;
    case VK_INSERT:
      if (ctrl) Perform(WM_COPY, 0, 0);
      if (extend) Perform(WM_PASTE, 0, 0);
      break;
    default: break;
  }
}

void TCustomEdit::DeleteForward() {
  if (FReadOnly) return;
  if (FAnchor == FCaret) {
    const std::string& text = Text();
    size_t to = Utf8Next(text, FCaret);
    // A CR and LF pair goes as one, so no half of a line break is left.
    if (to < text.size() && text[to] == '\n' && text[FCaret] == '\r') ++to;
    // Deleting goes through a selection, so the undo taken in ReplaceSelection brings the
    // character back selected.
    SetSelection(FCaret, to);
  }
  ReplaceSelection("", false);
}

void TCustomEdit::DeleteBackward() {
  if (FReadOnly) return;
  if (FAnchor == FCaret) {
    const std::string& text = Text();
    size_t from = Utf8Prior(text, FCaret);
    // In "a\r\n" with the caret at 3, from is first 2 and then 1, so both bytes go.
    if (from > 0 && text[from] == '\n' && text[from - 1] == '\r') --from;
    SetSelection(FCaret, from);
  }
  ReplaceSelection("", false);
}

// Characters type into the text; Backspace deletes; Ctrl+A selects everything; Ctrl+C,
// Ctrl+V, Ctrl+X and Ctrl+Z copy, paste, cut and undo; Enter breaks the line of a multi-line
// edit that wants returns.
void TCustomEdit::NativeChar(unsigned Code) {
  switch (Code) {
    // The caret ends up at the text's end, unlike in SelectAll, which puts it at the start.
    case 1: SetSelection(0, Text().size()); return;
    case 3: Perform(WM_COPY, 0, 0); return;
    case 22: Perform(WM_PASTE, 0, 0); return;
    case 24: Perform(WM_CUT, 0, 0); return;
    case 26: Perform(WM_UNDO, 0, 0); return;
    case '\b': DeleteBackward(); return;
    case '\r': {
      uint32_t style = EditStyle();
      // Passing false for Typing makes the break an undo step of its own. In other edits Enter is
      // used up without effect.
      if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && !FReadOnly)
        ReplaceSelection("\r\n", false);
      return;
    }
    default: break;
  }
  if (Code < 0x20 || Code == 0x7F || FReadOnly) return;
  // Passing true lets characters typed in a row share one undo step.
  ReplaceSelection(Utf8Encode(static_cast<char32_t>(Code)), true);
}

// --- Mouse ---------------------------------------------------------------------------------

// A press focuses the edit and puts the caret under the pointer (Shift extends the selection);
// a double click selects the word; dragging selects.
void TCustomEdit::NativeMouseDown(TPoint Pos, bool Extend, bool Double) {
  // Focus comes first: WM_SETFOCUS clears FSelecting, which is set below, and entering may change
  // the selection that MoveCaret extends.
  if (!Focused() && CanFocus()) SetFocus();
  size_t pos = PosAt(Pos);
  if (Double) {
    const std::string& text = Text();
    // Between blanks both ends stay at pos and the selection is empty. FSelecting is not set on
    // this path, so a double click starts no drag.
    size_t start = pos, end = pos;
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    SetSelection(start, end);
    return;
  }
  MoveCaret(pos, Extend);
  FSelecting = true;
}

// The anchor stays, so dragging back across it turns the selection around.
void TCustomEdit::NativeMouseMove(TPoint Pos) { MoveCaret(PosAt(Pos), true); }

// --- Clipboard -----------------------------------------------------------------------------

void TCustomEdit::Copy() {
  // With nothing selected the clipboard keeps what it held.
  if (FAnchor != FCaret && !FPasswordChar) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::Cut() {
  // Copy silently skips a password edit, so without this test the text would be deleted with no
  // copy of it.
  if (FReadOnly || FPasswordChar || FAnchor == FCaret) return;
  Copy();
  ReplaceSelection("", false);
}

void TCustomEdit::Paste() {
  if (FReadOnly) return;
  std::string text = Clipboard()->AsText();
  // Empty clipboard text must not reach ReplaceSelection, which would delete the selection.
  if (!text.empty()) ReplaceSelection(text, false);
}
