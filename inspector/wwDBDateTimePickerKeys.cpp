// Editing the picker field by field with the keys and the mouse: choosing the current field,
// stepping it, jumping to its limits, clearing, and sharing keys with a grid it sits in.

#include <algorithm>
#include <cmath>

#include "framework/Beep.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwGridProps.h"

namespace {

// Key codes of letters are the capitals whatever the Shift state, so lower case needs no test.
bool IsLetterKey(uint16_t Key) { return (Key >= 'A' && Key <= 'Z') || Key > 128; }
bool IsDigitKey(uint16_t Key) { return Key >= '0' && Key <= '9'; }

// Covers the am/pm marker in both cases, since that token keeps the case it has in the format.
bool IsTimeToken(const std::string& Token) {
  return !Token.empty() && (Token[0] == 'h' || Token[0] == 'n' || Token[0] == 's' ||
                            Token[0] == 'a' || Token[0] == 'A');
}

// The date Months months on, its day cut to the month's length; false past the year 9999
// or before the year 1.
bool MonthsOn(int Year, int Month, int Day, int Months, TDateTime& Result) {
  // Counts months from year 0, so carrying into the year is plain division. 31 January 2024 plus 1
  // gives 24289, which is year 2024 and month 2, and the day is cut to 29. A number below 12 lies
  // before year 1.
  int number = Year * 12 + (Month - 1) + Months;
  const int year = number / 12, month = number % 12 + 1;
  if (number < 12 || year > 9999) return false;
  return TryEncodeDate(year, month, std::min(Day, DaysInAMonth(year, month)), Result);
}

void SplitDate(TDateTime Value, int& Year, int& Month, int& Day) {
  DecodeDate(Value, Year, Month, Day);
}

}  // namespace

// --- Parts of one key ------------------------------------------------------------------------

void TwwDBCustomDateTimePicker::DecodeParts() {
  // F is the working copy that StepField, LimitField and the typing methods change; WriteParts
  // hands it back. It must be decoded again whenever CurrentValue changes in between, or the next
  // step starts from old parts.
  DecodeDate(CurrentValue, F.Year, F.Month, F.Day);
  DecodeTime(CurrentValue, F.Hour, F.Minute, F.Second, F.MSec);
  DecodeDate(EffectiveMaxDate(), FMaxParts.Year, FMaxParts.Month, FMaxParts.Day);
  DecodeDate(EffectiveMinDate(), FMinParts.Year, FMinParts.Month, FMinParts.Day);
}

void TwwDBCustomDateTimePicker::WriteParts() {
  // The arguments do not run from year to millisecond: MSec, Second, Minute and Hour stand in that
  // order before Day. All are ints, so a swap would compile unnoticed.
  ApplyFieldValues(F.Year, F.Month, F.MSec, F.Second, F.Minute, F.Hour, F.Day);
}

void TwwDBCustomDateTimePicker::WeekBounds(TDateTime Day, TDateTime& First, TDateTime& Last) const {
  const int firstDay = CalendarFirstDay(FCalendarAttributes->FirstDayOfWeek());
  // Turns Sunday = 1 into Monday = 0 and Sunday = 6, the scale firstDay is used on. For a
  // Wednesday (2) in a week starting on Sunday (6), (2 - 6 + 7) % 7 goes back 3 days.
  const int mondayBased = (DayOfWeek(Day) + 5) % 7;
  First = Trunc(Day) - (mondayBased - firstDay + 7) % 7;
  Last = First + 6;
}

// --- Stepping dates ----------------------------------------------------------------------------

void TwwDBCustomDateTimePicker::StepDay(int Amount, bool Wrap) {
  // Changes only F. Parts that form no valid date leave everything as it is, and so does a step
  // past the maximum, even with Wrap.
  TDateTime current = 0;
  if (!TryEncodeDate(F.Year, F.Month, F.Day, current)) return;
  const TDateTime max = Trunc(EffectiveMaxDate()), min = Trunc(EffectiveMinDate());
  const TDateTime next = current + Amount;
  if ((next >= 0 && next > max) || (next < 0 && next < min - 1)) return;
  TDateTime result = next;
  if (Wrap) {
    const int length = DaysInAMonth(F.Year, F.Month);
    int day = 0;
    if (Amount < 0) {
      // Adding the length before the second remainder keeps the result from going negative: day 1
      // minus 1 in a month of 31 days gives 31.
      day = ((F.Day - 1 + Amount) % length + length) % length + 1;
    } else {
      int year = 0, month = 0;
      // Stepping up takes the day number of the real next date. From 31 January that is 1
      // February, so the day becomes 1 while month and year stay.
      SplitDate(next, year, month, day);
      day = std::min(day, length);
    }
    result = EncodeDate(F.Year, F.Month, day);
    // The wrapped day may lie outside the limits although the date it started from did not, so it
    // is pulled back to the nearer one.
    result = std::clamp(result, min, max);
  } else if ((Amount > 0 && next > max) || (Amount < 0 && next < min)) {
    return;
  }
  SplitDate(result, F.Year, F.Month, F.Day);
}

