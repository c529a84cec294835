// Focus and mouse of the lookup combo: entering and leaving (the record written on the way
// out), a press on a csDropDownList text dropping the list, the drop-down button, and a
// press dragged from the combo or its button into the shown drop-down, which picks there.

#include "dataaccess/wwDBLookupCombo.h"
#include "framework/Form.h"
#include "framework/Messages.h"
#include "inspector/wwEditFrame.h"

// ----- Focus -----

void TwwDBCustomLookupCombo::CMEnter(TMessage& Message) {
  TwwDBCustomEdit::CMEnter(Message);
  if (FButtonEffects->Flat()) FDropButton->Invalidate();
  Invalidate();
}

void TwwDBCustomLookupCombo::CMExit(TMessage& Message) {
  if (FInNotInList) return;
  UpdateRecordOnExit();
  TwwDBCustomEdit::CMExit(Message);
  if (FButtonEffects->Flat()) FDropButton->Invalidate();
  Invalidate();
}

// ----- Entering and leaving -----

void TwwDBCustomLookupCombo::CMMouseEnter(TMessage& Message) {
  // Back from the button the mouse never left.
  if (FMouseOver) return;
  FMouseOver = true;
  TwwDBCustomEdit::CMMouseEnter(Message);
}

// The move onto the button (inside the client area) leaves nothing.
void TwwDBCustomLookupCombo::CMMouseLeave(TMessage& Message) {
  if (!FMouseOver || PtInRect(ClientRect(), ScreenToClient(GetCursorPos()))) return;
  FMouseOver = false;
  TwwDBCustomEdit::CMMouseLeave(Message);
}

// ----- Presses on the text -----

void TwwDBCustomLookupCombo::WMLButtonDown(TWMMouse& Message) {
  if (IsDroppedOrDropDownStyle()) return TwwDBCustomEdit::WMLButtonDown(Message);
  ClickToDrop(Message);
}

void TwwDBCustomLookupCombo::WMLButtonDblClk(TWMMouse& Message) {
  if (IsDroppedOrDropDownStyle()) return TwwDBCustomEdit::WMLButtonDblClk(Message);
  ClickToDrop(Message);
}

void TwwDBCustomLookupCombo::WMLButtonUp(TWMMouse& Message) {
  if (!IsDroppedOrDropDownStyle()) SetMouseCapture(false);
  TwwDBCustomEdit::WMLButtonUp(Message);
}

// A csDropDownList text is no place for a caret: a press drops the list (or closes it). The
// combo holds the mouse as an edit does, so a drag can go on into the list.
void TwwDBCustomLookupCombo::ClickToDrop(TWMMouse& Message) {
  if (CanFocus()) SetFocus();
  if (!Focused()) return;
  HideCaret(this);
  if (IsDroppedDown())
    CloseUp(true);
  else
    DropDown();
  if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
  SetMouseCapture(true);
  MouseDown(mbLeft, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TwwDBCustomLookupCombo::MouseMove(TShiftState Shift, int X, int Y) {
  TwwDBCustomEdit::MouseMove(Shift, X, Y);
  if (Shift.Contains(ssLeft) && !IsEditableText() && MouseCapture()) PassMouseToList(this, X, Y);
}

// Over the drop-down's client area (edges included) the press is released where it began
// and made again on the drop-down, which then selects as under a click.
void TwwDBCustomLookupCombo::PassMouseToList(TControl* Source, int X, int Y) {
  if (!FPopup->Visible()) return;
  const TPoint at = FPopup->ScreenToClient(Source->ClientToScreen({X, Y}));
  if (at.X < 0 || at.Y < 0 || at.X > FPopup->ClientWidth() || at.Y > FPopup->ClientHeight()) return;
  Source->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
  FPopup->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(at.X, at.Y));
}

// ----- The button -----

// The press focuses the combo first; a combo that could not take the focus (on an inactive
// MDI child, unless it is that form's active control) ignores it.
void TwwComboButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TwwDBCustomLookupCombo* combo = FCombo;
  const bool wasDropped = combo->IsDroppedDown();
  if (!wasDropped && !combo->Focused() && combo->CanFocus()) combo->SetFocus();
  if (!combo->Focused()) {
    TCustomForm* form = GetParentForm(combo);
    const bool mdiActive =
        form && form->FormStyle() == fsMDIChild && form->ActiveControl() == combo;
    if (!mdiActive) return;
  }
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!IsParentTransparent(combo)) Update();
  combo->RepaintButtonArea();
  if (Button != mbLeft) return;
  // Taking the focus may have dropped the list already.
  if (!wasDropped && combo->IsDroppedDown()) return;
  if (combo->IsDroppedDown()) {
    if (combo->FValueInList) combo->AcceptListSelection();
    combo->CloseUp(true);
  } else {
    combo->DropDown();
  }
}

void TwwComboButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  FCombo->RepaintButtonArea();
}

// The button is the control the mouse leaves last when it goes off the combo over it.
void TwwComboButton::CMMouseLeave(TMessage& Message) {
  TSpeedButton::CMMouseLeave(Message);
  FCombo->Perform(CM_MOUSELEAVE, 0, 0);
}

void TwwComboButton::MouseMove(TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseMove(Shift, X, Y);
  if (Shift.Contains(ssLeft) && MouseCapture()) FCombo->PassMouseToList(this, X, Y);
}
