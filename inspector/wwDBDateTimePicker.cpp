// The picker's value and its text: the value properties and limits, the one way a value
// enters (StoreValue), the text of a value, focus and the clipboard.

#include "inspector/wwDBDateTimePicker.h"

#include <cmath>

#include "framework/Exceptions.h"
#include "framework/MessageQueue.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"

namespace {

// The properties the inspector sets by name on the editor of a row.
const bool PickerPublished = [] {
  // The calls run while the constant is initialised at program start; the true it ends up holding
  // only gives the lambda something to return.
  PublishOrdProp<TwwDBCustomDateTimePicker>(
      "BorderStyle", tkEnumeration, [](TwwDBCustomDateTimePicker* p) { return p->BorderStyle(); },
      [](TwwDBCustomDateTimePicker* p, int64_t v) {
        p->SetBorderStyle(static_cast<TBorderStyle>(v));
      });
  PublishOrdProp<TwwDBCustomDateTimePicker>(
      "ReadOnly", tkEnumeration, [](TwwDBCustomDateTimePicker* p) { return p->ReadOnly(); },
      [](TwwDBCustomDateTimePicker* p, int64_t v) { p->SetReadOnly(v != 0); });
  return true;
}();

}  // namespace

// --- Value properties ------------------------------------------------------------------------

TTime TwwDBCustomDateTimePicker::Time() {
  if (TypingActive) CommitTyping();
  return IsDateKind() ? 0 : Frac(CurrentValue);
}

void TwwDBCustomDateTimePicker::SetTime(TTime Value) {
  if (IsDateKind()) return;
  // An exact zero clears the date as well, because StoreValue(0) sets the whole value to 0.
  // Midnight with a day part, such as 45000.0, takes the path below and keeps the date.
  if (Value == 0) {
    ShowsBlank = false;
    StoreValue(0);
    return;
  }
  if (Frac(CurrentValue) == Frac(Value)) return;
  // Only the time of day is replaced: 45123.25 with a Value of 0.5 becomes 45123.5.
  const TDateTime value = Trunc(CurrentValue) + Frac(Value);
  StoreValue(value);
  if (value == 0) Invalidate();
}

TDate TwwDBCustomDateTimePicker::Date() {
  if (TypingActive) CommitTyping();
  return IsTimeKind() ? 0 : Trunc(CurrentValue);
}

void TwwDBCustomDateTimePicker::SetDate(TDate Value) {
  if (IsTimeKind()) return;
  if (Value == 0) {
    ShowsBlank = false;
    StoreValue(0);
    return;
  }
  if (Trunc(Value) == Trunc(CurrentValue)) return;
  const TDateTime value = Trunc(Value) + Frac(CurrentValue);
  if (value == 0) {
    StoreValue(0);
    Invalidate();
    return;
  }
  // StoreValue keeps a value even when it raises over the limits, so they are tested here first.
  // Otherwise CurrentValue would already hold the refused date when the handler puts the old one
  // back.
  try {
    // Whole days: a time of day on the last allowed day is allowed.
    if (FMaxDate != 0 && Trunc(value) > FMaxDate) RaiseAbove();
    if (FMinDate != 0 && value < FMinDate) RaiseBelow();
    StoreValue(value);
  } catch (...) {
    StoreValue(CurrentValue);
    throw;
  }
}

void TwwDBCustomDateTimePicker::RaiseAbove() const {
  throw EDateTimeError("Date exceeds maximum of " + DateToStr(FMaxDate));
}

void TwwDBCustomDateTimePicker::RaiseBelow() const {
  throw EDateTimeError("Date is less than minimum of " + DateToStr(FMinDate));
}

void TwwDBCustomDateTimePicker::SetMaxDate(TDate Value) {
  // The test precedes the assignment, so a refused maximum leaves the old one in force. Equal
  // limits pass. CurrentValue is not tested again; the new limit counts when the next value
  // enters.
  if (Value != 0 && FMinDate != 0 && Value < FMinDate) RaiseBelow();
  FMaxDate = Value;
}

