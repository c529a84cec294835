/*
 * Draws a month calendar inside a host control and answers the calendar messages sent to it.
 * Handle takes mouse and size messages itself and passes the rest to HandleMcm, while Paint draws
 * the blocks; both work on one TState. Places on screen come from a TLayout that is recomputed
 * from the control's font, style and client size on each request, so drawing and hit testing agree
 * without a cache to refresh. Months are running numbers and days are whole TDateTime values,
 * which lets scrolling and ranges use plain arithmetic. Selections made with the mouse are
 * reported to the control through CN_NOTIFY, whereas those set by message are not.
 */
#include "framework/MonthCal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/FontEngine.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/WinControl.h"

// Clears the structure first, so a date that decodes to year 0 comes back with all fields zero,
// time included.
void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime) {
  SystemTime = {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(DateTime, year, month, day);
  if (year == 0) return;
  DecodeTime(DateTime, hour, minute, second, msec);
  SystemTime.wYear = static_cast<uint16_t>(year);
  SystemTime.wMonth = static_cast<uint16_t>(month);
  SystemTime.wDay = static_cast<uint16_t>(day);
  // DayOfWeek counts from 1 for Sunday while wDayOfWeek counts from 0, so a Wednesday goes from 4
  // to 3.
  SystemTime.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(DateTime) - 1);
  SystemTime.wHour = static_cast<uint16_t>(hour);
  SystemTime.wMinute = static_cast<uint16_t>(minute);
  SystemTime.wSecond = static_cast<uint16_t>(second);
  SystemTime.wMilliseconds = static_cast<uint16_t>(msec);
}

// Returns false and leaves DateTime untouched when the date or the time is out of range.
// wDayOfWeek is not read, so a wrong weekday does no harm.
bool SystemTimeToDateTime(const SYSTEMTIME& SystemTime, TDateTime& DateTime) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay, date) ||
      !TryEncodeTime(SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond,
                     SystemTime.wMilliseconds, time))
    return false;
  // The fraction of a TDateTime counts away from zero even for days before day 0. Day -2 at 06:00
  // is therefore -2 - 0.25 = -2.25; adding would give -1.75, which belongs to day -1.
  DateTime = date < 0 ? date - time : date + time;
  return true;
}

namespace {

constexpr int MonthsShown = 12 * 9999;  // months from January of the year 1 to December 9999
constexpr int WeekRows = 6;
constexpr int DaysPerWeek = 7;

// A month as a running number: 0 is January of the year 1.
int MonthNumber(int Year, int Month) { return (Year - 1) * 12 + Month - 1; }
// Undoes MonthNumber together with MonthOf. March 2024 is 2023 * 12 + 2 = 24278; dividing by 12
// gives 2023 and remainder 2, hence year 2024 and month 3. Number must not be negative.
int YearOf(int Number) { return Number / 12 + 1; }
int MonthOf(int Number) { return Number % 12 + 1; }

TDateTime FirstDayOf(int Number) { return EncodeDate(YearOf(Number), MonthOf(Number), 1); }
TDateTime LastDayOf(int Number) {
  return EncodeDate(YearOf(Number), MonthOf(Number), DaysInAMonth(YearOf(Number), MonthOf(Number)));
}

int MonthNumberOf(TDateTime Day) {
  int year = 0, month = 0, day = 0;
  DecodeDate(Day, year, month, day);
  return MonthNumber(year, month);
}

// Cuts toward zero, which fits the sign rule of TDateTime: -2.25 becomes day -2, where rounding
// down would give -3.
TDateTime DayOf(TDateTime Value) { return std::trunc(Value); }

// The first and last day that can be shown or selected. They match month numbers 0 and MonthsShown
// - 1, so a change to one pair needs the same change to the other.
const TDateTime EarliestDay = EncodeDate(1, 1, 1);
const TDateTime LatestDay = EncodeDate(9999, 12, 31);

SYSTEMTIME SystemTimeOf(TDateTime Day) {
  SYSTEMTIME st;
  DateTimeToSystemTime(Day, st);
  return st;
}

// Zeroes the time in a copy before converting. The result is a whole day that can be compared with
// ==, and odd time fields from the caller cannot make a good date fail.
bool DayOfSystemTime(const SYSTEMTIME& St, TDateTime& Day) {
  SYSTEMTIME date = St;
  date.wHour = date.wMinute = date.wSecond = date.wMilliseconds = 0;
  return SystemTimeToDateTime(date, Day);
}

// ISO week number of the week holding Day.
int WeekNumber(TDateTime Day) {
  // Turns Sunday = 1 into Monday = 0 .. Sunday = 6. The Thursday of that week then decides the
  // year the week belongs to. For Friday 1 January 2021 this is 4, the Thursday is 31 December
  // 2020, and 365 / 7 + 1 gives week 53.
  const int mondayBased = (DayOfWeek(Day) + 5) % 7;
  const TDateTime thursday = Day - mondayBased + 3;
  int year = 0, month = 0, day = 0;
  DecodeDate(thursday, year, month, day);
  return static_cast<int>((thursday - EncodeDate(year, 1, 1)) / 7) + 1;
}

// Where the parts of the calendar lie for one client size, font and style.
struct TLayout {
  // All sizes are in pixels. Columns and Rows are at least 1, so the divisions by Columns hold and
  // there is a block 0 even in a client area too small for a month.
  int CellWidth = 0;
  int RowHeight = 0;
  int TitleHeight = 0;
  int HeaderHeight = 0;
  int WeekNumberWidth = 0;
  int MonthWidth = 0;
  int MonthHeight = 0;
  int TodayHeight = 0;
  int Columns = 1;
  int Rows = 1;
  int OriginX = 0;
  int OriginY = 0;

