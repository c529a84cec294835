/*
 * Checks the month calendar as a user and a program see it: setting dates and limits, clicks and
 * drags, keys, title buttons, bold days, week start, size and colours. Most tests set a value and
 * limits, act through real mouse or key input at places found by the calendar's hit test, then
 * compare the value and the number of change events. Setting a value from code does not count as a
 * change, so the counter shows what the input alone caused. Dates are numbers whose fraction is
 * the time of day, which many tests carry along to see that it survives.
 */
#include "framework/Beep.h"
#include "framework/Exceptions.h"
#include "framework/FontEngine.h"
#include "framework/Keyboard.h"
#include "wwMonthCalendarFixture.h"

namespace {

// A half is exact in binary, so dates with this time can be compared for equality.
const TDateTime Noon = 0.5;

// Setting a date outside a limit raises an error and leaves day and time as they were. The message
// is checked for the maximum, and the minimum is tried the same way.
TEST_F(MonthCalendarTest, ADateAfterTheMaximumIsRefusedAndTheValueStays) {
  SetValue(EncodeDate(2005, 3, 10) + Noon);
  Calendar->SetMaxDate(EncodeDate(2005, 3, 15));
  try {
    Calendar->SetDate(EncodeDate(2005, 3, 16));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, "Date exceeds maximum of " + DateToStr(EncodeDate(2005, 3, 15)));
  }
  EXPECT_EQ(Calendar->Date(), EncodeDate(2005, 3, 10) + Noon);
  Calendar->SetMinDate(EncodeDate(2005, 3, 1));
  EXPECT_THROW(Calendar->SetDate(EncodeDate(2005, 2, 28)), EDateTimeError);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2005, 3, 10) + Noon);
}

TEST_F(MonthCalendarTest, DateChangesTheDayOnlyAndTimeTheTimeOnly) {
  SetValue(EncodeDate(2010, 6, 1) + Noon);
  // The day is unchanged, so the 0.75 passed along must not replace noon.
  Calendar->SetDate(EncodeDate(2010, 6, 1) + 0.75);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2010, 6, 1) + Noon) << "same day, other time";
  Calendar->SetDate(EncodeDate(2010, 6, 9));
  EXPECT_EQ(Calendar->Date(), EncodeDate(2010, 6, 9) + Noon);
  // Only the fraction counts; the year 1999 is ignored. Time then gives the whole value, day
  // included.
  Calendar->SetTime(EncodeDate(1999, 1, 1) + 0.25);
  EXPECT_EQ(Calendar->Time(), EncodeDate(2010, 6, 9) + 0.25);
}

// Where SetDate raises an error, SetCalendarDate moves the date to the nearest limit.
TEST_F(MonthCalendarTest, SetCalendarDateMovesTheValueIntoTheLimits) {
  Calendar->SetMaxDate(EncodeDate(2001, 1, 31));
  Calendar->SetCalendarDate(EncodeDate(2001, 2, 20));
  EXPECT_EQ(Calendar->Date(), EncodeDate(2001, 1, 31));
  // Zero removes the maximum, which leaves only the earliest date the calendar can hold.
  Calendar->SetMaxDate(0);
  Calendar->SetCalendarDate(-10.5);
  EXPECT_EQ(Calendar->Date(), 1) << "31 December 1899";
}

TEST_F(MonthCalendarTest, CrossingLimitsAreRefused) {
  Calendar->SetMinDate(EncodeDate(2000, 5, 1));
  try {
    Calendar->SetMaxDate(EncodeDate(2000, 4, 1));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, "Date is less than minimum of " + DateToStr(EncodeDate(2000, 5, 1)));
  }
  Calendar->SetMaxDate(EncodeDate(2000, 6, 1));
  try {
    Calendar->SetMinDate(EncodeDate(2000, 7, 1));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, "Date is less than minimum of " + DateToStr(EncodeDate(2000, 6, 1)));
  }
  // The refused minimum must leave the earlier one in force.
  EXPECT_EQ(Calendar->MinDate(), EncodeDate(2000, 5, 1));
}

TEST_F(MonthCalendarTest, AClickOnADayChangesTheDayAndKeepsTheTime) {
  SetValue(EncodeDate(2012, 8, 8) + 0.3);
  Click(DayPoint(EncodeDate(2012, 8, 21)));
  EXPECT_EQ(Calendar->Date(), EncodeDate(2012, 8, 21) + 0.3);
  EXPECT_EQ(Changes, 1);
}

