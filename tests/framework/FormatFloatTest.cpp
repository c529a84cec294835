/*
 * Checks FormatFloat against a table of format strings, values and expected texts, then again with
 * the separators in the global FormatSettings swapped.
 */
#include <gtest/gtest.h>

#include "framework/SysUtils.h"

namespace {

struct FormatCase {
  const char* Format;
  double Value;
  const char* Text;
};

TEST(FormatFloatTest, DisplayFormats) {
  // Halves round away from zero: under "0", 2.5 gives "3" and -2.5 gives "-3".
  const FormatCase cases[] = {
      {"#,##0.00", 1234.5, "1,234.50"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
      {"$#,##0.00;($#,##0.00)", 1234.5, "$1,234.50"},
      {"0.00;-0.00;\"zero\"", 0, "zero"},
      {"#.##", 2.5, "2.5"},
      {"#.##", 2, "2"},
      {"000", 7, "007"},
      {"00", 12345, "12345"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"000-000", 123456, "123-456"},
      {"0.0 'kg'", 12.34, "12.3 kg"},
      {"", 2.5, "2.5"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Text) << c.Format << " " << c.Value;
}

TEST(FormatFloatTest, UsesTheLocaleSeparators) {
  // FormatSettings is shared by the whole program, so it is put back for later tests.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
  FormatSettings = saved;
}

}  // namespace