void TwwDBCustomDateTimePicker::SetMinDate(TDate Value) {
  // The message names the maximum, which the new minimum would pass.
  if (FMaxDate != 0 && FMaxDate < Value)
    throw EDateTimeError("Date is less than minimum of " + DateToStr(FMaxDate));
  FMinDate = Value;
}

TDate TwwDBCustomDateTimePicker::EffectiveMaxDate() const {
  return Trunc(FMaxDate) == 0 ? EncodeDate(9999, 12, 31) : FMaxDate;
}

TDate TwwDBCustomDateTimePicker::EffectiveMinDate() const {
  // This default is day 1 of the TDateTime count, just past day 0, which FormatValue shows as no
  // date. ApplyFieldValues uses it even with no minimum set, while StoreValue and SetDate test
  // only limits that are set.
  return Trunc(FMinDate) == 0 ? EncodeDate(1899, 12, 31) : FMinDate;
}

void TwwDBCustomDateTimePicker::SetUnboundDataType(TwwDTEditDataType Value) {
  if (Value == FUnboundDataType) return;
  FUnboundDataType = Value;
  RefreshText();
}

void TwwDBCustomDateTimePicker::SetDisplayFormat(const std::string& Value) {
  if (Value == FDisplayFormat) return;
  FDisplayFormat = Value;
  RefreshText();
}

void TwwDBCustomDateTimePicker::SetDateFormat(TDTDateFormat Value) {
  if (Value == FDateFormat) return;
  FDateFormat = Value;
  RefreshText();
}

bool TwwDBCustomDateTimePicker::ReadOnly() const { return FDataLink->ReadOnly(); }

void TwwDBCustomDateTimePicker::SetReadOnly(bool Value) {
  FDataLink->SetReadOnly(Value);
  TCustomEdit::SetReadOnly(Value);
}

// --- Storing and showing ---------------------------------------------------------------------

void TwwDBCustomDateTimePicker::StoreValue(TDateTime Value) {
  // Setting the text can change the Modified flag, so it is saved here and put back once the new
  // text is shown. Callers that mean a user's change call MarkModified afterwards.
  const bool modified = Modified();
  // Zero skips the equality shortcut: even if CurrentValue is already 0, the text may still have
  // to be emptied or, for the time kind, show midnight.
  if (Value == 0)
    ShowsBlank = false;
  else if (CurrentValue == Value)
    return;
  if (Value == 0) {
    CurrentValue = 0;
    // For kinds with a date, 0 means no value, so the text is emptied and no limit applies. For
    // the time kind, 0 is midnight and goes on to be formatted.
    if (!IsTimeKind()) {
      if (!Text().empty()) SetText("");
      return;
    }
  }
  try {
    // A pure time such as 0.5 in the time kind has no date to hold against the limits.
    if (Value != 0 && (Trunc(Value) != 0 || !IsTimeKind())) {
      if (FMaxDate != 0 && Trunc(Value) > FMaxDate) RaiseAbove();
      if (FMinDate != 0 && Value < FMinDate) RaiseBelow();
    }
    CurrentValue = Value;
    const std::string text = FormatValue(Value);
    if (Text() != text) SetText(text);
    SelectField();
    SetModified(modified);
  } catch (...) {
    // The value stays stored and shown all the same.
    CurrentValue = Value;
    SetText(FormatValue(Value));
    SelectField();
    throw;
  }
}

std::string TwwDBCustomDateTimePicker::FormatValue(TDateTime Value) const {
  if (IsBoundUnlinked() || (Trunc(Value) == 0 && !IsTimeKind())) return "";
  // The long date format serves only when no format is set, DateFormat is dfLong and the value
  // falls on midnight.
  if (!ResolveFormat(false).empty() || FDateFormat != dfLong || Frac(Value) != 0)
    return FormatText(ResolveFormat(true), Value);
  return FormatText(FormatSettings.LongDateFormat, Value);
}