  static constexpr int Margin = 6;
  static constexpr int TitleGap = 2;

  int Months() const { return Columns * Rows; }
  // Blocks run left to right, then down: with 3 columns, index 4 is the second block of the second
  // row.
  TRect Block(int Index) const {
    return Bounds(OriginX + Index % Columns * MonthWidth, OriginY + Index / Columns * MonthHeight,
                  MonthWidth, MonthHeight);
  }
  TRect Title(int Index) const {
    TRect block = Block(Index);
    return Rect(block.Left + TitleGap, block.Top + TitleGap, block.Right - TitleGap,
                block.Top + TitleHeight);
  }
  int TitleTextTop(int Index) const {
    TRect title = Title(Index);
    return title.Top + (title.Height() - RowHeight) / 2;
  }
  // A square as high as a text row, in the first block's title. TitleGap cancels out of the sum,
  // so its left edge lies Margin pixels inside the block, level with the grid below.
  TRect PrevButton() const {
    TRect title = Title(0);
    int top = TitleTextTop(0);
    return Rect(title.Left + Margin - TitleGap, top, title.Left + Margin - TitleGap + RowHeight,
                top + RowHeight);
  }
  // The mirror of PrevButton, in the last block of the top row, which is not the last block of all
  // when there are several rows.
  TRect NextButton() const {
    TRect title = Title(Columns - 1);
    int top = TitleTextTop(Columns - 1);
    return Rect(title.Right - Margin + TitleGap - RowHeight, top, title.Right - Margin + TitleGap,
                top + RowHeight);
  }
  int DaysLeft(int Index) const { return Block(Index).Left + Margin + WeekNumberWidth; }
  TRect Header(int Index) const {
    TRect block = Block(Index);
    int top = block.Top + TitleHeight + TitleGap;
    return Rect(DaysLeft(Index), top, DaysLeft(Index) + DaysPerWeek * CellWidth,
                top + HeaderHeight);
  }
  // The grid starts right below the header and right of the week numbers. Row and Column are not
  // checked; callers keep them below WeekRows and DaysPerWeek.
  TRect Cell(int Index, int Row, int Column) const {
    TRect header = Header(Index);
    return Bounds(header.Left + Column * CellWidth, header.Bottom + Row * RowHeight, CellWidth,
                  RowHeight);
  }
  TRect WeekNumberCell(int Index, int Row) const {
    TRect first = Cell(Index, Row, 0);
    return Rect(first.Left - WeekNumberWidth, first.Top, first.Left, first.Bottom);
  }
  // Spans all columns right below the last row of blocks. With TodayHeight 0 the rectangle is
  // empty, and users of it test the height first.
  TRect TodayLine() const {
    int top = OriginY + Rows * MonthHeight;
    return Rect(OriginX + Margin, top, OriginX + Columns * MonthWidth - Margin, top + TodayHeight);
  }
};

}  // namespace

struct TMonthCalWindow::TState {
  TWinControl* Control = nullptr;
  int FirstMonth = 0;  // the month number of the first month shown
  // The single selected day. In multi-select it follows the start of the range, and SelStart <=
  // SelEnd holds; in single select all three are the same day.
  TDateTime CurSel = 0;
  TDateTime SelStart = 0;
  TDateTime SelEnd = 0;
  // The day on which a drag began. It has a meaning while Tracking is set, and MouseMove measures
  // the range from it in both directions.
  TDateTime Anchor = 0;
  bool Tracking = false;
  int MaxSelCount = 7;
  unsigned RangeFlags = 0;
  // MinDay and MaxDay count just when their flag is in RangeFlags; without it they hold 0, which
  // is itself a real day and must not be taken for a limit.
  TDateTime MinDay = 0;
  TDateTime MaxDay = 0;
  int FirstDay = 0;  // 0 Monday .. 6 Sunday
  // Indexed by the MCSC_ constants, so the order of the values in the constructor matters.
  std::array<TColor, 6> Colors{};
  // The bold days asked for: masks for the months from DayStateMonth on.
  int DayStateMonth = -1;
  // With DayStateMonth this records the span last asked for. The start value -1 matches no month,
  // so the first paint asks. The count may exceed the 16 masks kept, and IsBold treats the months
  // beyond them as plain.
  int DayStateCount = 0;
  std::array<uint32_t, 16> DayState{};

  uint32_t Style() const { return Control->WindowStyle(); }
  bool MultiSelect() const { return (Style() & MCS_MULTISELECT) != 0; }
  TDateTime Today() const { return DayOf(Now()); }

