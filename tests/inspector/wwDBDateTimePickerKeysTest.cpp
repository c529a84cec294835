/*
 * Checks how a date-time picker answers keys, digits and clicks in its text, one field at a time.
 * Fields are numbered from 1 in the order of the display format. A typical test sets a format and
 * value, selects a field, sends keys and compares the text, value or selection; tables of cases
 * feed the stepping and typing tests. The last tests put the picker inside a grid that passes for
 * the option inspector, where the selection and Ctrl decide which of the two handles an arrow key.
 */
#include <vector>

#include "framework/Beep.h"
#include "framework/Grids.h"
#include "wwDateTimePickerFixture.h"

namespace {

// --- Stepping and moving between fields ---------------------------------------------------------

struct StepCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* Name;
  int Field;
  uint16_t Key;
  // The whole text expected after the key, so a change in a neighbouring field fails the case too.
  const char* Text;
};

class TimeStepTest : public DateTimePickerTest, public testing::WithParamInterface<StepCase> {};

// "hh:mm:ss" showing 23:59:58: fields wrap without carrying into the next.
TEST_P(TimeStepTest, KeysStepTheSelectedFieldOnly) {
  const StepCase& c = GetParam();
  MakeTimePicker(At(23, 59, 58));
  SelectField(c.Field);
  Key(c.Key);
  EXPECT_EQ(Picker->Text(), c.Text);
  // Stepping leaves the field selected, and Right on the last field or Left on the first does not
  // wrap round to the other end.
  EXPECT_EQ(Picker->FieldIndex, c.Field);
}

// HourUp and HourHome expect the same text by different ways: one wraps from 23 to 00, the other
// goes straight to the lowest hour.
INSTANTIATE_TEST_SUITE_P(Keys, TimeStepTest,
                         testing::Values(StepCase{"HourUp", 1, VK_UP, "00:59:58"},
                                         StepCase{"MinuteUp", 2, VK_UP, "23:00:58"},
                                         StepCase{"SecondUp", 3, VK_UP, "23:59:59"},
                                         StepCase{"SecondEnd", 3, VK_END, "23:59:59"},
                                         StepCase{"SecondHome", 3, VK_HOME, "23:59:00"},
                                         StepCase{"HourHome", 1, VK_HOME, "00:59:58"},
                                         StepCase{"PlusIsUp", 1, VK_ADD, "00:59:58"},
                                         StepCase{"MinusIsDown", 1, VK_SUBTRACT, "22:59:58"},
                                         StepCase{"RightStopsAtTheLast", 3, VK_RIGHT, "23:59:58"},
                                         StepCase{"LeftStopsAtTheFirst", 1, VK_LEFT, "23:59:58"}),
                         [](const testing::TestParamInfo<StepCase>& Case) {
                           return Case.param.Name;
                         });

TEST_F(DateTimePickerTest, DownFromMidnightHourWrapsToTheLastHour) {
  MakeTimePicker(At(0, 10, 0));
  SelectField(1);
  Key(VK_DOWN);
  EXPECT_EQ(Picker->Text(), "23:10:00");
  EXPECT_EQ(Picker->Time(), At(23, 10, 0)) << "no change of day";
}

TEST_F(DateTimePickerTest, MinutesStepByTheInterval) {
  MakeTimePicker(At(10, 7, 0));
  Picker->Interval()->MinutesInterval = 15;
  SelectField(2);
  Key(VK_UP);
  EXPECT_EQ(Picker->Text(), "10:22:00");
  // With rounding the step lands on a multiple of the interval: down from 7 gives 0, whereas the
  // plain step above added 15 to 7 and gave 22.
  Picker->Interval()->RoundMinutes = true;
  Picker->SetTime(At(10, 7, 0));
  Key(VK_DOWN);
  EXPECT_EQ(Picker->Text(), "10:00:00");
  // From 0 the minutes wrap to 45, the highest multiple of 15 in the hour, and the hour stays 10.
  Key(VK_DOWN);
  EXPECT_EQ(Picker->Text(), "10:45:00");
}

TEST_F(DateTimePickerTest, RightAndLeftMoveBetweenFields) {
  MakeTimePicker(At(9, 30, 0));
  SelectField(1);
  Key(VK_RIGHT);
  EXPECT_EQ(Selected(), "30");
  Key(VK_RIGHT);
  EXPECT_EQ(Selected(), "00");
  Key(VK_LEFT);
  EXPECT_EQ(Picker->FieldIndex, 2);
}

