/*
 * Pins the results of the change link's events and of the free drawing helpers with small inputs
 * worked out by hand. Each test builds its own objects on the stack, calls the routine directly
 * and compares exact values, so no state passes between tests. Drawing is observed in two ways,
 * through the points a TSolidGraphic keeps in Drawn or through pixels read back from the target
 * bitmap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imaging/fcChangeLink.h"
#include "imaging/fcDrawRoutines.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

TEST(FcChangeLinkTest, EachOperationFiresItsOwnEventWithTheSender) {
  TfcChangeLink link;
  TfcBitmap sender;
  std::vector<std::string> calls;
  link.OnChange = [&](TObject* s) { calls.push_back("change " + s->ClassName()); };
  link.OnStateChange = [&](TObject* s) { calls.push_back("state " + s->ClassName()); };
  link.OnAfterLoad = [&](TObject* s) { calls.push_back("load " + s->ClassName()); };
  link.Sender = &sender;
  link.Change();
  link.StateChange();
  link.AfterLoad();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"change TfcBitmap", "state TfcBitmap", "load TfcBitmap"}));
}

TEST(FcChangeLinkTest, LinkWithoutEventsCanBeNotified) {
  TfcChangeLink link;
  TfcBitmap bitmap;
  bitmap.RegisterChanges(&link);
  bitmap.SetSize(1, 1);
  link.StateChange();
  link.AfterLoad();
  EXPECT_EQ(link.Sender, &bitmap);
}

TEST(FcDrawRoutinesTest, ClassByNameWalksTheAncestryIgnoringCase) {
  EXPECT_TRUE(fcIsClassByName(TfcBitmap::StaticClassInfo(), "tgraphic"));
  EXPECT_TRUE(fcIsClassByName(TfcBitmap::StaticClassInfo(), "TFCBITMAP"));
  EXPECT_TRUE(fcIsClassByName(TfcBitmap::StaticClassInfo(), "TObject"));
  // The walk only goes up from TfcBitmap, and TBitmap is not among its ancestors.
  EXPECT_FALSE(fcIsClassByName(TfcBitmap::StaticClassInfo(), "TBitmap"));
  EXPECT_FALSE(fcIsClassByName(nullptr, "TObject"));
}

TEST(FcDrawRoutinesTest, IntegerAndRectangleHelpers) {
  EXPECT_EQ(fcMin(-3, 2), -3);
  EXPECT_EQ(fcMax(-3, 2), 2);
  EXPECT_EQ(fcRectWidth(TRect{2, 3, 10, 4}), 8);
  EXPECT_EQ(fcRectHeight(TRect{2, 3, 10, 4}), 1);
  TPoint point;
  TSize size;
  EXPECT_EQ(fcMakePoint(5, 6, point), 5);
  EXPECT_EQ(point, (TPoint{5, 6}));
  EXPECT_EQ(fcMakePoint(7, 8, size), 7);
  EXPECT_EQ(size, (TSize{7, 8}));
}

TEST(FcDrawRoutinesTest, ProportionalRectangles) {
  struct Case {
    int BW, BH, W, H;
    TRect TopLeft, Centred;
  };
  for (const Case& c : {
           // 200 x 100 in 100 x 100 is limited by the width: 100 * 100 / 200 = 50 rows, centred at
           // (100 - 50) / 2 = 25. 3 x 2 in 90 x 40 is limited by the height: 40 * 3 / 2 = 60
           // columns, centred at 15. A smaller picture is enlarged, and a zero side gives an empty
           // rectangle.
           Case{100, 100, 200, 100, {0, 0, 100, 50}, {0, 25, 100, 75}},
           Case{100, 100, 100, 200, {0, 0, 50, 100}, {25, 0, 75, 100}},
           Case{100, 100, 30, 30, {0, 0, 100, 100}, {0, 0, 100, 100}},
           Case{90, 40, 3, 2, {0, 0, 60, 40}, {15, 0, 75, 40}},
           Case{10, 10, 0, 5, {}, {}},
       }) {
    const TRect bounds{0, 0, c.BW, c.BH};
    EXPECT_EQ(fcProportionalRect(bounds, c.W, c.H), c.TopLeft) << c.W << "x" << c.H;
    EXPECT_EQ(fcProportionalCenterRect(bounds, c.W, c.H), c.Centred) << c.W << "x" << c.H;
  }
}

TEST(FcDrawRoutinesTest, TileDrawGoesColumnByColumnFromTheOrigin) {
  TSolidGraphic tile(30, 20, clRed);
  TfcBitmap target;
  target.SetSize(70, 50);
  // The 70 x 50 area takes three columns of 30 and three rows of 20, the last ones reaching past
  // its edge. The points start at (0, 0) although the rectangle starts at (5, 5).
  fcTileDraw(&tile, target.Canvas(), TRect{5, 5, 75, 55});
  EXPECT_EQ(
      tile.Drawn,
      (std::vector<TPoint>{
          {0, 0}, {0, 20}, {0, 40}, {30, 0}, {30, 20}, {30, 40}, {60, 0}, {60, 20}, {60, 40}}));
  TSolidGraphic empty(0, 20, clRed);
  fcTileDraw(&empty, target.Canvas(), TRect{0, 0, 70, 50});
  EXPECT_TRUE(empty.Drawn.empty());
}

TEST(FcDrawRoutinesTest, PaletteSwapExchangesRedAndBlueAndClearsFlags) {
  std::vector<TRGBQuad> entries{{10, 20, 30, 40}, {1, 2, 3, 4}, {7, 7, 7, 7}};
  ApplyPaletteSwap(entries.data(), 2);
  EXPECT_EQ(entries, (std::vector<TRGBQuad>{{30, 20, 10, 0}, {3, 2, 1, 0}, {7, 7, 7, 7}}));
  ApplyPaletteSwap(entries.data(), 0);
  ApplyPaletteSwap(entries.data(), -1);
  EXPECT_EQ(entries[0], (TRGBQuad{30, 20, 10, 0}));
}

TEST(FcDrawRoutinesTest, MaskedBitmapKeepsTheTargetUnderBlackMaskPixels) {
  for (bool offscreen : {false, true}) {
    TBitmap bitmap, mask;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(3, 1);
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.Canvas()->SetPixels(1, 0, clLime);
    bitmap.Canvas()->SetPixels(2, 0, clBlack);
    mask.SetMonochrome(true);
    mask.SetSize(3, 1);
    mask.Canvas()->SetPixels(0, 0, clWhite);
    mask.Canvas()->SetPixels(1, 0, clBlack);
    mask.Canvas()->SetPixels(2, 0, clWhite);
    TfcBitmap target;
    target.SetSize(5, 1);
    // The bitmap's three columns land on 1 to 3. Column 2 has a black mask pixel, so blue stays
    // instead of lime; column 3 has a white one, so the bitmap's own black is drawn.
    for (int x = 0; x < 5; ++x) target.RowTable()[0][x] = fcRGB(0, 0, 255);
    // Unusual colours, so that a routine changing them for the mask step must put them back to
    // pass.
    target.Canvas()->SetBkColor(clYellow);
    target.Canvas()->SetTextColor(clAqua);
    fcDrawMaskedBitmap(target.Canvas(), TRect{1, 0, 4, 1}, &bitmap, &mask, offscreen);
    const TfcPixel blue = fcRGB(0, 0, 255);
    EXPECT_EQ(ReadPixels(target),
              (std::vector<TfcPixel>{blue, fcRGB(255, 0, 0), blue, fcRGB(0, 0, 0), blue}))
        << "offscreen " << offscreen;
    EXPECT_EQ(target.Canvas()->BkColor(), clYellow);
    EXPECT_EQ(target.Canvas()->TextColor(), clAqua);
  }
}

}  // namespace