// Moves around within one week: up from its last day leads to its first, and down from its first
// to its last. The date may cross into another month on the way, and the limits are applied at the
// end.
void TwwDBCustomDateTimePicker::StepDayName(int Amount) {
  TDateTime current = 0, first = 0, last = 0;
  if (!TryEncodeDate(F.Year, F.Month, F.Day, current)) return;
  WeekBounds(current, first, last);
  TDateTime result = 0;
  if (Amount > 0)
    result = current == last ? current - 6 : current + 1;
  else
    result = current == first ? current + 6 : current - 1;
  result = std::clamp(result, Trunc(EffectiveMinDate()), Trunc(EffectiveMaxDate()));
  SplitDate(result, F.Year, F.Month, F.Day);
}

void TwwDBCustomDateTimePicker::StepMonths(int Months, bool Wrap, bool YearToken) {
  TDateTime moved = 0;
  // Past the years MonthsOn can encode, nothing changes.
  if (!MonthsOn(F.Year, F.Month, F.Day, Months, moved)) return;
  const TDateTime max = Trunc(EffectiveMaxDate()), min = Trunc(EffectiveMinDate());
  const bool within = Months > 0 ? moved <= max : moved >= min;
  const TDateTime limit = Months > 0 ? max : min;
  int year = 0, month = 0, day = 0;
  if (Wrap) {
    // A step over the limit lands on the limit's own date, with year, month and day all taken from
    // it.
    if (!within) {
      SplitDate(limit, F.Year, F.Month, F.Day);
    } else {
      SplitDate(moved, year, month, day);
      // Only the field being stepped changes. December 2024 plus one month is January 2025, but F
      // keeps 2024 and takes just month 1.
      if (YearToken)
        F.Year = year;
      else
        F.Month = month;
    }
    // The day may not exist in the new month or year: 29 February 2024 moved on a year becomes 28
    // February 2025.
    F.Day = std::min(F.Day, DaysInAMonth(F.Year, F.Month));
  } else if (within) {
    SplitDate(moved, F.Year, F.Month, F.Day);
  }
}

void TwwDBCustomDateTimePicker::StepDate(const std::string& Token, int Amount, bool Wrap) {
  switch (Token[0]) {
    case 'd':
      // Day names step round the week, but only one day at a time; a larger amount counts as a
      // step in the month.
      if (Token.size() >= 3 && std::abs(Amount) == 1)
        StepDayName(Amount);
      else
        StepDay(Amount, Wrap);
      break;
    case 'm': StepMonths(Amount, Wrap, false); break;
    case 'y': StepMonths(12 * Amount, Wrap, true); break;
    default: break;
  }
}

// Up adds one step to the current field, Down takes one away; minutes and seconds wrap
// within the hour and hours within the day.
void TwwDBCustomDateTimePicker::StepField(bool Up) {
  const std::string& token = FField.Token;
  if (token.empty()) return;
  if (IsTimeToken(token) && (token[0] == 'a' || token[0] == 'A')) {
    // Up and Down do the same here: there are only two halves of the day, so either key moves to
    // the other one at the same clock time.
    F.Hour = F.Hour < 12 ? F.Hour + 12 : F.Hour - 12;
    return;
  }
  switch (token[0]) {
    // Going down adds 23 instead of taking 1 away, so 0 becomes 23 and no negative remainder
    // arises. Seconds do the same with 59.
    case 'h': F.Hour = Up ? (F.Hour + 1) % 24 : (F.Hour + 23) % 24; break;
    case 'n':
      // The step size belongs to FInterval, so minutes need not move by one.
      F.Minute = Up ? FInterval->NextMinute(F.Minute) : FInterval->PriorMinute(F.Minute);
      break;
    case 's': F.Second = Up ? (F.Second + 1) % 60 : (F.Second + 59) % 60; break;
    default: StepDate(token, Up ? 1 : -1, true); break;
  }
}

