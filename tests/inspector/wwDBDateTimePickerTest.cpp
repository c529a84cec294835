/*
 * Checks how a date and time picker keeps its text, its stored value and its limits in step, and
 * how it finds the fields of a display format in the shown text. A value counts days, with the
 * time of day as the fraction, so a date and a time are simply added, and several tests check that
 * changing one part spares the other. The tests drive the fixture's picker through its setters,
 * the clipboard and the selection, then compare text and value. Field positions are checked by one
 * parameterized test fed from a table of formats.
 */
#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "wwDateTimePickerFixture.h"

namespace {

// --- Value and text ------------------------------------------------------------------------

TEST_F(DateTimePickerTest, ATimePickerShowsItsTimeAndHasNoDate) {
  // 0.375 of a day is 9 hours. A time picker drops a written date altogether, so the value must
  // stay a pure fraction with no whole days in it.
  MakeTimePicker(0.375);
  EXPECT_EQ(Picker->Text(), "09:00:00");
  EXPECT_EQ(Picker->Time(), 0.375);
  Picker->SetDate(EncodeDate(2020, 5, 5));
  EXPECT_EQ(Picker->Date(), 0);
  EXPECT_EQ(Picker->CurrentValue, 0.375);
}

TEST_F(DateTimePickerTest, WritingTheSameTimeLeavesTextAndSelectionAlone) {
  MakeTimePicker(At(9, 30, 0));
  // The selected minutes show whether the text was rewritten. The written value is a whole day
  // larger, but its time is the same, so nothing may be touched.
  SelectField(2);
  Picker->SetTime(At(9, 30, 0) + 1);  // the same time of another day
  EXPECT_EQ(Selected(), "30");
}

TEST_F(DateTimePickerTest, AZeroValueShowsEmptyOrMidnightByKind) {
  MakeTimePicker(At(9, 0, 0));
  // Zero is a real time, midnight, but for a date it means that there is none.
  Picker->SetTime(0);
  EXPECT_EQ(Picker->Text(), "00:00:00");
  Picker->SetUnboundDataType(wwDTEdtDate);
  Picker->SetDisplayFormat("");
  Picker->SetDate(0);
  EXPECT_EQ(Picker->Text(), "");
}

TEST_F(DateTimePickerTest, AStoredValueBeyondTheMaximumIsKeptShownAndReported) {
  Picker->SetDisplayFormat("yyyy-mm-dd hh:nn");
  Picker->SetMaxDate(EncodeDate(2000, 1, 1));
  try {
    // StoreValue stores and shows the value first and reports it afterwards, so a caller that
    // catches the error still finds the late value in the picker.
    Picker->StoreValue(EncodeDate(2000, 1, 2) + At(10, 0, 0));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, "Date exceeds maximum of " + DateToStr(EncodeDate(2000, 1, 1)));
  }
  EXPECT_EQ(Picker->CurrentValue, EncodeDate(2000, 1, 2) + At(10, 0, 0));
  EXPECT_EQ(Picker->Text(), "2000-01-02 10:00");
  // The limit is compared by day: 23:00 on 1 January is numerically above the maximum, which is
  // midnight of that day, yet it is accepted.
  EXPECT_NO_THROW(Picker->StoreValue(EncodeDate(2000, 1, 1) + At(23, 0, 0)));
}

TEST_F(DateTimePickerTest, DateRefusesADayBeyondTheLimitsAndKeepsTheValue) {
  Picker->SetDisplayFormat("yyyy-mm-dd hh:nn");
  Picker->StoreValue(EncodeDate(1999, 12, 20) + At(10, 0, 0));
  Picker->SetMaxDate(EncodeDate(2000, 1, 1));
  // Unlike StoreValue, SetDate checks before it changes anything, so a refused day leaves the old
  // value.
  EXPECT_THROW(Picker->SetDate(EncodeDate(2000, 1, 2)), EDateTimeError);
  EXPECT_EQ(Picker->Text(), "1999-12-20 10:00");
  // Only the day is replaced. The 10:00 stored earlier stays, as the expected text shows.
  Picker->SetDate(EncodeDate(2000, 1, 1));
  EXPECT_EQ(Picker->Text(), "2000-01-01 10:00") << "a time of day on the last allowed day";
}

