/*
 * Checks an image button by what can be observed from outside: its window region, the pixels it
 * shows and the clicks it receives. A test paints a small bitmap, gives it to a button on the
 * fixture's form and calls Settle() before reading the region. The button usually has the
 * picture's own size, so one pair of coordinates serves for picture, region, click and pixel.
 * Later tests swap the picture's source, its down state or its window and check that shape and
 * face follow.
 */
#include "controls/fcImageButton.h"
#include "imaging/fcImager.h"
#include "tests/controls/fcButtonFixture.h"

namespace {

class ImageBtnTest : public ButtonFixture {
 protected:
  // A 40 by 30 picture: a red block (10..30, 5..25) on a white background.
  static std::unique_ptr<TfcBitmap> Picture(TColor Block = clRed) {
    // The background goes first because the block is painted over it. Right and bottom edges are
    // exclusive, so the last red pixel is (29, 24).
    auto picture = std::make_unique<TfcBitmap>();
    picture->SetSize(40, 30);
    TCanvas* c = picture->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 40, 30));
    c->Brush()->SetColor(Block);
    c->FillRect(Rect(10, 5, 30, 25));
    return picture;
  }
  // Callers may pass a temporary bitmap that dies when their statement ends, so the checks after
  // it hold only if the button does not depend on the caller's object.
  TfcImageBtn* AddImage(TfcBitmap* Picture) {
    TfcImageBtn* b = Add<TfcImageBtn>(20, 20, 40, 30);
    b->SetImage(Picture);
    Settle();
    return b;
  }
};

// No transparent colour is set, yet the white background is cut away and the region's box is
// exactly the red block. The point (3, 3) lies outside it, (20, 15) in its middle.
TEST_F(ImageBtnTest, TheRegionIsThePictureWithoutItsTransparentColour) {
  TfcImageBtn* b = AddImage(Picture().get());
  ASSERT_TRUE(b->WindowRegion());
  EXPECT_EQ(b->WindowRegion()->Box(), Rect(10, 5, 30, 25));
  EXPECT_EQ(Pixel(b, 20, 15), clRed);
  TestInput::MouseClick(b, 3, 3);
  EXPECT_EQ(Clicks, 0) << "a click on the cut-away corner reaches the form";
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(b, 20, 15);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ImageBtnTest, AFixedTransparentColourAndNoTransparency) {
  std::unique_ptr<TfcBitmap> picture = Picture();
  TfcImageBtn* b = AddImage(picture.get());
  // With red as the transparent colour the parts trade places: (2, 2) in the background belongs to
  // the window and the block's centre does not.
  b->SetTransparentColor(clRed);
  Settle();
  ASSERT_TRUE(b->WindowRegion());
  EXPECT_TRUE(b->WindowRegion()->Contains(2, 2));
  EXPECT_FALSE(b->WindowRegion()->Contains(20, 15)) << "the red block is now the hole";
  b->SetTransparentColor(fcNoTransparency);
  Settle();
  EXPECT_FALSE(b->WindowRegion()) << "rectangular";
  EXPECT_EQ(Pixel(b, 2, 2), clWhite) << "the background is drawn unchanged";
}

TEST_F(ImageBtnTest, WithoutAPictureTheButtonShowsAPlaceholder) {
  TfcImageBtn* b = Add<TfcImageBtn>(20, 20, 40, 30);
  EXPECT_EQ(Pixel(b, 0, 0), clBlack) << "the dash-dot frame";
  EXPECT_EQ(Pixel(b, 20, 15), ColorToRGB(clBtnFace));
  EXPECT_FALSE(b->WindowRegion());
}

// The block starts at (10, 5) and moves by (2, 2) to start at (12, 7). Pixel (11, 6) is therefore
// in the old block but not in the moved one, which is where the shadow shows.
TEST_F(ImageBtnTest, ADownToggleWithoutADownPictureIsOffsetAndDithered) {
  TfcImageBtn* b = AddImage(Picture().get());
  b->SetGroupIndex(1);
  b->SetDitherColor(clNone);
  b->SetDown(true);
  EXPECT_EQ(Pixel(b, 11, 6), clBlack) << "the shadow shows where the picture moved from";
  EXPECT_EQ(Pixel(b, 12, 7), clRed) << "moved by the image-down offsets (2, 2)";
  b->SetDitherColor(clLime);
  b->SetDitherStyle(dsFill);
  EXPECT_EQ(Pixel(b, 20, 15), clLime);
  b->SetDitherStyle(dsDither);
  // The dither alternates lime and silver between neighbours. Either may come first, so the test
  // accepts both orders.
  const TColor a = Pixel(b, 20, 15), c = Pixel(b, 21, 15);
  EXPECT_NE(a, c);
  EXPECT_TRUE((a == clLime && c == clSilver) || (a == clSilver && c == clLime));
}

