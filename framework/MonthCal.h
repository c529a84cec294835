#pragma once
// The month-calendar window class: a grid of whole months with a title per month, previous
// and next buttons, the days of the neighbouring months greyed at either end, a mark on
// today and a line naming it. A windowed control becomes a month calendar by owning a
// TMonthCalWindow for as long as it has a window, handing it the messages it does not handle
// itself (DefaultHandler) and letting it paint (PaintWindow). The window speaks the MCM_
// messages below and tells its control of selections and bold-day needs through CN_NOTIFY.
//
// Its style bits (MCS_) are read from the control's window style; a new window starts on
// today's month with today selected, no limits, the default colours, weeks starting on
// Monday and at most 7 days in a range.

#include <cstdint>
#include <memory>

#include "framework/Messages.h"
#include "framework/SysUtils.h"
#include "framework/Types.h"

class TCanvas;
struct TMessage;
class TWinControl;

struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// Date and time parts of a value; dates before the year 1 give all zeros.
void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime);
// False for a date that does not exist.
bool SystemTimeToDateTime(const SYSTEMTIME& SystemTime, TDateTime& DateTime);

// Window styles.
constexpr uint32_t MCS_DAYSTATE = 0x0001;
constexpr uint32_t MCS_MULTISELECT = 0x0002;
constexpr uint32_t MCS_WEEKNUMBERS = 0x0004;
constexpr uint32_t MCS_NOTODAYCIRCLE = 0x0008;
constexpr uint32_t MCS_NOTODAY = 0x0010;

// Messages. Answers are 1 for success and 0 for refusal unless a comment says otherwise.
constexpr unsigned MCM_FIRST = 0x1000;
constexpr unsigned MCM_GETCURSEL = MCM_FIRST + 1;  // LParam SYSTEMTIME*; single select only
constexpr unsigned MCM_SETCURSEL = MCM_FIRST + 2;  // LParam SYSTEMTIME*; refused outside the limits
constexpr unsigned MCM_GETMAXSELCOUNT = MCM_FIRST + 3;  // answers the count
constexpr unsigned MCM_SETMAXSELCOUNT = MCM_FIRST + 4;  // WParam the count (at least 1)
constexpr unsigned MCM_GETSELRANGE = MCM_FIRST + 5;     // LParam SYSTEMTIME[2]; multi-select only
constexpr unsigned MCM_SETSELRANGE = MCM_FIRST + 6;     // LParam SYSTEMTIME[2], either order
constexpr unsigned MCM_GETMONTHRANGE =
    MCM_FIRST + 7;  // WParam GMR_, LParam SYSTEMTIME[2]; answers the months
constexpr unsigned MCM_GETMINREQRECT = MCM_FIRST + 9;  // LParam TRect*: one month, border included
constexpr unsigned MCM_SETCOLOR =
    MCM_FIRST + 10;  // WParam MCSC_, LParam RGB; answers the old colour
constexpr unsigned MCM_GETCOLOR = MCM_FIRST + 11;           // WParam MCSC_; answers the colour
constexpr unsigned MCM_GETTODAY = MCM_FIRST + 13;           // LParam SYSTEMTIME*
constexpr unsigned MCM_HITTEST = MCM_FIRST + 14;            // LParam MCHITTESTINFO*; answers uHit
constexpr unsigned MCM_SETFIRSTDAYOFWEEK = MCM_FIRST + 15;  // LParam 0 Monday .. 6 Sunday
constexpr unsigned MCM_GETFIRSTDAYOFWEEK = MCM_FIRST + 16;  // answers 0 Monday .. 6 Sunday
constexpr unsigned MCM_GETRANGE = MCM_FIRST + 17;       // LParam SYSTEMTIME[2]; answers GDTR_ flags
constexpr unsigned MCM_SETRANGE = MCM_FIRST + 18;       // WParam GDTR_ flags, LParam SYSTEMTIME[2]
constexpr unsigned MCM_GETMONTHDELTA = MCM_FIRST + 19;  // answers the months a scroll moves

constexpr unsigned GMR_VISIBLE = 0;   // the months shown whole
constexpr unsigned GMR_DAYSTATE = 1;  // also those whose days are shown at either end
constexpr unsigned GDTR_MIN = 0x0001;
constexpr unsigned GDTR_MAX = 0x0002;

// Colour indexes.
constexpr unsigned MCSC_BACKGROUND = 0;
constexpr unsigned MCSC_TEXT = 1;
constexpr unsigned MCSC_TITLEBK = 2;
constexpr unsigned MCSC_TITLETEXT = 3;
constexpr unsigned MCSC_MONTHBK = 4;
constexpr unsigned MCSC_TRAILINGTEXT = 5;

// Hit-test results.
constexpr unsigned MCHT_NOWHERE = 0x00000000;
constexpr unsigned MCHT_TITLE = 0x00010000;
constexpr unsigned MCHT_CALENDAR = 0x00020000;
constexpr unsigned MCHT_TODAYLINK = 0x00030000;
constexpr unsigned MCHT_NEXT = 0x01000000;
constexpr unsigned MCHT_PREV = 0x02000000;
constexpr unsigned MCHT_TITLEBK = MCHT_TITLE;
constexpr unsigned MCHT_TITLEMONTH = MCHT_TITLE | 0x0001;
constexpr unsigned MCHT_TITLEYEAR = MCHT_TITLE | 0x0002;
constexpr unsigned MCHT_TITLEBTNNEXT = MCHT_NEXT | MCHT_TITLE | 0x0003;
constexpr unsigned MCHT_TITLEBTNPREV = MCHT_PREV | MCHT_TITLE | 0x0003;
constexpr unsigned MCHT_CALENDARBK = MCHT_CALENDAR;
constexpr unsigned MCHT_CALENDARDATE = MCHT_CALENDAR | 0x0001;
constexpr unsigned MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT;
constexpr unsigned MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV;
constexpr unsigned MCHT_CALENDARDAY = MCHT_CALENDAR | 0x0002;
constexpr unsigned MCHT_CALENDARWEEKNUM = MCHT_CALENDAR | 0x0003;

// A hit test: pt in; uHit and st out. st holds the date of a day, the year and month (day
// 0) of a title, and zeros elsewhere.
struct MCHITTESTINFO {
  TPoint pt;
  unsigned uHit = MCHT_NOWHERE;
  SYSTEMTIME st;
};

// Notifications, sent to the control as CN_NOTIFY with LParam the NMHDR* (Messages.h).
constexpr int MCN_SELCHANGE = -750;    // NMSELCHANGE: the user changed the selection
constexpr int MCN_GETDAYSTATE = -749;  // NMDAYSTATE: which days to show bold

struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};

// Asks for cDayState months from stStart's month on; the control points prgDayState at
// that many masks (bit d - 1: day d bold) or leaves it nil.
struct NMDAYSTATE {
  NMHDR nmhdr;
  SYSTEMTIME stStart;
  int cDayState = 0;
  const uint32_t* prgDayState = nullptr;
};

class TMonthCalWindow {
 public:
  explicit TMonthCalWindow(TWinControl* Control);
  ~TMonthCalWindow();
  TMonthCalWindow(const TMonthCalWindow&) = delete;
  TMonthCalWindow& operator=(const TMonthCalWindow&) = delete;

  // The calendar's own handling of a message; false for messages it leaves alone.
  bool Handle(TMessage& Message);
  // Paints the client area onto Canvas (whose origin is the client area's top-left corner)
  // in the control's font.
  void Paint(TCanvas* Canvas);

 private:
  struct TState;
  std::unique_ptr<TState> F;
};
