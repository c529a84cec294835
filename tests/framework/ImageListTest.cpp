/*
 * Fills an image list from small bitmaps and checks how its images are cut, masked and drawn. Each
 * test starts with two 2 x 2 images from one strip and draws them onto a target of another colour,
 * so a single pixel tells whether the image, the background colour or the old target shows.
 * Colours build up on a target across several draws, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"
#include "framework/ImageList.h"

namespace {

// Gives a 24-bit bitmap of one colour; the caller owns it.
std::unique_ptr<TBitmap> Filled(int W, int H, TColor Color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(Rect(0, 0, W, H));
  return bitmap;
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    List.SetWidth(2);
    List.SetHeight(2);
    // Two images in one strip: the first has a red top-left pixel on a green key, the
    // second is all blue.
    auto strip = Filled(4, 2, clGreen);
    strip->Canvas()->SetPixels(0, 0, clRed);
    strip->Canvas()->Brush()->SetColor(clBlue);
    strip->Canvas()->FillRect(Rect(2, 0, 4, 2));
    // Returns the index of the first image added, 0 in an empty list. A failure here keeps the
    // test body from running.
    ASSERT_EQ(List.AddMasked(strip.get(), clGreen), 0);
  }
  TImageList List{nullptr};
};

// Drawn at (1, 1), the 2 x 2 image covers pixels 1 and 2 in both directions and leaves (3, 3)
// yellow. Index 2 is one past the last image, and drawing it reports false.
TEST_F(ImageListTest, AStripIsCutIntoImagesOfTheListWidth) {
  EXPECT_EQ(List.Count(), 2);
  auto target = Filled(4, 4, clYellow);
  EXPECT_TRUE(
      ImageList_DrawEx(&List, 1, target->Canvas(), 1, 1, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clBlue);
  EXPECT_EQ(target->Canvas()->Pixels(2, 2), clBlue);
  EXPECT_EQ(target->Canvas()->Pixels(3, 3), clYellow);
  EXPECT_FALSE(
      ImageList_DrawEx(&List, 2, target->Canvas(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
}

TEST_F(ImageListTest, TransparentPartsShowTheTargetOrTheBackgroundColour) {
  auto target = Filled(2, 2, clYellow);
  ImageList_DrawEx(&List, 0, target->Canvas(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  EXPECT_EQ(target->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clYellow);
  // A background colour given in the call fills the transparent pixels, here the ones that were
  // green in the strip.
  ImageList_DrawEx(&List, 0, target->Canvas(), 0, 0, 0, 0, clAqua, CLR_NONE, ILD_NORMAL);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clAqua);
  List.BkColor = clWhite;
  // ILD_TRANSPARENT leaves out the list's background even with CLR_DEFAULT, so the aqua of the
  // previous draw remains. The same call with ILD_NORMAL then fills in the list's white.
  ImageList_DrawEx(&List, 0, target->Canvas(), 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_TRANSPARENT);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clAqua);
  ImageList_DrawEx(&List, 0, target->Canvas(), 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clWhite);
}

TEST_F(ImageListTest, TheMaskIsBlackWhereTheImageIsOpaque) {
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(2, 2);
  // ILD_MASK draws the mask instead of the image: the red pixel at (0, 0) is opaque and gives
  // black, its keyed-out neighbour gives white.
  ImageList_DrawEx(&List, 0, mono.Canvas(), 0, 0, 0, 0, 0, 0, ILD_MASK);
  EXPECT_EQ(mono.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(mono.Canvas()->Pixels(1, 0), clWhite);
}

TEST_F(ImageListTest, AnExplicitMaskAndResizingTheList) {
  auto image = Filled(2, 2, clRed);
  auto mask = Filled(2, 2, clBlack);
  // White in the mask marks the one transparent pixel, where the yellow target must show through.
  mask->Canvas()->SetPixels(1, 1, clWhite);
  EXPECT_EQ(List.Add(image.get(), mask.get()), 2);
  auto target = Filled(2, 2, clYellow);
  ImageList_DrawEx(&List, 2, target->Canvas(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
  EXPECT_EQ(target->Canvas()->Pixels(0, 1), clRed);
  EXPECT_EQ(target->Canvas()->Pixels(1, 1), clYellow);
  // A new width drops all images, three at this point. The bitmap that fitted before is only 2
  // pixels wide against a list width of 3, and adding it now gives -1.
  List.SetWidth(3);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.Add(image.get(), nullptr), -1);
}

}  // namespace