std::string TwwDBCustomDateTimePicker::ValueDisplayText(TDateTime Value) const {
  if (IsBoundUnlinked()) return "";
  if (const TField* field = Field()) {
    if (field->IsNull() && !IsDroppedDown()) return "";
    return FormatValue(Value);
  }
  // ShowsBlank tells an absent value from midnight, since both are 0 in the time kind.
  if (Value == 0 && ShowsBlank) return "";
  return FormatValue(Value);
}

void TwwDBCustomDateTimePicker::RefreshText() {
  // A pending change is formatted directly, past the null-field and ShowsBlank tests in
  // ValueDisplayText, which could blank it.
  if (Modified())
    SetText(FormatValue(CurrentValue));
  else if (Field() || (CurrentValue != 0 && !IsBoundUnlinked()))
    SetText(ValueDisplayText(CurrentValue));
  else
    SetText("");
  Invalidate();
}

// The parameters run in an unusual order and are all int, so swapped arguments still compile.
void TwwDBCustomDateTimePicker::ApplyFieldValues(int Year, int Month, int MSec, int Second,
                                                 int Minute, int Hour, int Day) {
  TDateTime time = 0;
  const bool timeValid = TryEncodeTime(Hour, Minute, Second, MSec, time);
  if (IsTimeKind()) {
    if (timeValid) SetTime(time);
    return;
  }
  TDateTime date = 0;
  // The month is tested before DaysInAMonth uses it. The day is cut to the month's length: day 31
  // in month 4 becomes 30.
  if (!timeValid || Month < 1 || Month > 12 || Year < 1 || Year > 9999 ||
      !TryEncodeDate(Year, Month, std::min(Day, DaysInAMonth(Year, Month)), date)) {
    RefreshText();
    return;
  }
  // Before day 0 the fraction still counts as a positive time of day, so it is subtracted: day -1
  // at 06:00 is -1.25, not -0.75.
  const TDateTime value = date < 0 ? date - time : date + time;
  if (Trunc(value) >= Trunc(EffectiveMinDate()) && Trunc(value) <= Trunc(EffectiveMaxDate()))
    StoreValue(value);
  else
    RefreshText();
}

void TwwDBCustomDateTimePicker::SetEditFocused(bool Value) {
  if (Value == FocusedState) return;
  FocusedState = Value;
  if (FieldAlignment != taLeftJustify) Invalidate();
  if (Field()) FDataLink->Reset();
}

void TwwDBCustomDateTimePicker::ResetValue() {
  // Unbound, the value goes back to what CMEnter saved in EntryValue; bound, the field supplies
  // it.
  if (Field())
    FDataLink->Reset();
  else
    StoreValue(EntryValue);
  MarkModified(false);
  FieldIndex = 1;
}

void TwwDBCustomDateTimePicker::HidePickerCaret() {
  // Windows counts HideCaret calls and wants as many ShowCaret calls, so the flag keeps the two
  // strictly paired.
  if (FCaretOff) return;
  HideCaret(this);
  FCaretOff = true;
}

void TwwDBCustomDateTimePicker::ShowPickerCaret() {
  if (!FCaretOff) return;
  ShowCaret(this);
  FCaretOff = false;
}

void TwwDBCustomDateTimePicker::Change() {
  if (ModifyOnChange) SetModified(true);
  TCustomEdit::Change();
  if (Modified() && Field() && DataSource()->State() != dsBrowse) FDataLink->Modified();
  // Emptied text drops only the part this kind edits: 45123.75 becomes 45123 in the time kind and
  // 0.75 in the others.
  if (Text().empty()) CurrentValue = IsTimeKind() ? Trunc(CurrentValue) : Frac(CurrentValue);
}

// --- Focus -----------------------------------------------------------------------------------

