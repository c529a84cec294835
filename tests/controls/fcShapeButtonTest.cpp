/*
 * Checks the outline, painting and mouse behaviour of shaped buttons. A shape or a list of custom
 * point texts becomes a polygon, which gives the window region that decides what belongs to the
 * button. Region tests ask whether points lie inside, while colour tests read the screen or the
 * button's own surface. Changes to shape, points or orientation are followed by Settle before the
 * region is read.
 */
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "tests/controls/fcButtonFixture.h"

namespace {

class ShapeBtnTest : public ButtonFixture {
 protected:
  TfcShapeBtn* AddShape(TfcButtonShape Shape, int Width = 80, int Height = 46) {
    TfcShapeBtn* b = Add(20, 20, Width, Height);
    b->SetShape(Shape);
    Settle();
    return b;
  }
  // Each line is the text of one corner, "X, Y", in drawing order.
  static void SetPoints(TfcShapeBtn* B, std::initializer_list<const char*> Lines) {
    TStringList list;
    for (const char* line : Lines) list.Add(line);
    B->SetPointList(&list);
  }
};

TEST_F(ShapeBtnTest, AFreshShapeButtonIsAHighlightedRectangleInTheFaceColour) {
  TfcShapeBtn* b = Add(20, 20);
  EXPECT_EQ(b->Shape(), bsRect);
  EXPECT_EQ(b->ShadeStyle(), fbsHighlight);
  EXPECT_EQ(b->Color(), clBtnFace);
  EXPECT_EQ(Pixel(b, 37, 12), ColorToRGB(clBtnFace));
}

// Points inside and outside each shape of an 80 by 46 button, tested on the window region.
TEST_F(ShapeBtnTest, EachShapesRegionHoldsItsInsideAndNotItsCorners) {
  struct Case {
    TfcButtonShape Shape;
    std::vector<TPoint> In, Out;
  };
  // The points fit an 80 by 46 button only. The rectangle has no outside points because it fills
  // the whole window, corners included.
  const std::vector<Case> cases = {
      {bsRect, {{0, 0}, {79, 45}, {40, 23}}, {}},
      {bsRoundRect, {{40, 23}, {3, 23}, {40, 1}}, {{1, 1}, {77, 43}}},
      {bsEllipse, {{40, 23}, {2, 22}, {40, 2}}, {{3, 3}, {75, 41}}},
      {bsTriangle, {{40, 2}, {3, 44}, {76, 44}}, {{5, 5}, {75, 5}}},
      {bsDiamond, {{40, 2}, {2, 22}, {40, 43}}, {{5, 5}, {75, 40}}},
      {bsArrow, {{40, 2}, {40, 40}, {10, 14}}, {{5, 40}, {75, 40}, {5, 17}}},
      {bsStar, {{40, 3}, {40, 23}, {6, 17}}, {{4, 44}, {40, 44}, {10, 3}}},
      {bsTrapezoid, {{20, 1}, {1, 44}, {40, 23}}, {{5, 2}, {75, 2}}},
  };
  for (const Case& c : cases) {
    TfcShapeBtn* b = AddShape(c.Shape);
    // The checks below dereference the region, so a missing one must end the test here.
    ASSERT_TRUE(b->WindowRegion()) << c.Shape;
    for (TPoint p : c.In)
      EXPECT_TRUE(b->WindowRegion()->Contains(p)) << c.Shape << " " << p.X << "," << p.Y;
    for (TPoint p : c.Out)
      EXPECT_FALSE(b->WindowRegion()->Contains(p)) << c.Shape << " " << p.X << "," << p.Y;
    delete b;
  }
}

TEST_F(ShapeBtnTest, AClickOutsideTheShapeMissesTheButton) {
  TfcShapeBtn* b = AddShape(bsEllipse);
  TestInput::MouseClick(b, 2, 2);
  EXPECT_EQ(Clicks, 0);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(b, 40, 23);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ShapeBtnTest, TheFaceIsPaintedInsideTheShapeOnTheKeyColour) {
  TfcShapeBtn* b = AddShape(bsDiamond);
  b->SetColor(clLime);
  EXPECT_EQ(Pixel(b, 40, 23), clLime);
  // Read from the button's surface, since this corner is outside the window region. The key colour
  // marks what is not part of the shape.
  EXPECT_EQ(b->Surface()->Canvas()->Pixels(2, 2), clRed) << "the key colour lies outside";
  b->SetColor(clRed);
  // If the key stayed red, a red face could not be told from the outside. The region check below
  // proves that the centre still belongs to the button.
  EXPECT_EQ(b->KeyColor(), clBlue) << "a red button keys on blue so its face stays";
  EXPECT_EQ(Pixel(b, 40, 23), clRed);
  EXPECT_TRUE(b->WindowRegion()->Contains(40, 23));
}

TEST_F(ShapeBtnTest, TheTrapezoidsCornersFollowTheButtonsSize) {
  TfcShapeBtn* b = AddShape(bsTrapezoid);
  // The largest coordinates are 79 and 45, one less than the size. The top corners are inset
  // equally, 19 and 79 - 19 = 60, and the first point is repeated to close the outline.
  EXPECT_EQ(b->GetShapePoints(),
            (std::vector<TPoint>{{19, 0}, {60, 0}, {79, 45}, {0, 45}, {19, 0}}));
}

TEST_F(ShapeBtnTest, ACustomTriangleTurnedDownHasItsRightAngleAtTheLowerRight) {
  TfcShapeBtn* b = AddShape(bsCustom);
  SetPoints(b, {"0, 0", "Width, 0", "0, Height"});
  b->SetOrientation(soDown);
  Settle();
  // Turning down maps (x, y) to (79 - x, 45 - y): (0, 0) becomes (79, 45), (79, 0) becomes (0, 45)
  // and (0, 45) becomes (79, 0).
  EXPECT_EQ(b->GetShapePoints(), (std::vector<TPoint>{{79, 45}, {0, 45}, {79, 0}, {79, 45}}));
  EXPECT_TRUE(b->WindowRegion()->Contains(75, 40));
  EXPECT_FALSE(b->WindowRegion()->Contains(4, 4));
}

TEST_F(ShapeBtnTest, CustomPointsAllowArithmeticAndLooseBlanks) {
  TfcShapeBtn* b = AddShape(bsCustom);
  SetPoints(b, {"width / 2,0", "Width, Height - 5", "0 + 1,  height"});
  // Width stands for 79 and Height for 45, in either letter case. So width / 2 is 39 after integer
  // division, and Height - 5 is 40.
  EXPECT_EQ(b->GetShapePoints(), (std::vector<TPoint>{{39, 0}, {79, 40}, {1, 45}, {39, 0}}));
}

TEST_F(ShapeBtnTest, TwoCustomLinesDrawNothingAndGiveNoShape) {
  TfcShapeBtn* b = AddShape(bsCustom);
  // Two points enclose no area, so there is neither a region nor a painted face.
  SetPoints(b, {"0, 0", "Width, 0"});
  Settle();
  EXPECT_FALSE(b->WindowRegion());
  EXPECT_EQ(b->Surface()->Canvas()->Pixels(40, 23), clRed) << "only the key colour";
}

TEST_F(ShapeBtnTest, AnUnreadableCustomLineRaisesAndTurnsTheShapeIntoARectangle) {
  TfcShapeBtn* b = AddShape(bsRect);
  TStringList list;
  for (const char* line : {"0, 0", "Width 0", "0, Height"}) list.Add(line);
  // The lines go in while the shape is still a rectangle, so the second one, which lacks its
  // comma, raises only when SetShape(bsCustom) reads them.
  b->PointList()->Assign(&list);
  try {
    b->SetShape(bsCustom);
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message,
              "Invalid Custom Points Format.  X and Y Coordinates must be separated by a comma "
              "and space.");
  }
  EXPECT_EQ(b->Shape(), bsRect);
  // Four corners and the repeated first point.
  EXPECT_EQ(b->GetShapePoints().size(), 5u);
  Settle();
  EXPECT_TRUE(b->Showing()) << "the button stays on screen, as a rectangle";
  ASSERT_TRUE(b->WindowRegion());
  EXPECT_TRUE(b->WindowRegion()->Contains(0, 0));
}

