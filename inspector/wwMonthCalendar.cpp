/*
 * Keeps a date-time value, a selected range, limits and display settings in the control's own
 * fields and forwards them as MCM_ messages through SendCalendar to the calendar object that lives
 * as long as the window. Because those fields outlast the window, CreateWnd can replay them
 * whenever an option or border change makes it anew. New dates go from SetDate, which raises
 * outside the limits, to SetCalendarDate, which clamps, and then to SetCurrentSelection. Mouse
 * messages are filtered in WndProc before the calendar can see them, keys are handled in KeyDown,
 * and the user's own selections come back as CN_NOTIFY messages that CNNotify sorts out.
 */
#include "inspector/wwMonthCalendar.h"

#include <algorithm>

#include "framework/Beep.h"
#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/MonthCal.h"
#include "framework/WindowBorder.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"

namespace {

// The bold days of up to 14 months, as one calendar's request leaves them; shared by every
// calendar of the program and filled anew for each request.
std::array<uint32_t, 14> DayStateMasks;

SYSTEMTIME SystemTimeOf(TDateTime Value) {
  SYSTEMTIME st;
  DateTimeToSystemTime(Value, st);
  return st;
}

// Only year, month and day are read, so the result has no time of day and can be compared directly
// with DayPart values. Fields that form no date raise nothing here.
TDateTime DateOf(const SYSTEMTIME& St) {
  TDateTime value = 0;
  TryEncodeDate(St.wYear, St.wMonth, St.wDay, value);
  return value;
}

int DayOfMonth(TDateTime Value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(Value, year, month, day);
  return day;
}

// The day of a hit that mouse events report: 1 to 32 as it is, anything else as 0.
int EventDay(const SYSTEMTIME& St) { return St.wDay >= 1 && St.wDay <= 32 ? St.wDay : 0; }

bool IsTitleOrButtonHit(unsigned Hit) {
  return Hit == MCHT_TITLEMONTH || Hit == MCHT_TITLEYEAR || Hit == MCHT_TITLEBTNPREV ||
         Hit == MCHT_TITLEBTNNEXT;
}

}  // namespace

int CalendarFirstDay(TwwCalDayOfWeek Value) {
  // The enumeration counts from Monday as 0, the numbering MCM_SETFIRSTDAYOFWEEK takes, so a plain
  // cast is enough: wwdowSunday gives 6.
  return Value == wwdowLocaleDefault ? FormatSettings.FirstDayOfWeek : static_cast<int>(Value);
}

// --- TwwDateTimeColors -----------------------------------------------------------------------

TwwDateTimeColors::TwwDateTimeColors(TWinControl* AOwner)
    : FOwner(AOwner), FColors{clWindow, clWindowText, clActiveCaption,
                              clWhite,  clWhite,      clInactiveCaptionText} {}

void TwwDateTimeColors::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwDateTimeColors*>(Source);
  if (!source)
    throw EConvertError("Cannot assign a " + (Source ? Source->ClassName() : std::string("nil")) +
                        " to a " + ClassName());
  // Starting at index 1 leaves this object's own background colour as it was. FOwner is not
  // touched either, so the colours stay tied to their control.
  std::copy(source->FColors.begin() + 1, source->FColors.end(), FColors.begin() + 1);
}

// The index doubles as the colour number of MCM_SETCOLOR, so the order of FColors must not change.
// The calendar gets a resolved RGB value while the field keeps the symbolic colour, which lets
// ApplyColors resolve it again for a later window. For an owner that is no TwwMonthCalendar the
// colour is only stored.
void TwwDateTimeColors::SetColorByIndex(int Index, TColor Value) {
  if (auto* calendar = dynamic_cast<TwwMonthCalendar*>(FOwner))
    calendar->SendCalendar(MCM_SETCOLOR, Index, ColorToRGB(Value));
  FColors[Index] = Value;
}

void TwwDateTimeColors::ApplyColors() {
  for (int index = 0; index < 6; ++index) SetColorByIndex(index, FColors[index]);
}

// --- TwwPopupYearOptions ---------------------------------------------------------------------

void TwwPopupYearOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TwwPopupYearOptions*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // The fields are copied without SetYearsPerColumn's check: the source holds either the default
  // or a value that already passed it.
  FYearsPerColumn = source->FYearsPerColumn;
  FNumberColumns = source->FNumberColumns;
  FStartYear = source->FStartYear;
  FShowEditYear = source->FShowEditYear;
}

void TwwPopupYearOptions::SetYearsPerColumn(int Value) {
  if (Value < 1) throw EInvalidOperation("YearsPerColumn must be at least 1");
  FYearsPerColumn = Value;
}

// --- Creation and the window -----------------------------------------------------------------