void TwwDBCustomDateTimePicker::CMEnter(TMessage& Message) {
  UpdateEditRect();
  // This resets a bound data link, so it comes before the value is saved as EntryValue and shown.
  SetEditFocused(true);
  if (IsInGrid(this)) FieldIndex = 1;
  const TField* field = Field();
  if (field && field->IsNull()) {
    SetText("");
  } else {
    EntryValue = CurrentValue;
    SetText(ValueDisplayText(CurrentValue));
    SelectField();
  }
  TWinControl::CMEnter(Message);
  if (CurrentValue != 0 && !Text().empty()) {
    Invalidate();
    if (!EnteringByButton) SelectAll();
  }
  if (!Field()) SetModified(false);
  EnterFollowUps();
}

void TwwDBCustomDateTimePicker::WMSetFocus(TMessage& Message) {
  // The edit creates its caret while handling the focus message, so hiding it has to wait until
  // afterwards.
  TCustomEdit::WMSetFocus(Message);
  const TField* field = Field();
  if (!IsInGrid(this) && (!field || !field->IsNull()) && !Text().empty() && !TypingActive)
    HidePickerCaret();
}

void TwwDBCustomDateTimePicker::CMExit(TMessage& Message) {
  // Digits still being typed must reach the value before it is written, and the write must precede
  // SetEditFocused(false), which resets the data link.
  if (TypingActive) CommitTyping();
  if (Modified()) UpdateDataSafely();
  TCustomEdit::CMExit(Message);
  SetEditFocused(false);
  ExitFollowUps();
}

void TwwDBCustomDateTimePicker::WMKillFocus(TMessage& Message) {
  TCustomEdit::WMKillFocus(Message);
  CloseUp(true);
}

void TwwDBCustomDateTimePicker::CMCancelMode(TMessage& Message) {
  auto* sender = Message.Sender();
  // A click on the picker's own calendar or button must not close the drop-down; it only commits
  // typed digits.
  if (!sender || (sender != FCalendar && sender != FButton))
    CloseUp(true);
  else if (TypingActive)
    CommitTyping();
}

// --- Clipboard -------------------------------------------------------------------------------

void TwwDBCustomDateTimePicker::WMCut(TMessage& Message) {
  EnsureEditing();
  // The default handling takes the selected text to the clipboard, so it must run before the value
  // is cleared.
  TCustomEdit::DefaultHandler(Message);
  if (!CanModifyValue()) return;
  StoreValue(0);
  SetText("");
  Repaint();
  ShowPickerCaret();
  FieldIndex = 1;
  // This must follow StoreValue(0), which turns the flag off; otherwise the time kind would show
  // midnight after a cut.
  ShowsBlank = true;
  MarkModified(true);
}

// A pasted text becomes the value when it reads as one; otherwise the old text comes back.
void TwwDBCustomDateTimePicker::WMPaste(TMessage& Message) {
  if (!CanModifyValue()) return;
  const std::string old = Text();
  EnsureEditing();
  // Selecting everything makes the paste replace the whole text, not just the selected field.
  SelectAll();
  TCustomEdit::DefaultHandler(Message);
  try {
    if (IsTimeKind()) {
      if (const TDateTime value = TimeTextToValue(Text()); value != 0) StoreValue(value);
    } else {
      TDateTime value = DateTimeTextToValue(Text());
      // A result on day 0 carries no date, so the text is read once more as a date alone.
      if (Trunc(value) == 0) value = DateTextToValue(Text());
      if (Trunc(value) != 0) StoreValue(value);
    }
  } catch (const Exception&) {
    SetText(old);
  }
  RefreshText();
  SelectField();
  MarkModified(true);
}

void TwwDBCustomDateTimePicker::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT: WMCut(Message); break;
    case WM_PASTE: WMPaste(Message); break;
    case CM_CANCELMODE: CMCancelMode(Message); break;
    case CM_GETDATALINK: Message.Result = PointerParam(FDataLink.get()); break;
    default:
      // This message number comes from a function call, so it cannot be a case label.
      if (Message.Msg == DestroyCalendarMessage())
        DestroyCalendarLater(Message);
      else
        TCustomEdit::Dispatch(Message);
      break;
  }
}
