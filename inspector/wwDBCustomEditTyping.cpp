// Keyboard and clipboard of the edit base: keys handed to a parent grid, the first edit
// releasing a read-only window, Escape restoring the text, typing through a picture mask
// with literals filled in, Space completing dates and times, and the exit check.

#include <algorithm>

#include "framework/Beep.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/Utf8.h"
#include "framework/db/DataLink.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwFocus.h"
#include "inspector/wwGridProps.h"
#include "inspector/wwPictureMask.h"

namespace {

// Turns keys and clipboard messages into changes of the edit's text. KeyDown first offers
// navigation keys to a parent grid, then KeyPress checks whether the edit may change, tries to
// complete a date or time, and passes the key to the mask code. A handler that has dealt with a
// key sets it to 0, and later steps rely on that. KeyAppliedText tells KeyPress that the mask code
// has already set the text, and MarkModified records the change for the data link. DoExit makes
// the last mask check when the focus leaves.
bool EndsWith(const std::string& S, char Ch) { return !S.empty() && S.back() == Ch; }

int CountOf(const std::string& S, char Ch) {
  return static_cast<int>(std::count(S.begin(), S.end(), Ch));
}

std::string TwoDigits(int Value) { return (Value < 10 ? "0" : "") + IntToStr(Value); }

bool ContainsText(const std::string& S, const std::string& Part) {
  return LowerCase(S).find(LowerCase(Part)) != std::string::npos;
}

}  // namespace

// --- Picture checks (TwwCustomMaskEdit) ----------------------------------------------------

bool TwwCustomMaskEdit::ValidateText(const std::string& AText) {
  // An empty text or an empty mask passes; otherwise only prComplete does, so a half-typed text
  // fails. The validator works on a copy, leaving the caller's text alone. DoCheckValue hears each
  // result, which is why some callers ignore the return value and call this only when OnCheckValue
  // is set.
  bool passes = true;
  if (!AText.empty() && !Picture()->PictureMask.empty()) {
    TwwPictureValidator validator(Picture()->PictureMask, Picture()->AutoFill);
    std::string checked = AText;
    passes = validator.ApplyPicture(checked, false) == prComplete;
  }
  DoCheckValue(passes);
  return passes;
}

void TwwCustomMaskEdit::ApplyPictureToText() {
  if (Picture()->PictureMask.empty()) return;
  TwwPictureValidator validator(Picture()->PictureMask, Picture()->AutoFill);
  std::string filled = Text();
  // The status is not looked at here; callers that need a verdict ask ValidateText afterwards.
  validator.ApplyPicture(filled, Picture()->AutoFill);
  SetText(filled);
}

std::string TwwCustomMaskEdit::ComposeTypedText(char Key) const {
  const std::string& text = Text();
  const auto start = static_cast<size_t>(SelStart());
  if (Key == '\b') {
    if (start == 0 || text.empty()) return text;
    // Steps back a whole UTF-8 character, so that no broken byte sequence reaches the validator.
    const size_t from = Utf8Prior(text, start);
    return text.substr(0, from) + text.substr(start);
  }
  // The key replaces the selection: in "1234" with SelStart 1 and SelLength 2, '9' gives "194".
  return text.substr(0, start) + Key + text.substr(start + static_cast<size_t>(SelLength()));
}

void TwwCustomMaskEdit::KeyPress(char& Key) {
  TCustomMaskEdit::KeyPress(Key);
  // Reset for each key, so that a flag left by an earlier key cannot make KeyPress think this one
  // was applied.
  KeyAppliedText = false;
  if (HasPictureMask() && Key != 0) ApplyPictureKey(Key);
}

void TwwCustomMaskEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomMaskEdit::KeyUp(Key, Shift);
  // Checked on release because the window has removed the character by then.
  if (Key == VK_DELETE && OnCheckValue) ValidateText(Text());
}