TwwMonthCalendar::TwwMonthCalendar(TComponent* AOwner)
    : TWinControl(AOwner),
      FCalColors(std::make_unique<TwwDateTimeColors>(this)),
      FPopupYearOptions(std::make_unique<TwwPopupYearOptions>()) {
  // The start value includes the current time of day, which later date changes carry along.
  FDateTime = Now();
  ControlStyle = {csClickEvents, csOpaque, csDoubleClicks, csFixedHeight};
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  // No calendar exists yet to ask for a minimum, so 155 is taken as it is; AdjustToMinSize widens
  // the control once the window is made.
  SetWidth(155);
  // HandleMouseMessage reads MonthMenu without a null test, so this must run before the first
  // mouse press.
  MakeMonthMenu();
}

// Defined here because the header only declares TMonthCalWindow, and a unique_ptr needs the
// complete type to delete it.
TwwMonthCalendar::~TwwMonthCalendar() = default;

// These styles are read when a window is created, which is why SetOptions and SetBorderStyle call
// RecreateWnd instead of sending a message.
void TwwMonthCalendar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (FOptions.Contains(mdoDayState)) Params.Style |= MCS_DAYSTATE;
  if (FOptions.Contains(mdoMultiSelect)) Params.Style |= MCS_MULTISELECT;
  if (FOptions.Contains(mdoWeekNumbers)) Params.Style |= MCS_WEEKNUMBERS;
  if (FOptions.Contains(mdoNoTodayCircle)) Params.Style |= MCS_NOTODAYCIRCLE;
  if (FOptions.Contains(mdoNoToday)) Params.Style |= MCS_NOTODAY;
  if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
  // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, which HandleMouseMessage treats as a
  // second press. Dropping the two redraw bits keeps a resize from repainting the whole window.
  Params.ClassStyle = (Params.ClassStyle & ~(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

// A new window knows nothing: the limits, the selection, the colours and the first day of
// the week are sent again, and the control grows to the size the calendar needs.
void TwwMonthCalendar::CreateWnd() {
  TWinControl::CreateWnd();
  // The handle exists by now, so SendCalendar does not try to create it again, and from here on
  // its messages have a receiver. The limits go first, so that the calendar judges the selection
  // against them.
  FCalendar = std::make_unique<TMonthCalWindow>(this);
  ApplyRange(FMinDate, FMaxDate);
  if (FOptions.Contains(mdoMultiSelect)) {
    // The count has to precede the range: a calendar refuses a range longer than its current
    // maximum.
    SendCalendar(MCM_SETMAXSELCOUNT, FMaxSelectCount, 0);
    // A stored range is restored only when both ends are set. Otherwise the value becomes a range
    // of one day, since SetCalendarDate sets both ends to it.
    if (DayPart(FRangeStart) != 0 && DayPart(FRangeEnd) != 0)
      SetSelectionRange(FRangeStart, FRangeEnd);
    else
      SetCalendarDate(FDateTime);
  } else {
    SetCalendarDate(FDateTime);
  }
  FCalColors->ApplyColors();
  SetFirstDayOfWeek(FFirstDayOfWeek);
  // AdjustToMinSize goes through SetHeight and SetWidth, which normally call RecreateWnd. The flag
  // stops them from tearing down the window that is just being made, and it is cleared on an
  // exception too, or later size changes would no longer renew the window.
  FCreatingWnd = true;
  try {
    AdjustToMinSize();
  } catch (...) {
    FCreatingWnd = false;
    throw;
  }
  FCreatingWnd = false;
}

void TwwMonthCalendar::DestroyWnd() {
  // The calendar goes before the handle. A message sent while the base class is still destroying
  // the window then finds no calendar and gets 0.
  FCalendar.reset();
  TWinControl::DestroyWnd();
}

void TwwMonthCalendar::Loaded() {
  TWinControl::Loaded();
  // DayStateRequested ignores requests while the component is loading; the new window asks for its
  // bold days again.
  RecreateWnd();
}

int TwwMonthCalendar::BorderWidth() const {
  return FBorderStyle == bsSingle ? BorderWidthOf(WS_BORDER, 0) : 0;
}

TRect TwwMonthCalendar::GetClientRect() const {
  const int border = BorderWidth();
  // The border is taken off both sides, so a width of 155 with a border of 1 leaves 153. The lower
  // bound of 0 covers a control narrower than its borders.
  return Rect(0, 0, std::max(Width() - 2 * border, 0), std::max(Height() - 2 * border, 0));
}

TPoint TwwMonthCalendar::ClientOrigin() const {
  const TPoint origin = TWinControl::ClientOrigin();
  return {origin.X + BorderWidth(), origin.Y + BorderWidth()};
}

void TwwMonthCalendar::PaintWindow(TCanvas* DC) {
  if (!FCalendar) return;
  const int border = BorderWidth();
  // The border is drawn in the control's own coordinates, so it must come before the origin is
  // moved.
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WindowStyle(), 0);
  const int saved = DC->SaveDC();
  const TPoint origin = DC->WindowOrg();
  // Lowering the window origin shifts the drawing inwards: with an origin of 0 and a border of 1
  // it becomes -1, and the calendar's point 0 lands on pixel 1. The clip rectangle is set
  // afterwards because ClientRect counts from that shifted point.
  DC->SetWindowOrg({origin.X - border, origin.Y - border});
  DC->IntersectClipRect(ClientRect());
  try {
    FCalendar->Paint(DC);
  } catch (...) {
    DC->RestoreDC(saved);
    throw;
  }
  DC->RestoreDC(saved);
}

// Asking may create the window when the control has a parent, and CreateWnd then replays the
// stored fields before this message is handled. The message goes straight to the calendar object
// and does not pass WndProc, so the hit tests in the mouse code cannot loop back into it.
intptr_t TwwMonthCalendar::SendCalendar(unsigned Msg, intptr_t WParam, intptr_t LParam) {
  if (!HandleAllocated() && Parent()) HandleNeeded();
  if (!FCalendar) return 0;
  TMessage message{Msg, WParam, LParam, 0};
  FCalendar->Handle(message);
  return message.Result;
}

void TwwMonthCalendar::DefaultHandler(TMessage& Message) {
  // Messages that the control leaves unhandled get to the calendar here; the base class sees only
  // what the calendar declines.
  if (FCalendar && FCalendar->Handle(Message)) return;
  TWinControl::DefaultHandler(Message);
}

void TwwMonthCalendar::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_NOTIFY)
    CNNotify(Message);
  else
    TWinControl::Dispatch(Message);
}