  TLayout Layout() const;
  int LastMonth() const { return FirstMonth + Layout().Months() - 1; }
  void SetFirstMonth(int Number);
  void EnsureVisible(TDateTime Day);
  bool WithinLimits(TDateTime Day) const;
  // The date shown in a cell of block Index, or false for a blank cell.
  bool CellDate(const TLayout& L, int Index, int Row, int Column, TDateTime& Day) const;
  bool IsBold(TDateTime Day);
  void AskDayState();
  void HitTest(MCHITTESTINFO& Info) const;
  void TitleHit(const TLayout& L, int Index, TPoint Pt, MCHITTESTINFO& Info) const;
  void TitleTextRects(const TLayout& L, int Index, TRect& MonthRect, TRect& YearRect) const;

  bool HandleMcm(TMessage& Message);
  bool HandleMcmSelection(TMessage& Message);
  bool SetRange(unsigned Flags, const SYSTEMTIME* Pair);
  bool SetSelRange(const SYSTEMTIME* Pair);
  void MouseDown(TPoint Pt);
  void MouseMove(TPoint Pt);
  void SelectByUser(TDateTime First, TDateTime Last);
  void NotifySelection();

  void PaintMonth(TCanvas* Canvas, const TLayout& L, int Index);
  void PaintTitle(TCanvas* Canvas, const TLayout& L, int Index);
  void PaintDay(TCanvas* Canvas, const TRect& Cell, TDateTime Day, bool Trailing);
  void PaintToday(TCanvas* Canvas, const TLayout& L);
};

// Starts with today selected and its month first. FirstMonth is set directly, without
// SetFirstMonth and so without measuring the control; WM_SIZE later fits it to the number of
// blocks.
TMonthCalWindow::TMonthCalWindow(TWinControl* Control) : F(std::make_unique<TState>()) {
  F->Control = Control;
  F->Colors = {ColorToRGB(clWindow), ColorToRGB(clWindowText), ColorToRGB(clActiveCaption),
               ColorToRGB(clWhite),  ColorToRGB(clWhite),      ColorToRGB(clInactiveCaptionText)};
  F->CurSel = F->SelStart = F->SelEnd = F->Today();
  F->FirstMonth = MonthNumberOf(F->CurSel);
}

// Defined here because the unique_ptr needs the complete TState to delete it.
TMonthCalWindow::~TMonthCalWindow() = default;

// --- Layout --------------------------------------------------------------------------------

TLayout TMonthCalWindow::TState::Layout() const {
  // For a font height of 13 and a "00" width of 12, rows are 15 high and cells 19 wide. A month
  // without week numbers is then 12 + 7 * 19 = 145 wide and 23 + 2 + 17 + 90 + 4 = 136 high. A
  // client width of 300 holds 2 columns, with OriginX at 5.
  TLayout l;
  const TFont& font = *Control->Font();
  const TFontMetrics metrics = FontMetrics(font);
  l.RowHeight = metrics.Height + 2;
  l.CellWidth = TextAdvance(font, "00") + 7;
  l.TitleHeight = l.RowHeight + 8;
  l.HeaderHeight = l.RowHeight + 2;
  l.WeekNumberWidth = (Style() & MCS_WEEKNUMBERS) ? l.CellWidth : 0;
  l.MonthWidth = 2 * TLayout::Margin + l.WeekNumberWidth + DaysPerWeek * l.CellWidth;
  l.MonthHeight = l.TitleHeight + TLayout::TitleGap + l.HeaderHeight + WeekRows * l.RowHeight + 4;
  l.TodayHeight = (Style() & MCS_NOTODAY) ? 0 : l.RowHeight + 4;
  const TRect client = Control->ClientRect();
  l.Columns = std::max(1, client.Width() / l.MonthWidth);
  // The today line takes its height before the rows are counted, so extra rows of months do not
  // push it out of the client area.
  l.Rows = std::max(1, (client.Height() - l.TodayHeight) / l.MonthHeight);
  l.OriginX = std::max(0, (client.Width() - l.Columns * l.MonthWidth) / 2);
  l.OriginY = std::max(0, (client.Height() - l.TodayHeight - l.Rows * l.MonthHeight) / 2);
  return l;
}

// Keeps every block within the years 1 to 9999. With two blocks the highest first month is 119988
// - 2 = 119986, November 9999, so December still fits beside it. Scrolling goes through here so
// that callers may pass numbers past either end.
void TMonthCalWindow::TState::SetFirstMonth(int Number) {
  const int count = Layout().Months();
  FirstMonth = std::clamp(Number, 0, std::max(0, MonthsShown - count));
}

// Scrolls no further than needed: an earlier month becomes the first block, a later one the last.
// With months 100 and 101 shown, a day in month 103 moves FirstMonth to 102.
void TMonthCalWindow::TState::EnsureVisible(TDateTime Day) {
  const int number = MonthNumberOf(Day);
  if (number < FirstMonth)
    SetFirstMonth(number);
  else if (number > LastMonth())
    SetFirstMonth(number - Layout().Months() + 1);
}

// Both limits are inclusive. The bounds of the calendar itself apply even when no range is set.
bool TMonthCalWindow::TState::WithinLimits(TDateTime Day) const {
  if ((RangeFlags & GDTR_MIN) && Day < MinDay) return false;
  if ((RangeFlags & GDTR_MAX) && Day > MaxDay) return false;
  return Day >= EarliestDay && Day <= LatestDay;
}