// August 2012 also shows the first days of September, so a day past the maximum can be clicked.
// The value goes to 31 August, and no change event is raised.
TEST_F(MonthCalendarTest, AClickOnADayBeyondTheMaximumSelectsTheMaximumSilently) {
  Calendar->SetDate(EncodeDate(2012, 8, 8));
  Calendar->SetMaxDate(EncodeDate(2012, 8, 31));
  Click(DayPoint(EncodeDate(2012, 9, 1)));  // a trailing day of the next month
  EXPECT_EQ(Calendar->Date(), EncodeDate(2012, 8, 31));
  EXPECT_EQ(Changes, 0);
}

TEST_F(MonthCalendarTest, MouseEventsCarryTheDateUnderThePointer) {
  Calendar->SetDate(EncodeDate(2012, 8, 8));
  int month = 0, day = 0, year = 0;
  Calendar->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int, int M, int D, int Y) {
    month = M, day = D, year = Y;
  };
  Click(DayPoint(EncodeDate(2012, 8, 17)));
  // Packs the three numbers into one, 2012 * 10000 + 8 * 100 + 17, so a single comparison checks
  // them all and would catch a swapped month and day.
  EXPECT_EQ(year * 10000 + month * 100 + day, 20120817);
  Click(PlacePoint(MCHT_CALENDARDAY));
  EXPECT_EQ(day, 0) << "the header is no day";
}

TEST_F(MonthCalendarTest, AnErrorOfTheMouseDownEventIsSwallowed) {
  Calendar->SetDate(EncodeDate(2012, 8, 8));
  Calendar->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int, int, int, int) {
    throw EConvertError("handler failed");
  };
  // Set by hand to see that a press clears it even when the event handler throws.
  Calendar->AfterMonthMenu = true;
  EXPECT_NO_THROW(Click(PlacePoint(MCHT_CALENDARDAY)));
  EXPECT_FALSE(Calendar->AfterMonthMenu);
}

// One key press and its result. Start and Expected are bare dates to which the test adds noon.
// Name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique.
struct KeyCase {
  const char* Name;
  TDateTime Start;
  uint16_t Key;
  TDateTime Expected;
};

class MonthCalendarKeyTest : public MonthCalendarTest,
                             public testing::WithParamInterface<KeyCase> {};

TEST_P(MonthCalendarKeyTest, KeysMoveTheValueAndAlwaysTellOfAChange) {
  const KeyCase& c = GetParam();
  SetValue(c.Start + Noon);
  // Later than every date in the table, so no case is cut short by the limit.
  Calendar->SetMaxDate(EncodeDate(2030, 1, 1));
  Key(c.Key);
  EXPECT_EQ(Calendar->Date(), c.Expected + Noon);
  EXPECT_EQ(Changes, 1);
}

// A month step keeps the day where it can and otherwise takes the month's last day: 31 January
// gives 28 February in 2023 and 29 February in 2024.
INSTANTIATE_TEST_SUITE_P(
    Keys, MonthCalendarKeyTest,
    testing::Values(
        KeyCase{"PgDnToFebruary", EncodeDate(2023, 1, 31), VK_NEXT, EncodeDate(2023, 2, 28)},
        KeyCase{"PgDnToLeapFebruary", EncodeDate(2024, 1, 31), VK_NEXT, EncodeDate(2024, 2, 29)},
        KeyCase{"PgUpOverTheYear", EncodeDate(2024, 1, 15), VK_PRIOR, EncodeDate(2023, 12, 15)},
        KeyCase{"LeftADay", EncodeDate(2024, 3, 1), VK_LEFT, EncodeDate(2024, 2, 29)},
        KeyCase{"DownAWeek", EncodeDate(2024, 3, 1), VK_DOWN, EncodeDate(2024, 3, 8)},
        KeyCase{"UpAWeek", EncodeDate(2024, 3, 1), VK_UP, EncodeDate(2024, 2, 23)}),
    [](const testing::TestParamInfo<KeyCase>& Case) { return Case.param.Name; });

// A key press raises the change event even when the maximum keeps the value where it is.
TEST_F(MonthCalendarTest, RightAtTheMaximumStaysButStillTellsOfAChange) {
  Calendar->SetMaxDate(EncodeDate(2024, 3, 10));
  Calendar->SetDate(EncodeDate(2024, 3, 10));
  Key(VK_RIGHT);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2024, 3, 10));
  EXPECT_EQ(Changes, 1);
  Key(VK_NEXT);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2024, 3, 10)) << "a month on stops at the maximum";
}

