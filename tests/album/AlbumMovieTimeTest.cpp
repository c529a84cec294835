/*
 * Checks the text MovieTimeText makes of a value under the different media time formats.
 */
#include "album/AlbumMovieTime.h"

#include <gtest/gtest.h>

namespace {

// Packed formats keep their first field in the lowest byte: 0x030201 reads 1, 2, 3. Milliseconds
// split up as 3723004 = 3600000 + 120000 + 3000 + 4.
TEST(AlbumMovieTimeTest, TheTimeFormatDecidesTheLabelsText) {
  const struct {
    TMPTimeFormats Format;
    int Value;
    const char* Text;
  } cases[] = {
      {tfMilliseconds, 3723004, "01:02:03.004"},
      {tfMilliseconds, 0, "00:00:00.000"},
      {tfHMS, 0x030201, "01:02:03"},
      {tfHMS, 0x3D3C3B, "59:00:01"},  // each field modulo 60
      {tfMSF, 0x030201, "0001-02:03"},
      {tfFrames, 42, "42"},
      {tfBytes, 1234, "00001234"},
      {tfSamples, 7, "00000007"},
      {tfTMSF, 0x04030201, "001-004-02:03"},
      {tfSMPTE24, 5, ""},
      {tfSMPTE25, 5, ""},
      {tfSMPTE30, 5, ""},
      {tfSMPTE30Drop, 5, ""},
      {static_cast<TMPTimeFormats>(99), 5, "00:00:00.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MovieTimeText(c.Format, c.Value), c.Text) << c.Format << " " << c.Value;
}

}  // namespace