TEST_F(DateTimePickerTest, CrossingLimitsAreRefusedNamingTheMaximum) {
  Picker->SetMaxDate(EncodeDate(2000, 1, 1));
  try {
    // 1 February would lie above the maximum of 1 January. The message carries the maximum's date,
    // and the minimum stays at 0, its unset state.
    Picker->SetMinDate(EncodeDate(2000, 2, 1));
    FAIL() << "no error";
  } catch (const EDateTimeError& e) {
    EXPECT_EQ(e.Message, "Date is less than minimum of " + DateToStr(EncodeDate(2000, 1, 1)));
  }
  EXPECT_EQ(Picker->MinDate(), 0);
}

TEST_F(DateTimePickerTest, PasteTakesTextThatReadsAsAValueAndRefusesOther) {
  MakeTimePicker(At(9, 0, 0));
  ShowAndFocus();
  // Text that does not read as a time must leave both text and value as they were. The later paste
  // replaces the whole text instead of being inserted into it.
  Clipboard()->SetAsText("abc");
  Picker->PasteFromClipboard();
  EXPECT_EQ(Picker->Text(), "09:00:00");
  EXPECT_EQ(Picker->CurrentValue, At(9, 0, 0));
  Clipboard()->SetAsText("13:45:10");
  Picker->PasteFromClipboard();
  EXPECT_EQ(Picker->Text(), "13:45:10");
  EXPECT_EQ(Picker->CurrentValue, At(13, 45, 10));
  EXPECT_TRUE(Picker->Modified());
}

TEST_F(DateTimePickerTest, CutEmptiesATimePicker) {
  MakeTimePicker(At(9, 0, 0));
  ShowAndFocus();
  Picker->SelectAll();
  Picker->CutToClipboard();
  // The value becomes 0, but the text stays empty: cutting does not bring back the "00:00:00" that
  // SetTime(0) shows.
  EXPECT_EQ(Picker->CurrentValue, 0);
  EXPECT_EQ(Picker->Text(), "");
  EXPECT_EQ(Clipboard()->AsText(), "09:00:00");
}

TEST_F(DateTimePickerTest, EmptyingTheTextKeepsTheOtherPartOfTheValue) {
  Picker->StoreValue(EncodeDate(2021, 3, 4) + At(6, 0, 0));
  // As a date picker it gives up only the day when emptied. The 6:00, a quarter of a day, remains.
  Picker->SetText("");
  EXPECT_EQ(Picker->CurrentValue, At(6, 0, 0));
  Picker->SetUnboundDataType(wwDTEdtTime);
  Picker->CurrentValue = EncodeDate(2021, 3, 4) + At(6, 0, 0);
  // Passing through "x" makes the emptying that follows a real change of text, whatever the text
  // was before.
  Picker->SetText("x");
  Picker->SetText("");
  EXPECT_EQ(Picker->CurrentValue, EncodeDate(2021, 3, 4));
}

// --- Format and fields -------------------------------------------------------------------------

struct FieldCase {
  const char* Format;
  TwwDTEditDataType Kind;
  TDateTime Value;
  int Count;
  // Counted from 1. With 0 only the number of fields is checked.
  int Field;
  // Offset in characters from the start of the text, counted from 0.
  int Start;
  int Length;
  // The shown text from its start to the end of this field, the field included.
  const char* UpTo;
};

