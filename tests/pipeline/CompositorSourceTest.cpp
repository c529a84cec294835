// The compositor's sources: the no-video picture, relay frames and the desktop.
#include <gtest/gtest.h>

#include "pipeline/core/Captions.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

// The smallest rectangle around every pixel that is not black.
TRect InkBox(const TBitmap& Bitmap) {
  // The box starts inside out: for a 320 by 240 bitmap Left is 320 and Right is -1. A bitmap that
  // is all black therefore comes back with Right below Left, and the tests below read Right > Left
  // as "there is ink".
  TRect box{Bitmap.Width(), Bitmap.Height(), -1, -1};
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (PixelAt(Bitmap, x, y) != TBgr{0, 0, 0}) {
        box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
        // Right and Bottom lie one past the last inked pixel, so a single pixel at (5, 7) gives
        // the box 5, 7, 6, 8 and Right - Left is the width.
        box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

using CompositorSourceTest = PipelineTest;

TEST_F(CompositorSourceTest, TheNoVideoPictureIsStretchedToExactlyThePanelSize) {
  CaptionsOff();
  // One flat colour, so smoothing during the stretch cannot change a pixel. The far corner (319,
  // 239) then shows that the picture fills the panel to its last pixel.
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 40, 30, {10, 20, 30});
  Form->RefreshImageMain(false);
  ASSERT_EQ(Current().Width(), 320);
  ASSERT_EQ(Current().Height(), 240);
  EXPECT_EQ(PixelAt(Current(), 319, 239), (TBgr{10, 20, 30}));
  EXPECT_EQ(Form->ImageMain->Picture()->Width(), 320);
}

TEST_F(CompositorSourceTest, ARelayFrameIsShownAsThePeerSentIt) {
  SetOption("Video Source", "Vadoze Relay");
  // The stamp is switched on with a white 4 by 4 watermark, and captions are not switched off. The
  // comparison of each pixel below would fail if either were drawn over the peer's frame, and the
  // width of 64 shows that it is not stretched to the panel.
  SetCheck("Enable picture stamp", true);
  Form->FWatermark->SetSize(4, 4);
  Form->FWatermarkPixels = std::make_shared<std::vector<uint8_t>>(4 * 4 * 3, 255);
  FillTestPattern(*Form->FCaptureBitmap, 64, 48, 5);
  Form->RefreshImageMain(false);
  ASSERT_EQ(Current().Width(), 64);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(PixelAt(Current(), x, y), TTestPatternDriver::Pixel(x, y, 64, 5)) << x << "," << y;
}

class CompositorDesktopTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    SetOption("Video Source", "Desktop");
    FillBitmap(ScreenPicture, 1366, 768, {0, 0, 0});
    // A green patch in the bottom-right corner, 66 pixels wide and 68 high; byte 1 of a pixel is
    // its green. It lets a test tell copied screen from the black around it.
    for (int y = 700; y < 768; ++y)
      for (int x = 1300; x < 1366; ++x) *(ScreenPicture.ScanLine(y) + 3 * x + 1) = 200;
    TScreenGrab::SetTestScreen(&ScreenPicture);
  }
  // The ink of the text caption "VadOze" at (30, 5), size 8, red, with the shadow colour.
  TRect CaptionInk(const std::string& Shadow) {
    // The other captions go off first, so that the ink found is that of the text caption alone.
    // The picture itself has to be black where the frame is taken, or InkBox counts it too.
    CaptionsOff();
    SetCheck("Enable text/text stamp", true);
    SetOption("Text/Text", "  VadOze ");
    SetOption("Text horisontal placement", "30");
    SetOption("Text vertical placement", "5");
    SetOption("Text Font Size", "8");
    SetOption("Color Text Stamp", "Red");
    SetOption("Shadow Color Text Stamp", Shadow);
    Form->RefreshImageMain(false);
    return InkBox(Current());
  }
  TBitmap ScreenPicture;
};

