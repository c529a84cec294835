#pragma once
// TwwMonthCalendar: a month calendar that holds a date-time value whose time of day survives
// date changes, keeps the mouse, the keyboard and code inside MinDate..MaxDate, moves by
// months with its own keys and title buttons, asks an event for bold days, reports the date
// under the pointer with its mouse events, and offers the months and years of a title in
// pop-up menus. Its colours, year-menu settings and first day of the week are its own
// objects, so they can be copied from a picker's calendar options.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/Menus.h"
#include "framework/SysUtils.h"
#include "framework/WinControl.h"

class TMonthCalWindow;
struct NMDAYSTATE;
struct NMSELCHANGE;

using TDate = TDateTime;
using TTime = TDateTime;

enum TwwMonthOption { mdoDayState, mdoWeekNumbers, mdoNoToday, mdoNoTodayCircle, mdoMultiSelect };
using TwwMonthOptions = TSet<TwwMonthOption>;

enum TwwCalDayOfWeek {
  wwdowMonday,
  wwdowTuesday,
  wwdowWednesday,
  wwdowThursday,
  wwdowFriday,
  wwdowSaturday,
  wwdowSunday,
  wwdowLocaleDefault
};

using TCalcBoldDayEvent =
    std::function<void(TObject* Sender, TDate ADate, int Month, int Day, int Year, bool& Accept)>;
using TmcMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y,
                                             int Month, int Day, int Year)>;
using TmcMouseUPDownEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                       int Month, int Day, int Year)>;

// The day of a value (truncated toward zero) and its time part.
inline TDateTime DayPart(TDateTime Value) {
  return static_cast<double>(static_cast<int64_t>(Value));
}
inline TDateTime TimePart(TDateTime Value) { return Value - DayPart(Value); }
// The first day of the week, 0 Monday to 6 Sunday; the locale's for wwdowLocaleDefault.
int CalendarFirstDay(TwwCalDayOfWeek Value);

// The six colours of a month calendar, by the calendar's colour index. The colours of a
// TwwMonthCalendar go to its window as they are set.
class TwwDateTimeColors : public TPersistent {
  FW_CLASS(TwwDateTimeColors, TPersistent)
 public:
  explicit TwwDateTimeColors(TWinControl* AOwner);

  // Copies TextColor to TrailingTextColor (not the background) without sending them;
  // raises EConvertError for any other source.
  void Assign(TPersistent* Source) override;

  TColor BackColor() const { return FColors[0]; }
  TColor TextColor() const { return FColors[1]; }
  void SetTextColor(TColor Value) { SetColorByIndex(1, Value); }
  TColor TitleBackColor() const { return FColors[2]; }
  void SetTitleBackColor(TColor Value) { SetColorByIndex(2, Value); }
  TColor TitleTextColor() const { return FColors[3]; }
  void SetTitleTextColor(TColor Value) { SetColorByIndex(3, Value); }
  TColor MonthBackColor() const { return FColors[4]; }
  void SetMonthBackColor(TColor Value) { SetColorByIndex(4, Value); }
  TColor TrailingTextColor() const { return FColors[5]; }
  void SetTrailingTextColor(TColor Value) { SetColorByIndex(5, Value); }

  void SetColorByIndex(int Index, TColor Value);
  // Sends all six colours to the calendar.
  void ApplyColors();
  TWinControl* Control() const { return FOwner; }

 private:
  TWinControl* FOwner;
  std::array<TColor, 6> FColors;
};

// The block of years the year menu of a month calendar offers.
class TwwPopupYearOptions : public TPersistent {
  FW_CLASS(TwwPopupYearOptions, TPersistent)
 public:
  void Assign(TPersistent* Source) override;

  int YearsPerColumn() const { return FYearsPerColumn; }
  // Raises EInvalidOperation below 1: the menu divides its years into columns of this size.
  void SetYearsPerColumn(int Value);
  int NumberColumns() const { return FNumberColumns; }
  void SetNumberColumns(int Value) { FNumberColumns = Value; }
  int StartYear() const { return FStartYear; }
  void SetStartYear(int Value) { FStartYear = Value; }
  bool ShowEditYear() const { return FShowEditYear; }
  void SetShowEditYear(bool Value) { FShowEditYear = Value; }

 private:
  int FYearsPerColumn = 10;
  int FNumberColumns = 2;
  int FStartYear = 1990;
  bool FShowEditYear = false;
};

// A pop-up menu that knows when it is showing.
class TCalendarPopupMenu : public TPopupMenu {
  FW_CLASS(TCalendarPopupMenu, TPopupMenu)
 public:
  using TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override;
  bool PoppedUp = false;
};