// The typed text must stay complete or incomplete for the mask; the mask's literals are
// filled in as they become due. A key the mask refuses at the end of the text beeps.
void TwwCustomMaskEdit::ApplyPictureKey(char& Key) {
  // Read before EnsureEditing, which can release the window while the key is being handled.
  const bool readOnly = TCustomEdit::ReadOnly();
  if (Key == '\b') {
    EnsureEditing();
    if (OnCheckValue && !readOnly) ValidateText(ComposeTypedText('\b'));
    return;
  }
  if (static_cast<unsigned char>(Key) < 32) {
    if (Key == '\r' && !WantReturns) Key = 0;
    return;
  }
  std::string typed = ComposeTypedText(Key);
  const auto length = static_cast<int>(typed.size());
  // A text growing past the limit is left to the window. With MaxLength 5, a sixth character
  // returns here, while one typed over a selected character keeps the length at 5 and goes on.
  if (MaxLength() > 0 && length > MaxLength() && length > static_cast<int>(Text().size())) return;
  auto check = [this](std::string& S) {
    // Changes S in place: the literals the mask fills in end up in the text that is later set.
    return TwwPictureValidator(Picture()->PictureMask, Picture()->AutoFill)
        .ApplyPicture(S, Picture()->AutoFill);
  };
  TwwPicResult status = check(typed);
  const int start = SelStart();
  const auto oldLength = static_cast<int>(Text().size());
  const int oldSelLength = SelLength();
  // A key that does not fit may fit after a blank the mask wants first.
  if (Picture()->AutoFill && !ExtensionFlags[0] && status == prError) {
    // With "10" and the key 'A', "10 " is tried first and, if it fits, "10 A". ExtensionFlags[0]
    // turns this second try off.
    typed = ComposeTypedText(' ');
    status = check(typed);
    if (status != prError) {
      typed += Key;
      status = check(typed);
    }
  }
  bool partial = false;
  bool refused = false;
  switch (status) {
    case prComplete:
    case prIncomplete:
      EnsureEditing();
      partial = status == prIncomplete;
      if (!readOnly && TakePictureText(typed, !partial, start, oldLength, oldSelLength)) Key = 0;
      break;
    case prError:
      // With text still following the caret, a misfit may be a correction in progress, so the key
      // goes through and the text is reported as not valid.
      if (start + oldSelLength < oldLength) {
        partial = true;
      } else {
        Key = 0;
        Beep();
        refused = true;
      }
      break;
    default: break;
  }
  if (!refused && !readOnly) DoCheckValue(!partial);
}

// Sets the filled text and places the caret, which SetText does not keep. If '1' typed after "555"
// becomes "555-1", the caret goes to 3 + (5 - 3) = 5, past the literal as well. Replacing
// everything puts it at the end; replacing a part moves it one place on.
bool TwwCustomMaskEdit::TakePictureText(const std::string& Typed, bool Complete, int Start,
                                        int OldLength, int OldSelLength) {
  {
    TFlagScope forceModified(ForceModifiedOnChange);
    SetText(Typed);
  }
  const auto length = static_cast<int>(Typed.size());
  int caret;
  if (OldSelLength == OldLength)
    caret = length;
  else if (Complete)
    caret = length > OldLength ? Start + (length - OldLength) : Start + 1;
  else
    caret = OldSelLength > 0 ? Start + 1 : Start + (length - OldLength);
  SetSelStart(caret);
  KeyAppliedText = true;
  if (!Complete) Perform(EM_SCROLLCARET, 0, 0);
  return true;
}

// --- Keys (TwwDBCustomEdit) ----------------------------------------------------------------

void TwwDBCustomEdit::SendKeyToGrid(uint16_t& Key, TShiftState Shift) {
  TWinControl* grid = Parent();
  // The grid gets the key only if it really took the focus, but the key is cleared in either case
  // so that the edit does not act on it too.
  if (grid->Visible() && grid->CanFocus()) grid->SetFocus();
  if (grid->Focused()) grid->HandKeyDown(Key, Shift);
  Key = 0;
}

