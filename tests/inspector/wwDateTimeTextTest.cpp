/*
 * Checks the reading of dates, times and numbers from text, and the mapping between a caret
 * position and the date or time part it stands in. Results depend on the global FormatSettings, so
 * a test sets the short date format or separators it needs before calling, and the fixture puts
 * the old ones back. The readers return whether they succeeded and deliver the value through a
 * reference argument. Their positions count from 1, while caret positions and selections count
 * from 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "inspector/wwDateTimeText.h"

namespace {

// Runs with a chosen short date format and restores the locale settings afterwards.
class wwDateTimeTextTest : public testing::Test {
 protected:
  void TearDown() override { FormatSettings = Saved; }
  void UseDateFormat(const char* Format) { FormatSettings.ShortDateFormat = Format; }
  // Copied while the fixture object is built, so before the test body can change any setting.
  TFormatSettings Saved = FormatSettings;
};

// Epoch is the first year of the hundred-year window for two-digit years: with 1950, 49 becomes
// 2049 and 50 becomes 1950. Year, Month and Day are compared only where Reads is true.
struct DateCase {
  const char* Format;
  const char* Text;
  int Epoch;
  bool Reads;
  int Year, Month, Day;
};

TEST_F(wwDateTimeTextTest, ReadsDatesInTheLocaleOrderWithTheEpochWindow) {
  // A date without a year, such as "1/2", takes the current one, so the expected year has to be
  // computed.
  const int thisYear = CurrentYearNumber();
  // The format fixes the order of the fields and the separator: 13/1 is not swapped to make it fit
  // m/d, and "2-3-2003" is refused. A year may be left out, but not after a trailing separator.
  const DateCase cases[] = {
      {"d/m/yyyy", "1/2/03", 1950, true, 2003, 2, 1},
      {"d/m/yyyy", "1/2", 1950, true, thisYear, 2, 1},
      {"d/m/yyyy", "31/2/2003", 1950, false, 0, 0, 0},
      {"d/m/yyyy", "29/2/2004", 1950, true, 2004, 2, 29},
      {"d/m/yyyy", "1/1/49", 1950, true, 2049, 1, 1},
      {"d/m/yyyy", "1/1/50", 1950, true, 1950, 1, 1},
      {"d/m/yyyy", "1/1/99", 1950, true, 1999, 1, 1},
      {"d/m/yyyy", "1/1/29", 1930, true, 2029, 1, 1},
      {"d/m/yyyy", "1/1/30", 1930, true, 1930, 1, 1},
      {"m/d/yyyy", "2/3/2003", 1950, true, 2003, 2, 3},
      {"m/d/yyyy", "Feb/3/2003", 1950, true, 2003, 2, 3},
      {"m/d/yyyy", " 2 / 3 / 2003 ", 1950, true, 2003, 2, 3},
      {"m/d/yyyy", "2/3/", 1950, false, 0, 0, 0},
      {"m/d/yyyy", "13/1/2003", 1950, false, 0, 0, 0},
      {"m/d/yyyy", "2-3-2003", 1950, false, 0, 0, 0},
      {"yyyy/mm/dd", "2003/2/3", 1950, true, 2003, 2, 3},
  };
  for (const DateCase& c : cases) {
    UseDateFormat(c.Format);
    TDateTime date = -1;
    // ASSERT rather than EXPECT, so the value is not compared after a wrong outcome.
    ASSERT_EQ(TextToDateValueEpoch(c.Text, date, c.Epoch), c.Reads) << c.Format << " " << c.Text;
    if (c.Reads) {
      EXPECT_EQ(date, EncodeDate(c.Year, c.Month, c.Day)) << c.Format << " " << c.Text;
    }
  }
}

struct TimeCase {
  const char* Text;
  bool Reads;
  int Hour, Minute, Second;
};

TEST_F(wwDateTimeTextTest, ReadsTimesWithOrWithoutDesignators) {
  // With a designator the hour runs from 1 to 12, and 12 AM is hour 0 while 12 PM stays 12.
  // Without one it runs from 0 to 23. Minutes are required, so "10" alone is no time.
  const TimeCase cases[] = {
      {"12:00 AM", true, 0, 0, 0},    {"12:30 PM", true, 12, 30, 0}, {"1:05:09 pm", true, 13, 5, 9},
      {"13:00 PM", false, 0, 0, 0},   {"0:30 AM", false, 0, 0, 0},   {"10:15", true, 10, 15, 0},
      {"23:59:59", true, 23, 59, 59}, {"10:15:", false, 0, 0, 0},    {"24:00", false, 0, 0, 0},
      {"10", false, 0, 0, 0},
  };
  for (const TimeCase& c : cases) {
    // The reader takes its starting point from pos and may move it, so it is set again for each
    // text.
    int pos = 1;
    TDateTime time = -1;
    ASSERT_EQ(ReadTime(c.Text, pos, time), c.Reads) << c.Text;
    if (c.Reads) {
      EXPECT_EQ(time, EncodeTime(c.Hour, c.Minute, c.Second, 0)) << c.Text;
    }
  }
  // The designator comes from the settings and is matched without regard to case; 2 + 12 gives
  // hour 14.
  FormatSettings.TimePMString = "nachm.";
  int pos = 1;
  TDateTime time = 0;
  ASSERT_TRUE(ReadTime("2:00 NACHM.", pos, time));
  EXPECT_EQ(time, EncodeTime(14, 0, 0, 0));
}

TEST_F(wwDateTimeTextTest, WholeTextTests) {
  UseDateFormat("m/d/yyyy");
  // The Is tests demand that the whole text be used up, apart from trailing blanks.
  // DateTextToValue is looser and takes the date in front of " x", whereas TimeTextToValue gives 0
  // for leftover characters.
  EXPECT_TRUE(IsDateText("2/3/2003  "));
  EXPECT_FALSE(IsDateText("2/3/2003 x"));
  EXPECT_EQ(DateTextToValue("2/3/2003 x"), EncodeDate(2003, 2, 3));
  EXPECT_EQ(DateTextToValue("x"), 0);
  EXPECT_TRUE(IsTimeText("10:15 AM "));
  EXPECT_FALSE(IsTimeText("10:15 AMx"));
  EXPECT_EQ(TimeTextToValue("10:15 AMx"), 0);
  EXPECT_TRUE(IsDateTimeText("2/3/2003 10:15"));
  EXPECT_FALSE(IsDateTimeText("2/3/2003"));
  // Days are the unit, so 18 of 24 hours add 0.75. Both halves are required: a date alone yields
  // 0.
  EXPECT_EQ(DateTimeTextToValue("2/3/2003 6:00 PM"), EncodeDate(2003, 2, 3) + 0.75);
  EXPECT_EQ(DateTimeTextToValue("2/3/2003"), 0);
}

TEST_F(wwDateTimeTextTest, ReadNumberTakesAtMostFourDigits) {
  int pos = 1;
  uint16_t number = 0;
  ASSERT_TRUE(ReadNumber("12345", pos, number));
  EXPECT_EQ(number, 1234);
  // Reading stops on the unread "5", the fifth character.
  EXPECT_EQ(pos, 5);
  // Starting at 2 skips the blank. A month name counts as its number, and the position ends one
  // past the text; the two letters of "De" are too few.
  pos = 2;
  ASSERT_TRUE(ReadNumber(" dec", pos, number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(pos, 5);
  pos = 1;
  EXPECT_FALSE(ReadNumber("De", pos, number));
}

TEST_F(wwDateTimeTextTest, MonthDays) {
  // Stepping past either end wraps within the same month: back from 1 February 2004 gives 29, not
  // January's 31. 1900 is no leap year and 2000 is one, by the century rule.
  EXPECT_EQ(NextMonthDay(2004, 2, 28), 29);
  EXPECT_EQ(NextMonthDay(2003, 2, 28), 1);
  EXPECT_EQ(PrevMonthDay(2004, 2, 1), 29);
  EXPECT_EQ(PrevMonthDay(1900, 2, 1), 28);
  EXPECT_EQ(PrevMonthDay(2000, 2, 1), 29);
  // The field that comes first decides: 2 for the year, 1 for the day. "hh" contains no date field
  // and gives 0.
  EXPECT_EQ(DateFieldOrder("yy.MM.dd"), 2);
  EXPECT_EQ(DateFieldOrder("dd/mm/yy"), 1);
  EXPECT_EQ(DateFieldOrder("hh"), 0);
}

TEST_F(wwDateTimeTextTest, NumberTexts) {
  // Empty text passes as a number, here and for floats, but a lone minus does not.
  const std::pair<const char*, bool> integers[] = {{"-", false},  {"-5", true},  {"5-", false},
                                                   {"", true},    {"123", true}, {"1.0", false},
                                                   {"--5", false}};
  for (const auto& [text, ok] : integers) EXPECT_EQ(IsIntegerText(text), ok) << text;

  EXPECT_TRUE(IsFloatText(""));
  EXPECT_TRUE(IsFloatText("-1.5"));
  EXPECT_FALSE(IsFloatText("1.5x"));
  // A text longer than the reader takes is refused whole, however it ends.
  EXPECT_TRUE(IsFloatText("1" + std::string(62, '0')));
  // One digit and 62 zeros make 63 characters, the longest text accepted; this one has 64.
  EXPECT_FALSE(IsFloatText("1" + std::string(63, '0')));
  EXPECT_FALSE(IsFloatText("1" + std::string(62, '0') + "x"));
}

struct FormattedCase {
  const char* Text;
  const char* Format;
  bool Reads;
  double Value;
};

TEST_F(wwDateTimeTextTest, FormattedTextToFloatReadsDisplayFormats) {
  // The negative section of the format tells how a negative looks, so parentheses or a trailing DR
  // turn the sign. The same digits without DR stay positive.
  const FormattedCase cases[] = {
      {"(1,234.50)", "#,##0.00;(#,##0.00)", true, -1234.5},
      {"$1,234.50", "$#,##0.00;($#,##0.00)", true, 1234.5},
      {"1,234.50", "", true, 1234.5},
      {"-5", "", true, -5},
      {"- $ 5.25", "", true, -5.25},
      {"1,234.50 DR", "#,##0.00;#,##0.00 DR", true, -1234.5},
      {"1,234.50", "#,##0.00;#,##0.00 DR", true, 1234.5},
      {"abc", "", false, 0},
  };
  for (const FormattedCase& c : cases) {
    double value = 99;
    ASSERT_EQ(FormattedTextToFloat(c.Text, value, c.Format), c.Reads) << c.Text;
    if (c.Reads) {
      EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
    }
  }
  double value = 99;
  // Empty text counts as read yet leaves value alone, so a caller must give it a value beforehand.
  EXPECT_TRUE(FormattedTextToFloat("", value, ""));
  EXPECT_EQ(value, 99);

  // With the separators exchanged, "1.234,50" has to read as 1234.5.
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  ASSERT_TRUE(FormattedTextToFloat("1.234,50", value, ""));
  EXPECT_DOUBLE_EQ(value, 1234.5);
}

TEST_F(wwDateTimeTextTest, PartAtCaret) {
  UseDateFormat("m/d/yyyy");
  //                      0         1         2
  //                      012345678901234567890
  const std::string text = "12/31/2003 10:15:30 AM";
  // A caret directly behind a part still belongs to it: 2 follows "12" and is the month, 3 stands
  // before "31" and is the day.
  const std::pair<int, TwwDateTimePart> carets[] = {
      {0, dtpMonth},   {2, dtpMonth},   {3, dtpDay},   {6, dtpYear},
      {10, dtpYear},   {11, dtpHour},   {13, dtpHour}, {14, dtpMinute},
      {17, dtpSecond}, {19, dtpSecond}, {20, dtpAMPM}, {22, dtpAMPM},
  };
  for (const auto& [caret, part] : carets)
    EXPECT_EQ(DateTimePartAtCaret(caret, text, false), part) << caret;

  UseDateFormat("d/m/yyyy");
  EXPECT_EQ(DateTimePartAtCaret(0, "31/12/2003", false), dtpDay);
  EXPECT_EQ(DateTimePartAtCaret(4, "31/12/2003", false), dtpMonth);
  UseDateFormat("yyyy/m/d");
  EXPECT_EQ(DateTimePartAtCaret(0, "2003/12/31", false), dtpYear);
  EXPECT_EQ(DateTimePartAtCaret(9, "2003/12/31", false), dtpDay);

  // The last argument says the text is a time alone, so no date is looked for in front of it.
  EXPECT_EQ(DateTimePartAtCaret(4, "10:15", true), dtpMinute);
  EXPECT_EQ(TimePartAtCaret(0, "10:15"), dtpHour);
  EXPECT_EQ(TimePartAtCaret(2, "10:15"), dtpHour);
  EXPECT_EQ(TimePartAtCaret(3, "10:15"), dtpMinute);
}

TEST_F(wwDateTimeTextTest, PartSelection) {
  UseDateFormat("m/d/yyyy");
  const std::string text = "12/31/2003 10:15:30 AM";
  const struct {
    TwwDateTimePart Part;
    int Start, Length;
  } cases[] = {{dtpMonth, 0, 2},   {dtpDay, 3, 2},     {dtpYear, 6, 4}, {dtpHour, 11, 2},
               {dtpMinute, 14, 2}, {dtpSecond, 17, 2}, {dtpAMPM, 20, 2}};
  for (const auto& c : cases) {
    int start = -1, length = -1;
    // The reverse of the caret lookup: from a part to the characters that show it.
    DateTimePartSelection(c.Part, text, false, start, length);
    EXPECT_EQ(start, c.Start) << c.Part;
    EXPECT_EQ(length, c.Length) << c.Part;
  }
  int start = -1, length = -1;
  DateTimePartSelection(dtpMinute, "10:15:30", true, start, length);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(length, 2);
  // The variables still hold 3 and 2 from the call before, so the zeros show that a missing part
  // resets them.
  DateTimePartSelection(dtpHour, "no date", false, start, length);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 0);
}

}  // namespace