bool TMonthCalWindow::TState::CellDate(const TLayout& L, int Index, int Row, int Column,
                                       TDateTime& Day) const {
  const int number = FirstMonth + Index;
  const TDateTime first = FirstDayOf(number);
  const int mondayBased = (DayOfWeek(first) + 5) % 7;
  // The number of cells before the 1st. If the month begins on a Wednesday (2) and weeks on Sunday
  // (6), this is (2 - 6 + 7) % 7 = 3. Adding 7 keeps the remainder from going negative. At most 6
  // + 31 = 37 cells are needed, so six rows hold any month.
  const int lead = (mondayBased - FirstDay + DaysPerWeek) % DaysPerWeek;
  Day = first - lead + Row * DaysPerWeek + Column;
  // Day has been written by now, so callers must not use it when the result is false.
  if (Day < EarliestDay || Day > LatestDay) return false;
  // Days of the month before appear in the first block and days of the month after in the last. In
  // between they stay blank, as the neighbouring block already shows them.
  if (Day < first) return Index == 0;
  if (Day > LastDayOf(number)) return Index == L.Months() - 1;
  return true;
}

// --- Bold days -------------------------------------------------------------------------------

// Asks the control for the bold days of the months whose days are shown, once per scroll.
void TMonthCalWindow::TState::AskDayState() {
  // One month is added on each side for the leading and trailing days, as far as the calendar
  // reaches. With month 10 alone on view the span is 9 to 11, a count of 3.
  const int first = std::max(FirstMonth - 1, 0);
  const int count = std::min(LastMonth() + 1, MonthsShown - 1) - first + 1;
  // The span is the key of the cache: repainting without scrolling or a change in the number of
  // blocks sends no new request.
  if (first == DayStateMonth && count == DayStateCount) return;
  DayStateMonth = first;
  DayStateCount = count;
  DayState.fill(0);
  if (!(Style() & MCS_DAYSTATE)) return;
  NMDAYSTATE request;
  request.nmhdr = {Control, MCN_GETDAYSTATE};
  request.stStart = SystemTimeOf(FirstDayOf(first));
  request.cDayState = count;
  // The request lives on the stack and is answered before Perform returns. The control's array is
  // copied at once, so it need not outlive this method, but it must hold count masks, or 16 if
  // count is greater. A null pointer leaves the cleared masks in place.
  Control->Perform(CN_NOTIFY, 0, PointerParam(&request));
  if (request.prgDayState)
    std::copy_n(request.prgDayState, std::min<int>(count, DayState.size()), DayState.begin());
}

// Reads the masks that AskDayState fetched, so that has to run first for the months on view. Bit 0
// stands for the 1st: the 15th is bit 14.
bool TMonthCalWindow::TState::IsBold(TDateTime Day) {
  const int index = MonthNumberOf(Day) - DayStateMonth;
  if (index < 0 || index >= DayStateCount || index >= static_cast<int>(DayState.size()))
    return false;
  int year = 0, month = 0, day = 0;
  DecodeDate(Day, year, month, day);
  return (DayState[index] >> (day - 1)) & 1;
}

// --- Hit testing -----------------------------------------------------------------------------

void TMonthCalWindow::TState::TitleTextRects(const TLayout& L, int Index, TRect& MonthRect,
                                             TRect& YearRect) const {
  // Month name, space and year are centred as one line. PaintTitle and TitleHit both take their
  // rectangles from here, so a click lands on the word that was drawn. In a title 140 wide, widths
  // of 40, 4 and 26 put the month 35 pixels from the left.
  const TFont& font = *Control->Font();
  const int number = FirstMonth + Index;
  const std::string month = FormatSettings.LongMonthNames[MonthOf(number) - 1];
  const std::string year = std::to_string(YearOf(number));
  const int monthWidth = TextAdvance(font, month);
  const int gap = TextAdvance(font, " ");
  const int yearWidth = TextAdvance(font, year);
  const TRect title = L.Title(Index);
  const int left = title.Left + (title.Width() - monthWidth - gap - yearWidth) / 2;
  const int top = L.TitleTextTop(Index);
  MonthRect = Rect(left, top, left + monthWidth, top + L.RowHeight);
  YearRect =
      Rect(left + monthWidth + gap, top, left + monthWidth + gap + yearWidth, top + L.RowHeight);
}

void TMonthCalWindow::TState::TitleHit(const TLayout& L, int Index, TPoint Pt,
                                       MCHITTESTINFO& Info) const {
  // The buttons are tested before the text and leave the date empty.
  if (Index == 0 && PtInRect(L.PrevButton(), Pt)) {
    Info.uHit = MCHT_TITLEBTNPREV;
    return;
  }
  if (Index == L.Columns - 1 && PtInRect(L.NextButton(), Pt)) {
    Info.uHit = MCHT_TITLEBTNNEXT;
    return;
  }
  TRect monthRect, yearRect;
  TitleTextRects(L, Index, monthRect, yearRect);
  Info.uHit = PtInRect(monthRect, Pt)  ? MCHT_TITLEMONTH
              : PtInRect(yearRect, Pt) ? MCHT_TITLEYEAR
                                       : MCHT_TITLEBK;
  // A title names a month and not a day, so wDay keeps the 0 that HitTest gave it.
  Info.st.wYear = static_cast<uint16_t>(YearOf(FirstMonth + Index));
  Info.st.wMonth = static_cast<uint16_t>(MonthOf(FirstMonth + Index));
}

