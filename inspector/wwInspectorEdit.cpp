/*
 * Edits the text of the inspector's active row in place. UpdateContents takes over the row's text
 * and settings, and WMSetFocus brings in its picture mask. KeyDown then splits the keys between
 * the inspector, its OnKeyDown handler and the edit, while KeyPress runs typed characters through
 * the mask and reports the outcome to OnCheckValue. A key set to 0 has been consumed, and the
 * later steps rely on that. The text seen at loading is kept so that Escape can restore it.
 */
#include "inspector/wwInspectorEdit.h"

#include "framework/Beep.h"
#include "framework/Keyboard.h"
#include "framework/Utf8.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwPictureMask.h"
#include "inspector/wwPictureMaskRoutines.h"

TwwDataInspectorEdit::TwwDataInspectorEdit(TwwDataInspector* Inspector)
    : TInplaceEdit(Inspector),
      FInspector(Inspector),
      FPicture(std::make_unique<TwwDBPicture>(nullptr)) {
  ControlStyle.Include(csReplicatable);
}

TwwDataInspectorEdit::~TwwDataInspectorEdit() = default;

bool TwwDataInspectorEdit::EnterToTab() const {
  return FInspector->Options().Contains(ovEnterToTab);
}

// The inspector may alter Key through the reference, but it is zeroed afterwards in any case,
// which makes KeyDown stop before its own handler call and the edit's handling.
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
      // Escape first undoes a changed text in a row without a field. UndoRowEdit clears Modified,
      // so a second Escape reaches the inspector; a row with a field sends it there at once.
      if (Modified() && FInspector->ActiveItem() && !FInspector->ActiveItem()->GetField()) {
        UndoRowEdit();
        Key = 0;
        break;
      }
      SendToInspector(Key, Shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: SendToInspector(Key, Shift); break;
    case VK_RETURN:
      if (EnterToTab()) SendToInspector(Key, Shift);
      break;
    case VK_HOME:
    case VK_END:
      // Without Ctrl, Home and End stay with the edit and move its caret.
      if (ctrl) SendToInspector(Key, Shift);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      // The inspector sees the key too (it may collapse or expand the row); the caret moves.
      if (FInspector->ColCount() <= 2) {
        // A copy is forwarded, so an inspector that zeroes the key does not stop the caret from
        // moving.
        uint16_t forwarded = Key;
        FInspector->KeyDown(forwarded, Shift);
      }
      break;
    case VK_INSERT:
      // Plain Insert goes to the inspector, while Shift+Insert, the paste shortcut, is dropped
      // when the row may not be modified.
      if (Shift.Empty())
        SendToInspector(Key, Shift);
      else if (Shift == TShiftState{ssShift} && !FInspector->CanEditModify())
        Key = 0;
      break;
    case VK_F2:
      // This case returns before the common handler call below, so the handler is called here. If
      // it changes the key, the selection stays.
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
  // Delete produces no character for KeyPress to check, so the text is checked once the key is
  // released.
  if (Key == VK_DELETE && FInspector->OnCheckValue) CheckText(Text());
}

void TwwDataInspectorEdit::KeyPress(char& Key) {
  if (Key == '\r' && EnterToTab()) Key = '\t';
  TInplaceEdit::KeyPress(Key);
  // The base runs first and may zero the key, which then never reaches the mask.
  if (Key != 0 && !FPicture->PictureMask.empty()) ApplyPictureKey(Key);
}

// --- Typing through the picture mask --------------------------------------------------------

void TwwDataInspectorEdit::ApplyPictureKey(char& Key) {
  if (Key == '\b') {
    // The edit has not removed anything yet, so the text it is about to hold is worked out and
    // checked instead.
    if (FInspector->OnCheckValue) CheckText(TextAfterBackspace());
    return;
  }
  if (static_cast<unsigned char>(Key) < 32) return;
  const std::string& old = Text();
  const int start = SelStart();
  const int selLength = SelLength();
  const auto oldLength = static_cast<int>(old.size());
  // This is the text the key would produce: "12345" with the caret at 1 and one character selected
  // becomes "19345" when 9 is typed.
  std::string typed = old.substr(0, start) + Key + old.substr(start + selLength);
  const auto length = static_cast<int>(typed.size());
  // Past the length limit the edit's own typing refuses the key.
  if (MaxLength() > 0 && length > MaxLength() && oldLength < length) return;
  TwwPictureValidator validator(FPicture->PictureMask, FPicture->AutoFill);
  bool passes = true;
  switch (validator.ApplyPicture(typed, FPicture->AutoFill)) {
    case prComplete:
      TakeMaskedText(typed, start, oldLength, selLength);
      // The text already holds the character; a key left set would make the edit insert it a
      // second time.
      Key = 0;
      break;
    case prIncomplete:
      TakeMaskedText(typed, start, oldLength, selLength);
      Key = 0;
      passes = false;
      break;
    case prError:
      // In the middle the key goes in and the text is reported failing; at the end it
      // is refused.
      if (start + selLength >= oldLength) {
        Key = 0;
        Beep();
        // A refused key leaves the text as it was, so no check result is reported.
        return;
      }
      passes = false;
      break;
    default: break;
  }
  DoCheckValue(passes);
}