// Home takes the field's first value, End its last, within the effective limits.
void TwwDBCustomDateTimePicker::LimitField(bool End) {
  const std::string& token = FField.Token;
  if (token.empty()) return;
  if (token[0] == 'a' || token[0] == 'A') {
    if (!End && F.Hour >= 12) F.Hour -= 12;
    if (End && F.Hour < 12) F.Hour += 12;
    return;
  }
  const TParts& max = FMaxParts;
  const TParts& min = FMinParts;
  switch (token[0]) {
    case 'h': F.Hour = End ? 23 : 0; break;
    case 'n': F.Minute = End ? 59 : 0; break;
    case 's': F.Second = End ? 59 : 0; break;
    case 'd':
      if (token.size() >= 3) {
        TDateTime current = 0, first = 0, last = 0;
        if (!TryEncodeDate(F.Year, F.Month, F.Day, current)) return;
        WeekBounds(current, first, last);
        // For a day name the field's range is its week, cut at the limits; for a day number it is
        // the month.
        const TDateTime day = End ? std::min(last, Trunc(EffectiveMaxDate()))
                                  : std::max(first, Trunc(EffectiveMinDate()));
        SplitDate(day, F.Year, F.Month, F.Day);
      } else if (End) {
        // The maximum's day counts only in the maximum's own month; in other months the month's
        // length decides.
        F.Day =
            F.Year == max.Year && F.Month == max.Month ? max.Day : DaysInAMonth(F.Year, F.Month);
      } else {
        F.Day = F.Year == min.Year && F.Month == min.Month ? min.Day : 1;
      }
      break;
    case 'm':
      if (End)
        F.Month = F.Year == max.Year ? max.Month - (F.Day > max.Day ? 1 : 0) : 12;
      else
        F.Month = F.Year == min.Year ? min.Month + (F.Day < min.Day ? 1 : 0) : 1;
      break;
    case 'y': {
      // Month and day are compared as a pair, month first. With a maximum of 10 June 2024, a value
      // on 15 June gets 2023, because 15 June 2024 would be too late.
      const auto monthDay = std::pair{F.Month, F.Day};
      if (End)
        F.Year = max.Year - (monthDay > std::pair{max.Month, max.Day} ? 1 : 0);
      else
        F.Year = min.Year + (monthDay < std::pair{min.Month, min.Day} ? 1 : 0);
      break;
    }
    default: break;
  }
}

// --- Keys handed to a grid ---------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::GridHasTabs() const {
  const auto* grid = dynamic_cast<const TCustomGrid*>(Parent());
  return grid && grid->Options().Contains(goTabs);
}

// The focus moves first, and the key is sent only if the grid really got it. Key is cleared in
// either case, which tells the callers that the picker has no more to do with it.
void TwwDBCustomDateTimePicker::PassKeyToGrid(uint16_t& Key, TShiftState Shift) {
  TWinControl* grid = Parent();
  if (grid->Visible() && grid->CanFocus()) grid->SetFocus();
  if (grid->Focused()) grid->Perform(WM_KEYDOWN, Key, ShiftStateToKeyData(Shift));
  Key = 0;
}

void TwwDBCustomDateTimePicker::PassKeyToInspector(uint16_t& Key, TShiftState Shift) {
  // The inspector receives a copy, so whatever it does to the key, Key itself stays set for the
  // code that follows.
  uint16_t key = Key;
  Parent()->HandKeyDown(key, Shift);
}

void TwwDBCustomDateTimePicker::FireParentKeyDown(uint16_t& Key, TShiftState Shift) {
  const TCustomForm* form = GetParentForm(this);
  // When the form's active control is no longer this picker, Enter and Tab are kept from the
  // parent's handler.
  if ((!form || form->ActiveControl() != this) && (Key == VK_RETURN || Key == VK_TAB)) return;
  TWinControl* parent = Parent();
  if (parent->OnKeyDown) parent->OnKeyDown(parent, Key, Shift);
}

// An empty text counts as wholly selected, since start and length are both 0. GridKeyDown
// therefore gives Up and Down on an empty picker to the grid.
bool TwwDBCustomDateTimePicker::IsWholeTextSelected() const {
  return SelStart() == 0 && SelLength() == static_cast<int>(Text().size());
}