// Works from the outside in: today line, block, title, header, then cells. Info.pt is the input;
// uHit and st are cleared first, so a place without a date reports an empty one.
void TMonthCalWindow::TState::HitTest(MCHITTESTINFO& Info) const {
  Info.uHit = MCHT_NOWHERE;
  Info.st = {};
  const TLayout l = Layout();
  const TPoint pt = Info.pt;
  if (l.TodayHeight > 0 && PtInRect(l.TodayLine(), pt)) {
    Info.uHit = MCHT_TODAYLINK;
    return;
  }
  for (int index = 0; index < l.Months(); ++index) {
    if (!PtInRect(l.Block(index), pt)) continue;
    if (PtInRect(l.Title(index), pt)) return TitleHit(l, index, pt, Info);
    // The fallback for the margins and for blank cells, kept unless a more exact part is found
    // below.
    Info.uHit = MCHT_CALENDARBK;
    if (PtInRect(l.Header(index), pt)) {
      Info.uHit = MCHT_CALENDARDAY;
      return;
    }
    for (int row = 0; row < WeekRows; ++row) {
      if (l.WeekNumberWidth > 0 && PtInRect(l.WeekNumberCell(index, row), pt)) {
        Info.uHit = MCHT_CALENDARWEEKNUM;
        return;
      }
      for (int column = 0; column < DaysPerWeek; ++column) {
        TDateTime day = 0;
        // The test of the rectangle comes first, so a date is worked out just for the cell under
        // the point.
        if (!PtInRect(l.Cell(index, row, column), pt) || !CellDate(l, index, row, column, day))
          continue;
        const int number = MonthNumberOf(day);
        const int own = FirstMonth + index;
        // Compares months, not days, so a leading day in block 0 counts as the previous month
        // although it is drawn there.
        Info.uHit = number < own   ? MCHT_CALENDARDATEPREV
                    : number > own ? MCHT_CALENDARDATENEXT
                                   : MCHT_CALENDARDATE;
        Info.st = SystemTimeOf(day);
        return;
      }
    }
    return;
  }
}

// --- Messages --------------------------------------------------------------------------------

bool TMonthCalWindow::TState::SetRange(unsigned Flags, const SYSTEMTIME* Pair) {
  // Both dates are decoded before any state changes, so a bad one leaves the old limits in force.
  // Entries without their flag are not read, and Flags of 0 removes both limits.
  TDateTime low = 0, high = 0;
  if ((Flags & GDTR_MIN) && !DayOfSystemTime(Pair[0], low)) return false;
  if ((Flags & GDTR_MAX) && !DayOfSystemTime(Pair[1], high)) return false;
  RangeFlags = Flags & (GDTR_MIN | GDTR_MAX);
  MinDay = low;
  MaxDay = high;
  // The selection moves into the new limits.
  auto clampDay = [&](TDateTime Day) {
    if ((RangeFlags & GDTR_MIN) && Day < MinDay) return MinDay;
    if ((RangeFlags & GDTR_MAX) && Day > MaxDay) return MaxDay;
    return Day;
  };
  // Each end is clamped by itself. With a minimum of the 12th, a range from 10 to 14 becomes 12 to
  // 14, and one from 5 to 8 shrinks to the 12th alone. The range cannot grow, so it stays within
  // MaxSelCount.
  CurSel = clampDay(CurSel);
  SelStart = clampDay(SelStart);
  SelEnd = clampDay(SelEnd);
  Control->Invalidate();
  return true;
}

// Takes the two days in either order and changes nothing if it refuses.
bool TMonthCalWindow::TState::SetSelRange(const SYSTEMTIME* Pair) {
  TDateTime first = 0, last = 0;
  if (!MultiSelect() || !DayOfSystemTime(Pair[0], first) || !DayOfSystemTime(Pair[1], last))
    return false;
  if (first > last) std::swap(first, last);
  // Both ends count: with a maximum of 7, the 1st to the 7th passes and the 1st to the 8th does
  // not.
  if (last - first + 1 > MaxSelCount || !WithinLimits(first) || !WithinLimits(last)) return false;
  SelStart = first;
  SelEnd = last;
  CurSel = first;
  EnsureVisible(first);
  Control->Invalidate();
  return true;
}

// The messages of the selection: the day, or the range of days of a multi-select calendar.
bool TMonthCalWindow::TState::HandleMcmSelection(TMessage& Message) {
  // LParam is a pointer in just some of these messages, so it may be dereferenced only inside the
  // cases that define it so. A return of true means the message was recognised; a refused request
  // leaves Result as it came.
  auto* pair = ParamPointer<SYSTEMTIME>(Message.LParam);
  switch (Message.Msg) {
    case MCM_GETCURSEL:
      if (MultiSelect()) return true;
      *pair = SystemTimeOf(CurSel);
      Message.Result = 1;
      return true;
    case MCM_SETCURSEL: {
      TDateTime day = 0;
      if (MultiSelect() || !DayOfSystemTime(*pair, day) || !WithinLimits(day)) return true;
      CurSel = SelStart = SelEnd = day;
      EnsureVisible(day);
      Control->Invalidate();
      Message.Result = 1;
      return true;
    }
    case MCM_GETMAXSELCOUNT: Message.Result = MaxSelCount; return true;
    case MCM_SETMAXSELCOUNT:
      // A count below 1 is refused, which keeps the reach of a drag in MouseMove from going
      // negative.
      if (!MultiSelect() || Message.WParam < 1) return true;
      MaxSelCount = static_cast<int>(Message.WParam);
      Message.Result = 1;
      return true;
    case MCM_GETSELRANGE:
      if (!MultiSelect()) return true;
      pair[0] = SystemTimeOf(SelStart);
      pair[1] = SystemTimeOf(SelEnd);
      Message.Result = 1;
      return true;
    case MCM_SETSELRANGE: Message.Result = SetSelRange(pair); return true;
    default: return false;
  }
}

