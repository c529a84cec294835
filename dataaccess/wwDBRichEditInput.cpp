// TwwDBRichEdit's keys, characters, focus and double clicks: what the user does first puts
// the record into edit, Esc brings the field back, and inside a grid the keys that move
// between records go to the grid.

#include "dataaccess/wwDBRichEdit.h"
#include "framework/Beep.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/db/DataLink.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwFocus.h"
#include "inspector/wwRichTextCell.h"

namespace {

bool IsPasteKey(uint16_t Key, TShiftState Shift) {
  return (Key == VK_INSERT && Shift.Contains(ssShift)) || (Key == 'V' && Shift.Contains(ssCtrl));
}

bool IsCutKey(uint16_t Key, TShiftState Shift) { return Key == 'X' && Shift.Contains(ssCtrl); }

// Keys with which a grid moves between records and out of its editor.
bool IsGridKey(uint16_t Key, TShiftState Shift, bool Modified, bool KeepVerticalKeys) {
  switch (Key) {
    case VK_ESCAPE: return !Modified;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return !KeepVerticalKeys && !Shift.Contains(ssAlt);
    case VK_HOME:
    case VK_END: return Shift.Contains(ssCtrl);
    default: return false;
  }
}

}  // namespace

// --- Keys ----------------------------------------------------------------------------------

bool TwwDBRichEdit::PassKeyToGrid(uint16_t& Key, TShiftState Shift) {
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  if (!grid || !IsGridKey(Key, Shift, Modified(), KeepVerticalKeys)) return false;
  if (grid->CanFocus()) grid->SetFocus();
  if (grid->Focused()) grid->HandKeyDown(Key, Shift);
  Key = 0;
  return true;
}

void TwwDBRichEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (PassKeyToGrid(Key, Shift)) return;
  TwwCustomRichEdit::KeyDown(Key, Shift);
  if (Key == VK_F2 && PopupOptions().Contains(rpoPopupEdit)) {
    EditInEditorWindow();
    Key = 0;
    return;
  }
  if (IsPasteKey(Key, Shift) && !CanPaste()) {
    Key = 0;
    return;
  }
  if (!GetBoundField() || !FContentLoaded) return;
  if (Key == VK_DELETE || Key == VK_BACK || IsPasteKey(Key, Shift) || IsCutKey(Key, Shift)) {
    StartEditing();
  } else if (Key == VK_RETURN) {
    if (WantReturns()) {
      StartEditing();
    } else {
      SetSelStart(0);
      SetSelLength(0);
      Key = 0;
    }
  }
}

void TwwDBRichEdit::KeyPress(char& Key) {
  // Ctrl+I types the character of Tab, and means italic.
  if (Key == '\t' && !WantTabs() && GetKeyState(VK_CONTROL) >= 0) {
    Key = 0;
    return;
  }
  TwwCustomRichEdit::KeyPress(Key);
  TField* field = GetBoundField();
  if (!field || Key == 0) return;
  const auto code = static_cast<unsigned char>(Key);
  // Shown over a grid's cell only a moment ago, the control may not have painted (and so
  // loaded) its field yet: the text is read now, so the first character typed is not lost.
  if (!FContentLoaded && FAutoDisplay) LoadFieldContent();
  if (!FContentLoaded) {
    if (Key == '\r') LoadFieldContent();
    Key = 0;
    return;
  }
  if (code >= 32 && !field->IsValidChar(Key)) {
    Beep();
    Key = 0;
    return;
  }
  switch (code) {
    case '\b':
    case '\t':
    case '\n':
    case '\r':
    case 2:   // Ctrl+B
    case 21:  // Ctrl+U
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
      StartEditing();
      return;
    case 27: FDataLink->Reset(); return;
    default:
      if (code >= 32) StartEditing();
      return;
  }
}

// An edit of the user's (typing, pasting, a format) marks the field modified; loads and a
// move to another parent are none.
void TwwDBRichEdit::Change() {
  if (IsTransparent() && !Focused()) {
    InvalidateTransparent(this, true);
    if (Parent() && !IsParentTransparent(this)) Parent()->Update();
  }
  if (GetBoundField() && FContentLoaded && ChangeNotify() && !FParentChanging && !IsReadOnly()) {
    StartEditing();
    FDataLink->Modified();
  }
  TwwCustomRichEdit::Change();
}

void TwwDBRichEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
      if (GetBoundField()) StartEditing();
      break;
    case CM_GETDATALINK:
      Message.Result = GetBoundField() ? PointerParam(FDataLink.get()) : 0;
      return;
    default: break;
  }
  if (Message.Msg == RichTextCellMessage()) {
    LoadGridCellText(reinterpret_cast<TField*>(Message.WParam), static_cast<int>(Message.LParam));
    return;
  }
  TwwCustomRichEdit::WndProc(Message);
  // A control shown after its record changed loads the content now, before it is typed into
  // (keys are refused until it is loaded).
  if (Message.Msg == CM_VISIBLECHANGED && Visible() && FAutoDisplay && !FContentLoaded &&
      IsBlobField())
    LoadFieldContent();
}

// --- Focus ---------------------------------------------------------------------------------

// A field that is no BLOB shows its edit text while focused and its display text otherwise.
void TwwDBRichEdit::CMEnter(TMessage& Message) {
  FHasFocus = true;
  if (GetBoundField() && !IsBlobField()) FDataLink->Reset();
  TwwCustomRichEdit::CMEnter(Message);
  if (IsTransparent()) {
    UpdateEditRect();
    Invalidate();
  }
  if (Frame()->Enabled() && !IsTransparent() && !IsPaintCopyInGrid(this) &&
      Frame()->NonFocusColor != clNone && FColorBeforeNonFocus != clNone && !IsDesigning(this))
    SetColor(FColorBeforeNonFocus);
  if (Frame()->Enabled()) {
    if (IsTransparent()) InvalidateTransparent(this, false);
    Invalidate();
  }
  if (AutoSelect()) SelectAll();
}

// The pending edit is written when the focus leaves; a field that refuses it keeps the focus
// here.
void TwwDBRichEdit::CMExit(TMessage& Message) {
  if (GetBoundField()) {
    try {
      FDataLink->UpdateRecord();
    } catch (...) {
      if (CanTakeFocus(this)) SetFocus();
      throw;
    }
  }
  FHasFocus = false;
  if (GetBoundField() && !IsBlobField()) FDataLink->Reset();
  TwwCustomRichEdit::CMExit(Message);
  UseNonFocusColor();
  if (IsTransparent()) InvalidateTransparent(this, true);
  if (Frame()->Enabled()) Invalidate();
}

void TwwDBRichEdit::UseNonFocusColor() {
  if (IsTransparent() || IsPaintCopyInGrid(this) || !Frame()->Enabled() ||
      Frame()->NonFocusColor == clNone)
    return;
  FColorBeforeNonFocus = Color();
  SetColor(Frame()->NonFocusColor);
}

// --- Mouse ---------------------------------------------------------------------------------

// A double click on a field not yet shown only loads it. There is no object interface, so
// the double click is otherwise the control's own (inside a data grid: the editor window).
void TwwDBRichEdit::WMLButtonDblClk(TWMMouse& Message) {
  if (GetBoundField() && !FContentLoaded) {
    LoadFieldContent();
    return;
  }
  TwwCustomRichEdit::WMLButtonDblClk(Message);
}