// Keys a grid takes from the picker; true when the key's handling ends here.
bool TwwDBCustomDateTimePicker::GridKeyDown(uint16_t& Key, TShiftState Shift) {
  // These states are read before the switch because passing a key on can move the focus. Most
  // cases signal their result by clearing Key, not by the return value; only F2 returns true.
  const bool inspector = IsInInspector(this);
  const bool ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt);
  const bool dropped = IsDroppedDown();
  const bool atStart = SelStart() == 0;
  const bool atEnd = SelStart() + SelLength() == static_cast<int>(Text().size());
  // A data grid that always shows its editor takes the keys that leave the cell's text.
  const bool editorGrid = IsClassByName(Parent(), "TwwDBGrid") &&
                          GetGridOptionsByName(Parent(), GridOptionAlwaysShowEditor);
  switch (Key) {
    case VK_ESCAPE:
      // With changes in the picker, Escape stays here and resets them; only an unmodified picker
      // lets the grid have it.
      if (!Modified()) PassKeyToGrid(Key, Shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (!dropped && !alt) PassKeyToGrid(Key, Shift);
      break;
    case VK_LEFT:
      // An arrow leaves the cell only from the outer field or with Ctrl; elsewhere it moves
      // between the fields.
      if (inspector && !dropped && (ctrl || atStart))
        PassKeyToInspector(Key, Shift);
      else if (!inspector && editorGrid && !dropped && (ctrl || atStart))
        PassKeyToGrid(Key, Shift);
      break;
    case VK_RIGHT:
      if (inspector && !dropped && (ctrl || atEnd))
        PassKeyToInspector(Key, Shift);
      else if (!inspector && editorGrid && !dropped && (ctrl || atEnd))
        PassKeyToGrid(Key, Shift);
      break;
    case VK_HOME:
    case VK_END:
      if (editorGrid && !dropped && (ctrl || IsWholeTextSelected())) PassKeyToGrid(Key, Shift);
      break;
    case VK_UP:
    case VK_DOWN:
      if (ctrl || IsWholeTextSelected()) PassKeyToGrid(Key, Shift);
      break;
    case VK_INSERT:
      if (!Shift.Contains(ssShift)) PassKeyToGrid(Key, Shift);
      break;
    case VK_DELETE:
      if (ctrl) PassKeyToGrid(Key, Shift);
      break;
    case VK_F2:
      FireParentKeyDown(Key, Shift);
      // The parent's handler may take F2 for itself. Only when the key is still F2 does the picker
      // go back to its first field.
      if (Key == VK_F2) {
        FieldIndex = 1;
        SelectField();
        return true;
      }
      break;
    default: break;
  }
  // Without the right to change the value there are no fields to move between, so the keys that
  // would do so go to the grid. Key may already be 0 from a case above.
  if (Key != 0 && !CanModifyValue() &&
      (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
    PassKeyToGrid(Key, Shift);
  return false;
}

// --- Key down --------------------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::HandleDropDownKeys(uint16_t& Key, TShiftState Shift) {
  // The call takes Key by reference and may change it, so the pressed key is kept for the test
  // below.
  const uint16_t pressed = Key;
  if (!HandleDropDownKey(*this, Key, Shift.Contains(ssAlt))) return false;
  // Enter and Escape get here only by closing a shown list: an Escape that did so must not also
  // reset the value when its character arrives.
  if (pressed == VK_RETURN || pressed == VK_ESCAPE) EscapeConsumed = pressed == VK_ESCAPE;
  return true;
}

// Decides which keys fill an empty picker, or take a wholly selected text back to its first field.
// Left, Up, Down, Home and End are not among them.
bool TwwDBCustomDateTimePicker::IsTypingKey(uint16_t Key) {
  return Key == VK_BACK || Key == VK_SPACE || Key == VK_RIGHT || Key == VK_DELETE ||
         (Key >= 0x30 && Key <= 0x6F) || Key > 0x91;
}

bool TwwDBCustomDateTimePicker::IsSeparatorKey(uint16_t Key, TShiftState Shift) const {
  auto types = [&](char Separator) {
    const int16_t scan = VkKeyScan(Separator);
    // VkKeyScan returns the key code in the low byte and Shift as bit 0 of the high byte, or -1 if
    // no key types the character. Shift must match too: on a keyboard where ':' is Shift+';', a
    // plain ';' is not a separator.
    return scan != -1 && (scan & 0xFF) == Key &&
           ((scan >> 8) & 1) == (Shift.Contains(ssShift) ? 1 : 0);
  };
  return types(FormatSettings.DateSeparator) || types(FormatSettings.TimeSeparator);
}

uint16_t TwwDBCustomDateTimePicker::NormalisedKey(uint16_t Key, TShiftState Shift) const {
  // Done first, so the code behind this method sees digits only as '0' to '9'.
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<uint16_t>('0' + Key - VK_NUMPAD0);
  const char typed = KeyToChar(Key, Shift);
  // With AdvanceOnComplete a filled field has already moved on by itself, and a separator typed
  // out of habit would then skip one. It counts only while the field is still being typed.
  const bool advanceBySeparator = !AdvanceOnComplete || TypingActive;
  if (typed == '+' || typed == '=') return VK_UP;
  // Tested ahead of the separators, so '-' steps down even where it is also the date separator.
  if (typed == '-') return VK_DOWN;
  if (typed == '/' && FormatSettings.DateSeparator == '/' && advanceBySeparator) return VK_RIGHT;
  if (IsSeparatorKey(Key, Shift) && advanceBySeparator) return VK_RIGHT;
  return Key;
}

// A typing key on an empty picker fills in a value to type over.
void TwwDBCustomDateTimePicker::FillDefaultValue(uint16_t Key) {
  // Which part must be missing depends on the kind: a time picker looks at the time of day alone,
  // the other kinds at the date.
  const bool zero = CurrentValue == 0 || (!IsTimeKind() && Trunc(CurrentValue) == 0) ||
                    (IsTimeKind() && Frac(CurrentValue) == 0);
  if (!zero) return;
  EnsureEditing();
  const TDateTime now = Now();
  if (IsTimeKind()) {
    const bool digit = IsDigitKey(Key) || (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9);
    // A digit starts from midnight, so the parts not typed yet are 0; other keys start from the
    // present time.
    CurrentValue = digit ? 0 : Frac(now);
    SetText(FormatValue(CurrentValue));
  } else {
    TDateTime value = Trunc(now);
    // The limits go before the AutoFillDateAndTime and format rules: a day outside them is
    // replaced by the limit itself. A limit of 0 means none is set.
    if (FMaxDate != 0 && value > FMaxDate) {
      value = FMaxDate;
    } else if (FMinDate != 0 && value < FMinDate) {
      value = FMinDate;
    } else if (AutoFillDateAndTime) {
      // The short date-time format starts without a time of day; MoveToNextField adds it when the
      // user moves on past the date.
      value = IsDateOnly() || IsShortDateTimeFormat() ? Trunc(now) : now;
    } else if (ExpandFormat().find_first_of("dD") == std::string::npos) {
      int year = 0, month = 0, day = 0;
      SplitDate(value, year, month, day);
      // A format without a day cannot show which day is stored, so the first of the month is
      // taken.
      value = EncodeDate(year, month, 1);
    }
    CurrentValue = value;
    SetText(FormatValue(value));
  }
  MarkModified(true);
  SelectField();
  FieldIndex = 1;
}

void TwwDBCustomDateTimePicker::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The high bit of GetKeyState makes the result negative while Alt is held, which adds Alt even
  // if the caller's Shift lacks it.
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  // The list comes before the grid, so keys it handles, such as the Enter that closes it, never
  // reach the grid.
  if (HandleDropDownKeys(Key, Shift)) return;
  if (IsInGrid(this)) {
    if (GridKeyDown(Key, Shift)) return;
    if (Key != 0) FireParentKeyDown(Key, Shift);
  }
  if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
  // Key is 0 once the grid, the parent's handler or the inherited handler has used it.
  if (Key == 0 || IsBoundUnlinked()) return;
  // Backspace goes back one field; only on a wholly selected text does it stay an erasing key.
  if (Key == VK_BACK && !IsWholeTextSelected()) Key = VK_LEFT;
  // A required value may not be emptied, so both keys end here unless they would remove just the
  // time of day.
  if ((Key == VK_DELETE || Key == VK_BACK) && IsRequiredBound() && !MayClearTimeOfDay()) {
    Key = 0;
    return;
  }
  if (FieldIndex == 1 && Shift.Contains(ssShift) && Key == VK_RIGHT) {
    SelectAll();
    Key = 0;
    return;
  }
  if (!CanModifyValue()) {
    // The edit itself is made read-only too, so it cannot take over a change the picker has
    // refused.
    TCustomEdit::SetReadOnly(true);
    Key = 0;
    return;
  }
  TCustomEdit::SetReadOnly(false);
  if (Shift.Contains(ssCtrl) || (Key == VK_TAB && IsInGrid(this))) return;
  // With the list open the fields are not edited, but the switch below still keeps the caret keys
  // from the edit.
  if (!IsDroppedDown() && !EditKeyDown(Key, Shift)) return;
  // The edit never moves its caret or deletes by itself.
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: Key = 0; break;
    case VK_DELETE:
    case VK_BACK:
      if (!TypingActive) Key = 0;
      break;
    default: break;
  }
}

