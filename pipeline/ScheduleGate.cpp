// The weekday and time-of-day gate of the publishing cycles. The save and upload cycles each
// pass their own option prefix and their own From and To pickers.

#include <cmath>
#include <string>

#include "framework/SysUtils.h"
#include "inspector/wwDBDateTimePicker.h"
#include "pipeline/core/PipelineClock.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

// The time of day in whole milliseconds, so that a bound and a clock reading of the same
// second compare equal whatever the date part did to the fraction.
long long MillisecondOfDay(TDateTime Value) {
  const double day = Value - std::floor(Value);
  return std::llround(day * 86400000.0) % 86400000;
}

}  // namespace

bool TFormRozaz::ScheduleAllows(const std::string& Prefix, const char* FromPicker,
                                const char* ToPicker, bool Forced) {
  if (!Options().Checked(Prefix + " Schedule")) return true;
  const TDateTime now = PipelineNow();
  // DayOfWeek counts from Sunday; the options go Monday to Sunday.
  const int isoDay = (DayOfWeek(now) + 5) % 7;
  if (!Options().Checked(Prefix + " " + kWeekdays[isoDay])) return false;
  if (Forced) return true;
  auto* from = dynamic_cast<TwwDBDateTimePicker*>(FindComponent(FromPicker));
  auto* to = dynamic_cast<TwwDBDateTimePicker*>(FindComponent(ToPicker));
  if (!from || !to) return true;
  const long long start = MillisecondOfDay(from->Time());
  const long long end = MillisecondOfDay(to->Time());
  const long long moment = MillisecondOfDay(now);
  if (start < end) return moment >= start && moment <= end;
  // A window across midnight, or equal bounds.
  return moment >= start || moment <= end;
}