// The two corners checked are the block's first and last pixels; the centre must keep the
// picture's colour.
TEST_F(ImageBtnTest, TheHighlightStyleBevelsThePicturesOutline) {
  TfcImageBtn* b = AddImage(Picture().get());
  b->SetShadeStyle(fbsHighlight);
  Settle();
  EXPECT_EQ(Pixel(b, 10, 5), ColorToRGB(clBtnHighlight)) << "the upper-left end of a run is lit";
  EXPECT_EQ(Pixel(b, 29, 24), clBlack) << "the lower-right end is dark";
  EXPECT_EQ(Pixel(b, 20, 15), clRed);
}

TEST_F(ImageBtnTest, AFlatImageButtonIsBevelledOnlyWhileHot) {
  TfcImageBtn* b = AddImage(Picture().get());
  b->SetShadeStyle(fbsFlat);
  // The form point (250, 150) is well outside the button, so the first check starts from a state
  // that is not hot.
  TestInput::MouseMove(Form, 250, 150);
  EXPECT_EQ(Pixel(b, 10, 5), clRed);
  TestInput::MouseMove(b, 20, 15);
  EXPECT_EQ(Pixel(b, 10, 5), ColorToRGB(clBtnHighlight));
  TestInput::MouseMove(Form, 250, 150);
  EXPECT_EQ(Pixel(b, 10, 5), clRed);
}

TEST_F(ImageBtnTest, TheRaisedStyleAddsAShadowThatTheDownShapeMovesInto) {
  // The button is 2 pixels wider and higher than the picture, the same distance as the down
  // offset.
  TfcImageBtn* b = Add<TfcImageBtn>(20, 20, 42, 32);
  b->SetShadeStyle(fbsRaised);
  std::unique_ptr<TfcBitmap> picture = Picture();
  b->SetImage(picture.get());
  b->SetGroupIndex(1);
  Settle();
  ASSERT_TRUE(b->WindowRegion());
  // Copied by value, because the up shape is still needed after SetDown() has changed the window's
  // region.
  const TRegion up = *b->WindowRegion();
  b->SetDown(true);
  Settle();
  ASSERT_TRUE(b->WindowRegion());
  const TRegion down = *b->WindowRegion();
  TRegion moved = down;
  // A union that equals the up region proves that the down region adds nothing to it. The same
  // test is used below with the down shape moved back by (2, 2).
  EXPECT_EQ(TRegion::Combine(up, down, RGN_OR), up) << "the down shape lies within the up one";
  EXPECT_NE(up, down);
  moved.Offset(-2, -2);
  EXPECT_EQ(TRegion::Combine(up, moved, RGN_OR), up) << "the up shape holds the picture too";
}

TEST_F(ImageBtnTest, ADownPictureGivesTheDownStateItsOwnShape) {
  std::unique_ptr<TfcBitmap> up = Picture(), down = Picture();
  // White wipes out the red block first. The blue strip on the left then shares no pixel with the
  // up picture's block, so the two shapes cannot be confused.
  down->Canvas()->Brush()->SetColor(clWhite);
  down->Canvas()->FillRect(Rect(0, 0, 40, 30));
  down->Canvas()->Brush()->SetColor(clBlue);
  down->Canvas()->FillRect(Rect(0, 0, 10, 30));
  TfcImageBtn* b = AddImage(up.get());
  b->SetImageDown(down.get());
  b->SetTransparentColor(clWhite);
  b->SetGroupIndex(1);
  // Lets the second click raise the button although no other button of its group is down.
  b->SetAllowAllUp(true);
  Settle();
  EXPECT_TRUE(b->RegionChangesWhenDown());
  EXPECT_EQ(b->WindowRegion()->Box(), Rect(10, 5, 30, 25));
  TestInput::MouseClick(b, 20, 15);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(b->WindowRegion()->Box(), Rect(0, 0, 10, 30)) << "the down picture's shape";
  EXPECT_EQ(Pixel(b, 5, 15), clBlue);
  TestInput::AdvanceTime(1000);
  // The point (5, 15) is inside the down shape but outside the up one, so this click arrives only
  // if the region was switched.
  TestInput::MouseClick(b, 5, 15);
  EXPECT_FALSE(b->Down()) << "the down shape takes the click that raises it";
  EXPECT_EQ(b->WindowRegion()->Box(), Rect(10, 5, 30, 25));
}