bool TwwDBCustomDateTimePicker::IsRequiredBound() const { return Field() && Field()->Required(); }

// A required date and time cannot be emptied, only lose its time of day: Delete on a time
// field of a whole short date-time text.
bool TwwDBCustomDateTimePicker::MayClearTimeOfDay() const {
  // These conditions match the branch of DeleteValue that stores the date alone; change the two
  // together, or Delete on a required field could store 0.
  return !IsWholeTextSelected() && IsShortDateTimeFormat() && IsTextComplete() &&
         IsTimeToken(LocateField(FieldIndex, CurrentValue).Token);
}

// The key acts on the current field; false when its handling stopped early.
bool TwwDBCustomDateTimePicker::EditKeyDown(uint16_t& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  if (IsTypingKey(Key) && !alt) {
    // Filling comes first and excludes the other branch, because an empty text would pass as
    // wholly selected as well.
    if (Text().empty()) {
      FillDefaultValue(Key);
    } else if (IsWholeTextSelected()) {
      FieldIndex = 1;
      SelectField();
    }
  }
  if (alt) return false;
  // From here on Key is the normalised key, so '+' is handled as Up and a separator as Right.
  Key = NormalisedKey(Key, Shift);
  const bool letter = IsLetterKey(Key), digit = IsDigitKey(Key);
  const bool editing = Key == VK_DELETE || Key == VK_BACK || Key == VK_UP || Key == VK_DOWN ||
                       Key == VK_HOME || Key == VK_END || letter || digit;
  // Kept because TypingActive is cleared below before a letter or digit is tried; a refused key
  // puts this state back.
  bool wasTyping = TypingActive;
  if (editing) {
    ShowsBlank = false;
    if (Shift.Contains(ssShift) && (Key == VK_HOME || Key == VK_END)) {
      SelectAll();
      Key = 0;
      return false;
    }
    if (Key == VK_DELETE && TypingActive) {
      Key = 0;
      return false;
    }
    if (letter || digit) TypingActive = false;
    // Up, Down, Home and End do not fill in a default, so on an empty value they start from today
    // at midnight.
    if (CurrentValue == 0 && (Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN))
      CurrentValue = Trunc(Now());
    // ActOnKey works on F and FField, so both have to match CurrentValue before it runs.
    DecodeParts();
    FField = LocateField(FieldIndex, CurrentValue);
    EnsureEditing();
  }
  bool stop = false;
  ActOnKey(Key, stop, wasTyping);
  if (stop) return false;
  // A digit that leaves its field unfinished is not written back; TypeDigitKey keeps a
  // PendingValue for it instead.
  const bool writesBack = Key == VK_DELETE || Key == VK_BACK || Key == VK_UP || Key == VK_DOWN ||
                          Key == VK_HOME || Key == VK_END || letter || (digit && !TypingActive);
  if (writesBack) {
    if (Key != VK_DELETE && Key != VK_BACK) {
      const TDateTime before = CurrentValue;
      WriteParts();
      // Once the time reaches midnight the short format drops it from the text, and the current
      // field with it. Stepping 3/5/2024 1:00 down on the hour leaves "3/5/2024", so the selection
      // moves from the fourth field to the third.
      if (IsDateTimeKind() && IsShortDateTimeFormat() && Frac(before) != 0 && F.Hour == 0 &&
          F.Minute == 0 && F.Second == 0) {
        FieldIndex = VisibleFieldCount();
        SelectField();
      }
    }
    // The value has been stored by now, and a later click must not bring back an older half-typed
    // one.
    PendingValue = 0;
    MarkModified(true);
  }
  return true;
}