void TwwMonthCalendar::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TwwMonthCalendar::SetOptions(TwwMonthOptions Value) {
  FOptions = Value;
  RecreateWnd();
}

void TwwMonthCalendar::SetMaxSelectCount(int Value) {
  if (Value == FMaxSelectCount) return;
  FMaxSelectCount = Value;
  SendCalendar(MCM_SETMAXSELCOUNT, Value, 0);
}

void TwwMonthCalendar::SetCalColors(TwwDateTimeColors* Value) {
  // The settings are copied, so the caller keeps its own object; passing the control's own object
  // changes nothing.
  if (Value != FCalColors.get()) FCalColors->Assign(Value);
}

void TwwMonthCalendar::SetPopupYearOptions(TwwPopupYearOptions* Value) {
  if (Value != FPopupYearOptions.get()) FPopupYearOptions->Assign(Value);
}

void TwwMonthCalendar::SetFirstDayOfWeek(TwwCalDayOfWeek Value) {
  SendCalendar(MCM_SETFIRSTDAYOFWEEK, 0, CalendarFirstDay(Value));
  // The choice is stored unresolved, so wwdowLocaleDefault is looked up again for each new window.
  // There is no test for an equal value because CreateWnd passes the stored one to have it sent.
  FFirstDayOfWeek = Value;
}

void TwwMonthCalendar::CMColorChanged(TMessage& Message) {
  TWinControl::CMColorChanged(Message);
  InvalidateRect(nullptr, true);
}

void TwwMonthCalendar::CMShowingChanged(TMessage& Message) {
  TWinControl::CMShowingChanged(Message);
  AfterYearMenu = false;
  AfterMonthMenu = false;
}

// --- Size ------------------------------------------------------------------------------------

bool TwwMonthCalendar::MinReqRect(TRect& R) {
  // FCalendar is tested first so that a question about size does not create the window, as
  // SendCalendar otherwise might.
  return FCalendar && SendCalendar(MCM_GETMINREQRECT, 0, PointerParam(&R)) != 0;
}

// Only grows the control: if the calendar needs 190 by 160, a control of 155 by 200 becomes 190 by
// 200. Without a calendar the size stays.
void TwwMonthCalendar::AdjustToMinSize() {
  TRect r;
  if (!MinReqRect(r)) return;
  if (Height() < r.Bottom) SetHeight(r.Bottom);
  if (Width() < r.Right) SetWidth(r.Right);
}

void TwwMonthCalendar::SetHeight(int Value) {
  if (Value == Height()) return;
  TRect r;
  if (MinReqRect(r)) Value = std::max(Value, r.Bottom);
  TWinControl::SetHeight(Value);
  // Outside the designer a new size means a new window, except while CreateWnd itself is adjusting
  // the size.
  if (!IsDesigning(this) && !FCreatingWnd) RecreateWnd();
}