TEST_F(DateTimePickerTest, DeleteEmptiesThePickerAndADigitStartsFromMidnight) {
  MakeTimePicker(At(9, 30, 0));
  SelectField(2);
  // Delete clears the whole value although only the minutes are selected.
  Key(VK_DELETE);
  EXPECT_EQ(Picker->Text(), "");
  EXPECT_EQ(Picker->CurrentValue, 0);
  // No hour has 7 as its first of two digits, so 07 is complete at once; the other fields start at
  // zero.
  Type("7");
  EXPECT_EQ(Picker->Text(), "07:00:00");
  EXPECT_EQ(Selected(), "00") << "the hour completed, the minutes are next";
}

TEST_F(DateTimePickerTest, AClickSelectsTheFieldUnderThePointer) {
  MakeTimePicker(At(9, 30, 15));
  ShowAndFocus();
  TCanvas measure;
  // The width must be measured in the picker's own font, or the click could land in another field.
  measure.Font()->Assign(Picker->Font());
  const int x = measure.TextWidth("09:30:") + 3;  // beyond the minutes
  TestInput::MouseClick(Picker, x, Picker->ClientHeight() / 2);
  EXPECT_EQ(Picker->FieldIndex, 3);
  EXPECT_EQ(Selected(), "15");
}

struct DateStepCase {
  const char* Name;
  const char* Format;
  TDateTime Value;
  int Field;
  uint16_t Key;
  // Compared as a date rather than as text, so one check serves formats with and without a day
  // name.
  TDateTime Expected;
};

class DateStepTest : public DateTimePickerTest, public testing::WithParamInterface<DateStepCase> {};

TEST_P(DateStepTest, DateFieldsStepWithinTheirUnit) {
  const DateStepCase& c = GetParam();
  // Only the year case comes near this limit: a year down from 1 May 2000 would pass it, so the
  // date stops at 1 March 2000.
  Picker->SetMinDate(EncodeDate(2000, 3, 1));
  MakeDatePicker(c.Format, c.Value);
  SelectField(c.Field);
  Key(c.Key);
  EXPECT_EQ(Picker->Date(), c.Expected);
}

// 11 May 2024 is a Saturday, and a step up gives Sunday 5 May, not 12 May: the day name turns
// within a week that runs from Sunday to Saturday.
INSTANTIATE_TEST_SUITE_P(
    Keys, DateStepTest,
    testing::Values(DateStepCase{"DayWrapsInTheMonth", "mm/dd/yyyy", EncodeDate(2024, 1, 31), 2,
                                 VK_UP, EncodeDate(2024, 1, 1)},
                    DateStepCase{"MonthWrapsInTheYear", "mm/dd/yyyy", EncodeDate(2024, 12, 5), 1,
                                 VK_UP, EncodeDate(2024, 1, 5)},
                    DateStepCase{"YearStopsAtTheMinimum", "mm/dd/yyyy", EncodeDate(2000, 5, 1), 3,
                                 VK_DOWN, EncodeDate(2000, 3, 1)},
                    DateStepCase{"MonthEndKeepsTheDayThatFits", "mm/dd/yyyy",
                                 EncodeDate(2023, 5, 31), 1, VK_END, EncodeDate(2023, 12, 31)},
                    DateStepCase{"DayNameStaysInTheWeek", "ddd mm/dd/yyyy", EncodeDate(2024, 5, 11),
                                 1, VK_UP, EncodeDate(2024, 5, 5)}),
    [](const testing::TestParamInfo<DateStepCase>& Case) { return Case.param.Name; });

// --- Typing --------------------------------------------------------------------------------------

struct TypingCase {
  const char* Name;
  const char* Typed;
  const char* Text;
  // The text selected afterwards. It is empty while a field waits for its second digit, and also
  // once the last field has been filled.
  const char* Selection;
};

class TimeTypingTest : public DateTimePickerTest, public testing::WithParamInterface<TypingCase> {};

// "hh:mm:ss" showing 09:30:00 with the hour selected.
TEST_P(TimeTypingTest, DigitsFillTheFieldAndMoveOn) {
  const TypingCase& c = GetParam();
  MakeTimePicker(At(9, 30, 0));
  SelectField(1);
  Type(c.Typed);
  EXPECT_EQ(Picker->Text(), c.Text);
  EXPECT_EQ(Selected(), c.Selection);
}