void TwwDBCustomDateTimePicker::MoveToNextField() {
  if (FieldIndex < FieldCount(ExpandFormat())) {
    // Committed first, because the typed value can change the lengths that LocateField works with.
    CommitTyping();
    const TwwDTFieldLocation next = LocateField(FieldIndex + 1, CurrentValue);
    if (IsShortDateTimeFormat() && Text().size() < next.TextUpTo.size() &&
        VisibleFieldCount() >= FieldIndex) {
      // The time of day is not shown yet: it is filled in to move into.
      const TDateTime now = Now();
      const TDateTime value =
          Trunc(CurrentValue) != 0 ? Trunc(CurrentValue) + Frac(now) : Trunc(now);
      int hour = 0, minute = 0, second = 0, msec = 0;
      DecodeTime(value, hour, minute, second, msec);
      DecodeDate(value, F.Year, F.Month, F.Day);
      ApplyFieldValues(F.Year, F.Month, msec, second, minute, hour, F.Day);
      MarkModified(true);
    }
    FieldIndex = std::min(FieldIndex + 1, VisibleFieldCount());
    // On the last field there is nowhere to go: the typing is committed and the same field
    // selected again.
    SelectField();
  } else if (TypingActive) {
    CommitTyping();
    SelectField();
  }
}

void TwwDBCustomDateTimePicker::DeleteValue() {
  if (TypingActive) {
    // While typing, Delete works like a backspace by one character and stops at the field's start,
    // so the text before the field stays untouched.
    if (SelStart() > FField.Start) {
      SetSelStart(SelStart() - 1);
      SetSelLength(1);
      SetSelText("");
    }
    return;
  }
  if (IsTimeKind() && Field() && IsDateTimeKind()) {
    // A time picker over a date and time clears only the time of day: the date stays.
    StoreValue(Trunc(CurrentValue));
    ClearShownValue();
  } else if (IsDateOnly()) {
    SetDate(0);
    ShowPickerCaret();
    FieldIndex = 1;
  } else if (IsShortDateTimeFormat() && IsTextComplete() && IsTimeToken(FField.Token)) {
    StoreValue(Trunc(CurrentValue));
    FieldIndex = VisibleFieldCount();
    SelectField();
  } else {
    StoreValue(0);
    ClearShownValue();
  }
}

void TwwDBCustomDateTimePicker::ClearShownValue() {
  SetText("");
  Repaint();
  ShowPickerCaret();
  FieldIndex = 1;
  // Stays set until EditKeyDown gets the next editing key or Escape brings back a text.
  ShowsBlank = true;
}

void TwwDBCustomDateTimePicker::TypeLetter(uint16_t Key, bool& Stop, bool WasTyping) {
  const std::string& token = FField.Token;
  const char typed = static_cast<char>(Key);
  if (token == "mmm" || token == "mmmm") {
    // The second attempt runs only when the first finds no month for the letter.
    if (!TypeMonthName(typed, false)) TypeMonthName(typed, true);
  } else if (token == "ddd" || token == "dddd") {
    TypeDayName(typed);
  } else if (!token.empty() && (token[0] == 'a' || token[0] == 'A')) {
    F.Hour = TypeAmPm(typed);
  } else {
    // The letter means nothing in this field. Typing goes on as before the key, and Stop keeps
    // EditKeyDown from writing or marking a change.
    TypingActive = WasTyping;
    Stop = true;
  }
}