void TwwMonthCalendar::SetWidth(int Value) {
  if (Value == Width()) return;
  TRect r;
  if (MinReqRect(r)) Value = std::max(Value, r.Right);
  TWinControl::SetWidth(Value);
  if (!IsDesigning(this) && !FCreatingWnd) RecreateWnd();
}

void TwwMonthCalendar::CMFontChanged(TMessage& Message) {
  TWinControl::CMFontChanged(Message);
  // A larger font can raise the calendar's minimum, so the size is checked again after the base
  // class has handled the change.
  AdjustToMinSize();
  InvalidateRect(nullptr, true);
}

void TwwMonthCalendar::WMSize(TMessage& Message) {
  TWinControl::WMSize(Message);
  // A control aligned to alClient gets its size from its parent, so growing it here would work
  // against that alignment.
  if (IsDesigning(this) && Align() != alClient) AdjustToMinSize();
}

// --- Value and limits ------------------------------------------------------------------------

void TwwMonthCalendar::RaiseAbove(TDateTime Limit) const {
  throw EDateTimeError("Date exceeds maximum of " + DateToStr(Limit));
}

void TwwMonthCalendar::RaiseBelow(TDateTime Limit) const {
  throw EDateTimeError("Date is less than minimum of " + DateToStr(Limit));
}

// A limit of 0 means no limit: its flag stays off and its slot is not meant to be read. The
// minimum must be in the first slot and the maximum in the second, as MCM_SETRANGE expects.
void TwwMonthCalendar::ApplyRange(TDateTime Min, TDateTime Max) {
  std::array<SYSTEMTIME, 2> pair{};
  unsigned flags = 0;
  if (Min != 0) {
    pair[0] = SystemTimeOf(Min);
    flags |= GDTR_MIN;
  }
  if (Max != 0) {
    pair[1] = SystemTimeOf(Max);
    flags |= GDTR_MAX;
  }
  if (flags != 0) SendCalendar(MCM_SETRANGE, flags, PointerParam(pair.data()));
}

void TwwMonthCalendar::SetMaxDate(TDate Value) {
  if (Value != 0 && FMinDate != 0 && Value < FMinDate) RaiseBelow(FMinDate);
  if (Value == FMaxDate) return;
  // The new limit is sent before it is stored. The value is not moved here; SetCalendarDate clamps
  // it when it next runs, for instance for a new window.
  ApplyRange(FMinDate, Value);
  FMaxDate = Value;
}

void TwwMonthCalendar::SetMinDate(TDate Value) {
  // The message names the maximum: the new minimum lies above it.
  if (FMaxDate != 0 && Value > FMaxDate) RaiseBelow(FMaxDate);
  if (Value == FMinDate) return;
  ApplyRange(Value, FMaxDate);
  FMinDate = Value;
}

void TwwMonthCalendar::SetCurrentSelection(TDateTime Value) {
  bool accepted = false;
  if (FOptions.Contains(mdoMultiSelect)) {
    accepted = SetSelectionRange(Value, Value);
  } else {
    SYSTEMTIME st = SystemTimeOf(Value);
    accepted = SendCalendar(MCM_SETCURSEL, 0, PointerParam(&st)) != 0;
  }
  // Without a window there is no calendar to refuse the day.
  if (accepted || !FCalendar) FDateTime = Value;
}

// Limits are compared by day, so the time of day survives on the last allowed day: with a maximum
// of 45000, the value 45000.5 stays, while 45001.25 becomes 45000 and loses its time. Unlike
// SetDate, this raises nothing for a day outside.
void TwwMonthCalendar::SetCalendarDate(TDateTime Value) {
  if (FMaxDate != 0 && DayPart(Value) > FMaxDate)
    Value = FMaxDate;
  else if (FMinDate != 0 && DayPart(Value) < FMinDate)
    Value = FMinDate;
  else if (FMinDate == 0 && DayPart(Value) < 0)
    Value = 1;  // 31 December 1899
  if (FOptions.Contains(mdoMultiSelect)) FRangeStart = FRangeEnd = Value;
  SetCurrentSelection(Value);
}

void TwwMonthCalendar::SetDate(TDate Value) {
  if (DayPart(Value) == DayPart(FDateTime)) return;
  // The new day takes over the old time: with a value of 45000.75, setting 45010.2 gives 45010.75.
  const TDateTime value = DayPart(Value) + TimePart(FDateTime);
  // A whole value of 0 stands for no date, so it is not stored and the control is only repainted.
  if (value == 0) {
    Invalidate();
    return;
  }
  const TDateTime old = FDateTime;
  // If a limit check or the selection fails, the old value is selected again before the exception
  // goes on, so the calendar and the value still agree.
  try {
    if (FMaxDate != 0 && DayPart(value) > FMaxDate) RaiseAbove(FMaxDate);
    if (FMinDate != 0 && DayPart(value) < FMinDate) RaiseBelow(FMinDate);
    SetCalendarDate(value);
  } catch (...) {
    SetCalendarDate(old);
    throw;
  }
}