class TwwMonthCalendar : public TWinControl {
  FW_CLASS(TwwMonthCalendar, TWinControl)
 public:
  explicit TwwMonthCalendar(TComponent* AOwner);
  ~TwwMonthCalendar() override;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TwwDateTimeColors* CalColors() const { return FCalColors.get(); }
  void SetCalColors(TwwDateTimeColors* Value);
  // Date and Time both read the whole value.
  TDate Date() const { return FDateTime; }
  // A new day keeps the time of day; raises EDateTimeError outside the limits.
  void SetDate(TDate Value);
  TTime Time() const { return FDateTime; }
  // A new time of day keeps the day.
  void SetTime(TTime Value);
  TDateTime RangeStart() const { return FRangeStart; }
  TDateTime RangeEnd() const { return FRangeEnd; }
  // Set one end of the multi-select range; a day outside the limits stores the limit and
  // raises EDateTimeError.
  void SetRangeStart(TDateTime Value);
  void SetRangeEnd(TDateTime Value);
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate Value);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate Value);
  TwwMonthOptions Options() const { return FOptions; }
  // Stores the options and makes the window anew, also for an equal set.
  virtual void SetOptions(TwwMonthOptions Value);
  int MaxSelectCount() const { return FMaxSelectCount; }
  void SetMaxSelectCount(int Value);
  TwwPopupYearOptions* PopupYearOptions() const { return FPopupYearOptions.get(); }
  void SetPopupYearOptions(TwwPopupYearOptions* Value);
  TwwCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TwwCalDayOfWeek Value);
  // Never below the calendar's minimum size.
  void SetHeight(int Value);
  void SetWidth(int Value);

  // Moves the value into the limits and selects it.
  void SetCalendarDate(TDateTime Value);
  // Multi-select only: selects the days from First to Last; false when refused.
  bool SetSelectionRange(TDateTime First, TDateTime Last);
  // The year or the month menu of a title is showing.
  bool IsTitleMenuShowing() const;
  // Takes the focus when visible.
  virtual void TakeFocus();
  TPoint ClientOrigin() const override;

  TNotifyEvent OnChange;
  TCalcBoldDayEvent OnCalcBoldDay;
  TmcMouseMoveEvent OnMouseMove;
  TmcMouseUPDownEvent OnMouseDown;
  TmcMouseUPDownEvent OnMouseUp;

  // The multi-select range changed since the last button release.
  bool RangeChanged = false;
  // State of the title menus.
  TCalendarPopupMenu* YearMenu = nullptr;
  TCalendarPopupMenu* MonthMenu = nullptr;
  bool YearMenuShowing = false;
  bool MonthMenuShowing = false;
  bool AfterYearMenu = false;
  bool AfterMonthMenu = false;
  uint16_t TitleYear = 0;
  uint16_t TitleMonth = 0;
  int PrevMenuMonth = 0;

 protected:
  // Fires OnChange.
  virtual void Change();
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  TRect GetClientRect() const override;
  void PaintWindow(TCanvas* DC) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void CNKeyDown(TMessage& Message) override;
  virtual void CNNotify(TMessage& Message);
  void WMSize(TMessage& Message) override;

  // Selects a day in the calendar (a range of one day in multi-select) and makes it the
  // value when the calendar takes it.
  void SetCurrentSelection(TDateTime Value);
  // The calendar's answer to a message (0 while it has no window).
  intptr_t SendCalendar(unsigned Msg, intptr_t WParam, intptr_t LParam);

  TDateTime FDateTime = 0;

 private:
  friend class TwwDateTimeColors;
  int BorderWidth() const;
  bool HandleMouseMessage(TMessage& Message);
  bool IsOutsideLimits(int Year, int Month, int Day) const;
  void ApplyRange(TDateTime Min, TDateTime Max);
  void AdjustToMinSize();
  bool MinReqRect(TRect& R);
  void SelectionChanged(const NMSELCHANGE& Selection);
  void DayStateRequested(NMDAYSTATE& Request);
  void StepByButton(bool Next);
  void KeyDownMultiSelect(uint16_t Key, TDateTime Value);
  void KeyDownSingle(uint16_t Key, TDateTime Value);
  bool CurrentDay(uint16_t& Key, TDateTime& Day);
  [[noreturn]] void RaiseAbove(TDateTime Limit) const;
  [[noreturn]] void RaiseBelow(TDateTime Limit) const;

  // Title menus (wwMonthCalendarMenus.cpp).
  void MakeMonthMenu();
  void TitleYearPressed(int Year, int Month, TPoint Pt);
  void TitleMonthPressed(int Year, int Month, TPoint Pt);
  void YearMenuClick(TObject* Sender);
  void MonthMenuClick(TObject* Sender);
  int AskForYear(int First, int Last, int Month, int Day);
  TPoint TitleMenuPoint(TPoint Pt, unsigned Hit, bool Rightmost);
  bool CandidateOutside(int Year, int Month) const;

  TBorderStyle FBorderStyle = bsNone;
  std::unique_ptr<TwwDateTimeColors> FCalColors;
  TDateTime FRangeStart = 0;
  TDateTime FRangeEnd = 0;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  TwwMonthOptions FOptions{mdoDayState};
  int FMaxSelectCount = 31;
  std::unique_ptr<TwwPopupYearOptions> FPopupYearOptions;
  TwwCalDayOfWeek FFirstDayOfWeek = wwdowLocaleDefault;
  std::unique_ptr<TMonthCalWindow> FCalendar;
  // The window is being made: it already has the size being set.
  bool FCreatingWnd = false;
};
