/*
 * Checks regions as sets of points, mostly by asking Contains for each point of a grid and
 * comparing the answer with a simple rule: a truth function for combinations, a mirror image for
 * ellipses. Right and bottom edges are excluded throughout, as in TRect.
 */
#include <gtest/gtest.h>

#include "framework/Region.h"

namespace {

TEST(RegionTest, CombinationsHoldExactlyThePointsTheirOperationSelects) {
  const TRegion a(Rect(0, 0, 6, 4));
  // One rectangle overlaps a in the six points of Rect(3, 2, 6, 4); the other lies apart and
  // reaches into negative coordinates.
  const TRegion b = TRegion::FromRects(std::vector<TRect>{Rect(3, 2, 9, 7), Rect(-2, 5, 1, 6)});
  const struct {
    TRegionCombine Op;
    bool (*Holds)(bool, bool);
  } cases[] = {
      {RGN_AND, [](bool x, bool y) { return x && y; }},
      {RGN_OR, [](bool x, bool y) { return x || y; }},
      {RGN_XOR, [](bool x, bool y) { return x != y; }},
      {RGN_DIFF, [](bool x, bool y) { return x && !y; }},
      {RGN_COPY, [](bool x, bool) { return x; }},
  };
  for (const auto& c : cases) {
    const TRegion r = TRegion::Combine(a, b, c.Op);
    // The grid goes beyond both regions on every side, so stray points outside them would show
    // too.
    for (int y = -3; y < 10; ++y)
      for (int x = -3; x < 11; ++x)
        EXPECT_EQ(r.Contains(x, y), c.Holds(a.Contains(x, y), b.Contains(x, y)))
            << "op " << c.Op << " at " << x << "," << y;
    // The rectangles never overlap.
    int area = 0;
    // A point held by two rectangles would be added twice here but counted once below, so the sums
    // agree only without overlap.
    for (const TRect& rect : r.Rects()) area += rect.Width() * rect.Height();
    int count = 0;
    for (int y = -3; y < 10; ++y)
      for (int x = -3; x < 11; ++x) count += r.Contains(x, y);
    EXPECT_EQ(area, count) << "op " << c.Op;
  }
}

TEST(RegionTest, PolygonFillModesDifferOnlyInTheOverlap) {
  // Two overlapping squares traced as one polygon in the same direction.
  const TPoint points[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0},
                           {3, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 3}};
  const TRegion winding = TRegion::FromPolygon(points, WINDING);
  const TRegion alternate = TRegion::FromPolygon(points, ALTERNATE);
  // (4, 4) lies in both squares, so the outline winds round it twice: not zero, so WINDING fills
  // it, but even, so ALTERNATE leaves it out.
  EXPECT_TRUE(winding.Contains(4, 4));
  EXPECT_FALSE(alternate.Contains(4, 4));
  EXPECT_TRUE(alternate.Contains(1, 1));
  EXPECT_TRUE(alternate.Contains(8, 8));
  EXPECT_EQ(winding.Box(), Rect(0, 0, 9, 9));
}

TEST(RegionTest, RectangularPolygonCoversItsRectangleExcludingRightAndBottom) {
  const TPoint points[] = {{2, 1}, {5, 1}, {5, 4}, {2, 4}};
  EXPECT_EQ(TRegion::FromPolygon(points, ALTERNATE), TRegion(Rect(2, 1, 5, 4)));
}

TEST(RegionTest, EllipseIsSymmetricAndInsideItsBox) {
  const TRegion e = TRegion::FromEllipse(Rect(0, 0, 9, 6));
  EXPECT_EQ(e.Box(), Rect(0, 0, 9, 6));
  EXPECT_FALSE(e.Contains(0, 0));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      // In a box 9 wide and 6 high, column x mirrors to 8 - x and row y to 5 - y.
      EXPECT_EQ(e.Contains(x, y), e.Contains(8 - x, y));
      EXPECT_EQ(e.Contains(x, y), e.Contains(x, 5 - y));
    }
}

TEST(RegionTest, OffsetMovesEveryPoint) {
  TRegion r = TRegion::FromRoundRect(Rect(0, 0, 10, 10), 4, 4);
  // Read before the move, so the test need not know whether the rounding cuts off the corner; only
  // the same answers at the moved points count.
  const bool corner = r.Contains(0, 0), middle = r.Contains(0, 5);
  r.Offset(20, -3);
  EXPECT_EQ(r.Contains(20, -3), corner);
  EXPECT_EQ(r.Contains(20, 2), middle);
  EXPECT_EQ(r.Box(), Rect(20, -3, 30, 7));
}

}  // namespace