void TwwMonthCalendar::SetTime(TTime Value) {
  if (TimePart(Value) == TimePart(FDateTime)) return;
  // The mirror of SetDate: 45000.75 with a new time of 0.25 gives 45000.25.
  const TDateTime value = DayPart(FDateTime) + TimePart(Value);
  if (value != 0)
    SetCalendarDate(value);
  else
    Invalidate();
}

// The ends may come in either order; the fields hold the earlier one as the start. They are set
// whatever the calendar answers, so a range chosen before there is a window, when the result is
// false, is still there for CreateWnd to send.
bool TwwMonthCalendar::SetSelectionRange(TDateTime First, TDateTime Last) {
  if (!FOptions.Contains(mdoMultiSelect)) return false;
  std::array<SYSTEMTIME, 2> pair{SystemTimeOf(First), SystemTimeOf(Last)};
  const bool accepted = SendCalendar(MCM_SETSELRANGE, 0, PointerParam(pair.data())) != 0;
  if (DayPart(First) < DayPart(Last)) {
    FRangeStart = First;
    FRangeEnd = Last;
  } else {
    FRangeStart = Last;
    FRangeEnd = First;
  }
  return accepted;
}

void TwwMonthCalendar::SetRangeStart(TDateTime Value) {
  const TDateTime day = DayPart(Value);
  if (day == 0) {
    Invalidate();
    return;
  }
  if (FMaxDate != 0 && day > FMaxDate) {
    FRangeStart = FMaxDate;
    RaiseAbove(FMaxDate);
  }
  if (FMinDate != 0 && day < FMinDate) {
    FRangeStart = FMinDate;
    RaiseBelow(FMinDate);
  }
  FRangeStart = day;
  // The calendar is told only when both ends are set and differ. A start after the end swaps them:
  // with an end of 45005, a start of 45010 gives the range 45005 to 45010.
  if (FRangeEnd != 0 && FRangeEnd != day) SetSelectionRange(day, FRangeEnd);
}

void TwwMonthCalendar::SetRangeEnd(TDateTime Value) {
  const TDateTime day = DayPart(Value);
  if (day == 0) {
    Invalidate();
    return;
  }
  if (FMaxDate != 0 && day > FMaxDate) {
    FRangeEnd = FMaxDate;
    RaiseAbove(FMaxDate);
  }
  if (FMinDate != 0 && day < FMinDate) {
    FRangeEnd = FMinDate;
    RaiseBelow(FMinDate);
  }
  FRangeEnd = day;
  if (FRangeStart != 0 && FRangeStart != day) SetSelectionRange(FRangeStart, day);
}

void TwwMonthCalendar::Change() {
  if (OnChange) OnChange(this);
}

void TwwMonthCalendar::TakeFocus() {
  if (Visible()) SetFocus();
}

// --- Notifications ---------------------------------------------------------------------------

void TwwMonthCalendar::CNNotify(TMessage& Message) {
  const int code = Message.Notify()->code;
  if (code == MCN_SELCHANGE)
    SelectionChanged(*Message.Notify<const NMSELCHANGE>());
  else if (code == MCN_GETDAYSTATE)
    DayStateRequested(*Message.Notify<NMDAYSTATE>());
  else
    DefaultHandler(Message);
}

// The user chose a day or a range: the value follows a single day, keeping its time.
void TwwMonthCalendar::SelectionChanged(const NMSELCHANGE& Selection) {
  // The calendar has already made this selection, so the fields are normally set directly and not
  // sent back; the setters are used only to pull an end up to the minimum. The old ends are kept
  // to tell whether the range really changed.
  const TDateTime oldStart = FRangeStart, oldEnd = FRangeEnd;
  const TDateTime first = DateOf(Selection.stSelStart), last = DateOf(Selection.stSelEnd);
  if (first < DayPart(FMinDate))
    SetRangeStart(FMinDate);
  else
    FRangeStart = first;
  if (FOptions.Contains(mdoMultiSelect)) {
    if (last < DayPart(FMinDate))
      SetRangeEnd(FMinDate);
    else
      FRangeEnd = last;
    // Dragging can report many ranges. The flag collects them, and MouseUp fires OnChange for them
    // once.
    if (DayPart(FRangeStart) != DayPart(oldStart) || DayPart(FRangeEnd) != DayPart(oldEnd))
      RangeChanged = true;
  } else {
    SetRangeEnd(FRangeStart);
  }
  // A range of several days leaves the value alone, which keeps it usable as the fixed end in
  // KeyDownMultiSelect.
  if (DayPart(FRangeStart) == DayPart(FRangeEnd) && DayPart(FRangeStart) != DayPart(FDateTime)) {
    SetDate(FRangeStart);
    Change();
  }
}

