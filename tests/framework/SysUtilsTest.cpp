/*
 * Checks the conversion helpers with fixed inputs and results: letter case, trimming, integers,
 * floats, dates, date formats and file names. Tables of cases carry the inputs where many variants
 * share one check, and the failing text is printed with the result. The float and date format
 * cases change the global FormatSettings, which the conversions read, so they must put it back
 * before they end or later cases would see other separators.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

namespace {

TEST(SysUtilsTest, CaseMappings) {
  EXPECT_EQ(UpperCase("abc é"), "ABC é");  // ASCII only
  EXPECT_EQ(AnsiUpperCase("enable ümlaut é"), "ENABLE ÜMLAUT É");
  EXPECT_EQ(AnsiLowerCase("ÀB"), "àb");
  EXPECT_TRUE(SameText("Enable", "eNABLE"));
  EXPECT_FALSE(SameText("é", "É"));
  EXPECT_TRUE(AnsiSameText("é", "É"));
  // By byte value "a" (97) comes after "B" (66), so a negative result shows that case is ignored.
  EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
}

TEST(SysUtilsTest, TrimRemovesBlanksAndControls) {
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtilsTest, IntegerConversions) {
  struct Case {
    const char* text;
    bool valid;
    int value;
  };
  // Hexadecimal may fill all 32 bits, so $FFFFFFFF becomes -1, while decimal 2147483648 is one too
  // large and refused. Blanks are accepted before the number but not after it.
  const std::vector<Case> cases = {
      {"42", true, 42},
      {"  -7", true, -7},
      {"+3", true, 3},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"1 ", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    // No valid case has the value -99, so a default can't be mistaken for a converted number.
    EXPECT_EQ(StrToIntDef(c.text, -99), c.valid ? c.value : -99) << c.text;
    if (!c.valid) {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << c.text;
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'" + std::string(c.text) + "' is not a valid integer value");
      }
    }
  }
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0xC0DCC0, 6), "C0DCC0");
}

TEST(SysUtilsTest, FloatConversionsFollowTheDecimalSeparator) {
  EXPECT_EQ(FloatToStr(128), "128");
  EXPECT_EQ(FloatToStr(2.5), "2.5");
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStr(-1e-5), "-1E-5");
  EXPECT_DOUBLE_EQ(StrToFloat(" 2.5 "), 2.5);
  EXPECT_THROW(StrToFloat("2,5"), EConvertError);
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
  EXPECT_THROW(StrToFloat("2.5"), EConvertError);
  // A failed EXPECT does not leave the test, so this line is still reached; an ASSERT above it
  // could skip the reset.
  FormatSettings.DecimalSeparator = '.';
}

TEST(SysUtilsTest, DatesCountDaysFrom1899) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  // Day 0 is 1899-12-30, so the 31st is 1 and New Year's Day is 2.
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // Before 1899-12-30 the whole days count down and the fraction still runs forward.
  for (TDateTime d : {EncodeDate(1, 1, 1), EncodeDate(1899, 12, 29), EncodeDate(1999, 12, 31),
                      EncodeDate(2024, 3, 1), EncodeDate(9999, 12, 31)}) {
    int y, m, day;
    // 18:00 on 1899-12-29, which is day -1, is written -1.75, so below zero the fraction is
    // subtracted to stay within the same day.
    DecodeDate(d < 0 ? d - 0.75 : d + 0.75, y, m, day);
    EXPECT_EQ(EncodeDate(y, m, day), d);
  }
  int h, n, s, ms;
  // The sum is a double and holds the time only approximately; decoding has to round to the
  // nearest millisecond, as cutting off could give 998.
  DecodeTime(EncodeDate(2020, 5, 6) + EncodeTime(23, 59, 58, 999), h, n, s, ms);
  EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{23, 59, 58, 999}));
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 7)), 1);  // a Sunday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 13)), 7);
  EXPECT_NEAR(Now(), EncodeDate(2024, 1, 1), 365.0 * 50);
}

TEST(SysUtilsTest, FormatDateTimeLetters) {
  const TDateTime t = EncodeDate(2009, 3, 7) + EncodeTime(14, 5, 9, 45);
  struct Case {
    const char* format;
    const char* expected;
  };
  // The letter m means minutes after an hour and the month elsewhere, so "d.m.yy h:mm" uses both.
  // A marker such as AM/PM turns hour 14 into 2 even though it stands behind the hour. Quoted text
  // is copied as it is.
  const std::vector<Case> cases = {
      {"mm/dd/yyyy hh:nn:ss.zzz", "03/07/2009 14:05:09.045"},
      {"d.m.yy h:mm", "7.3.09 14:05"},
      {"ddd dddd mmm mmmm", "Sat Saturday Mar March"},
      {"hh:nn AM/PM", "02:05 PM"},
      {"h a/p", "2 p"},
      {"h ampm", "2 PM"},
      {"'at' hh \"o'clock\"", "at 14 o'clock"},
      {"c", "3/7/2009 2:05:09 PM"},
      {"ddddd t", "3/7/2009 2:05 PM"},
      {"HH:NN:SS", "14:05:09"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.expected) << c.format;
  // On the twelve-hour clock hour 0 is written as 12.
  EXPECT_EQ(FormatDateTime("h AM/PM", EncodeTime(0, 30, 0, 0)), "12 AM");
  // A value without a time part is written as the date alone.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2009, 3, 7)), "3/7/2009");

  FormatSettings.DateSeparator = '.';
  FormatSettings.TimeSeparator = '-';
  // The slash and colon in a format stand for the current separators and are not copied literally.
  EXPECT_EQ(FormatDateTime("mm/dd hh:nn", t), "03.07 14-05");
  FormatSettings = TFormatSettings();
}

TEST(SysUtilsTest, FileNames) {
  EXPECT_EQ(ExtractFilePath("/home/u/pic.bmp"), "/home/u/");
  EXPECT_EQ(ExtractFileName("/home/u/pic.bmp"), "pic.bmp");
  // Only the last dot of the file name counts; the next check shows that a dot in a folder name
  // does not.
  EXPECT_EQ(ExtractFileExt("/home/u.d/pic.tar.gz"), ".gz");
  EXPECT_EQ(ExtractFileExt("/home/u.d/pic"), "");
  EXPECT_EQ(ChangeFileExt("/a.b/pic.jpg", ".png"), "/a.b/pic.png");
  EXPECT_EQ(ChangeFileExt("/a.b/pic", ".png"), "/a.b/pic.png");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/"), "/tmp/");

  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "sysutils_test.txt";
  // The stream is a temporary destroyed at the end of this statement, so the file is written and
  // closed before the checks.
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_FALSE(DirectoryExists(file));
  std::remove(file.c_str());
  EXPECT_FALSE(FileExists(file));
}

}  // namespace