// The user typed the text, complete or not, so leaving the row commits it.
void TwwDataInspectorEdit::TakeMaskedText(const std::string& Typed, int Start, int OldLength,
                                          int OldSelLength) {
  const auto length = static_cast<int>(Typed.size());
  SetText(Typed);
  FInspector->FLastEditText = Typed;
  // With everything selected, or an empty text, the caret goes to the end. Otherwise it keeps its
  // distance from the end: in a text of 5 with the caret at 2 and no selection, a result of length
  // 7 puts it at 2 + 7 - 5 = 4.
  if (OldSelLength == OldLength)
    SetSelStart(length);
  else  // after the typed character and what the mask filled in behind it
    SetSelStart(Start + length - (OldLength - OldSelLength));
  // Escape in KeyDown undoes only while Modified is set, so text placed from code has to set it
  // explicitly.
  SetModified(true);
}

std::string TwwDataInspectorEdit::TextAfterBackspace() const {
  const std::string& text = Text();
  const auto start = static_cast<size_t>(SelStart());
  if (SelLength() > 0) return text.substr(0, start) + text.substr(start + SelLength());
  if (start == 0) return text;
  // A character can take several bytes, so the cut begins where the previous character starts, not
  // one byte back.
  return text.substr(0, Utf8Prior(text, start)) + text.substr(start);
}

void TwwDataInspectorEdit::CheckText(const std::string& AText) {
  DoCheckValue(FPicture->PictureMask.empty() || IsValidPictureText(FPicture->PictureMask, AText));
}

void TwwDataInspectorEdit::DoCheckValue(bool PassesPictureTest) {
  if (FInspector->OnCheckValue) FInspector->OnCheckValue(this, PassesPictureTest);
}

// A pasted text is not held to the mask; the grid is only asked once more whether the row
// may be modified.
void TwwDataInspectorEdit::Dispatch(TMessage& Message) {
  TInplaceEdit::Dispatch(Message);
  if (Message.Msg == WM_PASTE) FInspector->CanEditModify();
}

void TwwDataInspectorEdit::UndoRowEdit() {
  SetText(FLoadedText);
  SetModified(false);
  SelectAll();
}

void TwwDataInspectorEdit::UpdateContents() {
  TInplaceEdit::UpdateContents();
  // Taken after the base has loaded the row's text; UndoRowEdit returns to this value.
  FLoadedText = Text();
  TwwInspectorItem* item = FInspector->ActiveItem();
  FInspector->FInplaceItem = item;
  if (!item) return;
  SetReadOnly(item->ReadOnly);
  const TField* field = item->GetField();
  FMultiLine = item->WordWrap || dynamic_cast<const TBlobField*>(field);
  if (!FInspector->FShowingEditor) return;
  // CreateParams reads FMultiLine only when the window is created, so the field must be set before
  // this call. Clearing FShowingEditor afterwards keeps later updates from recreating the window
  // again.
  RecreateWnd();
  FInspector->FShowingEditor = false;
  // Only an inspector that holds the focus hands it on to its editor.
  if (FInspector->HasFocus() && CanFocus()) SetFocus();
}

void TwwDataInspectorEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  Params.Style &= ~(ES_WANTRETURN | ES_AUTOVSCROLL);
  // A borderless single-line edit is made multi-line as well, because Windows honours EM_SETRECTNP
  // only in multi-line edits.
  if (BorderStyle() == bsNone || FMultiLine) Params.Style |= ES_MULTILINE;
  if (FMultiLine) {
    // Without horizontal scrolling a multi-line edit wraps its text at the right edge.
    Params.Style &= ~ES_AUTOHSCROLL;
    Params.Style |= ES_AUTOVSCROLL;
  }
}

void TwwDataInspectorEdit::BoundsChanged() {
  // The inset is relative to the current bounds, so a second call would shrink the edit again. A
  // width of 100 becomes 98, and the rectangle below, computed from the new size, ends at 96.
  SetBounds(Left() + 1, Top(), Width() - 2, Height() - 1);
  TRect r = Rect(1, 1, Width() - 2, Height());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
  Perform(EM_SCROLLCARET, 0, 0);
}

void TwwDataInspectorEdit::CMFontChanged(TMessage& Message) {
  TInplaceEdit::CMFontChanged(Message);
  // The text rectangle is set after the base has taken the new font; a borderless edit gets a
  // margin of two pixels at the left and top.
  TRect r = BorderStyle() == bsNone ? Rect(2, 2, ClientWidth() - 1, ClientHeight())
                                    : Rect(0, 0, ClientWidth() - 1, ClientHeight());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

// Each row brings its own mask.
void TwwDataInspectorEdit::WMSetFocus(TMessage& Message) {
  SetFont(FInspector->Font());
  TInplaceEdit::WMSetFocus(Message);
  TwwInspectorItem* item = FInspector->ActiveItem();
  if (!item) return;
  const TField* field = item->GetField();
  if (!FInspector->PictureMaskFromDataSet || !field) {
    FPicture->Assign(item->Picture());
    return;
  }
  // A bound row's mask is the dataset's own for the field.
  TDataSource* source = FInspector->DataSource();
  if (!source || !source->DataSet()) return;
  bool flag2 = true;
  GetFieldPictureMask(source->DataSet(), field->FieldName(), true, FPicture->PictureMask,
                      FPicture->AutoFill, flag2);
  // FPicture is shared by the rows, and Assign may have brought this setting from an earlier one,
  // so it is reset here.
  FPicture->AllowInvalidExit = false;
  // Checking on entry lets an OnCheckValue handler show the field's state before the first key.
  CheckText(field->Text());
}

// While a paint copy is made, the edit draws nothing and reports the message as handled; erasing
// below does the same.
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
