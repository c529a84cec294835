#pragma once
// The calendar settings of a date/time picker: how its drop-down calendar looks and where
// it opens (TwwCalendarOptions, the picker's CalendarAttributes), and the step of its minute
// field (TwwDTInterval, the picker's Interval).

#include <memory>

#include "framework/GraphicsObjects.h"
#include "inspector/wwMonthCalendar.h"

enum TwwDTCalAlignment { wwdtaLeft, wwdtaRight, wwdtaCenter };

class TwwCalendarOptions : public TPersistent {
  FW_CLASS(TwwCalendarOptions, TPersistent)
 public:
  // The colours belong to the picker, whose calendar takes them at each drop-down.
  explicit TwwCalendarOptions(TWinControl* Picker);
  ~TwwCalendarOptions() override;

  // Where the calendar opens under the picker.
  TwwDTCalAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TwwDTCalAlignment Value) { FAlignment = Value; }
  TwwDateTimeColors* Colors() const { return FColors.get(); }
  void SetColors(TwwDateTimeColors* Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TwwMonthOptions Options() const { return FOptions; }
  void SetOptions(TwwMonthOptions Value) { FOptions = Value; }
  TwwPopupYearOptions* PopupYearOptions() const { return FPopupYearOptions.get(); }
  void SetPopupYearOptions(TwwPopupYearOptions* Value);
  TwwCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TwwCalDayOfWeek Value) { FFirstDayOfWeek = Value; }

  // The calendar's size when not 0 and not below its minimum size.
  int Width = 0;
  int Height = 0;

 private:
  TwwDTCalAlignment FAlignment = wwdtaLeft;
  std::unique_ptr<TwwDateTimeColors> FColors;
  std::unique_ptr<TFont> FFont;
  TwwMonthOptions FOptions{mdoDayState};
  std::unique_ptr<TwwPopupYearOptions> FPopupYearOptions;
  TwwCalDayOfWeek FFirstDayOfWeek = wwdowLocaleDefault;
};

class TwwDTInterval : public TPersistent {
  FW_CLASS(TwwDTInterval, TPersistent)
 public:
  // The step of Up and Down on the minute field.
  int MinutesInterval = 1;
  // Minutes stepped with the arrows land on multiples of MinutesInterval.
  bool RoundMinutes = false;

  // The minute after and before Minute (0 to 59), wrapping within the hour. An interval
  // outside 1 to 60 steps by the nearest of those.
  int NextMinute(int Minute) const;
  int PriorMinute(int Minute) const;
};
