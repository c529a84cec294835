/*
 * Runs the edit control laid over a grid cell and shares its input with the grid. UpdateContents
 * loads mask, limit and text from the current cell, and Change reports edits back. Keys travel by
 * reference: a step that consumes one sets it to 0, and later steps test for that. An owner that
 * is not a grid leaves FGrid null, and the control then behaves as a plain masked edit.
 */
#include "framework/InplaceEdit.h"

#include "framework/Beep.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  FGrid = dynamic_cast<TCustomGrid*>(AOwner);
  SetVisible(false);
  SetTabStop(false);
  SetAutoSize(false);
  SetBorderStyle(bsNone);
  // A cell's editor takes the grid's colour, so editing does not change how the cell looks.
  SetParentColor(true);
}

void TInplaceEdit::Move(const TRect& Loc) {
  if (IsRectEmpty(Loc)) {
    SetVisible(false);
    return;
  }
  SetBoundsRect(Loc);
  SetVisible(true);
  BoundsChanged();
  // Takes the focus from the grid alone, so placing the editor does not pull it away from another
  // control.
  if (!FLeavingFocus && FGrid && FGrid->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::Deselect() { SetSelStart(static_cast<int>(Text().size())); }

void TInplaceEdit::UpdateContents() {
  if (!FGrid) return;
  // Mask and limit go first, so that the new text is not loaded under those of the previous cell.
  SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
  SetMaxLength(FGrid->GetEditLimit());
  SetEditValue(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
}

bool TInplaceEdit::EditCanModify() { return !FGrid || FGrid->CanEditModify(); }

void TInplaceEdit::BoundsChanged() {
  // An editor 80 wide and 20 high gets the text rectangle (2, 2, 78, 20).
  TRect r = Rect(2, 2, Width() - 2, Height());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (!FGrid) return TCustomMaskEdit::KeyDown(Key, Shift);
  auto toGrid = [&] {
    FGrid->KeyDown(Key, Shift);
    Key = 0;
  };
  const int length = static_cast<int>(Text().size());
  const bool allSelected = SelStart() == 0 && SelLength() == length;
  // With the text abc, a caret at 0 is the start and one at 3 the end; the whole text selected
  // counts as both, and so does an empty text. A partial selection is neither, so arrows without
  // Ctrl stay in the text.
  const bool atStart = allSelected || (SelStart() == 0 && SelLength() == 0);
  const bool atEnd = allSelected || (SelStart() == length && SelLength() == 0);
  // With the editor always shown, the arrows leave the text at its ends.
  const bool arrowsLeave = FGrid->Options().Contains(goAlwaysShowEditor);
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toGrid(); break;
    case VK_LEFT:
    case VK_HOME:
      if (arrowsLeave && (ctrl || atStart)) toGrid();
      break;
    case VK_RIGHT:
    case VK_END:
      if (arrowsLeave && (ctrl || atEnd)) toGrid();
      break;
    case VK_TAB:
      if (!Shift.Contains(ssAlt) && FGrid->Options().Contains(goTabs)) toGrid();
      break;
    case VK_INSERT:
      if (Shift.Empty())
        toGrid();
      else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify())
        Key = 0;
      break;
    case VK_DELETE:
      if (ctrl)
        toGrid();
      else if (!FGrid->CanEditModify())
        Key = 0;
      break;
    default: break;
  }
  if (Key == 0) return;
  if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  if (Key == VK_F2) {
    Deselect();
    Key = 0;
  }
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(char& Key) {
  if (!FGrid) return TCustomMaskEdit::KeyPress(Key);
  FGrid->KeyPress(Key);
  // Unsigned, because char may be signed: 0xE9 would be -23 and slip past the test against 32
  // instead of counting as 233.
  const auto code = static_cast<unsigned char>(Key);
  if (code >= 32 && !FGrid->CanEditAcceptKey(Key)) {
    Key = 0;
    Beep();
  }
  switch (Key) {
    case '\t':
    case 27: Key = 0; break;
    case '\r':
      // Enter flips between the whole text selected and the caret alone.
      if (SelStart() == 0 && SelLength() == static_cast<int>(Text().size()))
        Deselect();
      else
        SelectAll();
      Key = 0;
      break;
    default:
      if ((Key == 8 || Key == 22 || Key == 24 || static_cast<unsigned char>(Key) >= 32) &&
          !FGrid->CanEditModify())
        Key = 0;
      break;
  }
  if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyUp(Key, Shift);
  if (Key != 0) TCustomMaskEdit::KeyUp(Key, Shift);
}

void TInplaceEdit::Change() {
  TCustomMaskEdit::Change();
  if (FGrid) FGrid->UpdateText();
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
  TCustomMaskEdit::WMGetDlgCode(Message);
  // Without this flag, dialog navigation would use Tab to move the focus, and KeyDown could not
  // hand it to the grid.
  if (FGrid && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

// The grid taking the focus may place this editor again from its focus handling; the hide
// goes on afterwards, so the editor must not take the focus back meanwhile, or the form would
// be left without a focused control.
void TInplaceEdit::VisibleChanging() {
  TCustomMaskEdit::VisibleChanging();
  // The old state still stands here, so a false Visible means the editor is about to be shown and
  // has no focus to give back.
  if (!Visible() || !Focused() || !FGrid || !FGrid->CanFocus()) return;
  TFlagScope leaving(FLeavingFocus);
  FGrid->SetFocus();
}
