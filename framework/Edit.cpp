/*
 * Turns the edit's properties into window styles, keeps its selection and carries out changes to
 * its text. A user's change runs from ReplaceSelection or SwapUndo through ApplyUserText to
 * SetText, and CMTextChanged then finishes it. FUserEdit is raised only around that SetText; by it
 * CMTextChanged tells the user's change from text set by code, which resets caret, scrolling,
 * Modified and undo. Styles are read back through CurrentParams, so a property that maps to a
 * style must renew the window or its style.
 */
#include "framework/Edit.h"

#include <algorithm>

#include "framework/FontEngine.h"
#include "framework/SysUtils.h"
#include "framework/Utf8.h"
#include "framework/WindowBorder.h"

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFramed, csCaptureMouse};
  SetBounds(Left(), Top(), 121, 25);
  // The window colour is the edit's own, not its parent's.
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetCursor(crIBeam);
  AdjustHeight();
}

TCustomEdit::~TCustomEdit() = default;

// --- Properties ----------------------------------------------------------------------------

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FPasswordChar) Params.Style |= ES_PASSWORD;
  // Laid out right to left, the text stands at the right.
  if (UseRightToLeftAlignment()) Params.ExStyle |= WS_EX_RIGHT;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // A recreated window keeps the selection. If it still fits the text, SetSelection returns early
  // and a run of typing goes on.
  SetSelection(std::min(FAnchor, Text().size()), std::min(FCaret, Text().size()));
}

TCreateParams TCustomEdit::CurrentParams() const {
  TCreateParams params;
  if (HandleAllocated()) {
    params.Style = WindowStyle();
    params.ExStyle = WindowExStyle();
  } else {
    // The cast holds only while CreateParams just fills params: it runs here from plain queries
    // such as Multiline and BorderWidth, so an override that altered the control would do so on
    // each query.
    const_cast<TCustomEdit*>(this)->CreateParams(params);
  }
  return params;
}

int TCustomEdit::BorderWidth() const {
  TCreateParams params = CurrentParams();
  return BorderWidthOf(params.Style, params.ExStyle);
}

bool TCustomEdit::Multiline() const { return (EditStyle() & ES_MULTILINE) != 0; }

TRect TCustomEdit::GetClientRect() const {
  // A border of 2 leaves 117 by 21 of a 121 by 25 edit; ClientOrigin must move in by the same
  // width.
  int b = BorderWidth();
  return Rect(0, 0, std::max(Width() - 2 * b, 0), std::max(Height() - 2 * b, 0));
}

TPoint TCustomEdit::ClientOrigin() const {
  TPoint origin = TWinControl::ClientOrigin();
  return {origin.X + BorderWidth(), origin.Y + BorderWidth()};
}

void TCustomEdit::SetMaxLength(int Value) {
  Value = std::max(Value, 0);
  if (Value == FMaxLength) return;
  FMaxLength = Value;
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  RecreateWnd();
  Invalidate();
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  SetWindowStyle(Value ? WindowStyle() | ES_READONLY : WindowStyle() & ~ES_READONLY);
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (Value == FCharCase) return;
  FCharCase = Value;
  RecreateWnd();
  // Converting goes through SetText as a change by code, so it clears Modified and the undo; text
  // already in the right case is not set again.
  std::string converted = InCharCase(Text());
  if (converted != Text()) SetText(converted);
}

void TCustomEdit::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  RecreateWnd();
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::AdjustHeight() {
  if (!FAutoSize || FBorderStyle != bsSingle || ComponentState().Contains(csLoading)) return;
  SetHeight(FontMetrics(*Font()).Height + 8);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// --- Selection -----------------------------------------------------------------------------

void TCustomEdit::SetSelection(size_t Anchor, size_t Caret) {
  const std::string& text = Text();
  // Clamping comes first, so callers may pass a position past the end: 2 and 99 in a text of 5
  // ASCII characters become 2 and 5.
  Anchor = Utf8Boundary(text, std::min(Anchor, text.size()));
  Caret = Utf8Boundary(text, std::min(Caret, text.size()));
  if (Anchor == FAnchor && Caret == FCaret) return;
  FAnchor = Anchor;
  FCaret = Caret;
  // A moved caret ends the run of typing, so the next character typed starts a new undo step.
  FTyping = false;
  ScrollCaretIntoView();
  Invalidate();
}

int TCustomEdit::SelStart() const { return static_cast<int>(SelFirst()); }

void TCustomEdit::SetSelStart(int Value) {
  // Both ends move, which drops the selection, so SelStart has to be set before SelLength.
  auto pos = static_cast<size_t>(std::max(Value, 0));
  SetSelection(pos, pos);
}

int TCustomEdit::SelLength() const { return static_cast<int>(SelLast() - SelFirst()); }

void TCustomEdit::SetSelLength(int Value) {
  size_t start = SelFirst();
  SetSelection(start, start + static_cast<size_t>(std::max(Value, 0)));
}

std::string TCustomEdit::SelText() const {
  return Text().substr(SelFirst(), SelLast() - SelFirst());
}

void TCustomEdit::SetSelText(const std::string& Value) {
  Perform(EM_REPLACESEL, 0, PointerParam(Value.c_str()));
}

// The caret at the start keeps a text longer than the edit showing its start, as a click into
// it does: an editor entered by a key shows the beginning of its value.
void TCustomEdit::SelectAll() { SetSelection(Text().size(), 0); }

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR, 0, 0); }

