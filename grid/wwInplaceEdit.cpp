/*
 * Edits the text of the grid's current cell and types it through the current field's picture mask.
 * Gaining the focus loads the mask into FPictureSettings. A printable key then goes from KeyPress
 * to ApplyMaskToKey, which composes the text to come, runs it through a validator and either sets
 * the result itself and eats the key or leaves the key to the edit control. KeyDown passes the
 * keys that belong to the grid on to it and sets them to 0.
 */
#include "grid/wwInplaceEdit.h"

#include <algorithm>

#include "framework/Beep.h"
#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwPictureMask.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

// Caps the text kept after the selection when a key is composed.
constexpr int MaxComposedTail = 32767;

}  // namespace

TwwInplaceEdit::TwwInplaceEdit(TwwCustomDBGrid* Grid, int Reserved)
    : TInplaceEdit(Grid),
      FPictureSettings(std::make_unique<TwwDBPicture>(nullptr)),
      FWrapText(Grid->Options().Contains(dgWordWrap)),
      FOwnerGrid(Grid) {}

// Defined here, where TwwDBPicture is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
TwwInplaceEdit::~TwwInplaceEdit() = default;

// A changed style needs a new window; an unchanged one keeps the window (and the caret).
void TwwInplaceEdit::SetWrapText(bool Value) {
  if (Value == FWrapText) return;
  FWrapText = Value;
  if (HandleAllocated()) RecreateWnd();
}

bool TwwInplaceEdit::HasPictureCheck() const {
  return FCheckPicture && !FPictureSettings->PictureMask.empty();
}

// Works on a copy, so nothing the validator fills in reaches the editor. A text that meets the
// mask only in part (prIncomplete) fails.
bool TwwInplaceEdit::ValidateText(const std::string& Text) {
  bool passes = true;
  if (!Text.empty() && HasPictureCheck()) {
    TwwPictureValidator validator(FPictureSettings->PictureMask, FPictureSettings->AutoFill);
    std::string copy = Text;
    passes = validator.ApplyPicture(copy, false) == prComplete;
  }
  FireCheckValue(passes);
  return passes;
}

// With "abcd", the selection starting at 1 and 2 characters long, 'X' gives "aXd". The start and
// tail are clamped to the text's size, so substr cannot be asked for a position past the end.
std::string TwwInplaceEdit::ComposeKeyText(char Key) const {
  std::string text = Text();
  const size_t start = std::min<size_t>(SelStart(), text.size());
  if (Key == '\b') {
    if (!text.empty() && start > 0) text.erase(start - 1, 1);
    return text;
  }
  const size_t tail = std::min(start + SelLength(), text.size());
  return text.substr(0, start) + Key + text.substr(tail, MaxComposedTail);
}

void TwwInplaceEdit::FireCheckValue(bool Passes) {
  if (FOwnerGrid->OnCheckValue) FOwnerGrid->OnCheckValue(this, Passes);
}

// ----- Window -----

void TwwInplaceEdit::CreateParams(TCreateParams& Params) {
  TInplaceEdit::CreateParams(Params);
  Params.Style &= ~(ES_WANTRETURN | ES_AUTOVSCROLL);
  // Windows honours EM_SETRECTNP, sent by BoundsChanged and CMFontChanged, only in a multi-line
  // edit, so a borderless editor has this style even when it does not wrap.
  if (BorderStyle() == bsNone || FWrapText) Params.Style |= ES_MULTILINE;
  if (FWrapText) {
    Params.Style |= ES_AUTOVSCROLL;
    Params.Style &= ~ES_AUTOHSCROLL;
  }
}

// Moving between a link column and a wrapped one changes the style, and SetWrapText then recreates
// the window.
void TwwInplaceEdit::UpdateContents() {
  TInplaceEdit::UpdateContents();
  TwwCacheColInfoItem* info = FOwnerGrid->ColInfo(FOwnerGrid->Col());
  if (info && info->ControlType == "URL-Link")
    SetWrapText(false);
  else
    SetWrapText(FOwnerGrid->Options().Contains(dgWordWrap));
}