TEST_F(CompositorDesktopTest, TheWholeScreenScalesTheCaptionsByThePanelQuotient) {
  // Paints over the green patch of SetUp, which InkBox would take for caption ink.
  FillBitmap(ScreenPicture, 1366, 768, {0, 0, 0});
  TScreenGrab::SetTestScreen(&ScreenPicture);
  // The panel is 320 by 240, so 1366 / 320 gives 4 and 768 / 240 gives 3 in whole numbers. The
  // expected values follow the 4: position (30, 5) becomes (120, 20) and font size 8 becomes 32.
  const TRect text = CaptionInk("None");
  const TRect withShadow = CaptionInk("Blue");
  ASSERT_EQ(Current().Width(), 1366);
  // Drawn at (120, 20) in a font of size 32: inside the box that text has there.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->SetName("Verdana");
  measure.Canvas()->Font()->SetSize(32);
  const TSize large = measure.Canvas()->TextExtent("VadOze");
  measure.Canvas()->Font()->SetSize(8);
  const TSize small = measure.Canvas()->TextExtent("VadOze");
  EXPECT_GE(text.Left, 120);
  EXPECT_GE(text.Top, 20);
  EXPECT_LE(text.Right, 120 + large.cx);
  EXPECT_LE(text.Bottom, 20 + large.cy);
  // Staying inside the large box is not enough, since an unscaled caption would fit there as well.
  // The ink must also be clearly wider than the text at size 8.
  EXPECT_GT(text.Right - text.Left, small.cx + 8);
  // The shadow is the same text one pixel right and below, under it.
  EXPECT_EQ(withShadow.Left, text.Left);
  EXPECT_EQ(withShadow.Top, text.Top);
  // The box grows by one pixel, not by four: the shadow's offset does not follow the caption
  // scale.
  EXPECT_EQ(withShadow.Right, text.Right + 1);
  EXPECT_EQ(withShadow.Bottom, text.Bottom + 1);
}

TEST_F(CompositorDesktopTest, ACaptionPlacedPastThePictureIsMovedInAndShowsWhole) {
  FillBitmap(ScreenPicture, 1366, 768, {0, 0, 0});
  TScreenGrab::SetTestScreen(&ScreenPicture);
  CaptionsOff();
  SetCheck("Enable text/text stamp", true);
  SetOption("Text/Text", "VadOze");
  // Past both edges even before any scaling, so the caption shows only if it is moved in on both
  // axes.
  SetOption("Text horisontal placement", "5000");
  SetOption("Text vertical placement", "5000");
  SetOption("Color Text Stamp", "Red");
  SetOption("Shadow Color Text Stamp", "Blue");
  Form->RefreshImageMain(false);
  const TRect ink = InkBox(Current());
  ASSERT_GT(ink.Right, ink.Left);
  EXPECT_LE(ink.Right, 1366);
  EXPECT_LE(ink.Bottom, 768);
  EXPECT_GT(ink.Left, 1366 / 2);  // moved in from the corner it was placed past
  EXPECT_GT(ink.Top, 768 / 2);
}

TEST_F(CompositorDesktopTest, ARectanglePastTheScreenEdgeCopiesOnlyTheOnScreenPart) {
  CaptionsOff();
  SetCheck("Whole screen", false);
  // The rectangle reaches to (1500, 800) on a screen of 1366 by 768, which leaves 66 columns and
  // 68 rows with something to copy. The frame still keeps the full 200 by 100.
  SetOption("Desktop X", "1300");
  SetOption("Desktop Y", "700");
  SetOption("Desktop Width", "200");
  SetOption("Desktop Height", "100");
  Form->RefreshImageMain(false);
  ASSERT_EQ(Current().Width(), 200);
  ASSERT_EQ(Current().Height(), 100);
  // Frame pixel (65, 67) is screen pixel (1365, 767), the last one there is. Column 66 and row 68,
  // checked next, are the first ones off the screen and stay black.
  EXPECT_EQ(PixelAt(Current(), 65, 67), (TBgr{0, 200, 0}));
  EXPECT_EQ(PixelAt(Current(), 66, 10), (TBgr{0, 0, 0}));
  EXPECT_EQ(PixelAt(Current(), 10, 68), (TBgr{0, 0, 0}));
}

// A rectangle narrower and lower than the panel scales the captions by 0: no font, no ink.
TEST_F(CompositorDesktopTest, ARectangleSmallerThanThePanelDrawsNoCaption) {
  SetCheck("Whole screen", false);
  // The width gives 300 / 320 = 0 in both cases, so the height decides: 240 / 240 is 1 and draws,
  // 239 / 240 is 0 and does not. One side reaching the panel's size is enough.
  const std::pair<const char*, bool> cases[] = {{"240", true}, {"239", false}};
  for (const auto& [height, drawn] : cases) {
    SetOption("Desktop Width", "300");
    SetOption("Desktop Height", height);
    const TRect ink = CaptionInk("Blue");
    EXPECT_EQ(ink.Right > ink.Left, drawn) << height;
  }
}

TEST_F(CompositorDesktopTest, ARectangleOfNoSizeComposesAnEmptyPicture) {
  SetCheck("Whole screen", false);
  // One side of zero is enough for an empty picture; the height is left as it was.
  SetOption("Desktop Width", "0");
  Form->RefreshImageMain(false);
  EXPECT_TRUE(Current().Empty());
  EXPECT_EQ(ClockReads, 1);
}

}  // namespace