void TwwDBCustomDateTimePicker::TypeDigitKey(uint16_t Key, bool& Stop, bool WasTyping) {
  // A negative result refuses the digit. After the last field has been filled each digit is
  // refused, until SelectField clears FilledToEnd.
  const int n = FilledToEnd ? -1 : TypeDigit(Key - '0');
  if (n < 0) {
    Beep();
    TypingActive = WasTyping;
    Stop = true;
    return;
  }
  switch (FField.Token.empty() ? ' ' : FField.Token[0]) {
    case 'd': F.Day = n; break;
    case 'h': F.Hour = ConvertTypedHour(F.Hour, n); break;
    case 'm': F.Month = n; break;
    case 'n': F.Minute = n; break;
    case 's': F.Second = n; break;
    case 'y': F.Year = n; break;
    default: break;
  }
  // TypingActive off means the field is complete. The parts are written before the next field is
  // selected, because its position depends on the new value: going from month 9 to 10 shifts what
  // follows.
  if (!TypingActive) {
    if (AdvanceOnComplete && FieldIndex != VisibleFieldCount()) {
      WriteParts();
      ++FieldIndex;
      SelectField();
    } else if (AdvanceOnComplete) {
      // Nothing stays selected to be typed over: the caret stands after the last field.
      WriteParts();
      SetSelStart(static_cast<int>(Text().size()));
      SetSelLength(0);
      FilledToEnd = true;
    }
    return;
  }
  if (IsTimeKind()) {
    TDateTime time = 0;
    // A time picker takes over each valid time at once and needs no PendingValue.
    if (TryEncodeTime(F.Hour, F.Minute, F.Second, F.MSec, time)) CurrentValue = time;
    return;
  }
  // A year of up to 99 is expanded for this check only; F.Year keeps what was typed.
  const int year = F.Year <= 99 ? ExpandTwoDigitYear(F.Year) : F.Year;
  TDateTime date = 0, time = 0;
  if (F.Month != 0 && F.Day != 0 && TryEncodeDate(year, F.Month, F.Day, date) &&
      TryEncodeTime(F.Hour, F.Minute, F.Second, F.MSec, time) &&
      date >= Trunc(EffectiveMinDate()) && date <= Trunc(EffectiveMaxDate()))
    PendingValue = date + time;
}

void TwwDBCustomDateTimePicker::ActOnKey(uint16_t& Key, bool& Stop, bool WasTyping) {
  switch (Key) {
    case VK_SPACE:
    case VK_RIGHT: MoveToNextField(); return;
    case VK_LEFT:
      // Typing ends before the index moves, so the digits go to the field they were typed in. The
      // first field is the end of the way.
      CommitTyping();
      FieldIndex = FieldIndex > 1 ? std::min(FieldIndex - 1, VisibleFieldCount()) : 1;
      SelectField();
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
      if (TypingActive) {
        CommitTyping();
        // The commit may have changed CurrentValue, so the parts are decoded afresh; otherwise the
        // step would start from the value before the typing.
        DecodeParts();
      }
      if (Key == VK_UP || Key == VK_DOWN)
        StepField(Key == VK_UP);
      else
        LimitField(Key == VK_END);
      return;
    case VK_DELETE:
    case VK_BACK: DeleteValue(); return;
    case VK_F2: SelectField(); return;
    default: break;
  }
  if (IsLetterKey(Key))
    TypeLetter(Key, Stop, WasTyping);
  else if (IsDigitKey(Key))
    TypeDigitKey(Key, Stop, WasTyping);
  // A refused key is cleared, so nothing after this acts on it.
  if (Stop) Key = 0;
}

// --- Key press and preview -----------------------------------------------------------------------

void TwwDBCustomDateTimePicker::KeyPress(char& Key) {
  // The grid sees the character first and can clear it, which ends the handling below.
  if (IsInGrid(this)) Parent()->HandKeyPress(Key);
  const auto code = static_cast<unsigned char>(Key);
  // Backspace is not counted as a control character, so like printable ones it is refused when the
  // value cannot change.
  const bool control = code < 32 && Key != '\b';
  if (Key == 0 || (!control && !CanModifyValue())) return;
  const char typed = Key;
  TCustomEdit::KeyPress(Key);
  if (typed == ' ' && Key == ' ' && Text().empty()) {
    if (IsBoundUnlinked()) {
      Key = 0;
      return;
    }
    EnsureEditing();
    StoreValue(Now());
    MarkModified(true);
    SelectField();
    Key = 0;
    return;
  }
  if (Key == 0) {
    MarkModified(true);
    return;
  }
  if (code >= 32 && Field() && !Field()->IsValidChar(Key)) {
    Beep();
    Key = 0;
    return;
  }
  // The change itself was made in KeyDown, so the character is swallowed here; otherwise the edit
  // would insert it a second time.
  if (Key == '\b' || Key == 22 || Key == 24 || code >= 32) {
    Key = 0;
  } else if (Key == '\t' && IsInGrid(this)) {
    Key = 0;
  } else if (Key == '\r') {
    // Inside a grid Enter does not commit here, since CNKeyDown hands that key to the grid.
    if (!IsInGrid(this) && TypingActive) {
      CommitTyping();
      SelectField();
    }
    Key = 0;
  } else if (Key == 27) {
    EscapeKeyPressed();
    Key = 0;
  }
}