// In "236" the 2 waits, the 3 completes hour 23 and moves on, and the 6 becomes 06 because no
// minute starts with 6. In "235" the 5 could still begin 50 to 59, so it stands alone and waits.
INSTANTIATE_TEST_SUITE_P(
    Digits, TimeTypingTest,
    testing::Values(TypingCase{"OneDigitWaits", "1", "1:30:00", ""},
                    TypingCase{"TwoDigitsComplete", "15", "15:30:00", "30"},
                    TypingCase{"ADigitThatCannotStartTwoCompletes", "3", "03:30:00", "30"},
                    TypingCase{"MinutesToo", "236", "23:06:00", "00"},
                    TypingCase{"MinutesWaitForASecondDigit", "235", "23:5:00", ""},
                    TypingCase{"ZeroZeroMinutes", "2300", "23:00:00", "00"},
                    TypingCase{"TheLastFieldFilledLeavesNothingToTypeOver", "23007", "23:00:07",
                               ""},
                    TypingCase{"DigitsPastTheLastFieldAreRefused", "2300715", "23:00:07", ""}),
    [](const testing::TestParamInfo<TypingCase>& Case) { return Case.param.Name; });

// The digits fill the fields from the one chosen; past the last one they beep and leave what
// was typed, until a field is chosen again.
TEST_F(DateTimePickerTest, DigitsPastTheLastFieldBeepUntilAFieldIsChosenAgain) {
  MakeTimePicker(At(9, 30, 0));
  SelectField(3);
  Type("10");
  const int beeps = BeepCount();
  // Both digits are refused, one beep each, because filling the seconds with 10 left no field to
  // type into.
  Type("30");
  EXPECT_EQ(BeepCount(), beeps + 2);
  EXPECT_EQ(Picker->Text(), "09:30:10");
  SelectField(3);
  Type("30");
  EXPECT_EQ(Picker->Text(), "09:30:30");
}

TEST_F(DateTimePickerTest, ARefusedDigitBeepsAndKeepsTheFirst) {
  MakeTimePicker(At(9, 30, 0));
  SelectField(1);
  Type("2");
  const int beeps = BeepCount();
  // 25 is no hour, so the 5 is dropped; the 2 stays with the caret behind it, and the 3 typed next
  // can still make 23.
  Type("5");
  EXPECT_EQ(BeepCount(), beeps + 1);
  EXPECT_EQ(Picker->Text(), "2:30:00");
  EXPECT_EQ(Picker->SelStart(), 1);
  Type("3");
  EXPECT_EQ(Picker->Text(), "23:30:00");
}

TEST_F(DateTimePickerTest, LeavingAFieldOrReadingTheTimeCompletesItsDigit) {
  MakeTimePicker(At(9, 30, 0));
  SelectField(1);
  Type("2");
  Key(VK_RIGHT);
  EXPECT_EQ(Picker->Text(), "02:30:00");
  EXPECT_EQ(Selected(), "30");
  // Setting the index is followed by SelectField, which selects that field's text for the digit to
  // replace.
  Picker->FieldIndex = 1;
  Picker->SelectField();
  Type("1");
  // Reading the time is what completes the waiting 1 to 01, so this check has to come before the
  // one on the text.
  EXPECT_EQ(Picker->Time(), At(1, 30, 0));
  EXPECT_EQ(Picker->Text(), "01:30:00");
}

TEST_F(DateTimePickerTest, TwelveHourClockTyping) {
  Picker->SetUnboundDataType(wwDTEdtTime);
  Picker->SetDisplayFormat("hh:mm am/pm");
  Picker->SetTime(At(15, 0, 0));
  SelectField(1);
  // A typed hour keeps the half of the day already shown: 11 typed at 3 pm means 23:00.
  Type("11");
  EXPECT_EQ(Picker->Text(), "11:00 pm");
  Picker->FieldIndex = 1;
  Picker->SelectField();
  Type("12");
  EXPECT_EQ(Picker->Text(), "12:00 pm");
  Picker->SetTime(At(3, 0, 0));
  Picker->FieldIndex = 1;
  Picker->SelectField();
  // In the morning half 12 stands for hour 0, while the same digits typed in the afternoon above
  // gave noon.
  Type("12");
  EXPECT_EQ(Picker->Time(), At(0, 0, 0) + 0);
  EXPECT_EQ(Picker->Text(), "12:00 am");
}