// Tries the selection messages first. False tells the caller of Handle that the message is not one
// of the calendar's.
bool TMonthCalWindow::TState::HandleMcm(TMessage& Message) {
  if (HandleMcmSelection(Message)) return true;
  auto* pair = ParamPointer<SYSTEMTIME>(Message.LParam);
  switch (Message.Msg) {
    case MCM_GETMONTHRANGE: {
      // With GMR_DAYSTATE the range includes the neighbouring months, by the same sums as
      // AskDayState, so both describe the same span. The dates run from the first day of the first
      // month to the last day of the last.
      const bool trailing = Message.WParam == GMR_DAYSTATE;
      const int first = trailing ? std::max(FirstMonth - 1, 0) : FirstMonth;
      const int last = trailing ? std::min(LastMonth() + 1, MonthsShown - 1) : LastMonth();
      pair[0] = SystemTimeOf(FirstDayOf(first));
      pair[1] = SystemTimeOf(LastDayOf(last));
      Message.Result = last - first + 1;
      return true;
    }
    case MCM_GETMINREQRECT: {
      const TLayout l = Layout();
      // The frame is taken as equal on both sides: a width of 200 with a client width of 196 gives
      // 2, and 4 is added each way.
      const int border = (Control->Width() - Control->ClientWidth()) / 2;
      *ParamPointer<TRect>(Message.LParam) =
          Rect(0, 0, l.MonthWidth + 2 * border, l.MonthHeight + l.TodayHeight + 2 * border);
      Message.Result = 1;
      return true;
    }
    case MCM_SETCOLOR:
    case MCM_GETCOLOR: {
      // Guards the index into the six colours.
      if (Message.WParam < 0 || Message.WParam > 5) {
        Message.Result = -1;
        return true;
      }
      TColor& color = Colors[Message.WParam];
      // Read before the new colour is stored, so setting a colour returns the previous one.
      Message.Result = color;
      if (Message.Msg == MCM_SETCOLOR) {
        color = static_cast<TColor>(Message.LParam);
        Control->Invalidate();
      }
      return true;
    }
    case MCM_GETTODAY:
      *pair = SystemTimeOf(Today());
      Message.Result = 1;
      return true;
    case MCM_HITTEST: {
      auto* info = ParamPointer<MCHITTESTINFO>(Message.LParam);
      HitTest(*info);
      Message.Result = info->uHit;
      return true;
    }
    case MCM_SETFIRSTDAYOFWEEK:
      // The old value is returned. A value outside 0 to 6 is clamped, as CellDate and the header
      // use it in remainders that expect that range.
      Message.Result = FirstDay;
      FirstDay = static_cast<int>(std::clamp<intptr_t>(Message.LParam, 0, 6));
      Control->Invalidate();
      return true;
    case MCM_GETFIRSTDAYOFWEEK: Message.Result = FirstDay; return true;
    case MCM_GETRANGE:
      pair[0] = (RangeFlags & GDTR_MIN) ? SystemTimeOf(MinDay) : SYSTEMTIME{};
      pair[1] = (RangeFlags & GDTR_MAX) ? SystemTimeOf(MaxDay) : SYSTEMTIME{};
      Message.Result = RangeFlags;
      return true;
    case MCM_SETRANGE:
      Message.Result = SetRange(static_cast<unsigned>(Message.WParam), pair);
      return true;
    // The same step by which the title buttons scroll in MouseDown.
    case MCM_GETMONTHDELTA: Message.Result = Layout().Months(); return true;
    default: return false;
  }
}

// Runs after the new selection is stored, so a handler that asks for it gets the new days. In
// single select both ends are CurSel.
void TMonthCalWindow::TState::NotifySelection() {
  NMSELCHANGE change;
  change.nmhdr = {Control, MCN_SELCHANGE};
  change.stSelStart = SystemTimeOf(MultiSelect() ? SelStart : CurSel);
  change.stSelEnd = SystemTimeOf(MultiSelect() ? SelEnd : CurSel);
  Control->Perform(CN_NOTIFY, 0, PointerParam(&change));
}

// A selection made with the mouse: shown, then told to the control.
void TMonthCalWindow::TState::SelectByUser(TDateTime First, TDateTime Last) {
  // A drag may run backwards, so the ends are ordered first. The limits are not checked here;
  // MouseDown and MouseMove do that before they call.
  if (First > Last) std::swap(First, Last);
  CurSel = SelStart = First;
  SelEnd = MultiSelect() ? Last : First;
  Control->Invalidate();
  NotifySelection();
}