class MultiSelectCalendarTest : public MonthCalendarTest {
 protected:
  // The base set-up must come first, because it makes the form and the calendar used here.
  void SetUp() override {
    MonthCalendarTest::SetUp();
    Calendar->SetOptions({mdoDayState, mdoMultiSelect});
    Calendar->SetDate(EncodeDate(2024, 5, 10));
  }
};

// With three days selected there is no single day to move by a month, so both keys leave the value
// alone and raise no event.
TEST_F(MultiSelectCalendarTest, PageKeysDoNothingOnARangeOfSeveralDays) {
  ASSERT_TRUE(Calendar->SetSelectionRange(EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 12)));
  Key(VK_NEXT);
  Key(VK_PRIOR);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2024, 5, 10));
  EXPECT_EQ(Changes, 0);
}

// The value anchors the range and the other end moves. With the value on the 10th, Right takes the
// end from the 12th to the 13th; with the value on the 13th, it takes the start from the 10th to
// the 11th.
TEST_F(MultiSelectCalendarTest, ShiftArrowsMoveTheRangeEndAwayFromTheValue) {
  ASSERT_TRUE(Calendar->SetSelectionRange(EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 12)));
  Key(VK_RIGHT, {ssShift});
  EXPECT_EQ(Calendar->RangeStart(), EncodeDate(2024, 5, 10));
  EXPECT_EQ(Calendar->RangeEnd(), EncodeDate(2024, 5, 13));
  Calendar->SetDate(EncodeDate(2024, 5, 13));  // the value at the range's end
  ASSERT_TRUE(Calendar->SetSelectionRange(EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 13)));
  Key(VK_RIGHT, {ssShift});
  EXPECT_EQ(Calendar->RangeStart(), EncodeDate(2024, 5, 11));
  EXPECT_EQ(Calendar->RangeEnd(), EncodeDate(2024, 5, 13));
}

TEST_F(MultiSelectCalendarTest, DraggingOverDaysTellsOfTheRangeOnRelease) {
  // Both points are found before the press, so that scanning does not come in the middle of the
  // drag.
  const TPoint from = DayPoint(EncodeDate(2024, 5, 14));
  const TPoint to = DayPoint(EncodeDate(2024, 5, 16));
  TestInput::MousePress(Calendar, mbLeft, from.X, from.Y);
  // Drops any event from the press itself, leaving only those of the move and the release.
  Changes = 0;
  TestInput::MouseMove(Calendar, to.X, to.Y, {ssLeft});
  EXPECT_EQ(Changes, 0);
  TestInput::MouseRelease(Calendar, mbLeft, to.X, to.Y);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Calendar->RangeStart(), EncodeDate(2024, 5, 14));
  EXPECT_EQ(Calendar->RangeEnd(), EncodeDate(2024, 5, 16));
}

// A month back from 20 March would be 20 February, before the minimum, so the value stops at 10
// March with a beep and one change. The way forward is free and gives 10 April. At the far end,
// December 9999 has no next month: the value stays and only the beep comes.
TEST_F(MonthCalendarTest, TheTitleButtonsStopAtTheLimitsWithABeep) {
  Calendar->SetMinDate(EncodeDate(2020, 3, 10));
  Calendar->SetDate(EncodeDate(2020, 3, 20));
  int beeps = BeepCount();
  Click(PlacePoint(MCHT_TITLEBTNPREV));
  EXPECT_EQ(Calendar->Date(), EncodeDate(2020, 3, 10));
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Changes, 1);
  Click(PlacePoint(MCHT_TITLEBTNNEXT));
  EXPECT_EQ(Calendar->Date(), EncodeDate(2020, 4, 10));

  Calendar->SetMinDate(0);
  Calendar->SetDate(EncodeDate(9999, 12, 5));
  beeps = BeepCount();
  Click(PlacePoint(MCHT_TITLEBTNNEXT));
  EXPECT_EQ(Calendar->Date(), EncodeDate(9999, 12, 5));
  EXPECT_EQ(BeepCount(), beeps + 1);
}

// The ink of a day's number: bold numbers have more.
int InkAround(TwwMonthCalendar* Calendar, TPoint P) {
  // Counts the pixels of exactly the text colour in a box 17 wide and 11 high around the point.
  // Blended edge pixels do not count, so results mean something only when compared for the same
  // day.
  auto pixels = TestInput::Grab(Calendar);
  int ink = 0;
  for (int y = P.Y - 5; y <= P.Y + 5; ++y)
    for (int x = P.X - 8; x <= P.X + 8; ++x)
      if (pixels->Canvas()->Pixels(x, y) == ColorToRGB(clWindowText)) ++ink;
  return ink;
}