TEST_F(DateTimePickerTest, DaysTypedCheckTheMonthOrMoveItWhenTheDayComesFirst) {
  MakeDatePicker("M/d/yyyy", EncodeDate(2024, 3, 5));
  SelectField(2);
  Type("31");
  EXPECT_EQ(Picker->Date(), EncodeDate(2024, 3, 31));
  Picker->SetDate(EncodeDate(2024, 4, 5));
  SelectField(2);
  Type("31");
  // CurrentValue still holds the 5th while the text shows the waiting 3; reading it does not
  // complete the digit, as the next check shows.
  EXPECT_EQ(Picker->CurrentValue, EncodeDate(2024, 4, 5)) << "April has no 31st";
  EXPECT_EQ(Picker->Text(), "4/3/2024") << "the first digit still waits";
}

TEST_F(DateTimePickerTest, ADayTypedBeforeTheMonthFindsAMonthThatHasIt) {
  MakeDatePicker("d/M/yyyy", EncodeDate(2024, 4, 5));
  SelectField(1);
  // April has no 31st, but with the day typed first the month gives way and becomes January
  // instead of the digit being refused.
  Type("31");
  EXPECT_EQ(Picker->Date(), EncodeDate(2024, 1, 31));
}

TEST_F(DateTimePickerTest, TwoDigitYearsFallInTheEpochsCentury) {
  MakeDatePicker("mm/dd/yy", EncodeDate(2024, 3, 5));
  SelectField(3);
  // 49 and 50 stand on either side of the turn: the first falls in 2049, the second in 1950.
  Type("49");
  EXPECT_EQ(Picker->Date(), EncodeDate(2049, 3, 5));
  SelectField(3);
  Type("50");
  EXPECT_EQ(Picker->Date(), EncodeDate(1950, 3, 5));
}

// --- Keys shared with the option inspector
// --------------------------------------------------------

// A grid named as the option inspector, recording the keys that reach it.
class TInspectorStandIn : public TCustomGrid {
 public:
  using TCustomGrid::TCustomGrid;
  // Reports the inspector's class name with the grid's class as parent, so code that looks a
  // control up by class name takes this grid for the inspector.
  static const TClassInfo* StaticClassInfo() {
    static const TClassInfo info{"TwwDataInspector", TCustomGrid::StaticClassInfo()};
    return &info;
  }
  const TClassInfo* ClassInfo() const override { return StaticClassInfo(); }
  std::vector<uint16_t> Keys;

 protected:
  // Only records the key and does not call the inherited handler, so the grid itself does not act
  // on it.
  void KeyDown(uint16_t& Key, TShiftState Shift) override { Keys.push_back(Key); }
};

class PickerInInspectorTest : public DateTimePickerTest {
 protected:
  void SetUp() override {
    DateTimePickerTest::SetUp();
    Inspector = new TInspectorStandIn(Form);
    Inspector->SetParent(Form);
    Inspector->SetBounds(10, 60, 250, 120);
    Picker->SetParent(Inspector);
    Picker->SetBorderStyle(bsNone);
    MakeTimePicker(At(9, 30, 0));
    // Gaining the focus selects the whole text, the state in which arrows belong to the inspector.
    ShowAndFocus();
  }
  TInspectorStandIn* Inspector = nullptr;
};

TEST_F(PickerInInspectorTest, ArrowsGoToTheInspectorWhileTheWholeTextIsSelected) {
  ASSERT_EQ(Selected(), "09:30:00");
  Key(VK_DOWN);
  EXPECT_EQ(Inspector->Keys, std::vector<uint16_t>{VK_DOWN});
  // The arrow went to the grid alone; the picker did not step as well.
  EXPECT_EQ(Picker->CurrentValue, At(9, 30, 0));
}

TEST_F(PickerInInspectorTest, AfterAFieldIsChosenArrowsStepIt) {
  // Choosing a field narrows the selection from the whole text to the minutes, and plain arrows
  // then belong to the picker.
  Picker->FieldIndex = 2;
  Picker->SelectField();
  Key(VK_UP);
  EXPECT_EQ(Picker->Text(), "09:31:00");
  Key(VK_RIGHT, {ssCtrl});
  EXPECT_TRUE(Picker->Focused()) << "the inspector's own handling sees Ctrl+Right";
  Key(VK_UP, {ssCtrl});
  // The plain Up is missing from the list because the picker used it; only the two keys with Ctrl
  // reached the grid.
  EXPECT_EQ(Inspector->Keys, (std::vector<uint16_t>{VK_RIGHT, VK_UP}));
  EXPECT_TRUE(Inspector->Focused()) << "Ctrl+Up goes to the grid";
}

}  // namespace