void TMonthCalWindow::TState::MouseDown(TPoint Pt) {
  MCHITTESTINFO info;
  info.pt = Pt;
  HitTest(info);
  TDateTime day = 0;
  switch (info.uHit) {
    case MCHT_TITLEBTNPREV:
      // Scrolls by a full page of blocks; SetFirstMonth stops at the first and last month.
      SetFirstMonth(FirstMonth - Layout().Months());
      Control->Invalidate();
      break;
    case MCHT_TITLEBTNNEXT:
      SetFirstMonth(FirstMonth + Layout().Months());
      Control->Invalidate();
      break;
    case MCHT_TODAYLINK:
      if (!WithinLimits(Today())) break;
      EnsureVisible(Today());
      SelectByUser(Today(), Today());
      break;
    case MCHT_CALENDARDATE:
    case MCHT_CALENDARDATEPREV:
    case MCHT_CALENDARDATENEXT:
      if (!DayOfSystemTime(info.st, day) || !WithinLimits(day)) break;
      // Pressing a leading or trailing day brings its month into view. The notification goes out
      // last, once the scroll position, Anchor and Tracking are all set.
      EnsureVisible(day);
      Anchor = day;
      Tracking = MultiSelect();
      SelectByUser(day, day);
      break;
    default: break;
  }
}

// Dragging in multi-select stretches the range from the pressed day, up to the most days
// a range may hold.
void TMonthCalWindow::TState::MouseMove(TPoint Pt) {
  MCHITTESTINFO info;
  info.pt = Pt;
  HitTest(info);
  TDateTime day = 0;
  // The mask also lets through dates of the months before and after, whose codes add bits to
  // MCHT_CALENDARDATE. A hit without a date has an empty st, which does not decode.
  if ((info.uHit & MCHT_CALENDARDATE) != MCHT_CALENDARDATE || !DayOfSystemTime(info.st, day) ||
      !WithinLimits(day))
    return;
  const int reach = MaxSelCount - 1;
  // With a maximum of 7 and the 10th as anchor, a pointer on the 20th gives 10 to 16, and on the
  // 1st gives 4 to 10. Anchor and day both lie within the limits, so the clamped day does too.
  day = std::clamp(day, Anchor - reach, Anchor + reach);
  TDateTime first = std::min(Anchor, day), last = std::max(Anchor, day);
  // The pointer sends many moves inside one cell; without this test each would repaint and notify
  // again.
  if (first == SelStart && last == SelEnd) return;
  SelectByUser(first, last);
}

// True means the message is dealt with, false that the caller should go on with it.
bool TMonthCalWindow::Handle(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: F->MouseDown({Message.XPos(), Message.YPos()}); return true;
    case WM_MOUSEMOVE:
      // The button state is checked besides Tracking, so a release that did not arrive here does
      // not leave the range following the pointer.
      if (F->Tracking && (Message.Keys() & MK_LBUTTON))
        F->MouseMove({Message.XPos(), Message.YPos()});
      return true;
    case WM_LBUTTONUP: F->Tracking = false; return true;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return true;
    // More blocks may fit now, so the first month is clamped again: December 9999 alone moves back
    // to November when a second block appears. False lets the control handle the size as well.
    case WM_SIZE: F->SetFirstMonth(F->FirstMonth); return false;
    default: return F->HandleMcm(Message);
  }
}

// --- Painting --------------------------------------------------------------------------------

void TMonthCalWindow::TState::PaintTitle(TCanvas* Canvas, const TLayout& L, int Index) {
  Canvas->Brush()->SetColor(Colors[MCSC_TITLEBK]);
  Canvas->FillRect(L.Title(Index));
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->Font()->SetColor(Colors[MCSC_TITLETEXT]);
  TRect monthRect, yearRect;
  TitleTextRects(L, Index, monthRect, yearRect);
  // Rows are two pixels higher than the font, so one pixel down centres the text.
  Canvas->TextOut(monthRect.Left, monthRect.Top + 1,
                  FormatSettings.LongMonthNames[MonthOf(FirstMonth + Index) - 1]);
  Canvas->TextOut(yearRect.Left, yearRect.Top + 1, std::to_string(YearOf(FirstMonth + Index)));
  // The buttons are arrow heads in the title's text colour.
  Canvas->Brush()->SetColor(Colors[MCSC_TITLETEXT]);
  Canvas->Pen()->SetColor(Colors[MCSC_TITLETEXT]);
  auto arrow = [&](const TRect& R, bool Left) {
    const int midY = (R.Top + R.Bottom) / 2, half = R.Height() / 4;
    // The tip points outward and the base lies toward the title text. In a button 16 high, half is
    // 4: the left arrow has its tip 4 pixels in and its base 8 pixels in, 8 pixels tall.
    const int tip = Left ? R.Left + half : R.Right - half, base = Left ? tip + half : tip - half;
    std::array<TPoint, 3> points{TPoint{tip, midY}, TPoint{base, midY - half},
                                 TPoint{base, midY + half}};
    Canvas->Polygon(points);
  };
  if (Index == 0) arrow(L.PrevButton(), true);
  if (Index == L.Columns - 1) arrow(L.NextButton(), false);
}