class FieldLayoutTest : public DateTimePickerTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldLayoutTest, FieldsLieWhereTheTextShowsThem) {
  const FieldCase& c = GetParam();
  Picker->SetUnboundDataType(c.Kind);
  Picker->SetDisplayFormat(c.Format);
  EXPECT_EQ(Picker->FieldCount(Picker->ExpandFormat()), c.Count);
  if (c.Field == 0) return;
  const TwwDTFieldLocation field = Picker->LocateField(c.Field, c.Value);
  EXPECT_EQ(field.Start, c.Start);
  EXPECT_EQ(field.Length, c.Length);
  EXPECT_EQ(field.TextUpTo, c.UpTo);
}

const TDateTime March = EncodeDate(2024, 3, 9);

// With 9:05:07, "hh:mm:ss" gives "09:05:07", so field 2 starts at 3 and is 2 long, while "h:m:s"
// gives "9:5:7" and puts field 3 at 4 with length 1. Half past midnight reads 12:30 am, so the
// hour field holds "12". A pure date format has no fields for a time picker. "March" takes 5
// characters and a space, which puts the day at 6.
INSTANTIATE_TEST_SUITE_P(
    Formats, FieldLayoutTest,
    testing::Values(FieldCase{"hh:mm:ss", wwDTEdtTime, At(9, 5, 7), 3, 2, 3, 2, "09:05"},
                    FieldCase{"h:m:s", wwDTEdtTime, At(9, 5, 7), 3, 3, 4, 1, "9:5:7"},
                    FieldCase{"hh:mm am/pm", wwDTEdtTime, At(0, 30, 0), 3, 1, 0, 2, "12"},
                    FieldCase{"hh:mm am/pm", wwDTEdtTime, At(0, 30, 0), 3, 3, 6, 2, "12:30 am"},
                    FieldCase{"mm/dd/yyyy", wwDTEdtTime, 0, 0, 0, 0, 0, ""},
                    FieldCase{"mm/dd/yyyy", wwDTEdtDate, March, 3, 3, 6, 4, "03/09/2024"},
                    FieldCase{"MMMM d, yyyy", wwDTEdtDate, March, 3, 1, 0, 5, "March"},
                    FieldCase{"MMMM d, yyyy", wwDTEdtDate, March, 3, 2, 6, 1, "March 9"}));

TEST_F(DateTimePickerTest, DatePartAndTimePartOfFormats) {
  EXPECT_FALSE(Picker->HasDatePart("hh:nn"));
  EXPECT_TRUE(Picker->HasDatePart(""));
  EXPECT_TRUE(Picker->HasDatePart("mmm yy"));
  EXPECT_FALSE(Picker->HasTimePart("dd/mm/yy"));
  // "c" stands for the short date and the long time together, so it has a time part without
  // containing a time letter.
  EXPECT_TRUE(Picker->HasTimePart("c"));
}

TEST_F(DateTimePickerTest, TheShortDateTimeFormatExpandsAndLeavesOutMidnight) {
  FormatSettings.ShortDateFormat = "M/d/yyyy";
  FormatSettings.LongTimeFormat = "h:mm:ss AMPM";
  EXPECT_EQ(Picker->ExpandFormat(), "M/d/yyyy h:mm:ss AMPM");
  Picker->StoreValue(EncodeDate(2024, 3, 9) + At(15, 4, 5));
  EXPECT_EQ(Picker->Text(), "3/9/2024 3:04:05 PM");
  // Month, day, year, hour, minute, second and AM/PM. At midnight the time is left out and three
  // fields remain, which is why the text then counts as incomplete.
  EXPECT_EQ(Picker->VisibleFieldCount(), 7);
  Picker->StoreValue(EncodeDate(2024, 3, 9));
  EXPECT_EQ(Picker->Text(), "3/9/2024");
  EXPECT_EQ(Picker->VisibleFieldCount(), 3);
  EXPECT_FALSE(Picker->IsTextComplete());
}

TEST_F(DateTimePickerTest, AReadOnlyPickerSelectsItsWholeText) {
  MakeTimePicker(At(9, 0, 0));
  Picker->SetReadOnly(true);
  SelectField(2);
  EXPECT_EQ(Selected(), "09:00:00");
}

}  // namespace
