// What the frame settings make of their rows' texts.
#include <gtest/gtest.h>

#include "pipeline/core/FrameSettings.h"

namespace {

// Checks two pure conversions of the frame settings: a quality text to a whole number, where text
// that is no number gives 0, and the caption switches to the line drawn for a given time.
TEST(FrameSettingsTest, AJpegQualityTextIsTruncatedAndHeldWithinZeroToAHundred) {
  const std::pair<const char*, int> cases[] = {
      {"90", 90},   {"75.9", 75}, {" 20 ", 20}, {"0", 0},   {"-5", 0},
      {"150", 100}, {"abc", 0},   {"", 0},      {"nan", 0},
  };
  for (const auto& [text, quality] : cases) EXPECT_EQ(JpegQualityOf(text), quality) << text;
}

TEST(FrameSettingsTest, TheTimeCaptionPutsItsTimeFirstAndTheTextCaptionItsText) {
  const TDateTime now = EncodeDate(2003, 12, 16) + EncodeTime(21, 5, 7, 0);
  TCaptionSettings caption;
  caption.TextOn = caption.TimeOn = true;
  caption.Text = "Door";
  caption.TimeFormat = "HH:mm";
  EXPECT_EQ(caption.Says(now), "Door  21:05");
  caption.TimeFirst = true;
  caption.TimeShift = 3;
  // Three hours after 21:05:07 is past midnight, so the hour wraps to 00; the format drops the
  // seconds.
  EXPECT_EQ(caption.Says(now), "00:05  Door");
  caption.TimeOn = caption.TextOn = false;
  EXPECT_EQ(caption.Says(now), "");
}

}  // namespace