TEST_F(ShapeBtnTest, OrientationTurnsTheArrow) {
  struct Case {
    TfcShapeOrientation Orientation;
    TPoint Tip;
  };
  // Each tip lies a pixel or so inside the edge the arrow points to; the left tip (1, 22) is the
  // right one (78, 23) after a half turn.
  for (Case c : {Case{soUp, {40, 1}}, Case{soDown, {40, 44}}, Case{soRight, {78, 23}},
                 Case{soLeft, {1, 22}}}) {
    TfcShapeBtn* b = AddShape(bsArrow);
    b->SetOrientation(c.Orientation);
    Settle();
    EXPECT_TRUE(b->WindowRegion()->Contains(c.Tip)) << c.Orientation;
    delete b;
  }
}

TEST_F(ShapeBtnTest, UpIsLitTopLeftAndDownTheReverse) {
  TfcShapeBtn* b = AddShape(bsRect);
  b->SetGroupIndex(1);
  b->SetDitherColor(clNone);
  const TColor light = ColorToRGB(clBtnHighlight);
  EXPECT_EQ(Pixel(b, 40, 0), light);
  EXPECT_EQ(Pixel(b, 40, 45), clBlack);
  b->SetDown(true);
  EXPECT_EQ(Pixel(b, 40, 0), clBlack);
  EXPECT_EQ(Pixel(b, 40, 45), light);
}