void TCustomEdit::CutToClipboard() { Perform(WM_CUT, 0, 0); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY, 0, 0); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { Perform(WM_UNDO, 0, 0); }

void TCustomEdit::ClearUndo() {
  FCanUndo = false;
  FUndoText.clear();
  FTyping = false;
}

// --- Changes of the text -------------------------------------------------------------------

// Typed and pasted text takes the character case and, in a single-line edit, ends at the
// first line break.
std::string TCustomEdit::Filtered(std::string Inserted) const {
  if (!Multiline()) Inserted = Inserted.substr(0, Inserted.find_first_of("\r\n"));
  return InCharCase(Inserted);
}

std::string TCustomEdit::InCharCase(const std::string& Value) const {
  if (FCharCase == ecUpperCase) return AnsiUpperCase(Value);
  if (FCharCase == ecLowerCase) return AnsiLowerCase(Value);
  return Value;
}

void TCustomEdit::ReplaceSelection(const std::string& Inserted, bool Typing) {
  std::string text = Text();
  size_t first = SelFirst();
  std::string insert = Filtered(Inserted);
  // With a limit of 10 and 3 of 8 bytes selected, 5 are kept and 5 are free. The insert is
  // measured after Filtered, since a change of case can change its byte length.
  size_t kept = text.size() - (SelLast() - first);
  if (FMaxLength > 0 && kept + insert.size() > static_cast<size_t>(FMaxLength)) {
    // Text set by code may already exceed the limit; the test keeps the unsigned subtraction from
    // wrapping.
    size_t room = static_cast<size_t>(FMaxLength) > kept ? FMaxLength - kept : 0;
    insert = insert.substr(0, Utf8Boundary(insert, room));
  }
  if (insert.empty() && first == SelLast()) return;
  // A run of typing shares the snapshot taken at its first character, so one undo removes it all.
  // FCanUndo is tested as well because an OnChange handler may call ClearUndo before FTyping is
  // set below.
  bool continuing = Typing && FTyping && FCanUndo;
  if (!continuing) {
    FUndoText = text;
    FUndoAnchor = FAnchor;
    FUndoCaret = FCaret;
    FCanUndo = true;
  }
  text.replace(first, SelLast() - first, insert);
  ApplyUserText(text, first + insert.size());
  FTyping = Typing;
}

// The user's change: Modified is set before OnChange fires (in CMTextChanged).
void TCustomEdit::ApplyUserText(const std::string& NewText, size_t Caret) {
  // Set directly and before SetText: SetSelection would clamp to the old text, and OnChange
  // handlers must find the new caret.
  FAnchor = FCaret = Caret;
  FUserEdit = true;
  try {
    SetText(NewText);
  } catch (...) {
    // Left raised, the flag would make later text set by code count as the user's.
    FUserEdit = false;
    throw;
  }
  FUserEdit = false;
  ScrollCaretIntoView();
  Invalidate();
}

void TCustomEdit::SwapUndo() {
  if (!FCanUndo || FReadOnly) return;
  // The stored state is copied out first because the current one takes its place; FCanUndo stays
  // set, so a second undo restores what the first took away.
  std::string text = FUndoText;
  size_t anchor = FUndoAnchor;
  size_t caret = FUndoCaret;
  FUndoText = Text();
  FUndoAnchor = FAnchor;
  FUndoCaret = FCaret;
  ApplyUserText(text, caret);
  // ApplyUserText dropped the selection to the caret, so the anchor is put back afterwards,
  // clamped because an OnChange handler may have shortened the text.
  FAnchor = std::min(anchor, Text().size());
  FTyping = false;
}

// Text set by code clears Modified and the undo and puts the caret at the start; the user's
// changes set Modified. Either way OnChange follows.
void TCustomEdit::CMTextChanged(TMessage& Message) {
  TWinControl::CMTextChanged(Message);
  if (FUserEdit) {
    FModified = true;
  } else {
    std::string converted = InCharCase(Text());
    if (converted != Text()) {
      // This SetText brings its own CMTextChanged, which does the reset and fires OnChange; going
      // on here would fire it twice.
      SetText(converted);
      return;
    }
    FAnchor = FCaret = 0;
    FScrollX = 0;
    FTopLine = 0;
    FModified = false;
    ClearUndo();
  }
  Invalidate();
  Change();
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  TWinControl::CMFontChanged(Message);
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::CMColorChanged(TMessage& Message) {
  TWinControl::CMColorChanged(Message);
  Invalidate();
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
  TWinControl::CMEnabledChanged(Message);
  Invalidate();
}

void TCustomEdit::WMSize(TMessage& Message) {
  TWinControl::WMSize(Message);
  ScrollCaretIntoView();
}

void TCustomEdit::CMEnter(TMessage& Message) {
  // A click keeps the caret where the mouse puts it, so csLButtonDown rules selecting out.
  if (FAutoSelect && !ControlState.Contains(csLButtonDown) && !Multiline()) SelectAll();
  TWinControl::CMEnter(Message);
}

// --- Caret ---------------------------------------------------------------------------------

bool HideCaret(TWinControl* Control) {
  auto* edit = dynamic_cast<TCustomEdit*>(Control);
  if (!edit) return false;
  if (edit->FCaretHidden++ == 0) edit->Invalidate();
  return true;
}

bool ShowCaret(TWinControl* Control) {
  auto* edit = dynamic_cast<TCustomEdit*>(Control);
  if (!edit || edit->FCaretHidden == 0) return false;
  if (--edit->FCaretHidden == 0) edit->Invalidate();
  return true;
}