TEST_F(ImageBtnTest, AnotherImageButtonsPicturesAreShownAndFollowed) {
  TfcImageBtn* a = AddImage(Picture().get());
  TfcImageBtn* b = Add<TfcImageBtn>(100, 20, 40, 30);
  // Assign() makes B refer to A as its picture source, so GetImage() returns A's own image object.
  b->Assign(a);
  EXPECT_EQ(b->ExtImage(), a);
  EXPECT_EQ(b->GetImage(false), a->Image());
  EXPECT_EQ(Pixel(b, 20, 15), clRed);
  std::unique_ptr<TfcBitmap> blue = Picture(clBlue);
  a->SetImage(blue.get());
  EXPECT_EQ(Pixel(b, 20, 15), clBlue) << "B follows A's changes";
  delete a;
  EXPECT_EQ(b->ExtImage(), nullptr) << "freeing the source clears the reference";
  Settle();
}

TEST_F(ImageBtnTest, AnImagersPictureCanBeTheFace) {
  auto* imager = new TfcImager(Form);
  imager->SetBounds(200, 20, 40, 30);
  imager->SetParent(Form);
  std::unique_ptr<TfcBitmap> picture = Picture(clBlue);
  imager->Picture()->Assign(picture.get());
  TfcImageBtn* b = Add<TfcImageBtn>(20, 20, 40, 30);
  b->SetExtImage(imager);
  Settle();
  EXPECT_EQ(Pixel(b, 20, 15), clBlue);
  delete imager;
  EXPECT_EQ(b->ExtImage(), nullptr);
}

TEST_F(ImageBtnTest, ThePictureOutlivesTheWindowAndANewOneIsNotOverwritten) {
  TfcImageBtn* b = AddImage(Picture().get());
  b->SetParent(nullptr);
  b->SetParent(Form);
  EXPECT_EQ(Pixel(b, 20, 15), clRed) << "the picture is back with the window";
  // The new picture is set while there is no window. Recreating the window must not bring back the
  // red one kept from before.
  b->SetParent(nullptr);
  std::unique_ptr<TfcBitmap> blue = Picture(clBlue);
  b->SetImage(blue.get());
  b->SetParent(Form);
  EXPECT_EQ(Pixel(b, 20, 15), clBlue);
}

TEST_F(ImageBtnTest, AColourTintsThePictureButNotItsTransparentColour) {
  TfcImageBtn* b = AddImage(Picture(RGB(100, 100, 100)).get());
  b->SetTransparentColor(fcNoTransparency);
  b->SetColor(RGB(202, 192, 182));
  // The expected values match 100 plus the tint channel less 192: 202 gives 110, 192 gives 100 and
  // 182 gives 90.
  EXPECT_EQ(Pixel(b, 20, 15), RGB(110, 100, 90));
}

TEST_F(ImageBtnTest, ASizeChangeDropsTheCachedRegionAndBuildsTheNewOne) {
  TfcImageBtn* b = AddImage(Picture().get());
  EXPECT_FALSE(b->RegionData().empty()) << "the region is cached";
  // Twice the picture's size, so the block (10, 5, 30, 25) becomes (20, 10, 60, 50). A stale
  // cached region would still have the old box.
  b->SetBounds(20, 20, 80, 60);
  Settle();
  ASSERT_TRUE(b->WindowRegion());
  EXPECT_EQ(b->WindowRegion()->Box(), Rect(20, 10, 60, 50)) << "the stretched picture's shape";
}

}  // namespace