void TwwInplaceEdit::BoundsChanged() {
  const TwwDBGridOptions options = FOwnerGrid->Options();
  // In a fixed (editable) column the editor keeps clear of the column's left line.
  if (FOwnerGrid->Col() < FOwnerGrid->FixedCols() && !options.Contains(dgColLinesDisableFixed)) {
    // At left 10 and width 50 the right edge is 60: with column lines the editor runs from 11 to
    // 60, without them from 11 to 59.
    const int narrower = options.Contains(dgColLines) ? 1 : 2;
    SetBounds(Left() + 1, Top(), std::max(Width() - narrower, 0), Height());
  }
  TRect r = Rect(1, options.Contains(dgRowLinesDisableFixed) ? 1 : 2, Width() - 2, Height());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
  // The new text rectangle may leave the caret out of view, so it is scrolled back in.
  Perform(EM_SCROLLCARET, 0, 0);
}

void TwwInplaceEdit::CMFontChanged(TMessage& Message) {
  TInplaceEdit::CMFontChanged(Message);
  TRect r = BorderStyle() == bsNone ? Rect(2, 2, ClientWidth() - 1, ClientHeight())
                                    : Rect(0, 0, ClientWidth() - 1, ClientHeight());
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

// ----- Focus: the mask of the current field -----

void TwwInplaceEdit::WMSetFocus(TMessage& Message) {
  TInplaceEdit::WMSetFocus(Message);
  LoadPictureMask();
}

// Without a dataset or a current field, the mask loaded last stays in force. Otherwise the field's
// stored text is checked at once, so OnCheckValue hears its state before a key is typed.
void TwwInplaceEdit::LoadPictureMask() {
  TDataSource* source = FOwnerGrid->DataSource();
  TField* field = FOwnerGrid->GetCurrentField();
  if (!source || !source->DataSet() || !field) return;
  std::string mask;
  bool autoFill = true, checkPicture = true;
  GetFieldPictureMask(FOwnerGrid->GetPictureMaskComponent(), field->FieldName(), true, mask,
                      autoFill, checkPicture);
  FPictureSettings->PictureMask = mask;
  FPictureSettings->AutoFill = autoFill;
  FPictureSettings->AllowInvalidExit = false;
  FCheckPicture = checkPicture;
  ValidateText(field->Text());
}

// ----- Keys -----

// In a mirrored grid an arrow that would leave the text moves to the next cell.
bool TwwInplaceEdit::ArrowLeavesText(uint16_t Key, TShiftState Shift) const {
  if (!FOwnerGrid->UseRightToLeftAlignment() || !FOwnerGrid->Options().Contains(dgAlwaysShowEditor))
    return false;
  if (Key != VK_LEFT && Key != VK_RIGHT) return false;
  if (Shift.Contains(ssCtrl)) return true;
  const int length = static_cast<int>(Text().size()), start = SelStart(),
            end = SelStart() + SelLength();
  // In "abc", Left leaves with the caret at 0 or with everything selected. Right leaves with the
  // caret at 3 or everything selected, but not with only "bc" selected (start 1, end 3).
  if (Key == VK_LEFT) return start == 0 && (end == 0 || end == length);
  return (start == 0 || start == end) && end == length;
}

void TwwInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (ArrowLeavesText(Key, Shift)) {
    FOwnerGrid->KeyDown(Key, Shift);
    // A key of 0 counts as used: the tests below no longer match it.
    Key = 0;
  }
  const bool enterToTab = Key == VK_RETURN && FOwnerGrid->KeyOptions.Contains(dgEnterToTab);
  // Esc belongs to the grid: it abandons the cell's or the record's changes.
  if (Key == VK_ESCAPE) {
    FOwnerGrid->KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (enterToTab || (Key == VK_DELETE && Shift.Contains(ssCtrl))) {
    if (FOwnerGrid->CanFocus()) FOwnerGrid->SetFocus();
    FOwnerGrid->KeyDown(Key, Shift);
    Key = 0;
    if (HandleAllocated()) Repaint();
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TwwInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FOwnerGrid->KeyOptions.Contains(dgEnterToTab)) Key = VK_TAB;
  // Delete sends no character, so KeyPress does not see it; the text is checked on release, when
  // the deletion is done.
  const bool deleted = Key == VK_DELETE;
  TInplaceEdit::KeyUp(Key, Shift);
  if (deleted && FOwnerGrid->OnCheckValue) ValidateText(Text());
}

void TwwInplaceEdit::KeyPress(char& Key) {
  if (Key == '\r' && FOwnerGrid->KeyOptions.Contains(dgEnterToTab)) Key = '\t';
  TInplaceEdit::KeyPress(Key);
  // Ctrl+Enter arrives as a line feed, which has no place in a number.
  if (Key == '\n' && dynamic_cast<TFloatField*>(FOwnerGrid->GetCurrentField())) Key = 0;
  if (Key == 0 || !HasPictureCheck()) return;
  if (Key == '\b') {
    // The control has not yet deleted the character, so the text is composed ahead for the check;
    // the key itself goes on to the control.
    if (FOwnerGrid->OnCheckValue) ValidateText(ComposeKeyText('\b'));
    return;
  }
  // The cast keeps characters above 127, negative where char is signed, from passing for control
  // characters.
  if (static_cast<unsigned char>(Key) < 32) return;
  ApplyMaskToKey(Key);
}

void TwwInplaceEdit::ApplyMaskToKey(char& Key) {
  std::string newText = ComposeKeyText(Key);
  const int oldLength = static_cast<int>(Text().size());
  // A key that would lengthen the text past MaxLength bypasses the mask and stays with the edit
  // control; one that replaces a selection of equal length is still checked.
  if (MaxLength() > 0 && static_cast<int>(newText.size()) > MaxLength() &&
      static_cast<int>(newText.size()) > oldLength)
    return;
  const bool autoFill = FPictureSettings->AutoFill;
  TwwPictureValidator validator(FPictureSettings->PictureMask, autoFill);
  TwwPicResult status = validator.ApplyPicture(newText, autoFill);
  const int selStart = SelStart(), selLength = SelLength();
  // An empty editor also counts as all selected, so the caret goes to the end of what the mask
  // makes of the first key.
  const bool allSelected = selStart == 0 && selLength == oldLength;
  // The published grid lets a typed character land after a literal the mask fills in.
  if (FOwnerGrid->InheritsFrom("TwwDBGrid") && autoFill && status == prError) {
    // A space stands in the key's place first; only when the mask accepts that is the key appended
    // to the result and tried again.
    newText = ComposeKeyText(' ');
    status = validator.ApplyPicture(newText, autoFill);
    if (status != prError) {
      newText += Key;
      status = validator.ApplyPicture(newText, autoFill);
    }
  }
  bool failed = false;
  // Measured after the validator, so filled-in literals count: "12" with the caret at 2 becoming
  // "123-" grows by 2 and puts the caret at 4.
  const int grown = static_cast<int>(newText.size()) - oldLength;
  switch (status) {
    case prComplete:
    case prIncomplete:
      SetText(newText);
      // The key is eaten below, so the grid's copy of the text is brought up to date here.
      FOwnerGrid->FEditorText = Text();
      if (allSelected)
        SetSelStart(static_cast<int>(Text().size()));
      else if (grown > 0 || status == prIncomplete)
        SetSelStart(selStart + std::max(grown, 0));
      else
        SetSelStart(selStart + 1);
      SetSelLength(0);
      Key = 0;
      failed = status == prIncomplete;
      break;
    case prError:
      // Nothing follows the selection, so the key is refused and OnCheckValue is not called.
      if (selStart + selLength >= oldLength) {
        Key = 0;
        Beep();
        return;
      }
      // Text still follows the selection: the key goes to the edit control and the grid is told
      // that the text fails.
      failed = true;
      break;
    default: break;
  }
  FireCheckValue(!failed);
}
