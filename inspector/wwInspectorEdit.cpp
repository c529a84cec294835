#include "inspector/wwInspectorEdit.h"

#include "framework/Keyboard.h"
#include "inspector/wwDataInspector.h"

TwwDataInspectorEdit::TwwDataInspectorEdit(TwwDataInspector* Inspector)
    : TInplaceEdit(Inspector), FInspector(Inspector) {
  ControlStyle.Include(csReplicatable);
}

bool TwwDataInspectorEdit::EnterToTab() const {
  return FInspector->Options().Contains(ovEnterToTab);
}

void TwwDataInspectorEdit::SendToInspector(uint16_t& Key, TShiftState Shift) {
  if (FInspector->CanFocus()) FInspector->SetFocus();
  FInspector->KeyDown(Key, Shift);
  Key = 0;
  Update();
}

void TwwDataInspectorEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) SendToInspector(Key, Shift);
      break;
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: SendToInspector(Key, Shift); break;
    case VK_RETURN:
      if (EnterToTab()) SendToInspector(Key, Shift);
      break;
    case VK_HOME:
    case VK_END:
      if (ctrl) SendToInspector(Key, Shift);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      // The inspector sees the key too (it may collapse or expand the row); the caret moves.
      if (FInspector->ColCount() <= 2) {
        uint16_t forwarded = Key;
        FInspector->KeyDown(forwarded, Shift);
      }
      break;
    case VK_INSERT:
      if (Shift.Empty())
        SendToInspector(Key, Shift);
      else if (Shift == TShiftState{ssShift} && !FInspector->CanEditModify())
        Key = 0;
      break;
    case VK_F2:
      if (FInspector->OnKeyDown) FInspector->OnKeyDown(FInspector, Key, Shift);
      if (Key == VK_F2) Deselect();
      return;
    case VK_DELETE:
      if (!FInspector->CanEditModify()) Key = 0;
      break;
    default: break;
  }
  if (Key == 0) return;
  if (FInspector->OnKeyDown) FInspector->OnKeyDown(FInspector, Key, Shift);
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TwwDataInspectorEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN && EnterToTab()) Key = VK_TAB;
  TInplaceEdit::KeyUp(Key, Shift);
}

void TwwDataInspectorEdit::KeyPress(char& Key) {
  if (Key == '\r' && EnterToTab()) Key = '\t';
  TInplaceEdit::KeyPress(Key);
}

void TwwDataInspectorEdit::UpdateContents() {
  TInplaceEdit::UpdateContents();
  TwwInspectorItem* item = FInspector->ActiveItem();
  FInspector->FInplaceItem = item;
  if (!item) return;
  SetReadOnly(item->ReadOnly);
  FMultiLine = item->WordWrap;
  if (!FInspector->FShowingEditor) return;
  RecreateWnd();
  FInspector->FShowingEditor = false;
  // Only an inspector that holds the focus hands it on to its editor.
  if (FInspector->HasFocus() && CanFocus()) SetFocus();
}

void TwwDataInspectorEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  Params.Style &= ~(ES_WANTRETURN | ES_AUTOVSCROLL);
  if (BorderStyle() == bsNone || FMultiLine) Params.Style |= ES_MULTILINE;
  if (FMultiLine) {
    Params.Style &= ~ES_AUTOHSCROLL;
    Params.Style |= ES_AUTOVSCROLL;
  }
}

void TwwDataInspectorEdit::BoundsChanged() {
  SetBounds(Left() + 1, Top(), Width() - 2, Height() - 1);
  TRect r = Rect(1, 1, Width() - 2, Height());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

void TwwDataInspectorEdit::CMFontChanged(TMessage& Message) {
  TInplaceEdit::CMFontChanged(Message);
  TRect r = BorderStyle() == bsNone ? Rect(2, 2, ClientWidth() - 1, ClientHeight())
                                    : Rect(0, 0, ClientWidth() - 1, ClientHeight());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwDataInspectorEdit::WMSetFocus(TMessage& Message) {
  SetFont(FInspector->Font());
  TInplaceEdit::WMSetFocus(Message);
}

void TwwDataInspectorEdit::WMPaint(TMessage& Message) {
  if (ControlState.Contains(csPaintCopy)) {
    Message.Result = 1;
    return;
  }
  TInplaceEdit::WMPaint(Message);
}

void TwwDataInspectorEdit::WMEraseBkgnd(TMessage& Message) {
  if (ControlState.Contains(csPaintCopy)) {
    Message.Result = 1;
    return;
  }
  TInplaceEdit::WMEraseBkgnd(Message);
}