void TwwDBCustomEdit::FireGridKeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl* grid = Parent();
  TCustomForm* form = GetParentForm(this);
  // Enter and Tab reach the handler only while this edit is the form's active control.
  if ((Key == VK_RETURN || Key == VK_TAB) && (!form || form->ActiveControl() != this)) return;
  if (grid->OnKeyDown) grid->OnKeyDown(grid, Key, Shift);
}

// Keys that move between rows go to the grid; Escape too while there is nothing to undo.
// True when the key's handling ends here.
bool TwwDBCustomEdit::GridKeyDown(uint16_t& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  switch (Key) {
    case VK_ESCAPE:
      // With changes pending, Escape stays here and KeyPress answers it with Reset.
      if (!Modified()) SendKeyToGrid(Key, Shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      if (!alt) SendKeyToGrid(Key, Shift);
      break;
    case VK_INSERT:
      // Shift+Insert pastes, so it stays with the edit.
      if (!Shift.Contains(ssShift)) SendKeyToGrid(Key, Shift);
      break;
    case VK_DELETE:
      if (Shift.Contains(ssCtrl)) SendKeyToGrid(Key, Shift);
      break;
    case VK_LEFT:
    case VK_HOME:
      // Home, and Left outside an inspector, leave the edit only from the start of the text or
      // with Ctrl; otherwise they move the caret as usual.
      if (!(Key == VK_LEFT && IsInInspector(this)) && AlwaysShowsEditorGrid() &&
          (Shift.Contains(ssCtrl) || CaretAtStart()))
        SendKeyToGrid(Key, Shift);
      break;
    case VK_RIGHT:
    case VK_END:
      if (!(Key == VK_RIGHT && IsInInspector(this)) && AlwaysShowsEditorGrid() &&
          (Shift.Contains(ssCtrl) || CaretAtEnd()))
        SendKeyToGrid(Key, Shift);
      break;
    case VK_F2:
      FireGridKeyDown(Key, Shift);
      // The grid's handler may have cleared the key. If not, a start of -1 removes the selection,
      // so typing no longer replaces the whole text.
      if (Key == VK_F2 && IsEditStyle()) Perform(EM_SETSEL, -1, 0);
      return true;
    default: break;
  }
  // A list-style edit has no caret to move, so these keys go to the grid.
  if (!IsEditStyle() && (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
    SendKeyToGrid(Key, Shift);
  if (Key != 0) FireGridKeyDown(Key, Shift);
  return false;
}

bool TwwDBCustomEdit::AlwaysShowsEditorGrid() const {
  return IsClassByName(Parent(), "TwwDBGrid") &&
         GetGridOptionsByName(Parent(), GridOptionAlwaysShowEditor);
}

bool TwwDBCustomEdit::CaretAtStart() const {
  const int end = SelStart() + SelLength();
  // A fully selected text counts as being at the start, and so does a masked edit's selection of
  // its first character.
  return SelStart() == 0 &&
         (end == 0 || end == static_cast<int>(Text().size()) || (IsMasked() && end == 1));
}

bool TwwDBCustomEdit::CaretAtEnd() const {
  return (SelStart() == 0 || SelLength() == 0) &&
         SelStart() + SelLength() == static_cast<int>(Text().size());
}

void TwwDBCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // A memo's text is moved through with the keys the grid would otherwise take.
  const bool memoBeingEdited =
      IsMemoField() && !(SelStart() == 0 && SelLength() == static_cast<int>(Text().size()));
  if (IsInGrid(this) && !memoBeingEdited && GridKeyDown(Key, Shift)) return;
  if (Key == 0) return;
  TwwCustomMaskEdit::KeyDown(Key, Shift);
  // Delete and Shift+Insert change the text without a character for KeyPress to see, so editing
  // must be started here.
  if (Key != VK_DELETE && !(Key == VK_INSERT && Shift.Contains(ssShift))) return;
  if (!IsBound()) {
    ReleaseOwnReadOnly();
  } else if (CannotAutoEdit()) {
    Key = 0;
  } else {
    DataLink()->Edit();
    MarkModified(true);
  }
}

void TwwDBCustomEdit::KeyPress(char& Key) {
  // The grid sees the character first and can stop it by clearing it.
  if (IsInGrid(this)) Parent()->HandKeyPress(Key);
  if (Key == 0) return;
  if (Key == '\t') {
    Key = 0;
    return;
  }
  const auto code = static_cast<unsigned char>(Key);
  if (code >= 32 || Key == '\b' || (Key == '\r' && WantReturns)) {
    if (IsBound()) {
      if (!BoundKeyMayEdit(Key)) return;
    } else {
      if (ReadOnly()) return;
      ReleaseOwnReadOnly();
    }
  }
  // Space completes dates only where a self-filling picture mask does not already do so. Holding
  // Ctrl types an ordinary space.
  if (AutoFillDate && Key == ' ' && !(Picture()->AutoFill && HasPictureMask())) {
    EnsureEditing();
    if (GetKeyState(VK_CONTROL) >= 0 && FillNextDatePart()) {
      if (OnCheckValue) ValidateText(Text());
      Key = 0;
      return;
    }
  }
  const char typed = Key;
  TwwCustomMaskEdit::KeyPress(Key);
  bool restored = false;
  if (Key == 0 && KeyAppliedText) {
    MarkModified(true);
  } else if (Key == 0 && IsMasked() && typed != 0) {
    // The edit mask has consumed the key. It is put back so that the checks below still see it and
    // mark the edit modified, then cleared again at the end so that it is not inserted twice.
    Key = typed;
    restored = true;
  }
  std::string display;
  // Where values are mapped to display texts, the typed text is not the field's own value, so the
  // field's character rules are skipped.
  if (!MapValueToDisplay("", display) && FieldRefusesChar(Key)) {
    Beep();
    Key = 0;
    return;
  }
  const bool inDataGrid = Parent() && Parent()->InheritsFrom("TwwCustomDBGrid");
  const auto after = static_cast<unsigned char>(Key);
  if (Key == '\b' || Key == 22 || Key == 24 || after >= 32) {
    if (IsBound()) DataLink()->Edit();
    MarkModified(true);
    // A list-style edit takes no typed text, so the character stops here.
    if (!IsEditStyle()) Key = 0;
  } else if (Key == 27) {
    Reset();
    Invalidate();
    Key = 0;
    if (inDataGrid && Parent()->CanFocus()) Parent()->SetFocus();
  } else if (Key == '\t') {
    if (inDataGrid) Key = 0;
  } else if (Key == '\r' && WantReturns) {
    if (IsBound()) DataLink()->Edit();
    MarkModified(true);
  } else if (Key == '\r' && inDataGrid) {
    Key = 0;
  }
  if (restored) Key = 0;
}

// Tab (with goTabs) and Enter go to a parent grid, which takes the focus.
void TwwDBCustomEdit::CNKeyDown(TMessage& Message) {
  const auto key = static_cast<uint16_t>(Message.WParam);
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  if (grid && (key == VK_RETURN || (key == VK_TAB && grid->Options().Contains(goTabs)))) {
    uint16_t passed = key;
    // The focus moves first, since the grid handles the key only once it has it. Result 1 marks
    // the message as handled even when the grid could not take it.
    if (grid->CanFocus()) grid->SetFocus();
    if (grid->Focused()) grid->HandKeyDown(passed, KeyDataToShiftState(Message.LParam));
    Message.Result = 1;
    return;
  }
  TwwCustomMaskEdit::CNKeyDown(Message);
}

// A multi-line window keeps Enter and Escape while the edit has a change to take back (or
// returns to take), or while asked to keep them; otherwise the form's default and cancel
// buttons get them, as from a single-line edit.
void TwwDBCustomEdit::WMGetDlgCode(TMessage& Message) {
  TwwCustomMaskEdit::WMGetDlgCode(Message);
  const bool enter = GetKeyState(VK_RETURN) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool keep;
  if (WantReturns && enter && !ctrl)
    keep = true;
  else if (!(WindowStyle() & ES_MULTILINE))
    return;
  else
    keep = ExtensionFlags[3] || (Modified() && !(enter && !WantReturns));
  if (keep)
    Message.Result |= DLGC_WANTALLKEYS;
  else
    Message.Result &= ~static_cast<intptr_t>(DLGC_WANTALLKEYS);
}

// --- Clipboard, undo, Escape and exit ------------------------------------------------------

void TwwDBCustomEdit::WMPaste(TMessage& Message) {
  if (!IsBound()) {
    if (ReadOnly()) return;
    ReleaseOwnReadOnly();
  }
  if (CannotAutoEdit()) return;
  // Comes before the paste because a bound window stays read-only until the dataset edits.
  EnsureEditing();
  const int caret = SelStart();
  const auto length = static_cast<int>(Text().size());
  TwwCustomMaskEdit::Dispatch(Message);
  MarkModified(true);
  ApplyPictureToText();
  // Setting the filled text can drop the caret to 0. Pasting "cd" at the end of "ab" puts it back
  // at 2 + 4 - 2 = 4, and literals added by the mask are counted too.
  if (SelStart() == 0) SetSelStart(caret + static_cast<int>(Text().size()) - length);
  if (OnCheckValue) ValidateText(Text());
}

void TwwDBCustomEdit::WMCut(TMessage& Message) {
  if (CannotAutoEdit()) return;
  EnsureEditing();
  TwwCustomMaskEdit::Dispatch(Message);
  MarkModified(true);
  if (OnCheckValue) ValidateText(Text());
}

void TwwDBCustomEdit::WMUndo(TMessage& Message) {
  if (CannotAutoEdit()) return;
  EnsureEditing();
  TwwCustomMaskEdit::Dispatch(Message);
  MarkModified(true);
}

void TwwDBCustomEdit::Reset() {
  if (IsBound())
    DataLink()->Reset();
  else
    SetText(EntryText);
  SelectAll();
  // Follows the text change, so that restoring the old text does not leave the edit marked as
  // modified.
  MarkModified(false);
  if (OnCheckValue) ValidateText(Text());
}

// Text that fails the picture mask keeps the focus in the edit (unless AllowInvalidExit).
void TwwDBCustomEdit::DoExit() {
  TwwCustomMaskEdit::DoExit();
  ExitRefused = false;
  // The order matters: an unmodified text is not checked, while a modified one is reported through
  // DoCheckValue even when AllowInvalidExit lets it go.
  if (!HasPictureMask() || !Modified() || ValidateText(Text()) || Picture()->AllowInvalidExit)
    return;
  SelectAll();
  if (CanTakeFocus(this)) SetFocus();
  SetModified(true);
  Beep();
  ExitRefused = true;
}

// --- Space completing dates and times ------------------------------------------------------

void TwwDBCustomEdit::SetTextCaretAtEnd(const std::string& AText) {
  SetText(AText);
  SetSelStart(static_cast<int>(AText.size()));
}

// True means the space has been used up, even if nothing was added because the dataset may not be
// edited; false lets it be typed normally. An empty text counts as fully selected, so completion
// starts from the first part.
bool TwwDBCustomEdit::FillNextDatePart() {
  if (TCustomEdit::ReadOnly() || !(IsDateEdit() || IsTimeEdit() || IsDateTimeEdit())) return false;
  const auto length = static_cast<int>(Text().size());
  const bool allSelected = SelStart() == 0 && SelLength() == length;
  if (SelStart() < length && !allSelected) return false;
  if (ReadOnly()) {
    Beep();
    return false;
  }
  std::string s = allSelected ? "" : Text();
  if (CannotAutoEdit()) return true;
  if (IsBound()) DataLink()->Edit();
  const char dateSep = FormatSettings.DateSeparator;
  // "3/14/2024" is a full date, but "3/14/" still waits for its last part.
  const bool fullDate = CountOf(s, dateSep) >= 2 && !EndsWith(s, dateSep);
  TwwDateTimePart part;
  if (IsTimeEdit()) {
    part = TimePartAtCaret(SelStart(), s);
  } else if (allSelected) {
    const int order = DateFieldOrder(FormatSettings.ShortDateFormat);
    part = order == 1 ? dtpDay : order == 2 ? dtpYear : dtpMonth;
  } else {
    // A part without its separator gets only that: "3" becomes "3/", and the next space adds the
    // following part.
    if (!fullDate && !EndsWith(s, dateSep)) {
      SetTextCaretAtEnd(s + dateSep);
      return true;
    }
    part = DateTimePartAtCaret(SelStart(), s, false);
  }
  // Relies on the order of the enum: date parts come before dtpHour. After a full date, or in a
  // time edit, no date part can be added.
  if ((fullDate || IsTimeEdit()) && part < dtpHour) part = dtpHour;
  if (part <= dtpYear)
    AppendDatePart(s, part);
  else if (!IsDateEdit() && !AppendTimePart(s, part))
    return true;
  SetTextCaretAtEnd(s);
  MarkModified(true);
  return true;
}

void TwwDBCustomEdit::AppendDatePart(std::string& S, TwwDateTimePart Part) const {
  int year, month, day;
  DecodeDate(Now(), year, month, day);
  const std::string format = LowerCase(FormatSettings.ShortDateFormat);
  switch (Part) {
    case dtpDay:
      S += format.find("dd") != std::string::npos ? TwoDigits(day) : IntToStr(day);
      break;
    case dtpMonth:
      S += format.find("mm") != std::string::npos ? TwoDigits(month) : IntToStr(month);
      break;
    default:
      S += format.find("yyyy") != std::string::npos ? IntToStr(year) : TwoDigits(year % 100);
      break;
  }
  const char dateSep = FormatSettings.DateSeparator;
  // Two separators are enough. On 5 March 2024 with M/d/yyyy, successive spaces give "3/", "3/5/"
  // and "3/5/2024".
  if (CountOf(S, dateSep) < 2 && !EndsWith(S, dateSep)) S += dateSep;
}

// Appends the time part; false when only a separator was added first (the text is then set).
bool TwwDBCustomEdit::AppendTimePart(std::string& S, TwwDateTimePart Part) {
  const std::string& am = FormatSettings.TimeAMString;
  const std::string& pm = FormatSettings.TimePMString;
  // The first letter of either marker, in any case, means the time is already finished, so nothing
  // more is added.
  if ((!am.empty() && ContainsText(S, am.substr(0, 1))) ||
      (!pm.empty() && ContainsText(S, pm.substr(0, 1))))
    return true;
  const char timeSep = FormatSettings.TimeSeparator;
  // "10:25:30" already has its seconds, so the marker is next.
  if (Part == dtpSecond && CountOf(S, timeSep) >= 2 && !EndsWith(S, timeSep)) Part = dtpAMPM;
  // The blank between date and hour takes a space press of its own; the hour comes with the next
  // one.
  if (Part == dtpHour && IsDateTimeEdit() && !EndsWith(S, ' ')) {
    SetTextCaretAtEnd(S + ' ');
    return false;
  }
  if (Part == dtpMinute && !EndsWith(S, timeSep)) {
    SetTextCaretAtEnd(S + timeSep);
    return false;
  }
  int hour, minute, second, msec;
  DecodeTime(Now(), hour, minute, second, msec);
  switch (Part) {
    case dtpHour: {
      int shown = hour;
      // On a 12-hour clock 0 and 12 show as 12, and 13 as 1.
      if (!am.empty()) shown = hour % 12 == 0 ? 12 : hour % 12;
      S += IntToStr(shown) + timeSep;
      break;
    }
    case dtpMinute: S += TwoDigits(minute) + timeSep; break;
    case dtpSecond: S += TwoDigits(second); break;
    default:
      if (!EndsWith(S, ' ')) S += ' ';
      S += hour < 12 ? "AM" : "PM";
      break;
  }
  return true;
}
