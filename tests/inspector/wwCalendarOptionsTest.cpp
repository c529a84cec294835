/*
 * Checks the defaults and copy rules of the calendar options, and the arithmetic that steps a
 * minute value up and down. The copy tests change the source object after assigning it, so options
 * that merely kept a reference to it would show the later value. The minute steps run as a table
 * of cases against a fresh interval object.
 */
#include <gtest/gtest.h>

#include "inspector/wwCalendarOptions.h"

namespace {

TEST(wwCalendarOptionsTest, NewOptionsOpenAtTheLeftWithTheLocalesWeekAndBoldDays) {
  TwwCalendarOptions options(nullptr);
  EXPECT_EQ(options.Alignment(), wwdtaLeft);
  EXPECT_EQ(options.FirstDayOfWeek(), wwdowLocaleDefault);
  EXPECT_EQ(options.Options(), TwwMonthOptions{mdoDayState});
  EXPECT_EQ(options.Width, 0);
  EXPECT_EQ(options.PopupYearOptions()->StartYear(), 1990);
  TwwDTInterval interval;
  EXPECT_EQ(interval.MinutesInterval, 1);
  EXPECT_FALSE(interval.RoundMinutes);
}

TEST(wwCalendarOptionsTest, AnAssignedFontIsCopied) {
  TwwCalendarOptions options(nullptr);
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-13);
  options.SetFont(&font);
  font.SetName("Courier New");
  EXPECT_EQ(options.Font()->Name(), "Tahoma");
  EXPECT_EQ(options.Font()->Height(), -13);
  // Assigning the options' own font back must not lose its contents.
  options.SetFont(options.Font());
  EXPECT_EQ(options.Font()->Name(), "Tahoma");
}

TEST(wwCalendarOptionsTest, ColoursAndYearOptionsAreCopied) {
  TwwCalendarOptions options(nullptr);
  TwwDateTimeColors colors(nullptr);
  colors.SetMonthBackColor(clYellow);
  options.SetColors(&colors);
  colors.SetMonthBackColor(clRed);
  EXPECT_EQ(options.Colors()->MonthBackColor(), clYellow);
  TwwPopupYearOptions years;
  years.SetStartYear(2000);
  options.SetPopupYearOptions(&years);
  EXPECT_EQ(options.PopupYearOptions()->StartYear(), 2000);
}

// One row of the table: the interval settings, a starting minute, and the minute expected one step
// up and one step down.
struct MinuteCase {
  int Interval;
  bool Round;
  int Minute;
  int Next;
  int Prior;
};

class MinuteStepTest : public testing::TestWithParam<MinuteCase> {};

TEST_P(MinuteStepTest, MinutesStepByTheIntervalWithinTheHour) {
  const MinuteCase& c = GetParam();
  TwwDTInterval interval;
  interval.MinutesInterval = c.Interval;
  interval.RoundMinutes = c.Round;
  EXPECT_EQ(interval.NextMinute(c.Minute), c.Next);
  EXPECT_EQ(interval.PriorMinute(c.Minute), c.Prior);
}

// Without rounding, 7 steps by 15 to 22 and back to 52 (7 - 15 + 60); with rounding it goes to the
// neighbouring multiples, 15 and 0. An interval of 0 steps like 1, and one of 90 leaves the minute
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinuteStepTest,
    testing::Values(MinuteCase{1, false, 59, 0, 58}, MinuteCase{5, true, 12, 15, 10},
                    MinuteCase{5, true, 10, 15, 5}, MinuteCase{5, true, 55, 0, 50},
                    MinuteCase{15, false, 7, 22, 52}, MinuteCase{15, true, 7, 15, 0},
                    MinuteCase{15, true, 0, 15, 45}, MinuteCase{0, false, 7, 8, 6},
                    MinuteCase{90, false, 7, 7, 7}));

}  // namespace