void TwwDBCustomDateTimePicker::EscapeKeyPressed() {
  // The Escape that closed the list sends a character as well. It is used up once here, so only
  // the next Escape resets the value.
  if (EscapeConsumed) {
    EscapeConsumed = false;
    if (Text().empty()) ShowPickerCaret();
    return;
  }
  ResetValue();
  // The text is set before SelectField, which places its selection in that text.
  SetText(ValueDisplayText(CurrentValue));
  SelectField();
  TypingActive = false;
  if (!Text().empty())
    ShowsBlank = false;
  else
    ShowPickerCaret();
  // A data grid takes the focus back after the reset, while an inspector or a plain form leaves it
  // in the picker.
  if (IsInGrid(this) && !IsInInspector(this)) {
    if (Parent()->CanFocus()) Parent()->SetFocus();
  } else {
    SelectAll();
  }
}

void TwwDBCustomDateTimePicker::CNKeyDown(TMessage& Message) {
  if (IsDesigning(this)) return TCustomEdit::CNKeyDown(Message);
  const auto key = static_cast<uint16_t>(Message.WParam);
  // Delete on a required field is the picker's own key, never a shortcut of the form.
  if (key == VK_DELETE && IsRequiredBound()) return;
  // Tab closes the list first and then goes on as an ordinary Tab. Enter and Escape return
  // instead, so that KeyDown can close the list with them.
  if (key == VK_TAB && IsDroppedDown()) CloseUp(true);
  if ((key == VK_RETURN || key == VK_ESCAPE) && IsDroppedDown()) return;
  // Tab belongs to the grid only if it moves between cells with goTabs; otherwise it falls through
  // to the inherited handling.
  if ((key == VK_RETURN || (key == VK_TAB && GridHasTabs())) && IsInGrid(this)) {
    TWinControl* grid = Parent();
    if (grid->CanFocus()) grid->SetFocus();
    if (grid->Focused()) {
      uint16_t handed = key;
      grid->HandKeyDown(handed, KeyDataToShiftState(Message.LParam));
      // A result of 1 marks the key as handled. It is set only when the grid has the focus and was
      // given the key.
      Message.Result = 1;
    }
    return;
  }
  const bool multiLine = (WindowStyle() & ES_MULTILINE) != 0;
  if (multiLine && (key == VK_RETURN || (key == VK_ESCAPE && !Modified())) && Parent()) {
    // A multi-line edit would use Enter itself, so the parent is asked first, and its nonzero
    // answer marks the key as handled.
    if (Parent()->Perform(WM_KEYDOWN, Message.WParam, Message.LParam) != 0) Message.Result = 1;
    return;
  }
  TCustomEdit::CNKeyDown(Message);
}

// --- Mouse -----------------------------------------------------------------------------------

// The field under X: the first whose text ends right of X, or that ends the text.
int TwwDBCustomDateTimePicker::FieldAtX(int X, TDateTime Reference) {
  const std::string text = Text();
  TCanvas* canvas = MeasureCanvas();
  int n = 1;
  for (;; ++n) {
    const TwwDTFieldLocation field = LocateField(n, Reference);
    if (field.Token.empty()) return std::max(n - 1, 1);
    const size_t end = field.Start + field.Length;
    // With "12/05/2024" the fields end after 2, 5 and 10 characters. An X between the widths of
    // the first 2 and the first 5 gives field 2, so a click on a separator picks the field to its
    // right, and one beyond the text picks the last.
    if (end >= text.size() || X < canvas->TextWidth(text.substr(0, end)) ||
        (IsShortDateTimeFormat() && field.TextUpTo.size() >= text.size()))
      return n;
  }
}

void TwwDBCustomDateTimePicker::WMLButtonDown(TWMMouse& Message) {
  if (Text().empty()) return TCustomEdit::WMLButtonDown(Message);
  TCustomEdit::WMLButtonDown(Message);
  if (!Focused() && CanFocus()) SetFocus();
  // A click ends the typing: a usable half-typed value is taken over before the fields are
  // measured, so text and value agree.
  if (PendingValue != 0) {
    CurrentValue = PendingValue;
    PendingValue = 0;
    TypingActive = false;
    RefreshText();
  }
  // With the list open the calendar's date is the one the fields are laid out for.
  const TDateTime reference = IsDroppedDown() ? FCalendar->Date() : CurrentValue;
  if (TypingActive) CommitTyping();
  FieldIndex = FieldAtX(Message.XPos(), reference);
  SelectField();
}

void TwwDBCustomDateTimePicker::WMLButtonDblClk(TWMMouse& Message) {
  TCustomEdit::WMLButtonDblClk(Message);
  // Runs after the inherited handler so that its selection does not replace this one. With the
  // whole text selected, the next typing key starts at the first field.
  SelectAll();
}

void TwwDBCustomDateTimePicker::WMLButtonUp(TWMMouse& Message) {
  SetMouseCapture(false);
  TCustomEdit::WMLButtonUp(Message);
}