void TMonthCalWindow::TState::PaintDay(TCanvas* Canvas, const TRect& Cell, TDateTime Day,
                                       bool Trailing) {
  // Exact comparison works because cells and selection both hold whole days.
  const bool selected = MultiSelect() ? Day >= SelStart && Day <= SelEnd : Day == CurSel;
  if (selected) {
    Canvas->Brush()->SetColor(Colors[MCSC_TITLEBK]);
    Canvas->FillRect(Cell);
  }
  // Drawn after the selection's fill, so the frame stays visible when today is selected.
  if (Day == Today() && !(Style() & MCS_NOTODAYCIRCLE)) {
    Canvas->Brush()->SetColor(clRed);
    Canvas->FrameRect(Cell);
  }
  int year = 0, month = 0, day = 0;
  DecodeDate(Day, year, month, day);
  const std::string text = std::to_string(day);
  // The style is set before the text is measured, as bold digits can be wider and the number is
  // aligned to the right.
  Canvas->Font()->SetStyle(IsBold(Day) ? TFontStyles{fsBold} : TFontStyles{});
  Canvas->Font()->SetColor(selected   ? Colors[MCSC_TITLETEXT]
                           : Trailing ? Colors[MCSC_TRAILINGTEXT]
                                      : Colors[MCSC_TEXT]);
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->TextOut(Cell.Right - 3 - Canvas->TextWidth(text), Cell.Top + 1, text);
  // The canvas is shared, so without this the bold style would carry over to week numbers and the
  // next title.
  Canvas->Font()->SetStyle({});
}

void TMonthCalWindow::TState::PaintMonth(TCanvas* Canvas, const TLayout& L, int Index) {
  // The background goes first, since title, header and days are drawn on top of it.
  TRect block = L.Block(Index);
  Canvas->Brush()->SetColor(Colors[MCSC_MONTHBK]);
  Canvas->FillRect(Rect(block.Left + TLayout::TitleGap, block.Top + TLayout::TitleGap,
                        block.Right - TLayout::TitleGap, block.Bottom - TLayout::TitleGap));
  PaintTitle(Canvas, L, Index);
  const TRect header = L.Header(Index);
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->Font()->SetColor(Colors[MCSC_TITLEBK]);
  for (int column = 0; column < DaysPerWeek; ++column) {
    // Day names are stored from Sunday on; the columns start at FirstDay (0 Monday).
    const std::string& name = FormatSettings.ShortDayNames[(FirstDay + column + 1) % DaysPerWeek];
    const std::string letter = name.substr(0, 1);
    const TRect cell =
        Bounds(header.Left + column * L.CellWidth, header.Top, L.CellWidth, L.RowHeight);
    Canvas->TextOut(cell.Right - 3 - Canvas->TextWidth(letter), cell.Top + 1, letter);
  }
  // A line one pixel high in the two extra pixels that HeaderHeight has over a text row.
  Canvas->Brush()->SetColor(Colors[MCSC_TRAILINGTEXT]);
  Canvas->FillRect(Rect(header.Left, header.Bottom - 2, header.Right, header.Bottom - 1));
  for (int row = 0; row < WeekRows; ++row) {
    for (int column = 0; column < DaysPerWeek; ++column) {
      TDateTime day = 0;
      if (CellDate(L, Index, row, column, day))
        PaintDay(Canvas, L.Cell(Index, row, column), day, MonthNumberOf(day) != FirstMonth + Index);
    }
    TDateTime first = 0;
    if (L.WeekNumberWidth > 0 && CellDate(L, Index, row, 0, first)) {
      const TRect cell = L.WeekNumberCell(Index, row);
      const std::string text = std::to_string(WeekNumber(first));
      Canvas->Font()->SetColor(Colors[MCSC_TITLEBK]);
      Canvas->TextOut(cell.Right - 4 - Canvas->TextWidth(text), cell.Top + 1, text);
    }
  }
}

void TMonthCalWindow::TState::PaintToday(TCanvas* Canvas, const TLayout& L) {
  // Zero height is how Layout passes on MCS_NOTODAY.
  if (L.TodayHeight == 0) return;
  const TRect line = L.TodayLine();
  int x = line.Left;
  if (!(Style() & MCS_NOTODAYCIRCLE)) {
    Canvas->Brush()->SetColor(clRed);
    Canvas->FrameRect(Bounds(x, line.Top + 2, L.CellWidth, L.RowHeight));
    // The text moves right to clear the frame; without the frame it starts at the margin.
    x += L.CellWidth + 4;
  }
  Canvas->Font()->SetColor(Colors[MCSC_TEXT]);
  Canvas->Font()->SetStyle({fsBold});
  Canvas->SetBkMode(TRANSPARENT);
  Canvas->TextOut(x, line.Top + 3, "Today: " + DateToStr(Today()));
  Canvas->Font()->SetStyle({});
}

void TMonthCalWindow::Paint(TCanvas* Canvas) {
  // Has to come before the months are drawn, because PaintDay reads the bold masks through IsBold.
  F->AskDayState();
  const TLayout l = F->Layout();
  // Layout measured with the control's font, so the canvas needs the same one for the text to fit
  // its cells. Colour and style are then changed on the canvas's font, not the control's.
  Canvas->Font()->Assign(F->Control->Font());
  Canvas->Brush()->SetColor(F->Colors[MCSC_BACKGROUND]);
  Canvas->FillRect(F->Control->ClientRect());
  for (int index = 0; index < l.Months(); ++index) F->PaintMonth(Canvas, l, index);
  F->PaintToday(Canvas, l);
}