TEST_F(ShapeBtnTest, ADownToggleIsACheckerOfColourAndDitherColour) {
  TfcShapeBtn* b = AddShape(bsRect);
  b->SetColor(clLime);
  b->SetGroupIndex(1);
  b->SetDown(true);
  const TColor a = Pixel(b, 40, 20), c = Pixel(b, 41, 20);
  // Neighbouring pixels must differ, but either may come first, so the checker's starting pixel is
  // left open.
  EXPECT_TRUE((a == clLime && c == clWhite) || (a == clWhite && c == clLime));
}

TEST_F(ShapeBtnTest, AFlatShapeShowsEdgesOnlyWhenHotOrDown) {
  TfcShapeBtn* b = AddShape(bsRect);
  b->SetShadeStyle(fbsFlat);
  b->SetColor(clLime);
  b->SetGroupIndex(1);
  b->SetAllowAllUp(true);
  // Moves the pointer off the button so that it is not hot. The same move before SetDown makes
  // sure that the last edge comes from the down state alone.
  TestInput::MouseMove(Form, 250, 150);
  EXPECT_EQ(Pixel(b, 40, 0), clLime);
  TestInput::MouseMove(b, 40, 20);
  EXPECT_EQ(Pixel(b, 40, 0), ColorToRGB(clBtnHighlight));
  TestInput::MouseMove(Form, 250, 150);
  b->SetDown(true);
  EXPECT_EQ(Pixel(b, 40, 0), clBlack);
}

TEST_F(ShapeBtnTest, SizeToContentMakesTheButtonSquare) {
  TfcShapeBtn* b = AddShape(bsEllipse, 80, 46);
  b->SizeToContent();
  EXPECT_EQ(b->Width(), 80);
  // The shorter side grows to the longer one, so the width stays at 80.
  EXPECT_EQ(b->Height(), 80);
}

TEST_F(ShapeBtnTest, AssigningCopiesTheShape) {
  TfcShapeBtn* a = AddShape(bsStar);
  a->SetOrientation(soLeft);
  a->SetRoundRectBias(9);
  // The target starts as a default rectangle, so the star, the orientation and the bias can only
  // come from Assign.
  TfcShapeBtn* b = Add(120, 20, 80, 46);
  b->Assign(a);
  EXPECT_EQ(b->Shape(), bsStar);
  EXPECT_EQ(b->Orientation(), soLeft);
  EXPECT_EQ(b->RoundRectBias(), 9);
}

}  // namespace
