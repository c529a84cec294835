/*
 * Holds a picker's calendar settings in objects it owns and computes the steps of the minute
 * field. The object setters assign into the owned object and do not keep the caller's pointer.
 */
#include "inspector/wwCalendarOptions.h"

#include <algorithm>

TwwCalendarOptions::TwwCalendarOptions(TWinControl* Picker)
    : FColors(std::make_unique<TwwDateTimeColors>(Picker)),
      FFont(std::make_unique<TFont>()),
      FPopupYearOptions(std::make_unique<TwwPopupYearOptions>()) {}

TwwCalendarOptions::~TwwCalendarOptions() = default;

void TwwCalendarOptions::SetColors(TwwDateTimeColors* Value) {
  if (Value != FColors.get()) FColors->Assign(Value);
}

void TwwCalendarOptions::SetFont(TFont* Value) {
  if (Value != FFont.get()) FFont->Assign(Value);
}

void TwwCalendarOptions::SetPopupYearOptions(TwwPopupYearOptions* Value) {
  if (Value != FPopupYearOptions.get()) FPopupYearOptions->Assign(Value);
}

namespace {

// A step of 0 would never move and a negative one would run backwards.
int Step(int Interval) { return std::clamp(Interval, 1, 60); }

}  // namespace

int TwwDTInterval::NextMinute(int Minute) const {
  const int step = Step(MinutesInterval);
  int next = (Minute + step) % 60;
  // With a step of 15, minute 7 goes to 22 and then back to 15; 50 wraps to 5 and lands on 0.
  if (RoundMinutes) next -= next % step;
  return next;
}

int TwwDTInterval::PriorMinute(int Minute) const {
  const int step = Step(MinutesInterval);
  // An uneven minute only drops to the multiple below it: with a step of 15, 22 gives 15, and 15
  // then gives 0.
  if (RoundMinutes && Minute % step != 0) return Minute - Minute % step;
  return (Minute + 60 - step) % 60;
}
