/*
 * Checks the conversions between frame sides, bytes and edge flags, the height of a framed edit,
 * and a few system metrics. The sides use the bit values of the Windows BF_ flags: left 1, top 2,
 * right 4, bottom 8.
 */
#include <gtest/gtest.h>

#include "framework/Canvas.h"
#include "framework/EditFrameStyle.h"
#include "framework/GraphicsObjects.h"
#include "framework/SystemMetrics.h"

TEST(EditFrameStyleTest, SidesAreTheEdgeFlagsOfTheirByte) {
  EXPECT_EQ(EditFrameSidesToByte({efBottomBorder}), 8);
  EXPECT_EQ(EditFrameSidesToByte(AllEditFrameSides), 15);
  EXPECT_EQ(EditFrameEdgeSides({efLeftBorder, efRightBorder}), BF_LEFT | BF_RIGHT);
  // Covers each of the 16 combinations of four sides in both directions.
  for (int b = 0; b < 16; ++b)
    EXPECT_EQ(EditFrameSidesToByte(EditFrameSidesFromByte(static_cast<uint8_t>(b))), b);
}

TEST(EditFrameStyleTest, HeightAllowsForTheBorder) {
  TFont font;
  // The text height depends on the font, so it is worked out from one result instead of being
  // written as a number. If that result were 21, text would be 15 and both checks below would
  // expect 23.
  const int text = EditFrameHeight(font, true, true, 0) - 6;
  EXPECT_EQ(EditFrameHeight(font, false, true, 0), text + 8);
  EXPECT_EQ(EditFrameHeight(font, false, false, 2), text + 8);
}

TEST(SystemMetricsTest, ScrollBarAndBorderSizes) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
  // An unknown index gives zero instead of an error.
  EXPECT_EQ(GetSystemMetrics(999), 0);
}
