/*
 * Tables of inputs and results fix the order of colour lists: the hue family of an RGB triple,
 * then two colours as hex text, then two "Name=Value" entries. Family and colour order belong
 * together, since the parity of the family decides whether the darker or the brighter shade leads.
 * Results are matched exactly, so a comparer has to return -1, 0 or 1, not just a value of the
 * right sign.
 */
#include <gtest/gtest.h>

#include "controls/fcColorSort.h"

namespace {

TEST(ColorSortTest, HueFamilies) {
  struct Case {
    int R, G, B, Family;
  };
  // Pure green and pure blue have families of their own, 5 and 10. A trace of red is enough to
  // leave them: (20, 200, 0) falls to 4 and (20, 0, 200) to 9.
  const Case cases[] = {
      {0, 0, 0, 15},    {255, 255, 255, 15}, {255, 0, 0, 14},  {128, 0, 0, 14},   {200, 180, 0, 2},
      {200, 20, 0, 14}, {200, 100, 0, 1},    {255, 255, 0, 2}, {255, 0, 255, 12}, {200, 0, 180, 12},
      {200, 0, 20, 14}, {200, 0, 100, 13},   {0, 200, 180, 7}, {0, 200, 20, 4},   {0, 200, 100, 6},
      {180, 200, 0, 3}, {20, 200, 0, 4},     {100, 200, 0, 3}, {0, 255, 0, 5},    {0, 255, 255, 7},
      {0, 180, 200, 7}, {0, 20, 200, 9},     {0, 100, 200, 8}, {0, 0, 255, 10},   {180, 0, 200, 12},
      {20, 0, 200, 9},  {100, 0, 200, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fcColorFamily(c.R, c.G, c.B), c.Family) << c.R << "," << c.G << "," << c.B;
}

TEST(ColorSortTest, ColourComparisons) {
  struct Case {
    const char* K1;
    const char* K2;
    TfcColorCompareMode Mode;
    bool Grouped;
    int Result;
  };
  // The hex text runs blue, green, red, so "0000FF" is red.
  const Case cases[] = {
      {"000000", "FFFFFF", ccmRGB, false, -1},    // greys: odd family, darker first
      {"0000FF", "000080", ccmRGB, false, -1},    // Red before Maroon: even family, brighter first
      {"1FFFFFFF", "000000", ccmRGB, false, -1},  // none first
      {"1FFFFFFF", "000000", ccmIntensity, true, -1},
      {"0000FF", "000000", ccmIntensity, false, -1},  // colours before greys
      {"808080", "FFFFFF", ccmRGB, true, 1},          // Gray falls into the system group
      {"80000005", "0000FF", ccmRGB, true, 1},
      {"80000005", "0000FF", ccmRGB, false, 1},  // window white is a grey
      {"0000FF", "0000FF", ccmRGB, false, 0},
      {"00FF00", "00FF00", ccmIntensity, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fcCompareColorValues(c.K1, c.K2, c.Mode, c.Grouped), c.Result) << c.K1 << " " << c.K2;
}

TEST(ColorSortTest, GroupedNames) {
  struct Case {
    const char* L1;
    const char* L2;
    int Result;
  };
  // Equal names compare as 0 even when their values differ, as the two Red entries show.
  const Case cases[] = {
      {"None=1FFFFFFF", "Aqua=FFFF00", -1},
      {"Window=80000005", "Yellow=00FFFF", 1},
      {"Navy=800000", "Aqua=FFFF00", 1},  // six digits: an ordinary colour, by name
      {"Default=20000000", "Window=80000005", -1},
      {"black=000000", "Black=000001", -1},  // the small letter first
      {"Red=0000FF", "Red=000080", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fcCompareColorNames(c.L1, c.L2), c.Result) << c.L1 << " " << c.L2;
}

}  // namespace