void TwwMonthCalendar::DayStateRequested(NMDAYSTATE& Request) {
  if (ComponentState().Contains(csLoading)) return;
  for (int i = 0; i < Request.cDayState; ++i) {
    // No more months are answered than the shared array has room for.
    if (i == static_cast<int>(DayStateMasks.size())) return;
    const int firstMonth = Request.stStart.wMonth;
    // The remainder is 0 for December, hence the correction. From November 2023, i = 1 gives 12 in
    // 2023, and i = 2 gives 1 with (11 + 2 - 1) / 12 = 1 year added, so January 2024.
    int month = (firstMonth + i) % 12;
    if (month == 0) month = 12;
    const int year = Request.stStart.wYear + (firstMonth + i - 1) / 12;
    // A TDateTime ends with the year 9999, so later months are not encoded or offered to the
    // event.
    if (year >= 10000) continue;
    DayStateMasks[i] = 0;
    for (int day = 1; day <= DaysInAMonth(year, month); ++day) {
      bool accept = false;
      if (OnCalcBoldDay)
        OnCalcBoldDay(this, EncodeDate(year, month, day), month, day, year, accept);
      // Bit 0 stands for day 1: an accepted day 5 sets the value 16. Accept starts as false for
      // each day, so without a handler no day is bold.
      if (accept) DayStateMasks[i] |= 1u << (day - 1);
    }
  }
  // The calendar reads the masks through this pointer after the handler has returned, so they must
  // not be a local array.
  Request.prgDayState = DayStateMasks.data();
}

// --- Mouse -----------------------------------------------------------------------------------

bool TwwMonthCalendar::IsOutsideLimits(int Year, int Month, int Day) const {
  const TDateTime date = ClampedDate(Year, Month, Day);
  // Only the maximum needs a test for 0, because nearly every date lies above 0. A minimum of 0
  // works as it stands and rules out just the dates before 30 December 1899.
  return (FMaxDate != 0 && date > DayPart(FMaxDate)) || date < DayPart(FMinDate);
}

void TwwMonthCalendar::WndProc(TMessage& Message) {
  if (!IsDesigning(this) && Visible() && HandleMouseMessage(Message)) return;
  TWinControl::WndProc(Message);
}

// The calendar sees no press or release on a day outside the limits, and no press on a
// title or its buttons: those are the control's own.
bool TwwMonthCalendar::HandleMouseMessage(TMessage& Message) {
  const unsigned msg = Message.Msg;
  if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP && msg != WM_LBUTTONDOWN &&
      msg != WM_LBUTTONDBLCLK)
    return false;
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  if (press) {
    // Both menus are looked at on the press, before MouseDown can reach the title handlers that
    // deal with them.
    YearMenuShowing = YearMenu && YearMenu->PoppedUp;
    MonthMenuShowing = MonthMenu->PoppedUp;
  }
  MCHITTESTINFO info;
  info.pt = {Message.XPos(), Message.YPos()};
  SendCalendar(MCM_HITTEST, 0, PointerParam(&info));
  const SYSTEMTIME& st = info.st;
  const TShiftState shift = KeysToShiftState(Message.Keys());
  const bool day = st.wDay >= 1 && st.wDay <= 31;
  const bool outside = day && st.wYear < 10000 && IsOutsideLimits(st.wYear, st.wMonth, st.wDay);
  // A move or release is held back only over a day outside the limits. The release still calls
  // MouseUp, since the base class will not get the message; such a move raises no event.
  if (!press) {
    if (!outside) return false;
    if (msg == WM_LBUTTONUP) MouseUp(mbLeft, shift, info.pt.X, info.pt.Y);
    Message.Result = 1;
    return true;
  }
  // MouseDown is called directly because the calendar must not act on this press as well. A
  // double-click counts as a press too, so two quick clicks on a title button move two steps.
  if (IsTitleOrButtonHit(info.uHit) || outside) {
    MouseDown(mbLeft, shift, info.pt.X, info.pt.Y);
    Message.Result = 1;
    return true;
  }
  // A press on a day after the year 9999 is swallowed without an event. The title test comes
  // first, so titles and buttons still respond there.
  if (st.wYear >= 10000) {
    Message.Result = 1;
    return true;
  }
  return false;
}

void TwwMonthCalendar::MouseMove(TShiftState Shift, int X, int Y) {
  MCHITTESTINFO info;
  info.pt = {X, Y};
  SendCalendar(MCM_HITTEST, 0, PointerParam(&info));
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y, info.st.wMonth, EventDay(info.st), info.st.wYear);
}

void TwwMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  MCHITTESTINFO info;
  info.pt = {X, Y};
  SendCalendar(MCM_HITTEST, 0, PointerParam(&info));
  if (OnMouseUp)
    OnMouseUp(this, Button, Shift, X, Y, info.st.wMonth, EventDay(info.st), info.st.wYear);
  if (FOptions.Contains(mdoMultiSelect)) {
    // One release reports the whole drag, and clearing the flag keeps the next plain click from
    // reporting it again.
    if (RangeChanged) Change();
    RangeChanged = false;
  }
}

void TwwMonthCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight) return TWinControl::MouseDown(Button, Shift, X, Y);
  // An owner of that picker class keeps the focus where it is. Checking by class name saves
  // including its header here.
  if (!(Owner() && Owner()->InheritsFrom("TwwDBCustomDateTimePicker")) && CanFocus()) SetFocus();
  MCHITTESTINFO info;
  info.pt = {X, Y};
  SendCalendar(MCM_HITTEST, 0, PointerParam(&info));
  const SYSTEMTIME st = info.st;
  try {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y, st.wMonth, EventDay(st), st.wYear);
  } catch (...) {
    // An exception from the handler ends here and cancels the press: no date change, step or title
    // menu follows.
    AfterYearMenu = AfterMonthMenu = false;
    return;
  }
  if (st.wDay >= 1 && st.wDay <= 31) {
    AfterYearMenu = AfterMonthMenu = false;
    // A day inside the limits needs nothing more, as the calendar selects it itself. One outside
    // goes to the nearer limit: with a maximum of 45000, pressing 45003 selects 45000.
    if (IsOutsideLimits(st.wYear, st.wMonth, st.wDay)) {
      const TDateTime date = ClampedDate(st.wYear, st.wMonth, st.wDay);
      SetDate(FMaxDate != 0 && date > DayPart(FMaxDate) ? DayPart(FMaxDate) : DayPart(FMinDate));
    }
    return;
  }
  switch (info.uHit) {
    case MCHT_TITLEBTNPREV: StepByButton(false); break;
    case MCHT_TITLEBTNNEXT: StepByButton(true); break;
    case MCHT_TITLEYEAR: TitleYearPressed(st.wYear, st.wMonth, info.pt); break;
    case MCHT_TITLEMONTH: TitleMonthPressed(st.wYear, st.wMonth, info.pt); break;
    default: AfterYearMenu = AfterMonthMenu = false; break;
  }
}

// The previous and next buttons move by the calendar's scroll step to the same day of the
// month, stopping at the limits with a beep.
void TwwMonthCalendar::StepByButton(bool Next) {
  AfterYearMenu = AfterMonthMenu = false;
  std::array<SYSTEMTIME, 2> visible{};
  SendCalendar(MCM_GETMONTHRANGE, GMR_VISIBLE, PointerParam(visible.data()));
  const int step = static_cast<int>(SendCalendar(MCM_GETMONTHDELTA, 0, 0));
  const int wanted = DayOfMonth(FDateTime);
  if (!Next) {
    // Going back counts from the first visible month: February 2024 with a step of 3 gives -1,
    // which becomes November 2023.
    int month = visible[0].wMonth - step, year = visible[0].wYear;
    for (; month < 1; month += 12) --year;
    const TDateTime target = ClampedDate(year, month, wanted);
    if (target != 0 && target >= DayPart(FMinDate)) {
      SetDate(target);
    } else {
      SetDate(DayPart(FMinDate));
      Beep();
    }
  } else {
    // Going forward counts from the last visible month: November 2023 with a step of 3 gives 14,
    // which becomes February 2024.
    int month = visible[1].wMonth + step, year = visible[1].wYear;
    for (; month > 12; month -= 12) ++year;
    const TDateTime target = ClampedDate(year, month, wanted);
    if (FMaxDate != 0 && (target == 0 || target > DayPart(FMaxDate))) {
      SetDate(DayPart(FMaxDate));
      Beep();
    } else if (year > visible[1].wYear && visible[1].wYear > 9998) {
      // With the year 9999 already visible, a step into the next year only beeps and leaves the
      // date.
      Beep();
    } else {
      SetDate(target);
    }
  }
  // Fires after each button press, also when a limit or the last year stopped the step.
  Change();
}

// --- Keys ------------------------------------------------------------------------------------