TEST_F(MonthCalendarTest, DaysTheBoldDayEventAcceptsAreBold) {
  Calendar->SetDate(EncodeDate(2024, 5, 10));
  const TPoint sunday = DayPoint(EncodeDate(2024, 5, 12));
  const TPoint monday = DayPoint(EncodeDate(2024, 5, 13));
  // Measured before the event is set, as the base for both comparisons.
  const int plainSunday = InkAround(Calendar, sunday), plainMonday = InkAround(Calendar, monday);
  Calendar->OnCalcBoldDay = [](TObject*, TDate ADate, int, int, int, bool& Accept) {
    // DayOfWeek counts from Sunday as 1. Monday is compared as well, to show that the event
    // decides for each day and does not turn the whole month bold.
    Accept = DayOfWeek(ADate) == 1;
  };
  Calendar->SetOptions({mdoDayState});  // a new window asks again
  EXPECT_GT(InkAround(Calendar, sunday), plainSunday);
  EXPECT_EQ(InkAround(Calendar, monday), plainMonday);
}

// Compares columns by their X. With Sunday first, the 12th stands left of both Saturday the 11th
// and Monday the 13th; with Monday first it moves to the last column, right of Saturday.
TEST_F(MonthCalendarTest, WeeksStartOnTheChosenDayOrTheLocales) {
  Calendar->SetDate(EncodeDate(2024, 5, 10));
  const TDateTime saturday = EncodeDate(2024, 5, 11), sunday = EncodeDate(2024, 5, 12),
                  monday = EncodeDate(2024, 5, 13);
  FormatSettings.FirstDayOfWeek = 6;  // a locale whose week starts on Sunday
  Calendar->SetFirstDayOfWeek(wwdowLocaleDefault);
  Scan();
  EXPECT_LT(Days[sunday].X, Days[monday].X);
  EXPECT_LT(Days[sunday].X, Days[saturday].X);
  Calendar->SetFirstDayOfWeek(wwdowMonday);
  // The stored points belong to the old layout and must be found again.
  Scan();
  EXPECT_GT(Days[sunday].X, Days[saturday].X);
  EXPECT_LT(Days[monday].X, Days[sunday].X);
}

// The fixture asks for a height of 10, so the minimum applies from the start. A smaller height is
// raised to it, while a larger one is kept.
TEST_F(MonthCalendarTest, TheSizeIsNeverBelowTheMinimum) {
  TRect minimum;
  ASSERT_NE(Calendar->Perform(MCM_GETMINREQRECT, 0, reinterpret_cast<intptr_t>(&minimum)), 0);
  EXPECT_EQ(Calendar->Height(), minimum.Bottom) << "made at its minimum height";
  Calendar->SetHeight(20);
  EXPECT_EQ(Calendar->Height(), minimum.Bottom);
  Calendar->SetHeight(minimum.Bottom + 40);
  EXPECT_EQ(Calendar->Height(), minimum.Bottom + 40);
  Calendar->Font()->SetHeight(-20);
  // The minimum depends on the font, so it is asked for again after the change.
  ASSERT_NE(Calendar->Perform(MCM_GETMINREQRECT, 0, reinterpret_cast<intptr_t>(&minimum)), 0);
  EXPECT_EQ(Calendar->Width(), minimum.Right) << "a larger font grows the calendar";
}

TEST_F(MonthCalendarTest, ColoursAreCopiedFromColoursOnlyAndShown) {
  try {
    Calendar->SetCalColors(nullptr);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a nil to a TwwDateTimeColors");
  }
  TwwDateTimeColors colors(nullptr);
  colors.SetTitleBackColor(clRed);
  // Copies the values into the calendar's own colours object, which is why the next change goes
  // through CalColors and not through the local object.
  Calendar->SetCalColors(&colors);
  EXPECT_EQ(Calendar->CalColors()->TitleBackColor(), clRed);
  Calendar->CalColors()->SetTitleBackColor(clLime);
  const TPoint title = PlacePoint(MCHT_TITLEBK);
  // PlacePoint gives the first point found from the top left, which may lie on the edge of the
  // title, so the colour is read two pixels further in.
  EXPECT_EQ(TestInput::Grab(Calendar)->Canvas()->Pixels(title.X + 2, title.Y + 2), clLime);
}

}  // namespace