void TwwMonthCalendar::CNKeyDown(TMessage& Message) {
  if (!IsDesigning(this)) {
    const auto key = static_cast<uint16_t>(Message.WParam);
    const bool ctrl = KeyDataToShiftState(Message.LParam).Contains(ssCtrl);
    const bool page = key == VK_PRIOR || key == VK_NEXT;
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    // Returning early keeps the base class from using these keys for itself, so they stay
    // available to KeyDown. Ctrl with a page key still goes to the base class, as does Ctrl with
    // an arrow outside a grid.
    if (((page || arrow) && !ctrl) || (arrow && ctrl && IsInGrid(this))) return;
  }
  TWinControl::CNKeyDown(Message);
}

// The day the keys start from; false when a range of several days makes the page keys
// do nothing.
bool TwwMonthCalendar::CurrentDay(uint16_t& Key, TDateTime& Day) {
  std::array<SYSTEMTIME, 2> range{};
  if (FOptions.Contains(mdoMultiSelect)) {
    SendCalendar(MCM_GETSELRANGE, 0, PointerParam(range.data()));
    if (DateOf(range[0]) != DateOf(range[1])) {
      if (Key == VK_PRIOR || Key == VK_NEXT) {
        // A zero key marks it as used, so the page key does nothing further. Arrow keys go on with
        // the first day of the range.
        Key = 0;
        return false;
      }
    }
  } else {
    // This message fills a single SYSTEMTIME, the first slot, so both branches leave the day in
    // range[0].
    SendCalendar(MCM_GETCURSEL, 0, PointerParam(range.data()));
  }
  Day = DateOf(range[0]);
  return true;
}

void TwwMonthCalendar::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The base class goes first, so a key it clears or changes is judged here in its new form.
  TWinControl::KeyDown(Key, Shift);
  if (Key != VK_PRIOR && Key != VK_NEXT && Key != VK_LEFT && Key != VK_UP && Key != VK_RIGHT &&
      Key != VK_DOWN)
    return;
  TDateTime day = 0;
  if (!CurrentDay(Key, day)) return;
  int year = 0, month = 0, dayOfMonth = 0;
  DecodeDate(day, year, month, dayOfMonth);
  if (Key == VK_PRIOR) {
    if (--month < 1) {
      month = 12;
      --year;
    }
    const TDateTime target = ClampedDate(year, month, dayOfMonth);
    // Page keys start from the selected day and stop at a limit instead of raising. A minimum of 0
    // needs no test of its own here, unlike the maximum below.
    SetDate(target > FMinDate ? target : FMinDate);
  } else if (Key == VK_NEXT) {
    if (++month > 12) {
      month = 1;
      ++year;
    }
    const TDateTime target = ClampedDate(year, month, dayOfMonth);
    SetDate(FMaxDate != 0 && FMaxDate <= target ? FMaxDate : target);
  } else if (FOptions.Contains(mdoMultiSelect) && Shift.Contains(ssShift)) {
    KeyDownMultiSelect(Key, FDateTime);
  } else {
    KeyDownSingle(Key, FDateTime);
  }
  Change();
  // Tells the caller that the key has been used.
  Key = 0;
}

// Shift with an arrow stretches or shrinks the range; the value stays its fixed end.
void TwwMonthCalendar::KeyDownMultiSelect(uint16_t Key, TDateTime Value) {
  std::array<SYSTEMTIME, 2> range{};
  SendCalendar(MCM_GETSELRANGE, 0, PointerParam(range.data()));
  const TDateTime start = DateOf(range[0]), end = DateOf(range[1]);
  const int step = Key == VK_LEFT ? -1 : Key == VK_RIGHT ? 1 : Key == VK_UP ? -7 : 7;
  // With a value of 45000 and a range up to 45003, Left moves the far end to 45002, and Up moves
  // it to 44996, which SetSelectionRange turns into 44996 to 45000. From the single day 45000,
  // Right passes 45001 and 45000, stored as 45000 to 45001.
  if (end > DayPart(Value))
    SetSelectionRange(Value, DayPart(end + step));
  else
    SetSelectionRange(DayPart(start + step), Value);
}

// Steps from the value and not from the range, so in multi-select an arrow without Shift shrinks a
// range to one day. KeyDown lets only the four arrows through, which leaves Down for the default
// case.
void TwwMonthCalendar::KeyDownSingle(uint16_t Key, TDateTime Value) {
  switch (Key) {
    case VK_LEFT:
      if (Value != FMinDate) SetDate(Value - 1);
      break;
    case VK_RIGHT:
      if (Value != FMaxDate) SetDate(Value + 1);
      break;
    case VK_UP:
      // A week that would pass the limit is dropped, not shortened: with a minimum of 45000, Up on
      // 45005 stays there, because 44998 is too early.
      if (!(Value - 7 < FMinDate)) SetDate(Value - 7);
      break;
    default:
      if (FMaxDate == 0 || !(Value + 7 > FMaxDate)) SetDate(Value + 7);
      break;
  }
}
