/*
 * Checks the imager without showing it: how it sizes and fills its work bitmap, where it would
 * paint, and when it notifies its links. The usual path is to choose settings, hand over a red and
 * blue picture through SetHalves, and then read WorkBitmap or CalcPaintRect, since outside loading
 * a picture change runs the effect chain at once. The imagers have no parent and keep the default
 * 100 x 100 size unless a test changes it, and the expected numbers rest on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "imaging/fcImager.h"
#include "tests/imaging/fcBitmapFixtures.h"

namespace {

const TfcPixel Red = fcRGB(255, 0, 0), Blue = fcRGB(0, 0, 255);

// A picture whose left half is red and right half blue.
void SetHalves(TfcCustomImager& Imager, int W, int H) {
  TfcBitmap picture;
  picture.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) picture.RowTable()[y][x] = x < W / 2 ? Red : Blue;
  Imager.SetPicture(&picture);
}

// Counts the imager's change notifications and remembers their sender.
struct TLinkCounter {
  explicit TLinkCounter(TfcCustomImager& Imager) {
    // The handler captures this and the imager is given the link's address, so a counter must stay
    // where it was built and must not be copied or moved.
    Link.OnChange = [this](TObject* Sender) {
      ++Count;
      LastSender = Sender;
    };
    Imager.RegisterChanges(&Link);
  }
  TfcChangeLink Link;
  int Count = 0;
  TObject* LastSender = nullptr;
};

std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

TEST(FcImagerTest, ANewImagerIs100By100OpaqueAndEmpty) {
  TfcImager imager(nullptr);
  EXPECT_EQ(imager.Width(), 100);
  EXPECT_EQ(imager.Height(), 100);
  EXPECT_TRUE(imager.ControlStyle.Contains(csOpaque));
  EXPECT_TRUE(imager.PreProcess());
  EXPECT_EQ(imager.DrawStyle(), dsNormal);
  EXPECT_TRUE(imager.PictureEmpty());
  EXPECT_TRUE(imager.WorkBitmap()->Empty());
  EXPECT_TRUE(imager.WorkBitmap()->RespectPalette);
  EXPECT_TRUE(imager.WorkBitmap()->AllowHalftone);
  EXPECT_EQ(imager.BitmapOptions()->OwnerControl, &imager);
}

// With PreProcess the work bitmap takes the picture's size; without it the stretching, tiling and
// proportional styles take the control's 100 x 100, while dsNormal and dsCenter still follow the
// picture. An angle, also a negative one, turns a picture-sized 200 x 100 into a 200 x 200 square,
// but leaves a control-sized bitmap alone.
TEST(FcImagerTest, TheWorkBitmapSizeFollowsPreProcessStyleAndRotation) {
  struct Case {
    bool PreProcess;
    TfcImagerDrawStyle Style;
    int Angle;
    int W, H;
  } cases[] = {
      {true, dsNormal, 0, 200, 100},
      {true, dsProportional, 0, 200, 100},
      {true, dsStretch, 0, 200, 100},
      {false, dsStretch, 0, 100, 100},
      {false, dsTile, 0, 100, 100},
      {false, dsProportional, 0, 100, 100},
      {false, dsProportionalCenter, 0, 100, 100},
      {false, dsNormal, 0, 200, 100},
      {false, dsCenter, 0, 200, 100},
      {true, dsNormal, 30, 200, 200},
      {true, dsStretch, -5, 200, 200},
      {false, dsStretch, 30, 100, 100},
  };
  for (const Case& c : cases) {
    TfcImager imager(nullptr);
    imager.SetPreProcess(c.PreProcess);
    imager.SetDrawStyle(c.Style);
    imager.BitmapOptions()->Rotation()->SetAngle(c.Angle);
    SetHalves(imager, 200, 100);
    EXPECT_EQ(imager.WorkBitmap()->Width(), c.W)
        << c.PreProcess << " " << c.Style << " " << c.Angle;
    EXPECT_EQ(imager.WorkBitmap()->Height(), c.H)
        << c.PreProcess << " " << c.Style << " " << c.Angle;
  }
}

// For dsCenter half the picture's size goes to either side of the control's middle: 200 wide gives
// 50 - 100 = -50 to 150. Halves are whole numbers, so height 21 gives 50 - 10 = 40 to 60. Without
// PreProcess the proportional styles fill the control, as the work bitmap is already 100 x 100.
TEST(FcImagerTest, ThePaintRectangleFollowsTheDrawStyle) {
  struct Case {
    bool PreProcess;
    TfcImagerDrawStyle Style;
    int PictureW, PictureH;
    TRect Expected;
  } cases[] = {
      {true, dsNormal, 200, 100, {0, 0, 200, 100}},
      {true, dsCenter, 200, 100, {-50, 0, 150, 100}},
      {true, dsCenter, 30, 21, {35, 40, 65, 60}},
      {true, dsStretch, 200, 100, {0, 0, 100, 100}},
      {true, dsTile, 30, 20, {0, 0, 100, 100}},
      {true, dsProportional, 200, 100, {0, 0, 100, 50}},
      {true, dsProportionalCenter, 200, 100, {0, 25, 100, 75}},
      {true, dsProportionalCenter, 100, 200, {25, 0, 75, 100}},
      {false, dsProportional, 200, 100, {0, 0, 100, 100}},
      {false, dsProportionalCenter, 200, 100, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    TfcImager imager(nullptr);
    imager.SetPreProcess(c.PreProcess);
    imager.SetDrawStyle(c.Style);
    SetHalves(imager, c.PictureW, c.PictureH);
    EXPECT_EQ(Describe(imager.CalcPaintRect()), Describe(c.Expected))
        << c.PreProcess << " " << c.Style << " " << c.PictureW << "x" << c.PictureH;
  }
}

TEST(FcImagerTest, WithoutPreProcessAProportionalStyleSqueezesThePictureIntoTheControl) {
  TfcImager imager(nullptr);
  imager.SetPreProcess(false);
  imager.SetDrawStyle(dsProportional);
  SetHalves(imager, 200, 100);
  TfcBitmap* work = imager.WorkBitmap();
  ASSERT_EQ(work->Width(), 100);
  // The 200 columns shrink to 100, which puts the colour edge between 49 and 50. Finding it in the
  // first and the last row shows that no margin is left free.
  for (int y : {0, 99}) {
    EXPECT_EQ(work->RowTable()[y][49], Red) << y;
    EXPECT_EQ(work->RowTable()[y][50], Blue) << y;
  }
}

TEST(FcImagerTest, SelectingTileSwitchesTheChainToTilingAndLeavingItSwitchesBack) {
  TfcImager imager(nullptr);
  imager.SetDrawStyle(dsTile);
  EXPECT_TRUE(imager.BitmapOptions()->TileMode);
  imager.SetDrawStyle(dsStretch);
  EXPECT_FALSE(imager.BitmapOptions()->TileMode);
}

TEST(FcImagerTest, APictureChangeNotifiesTheLinksWithTheWorkBitmap) {
  TfcImager imager(nullptr);
  TLinkCounter counter(imager);
  SetHalves(imager, 4, 2);
  // Once from the chain's change event, once from the picture change itself.
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(counter.LastSender, imager.WorkBitmap());
  counter.Count = 0;
  imager.UpdateImage();
  EXPECT_EQ(counter.Count, 1);
  imager.UnRegisterChanges(&counter.Link);
  imager.UpdateImage();
  EXPECT_EQ(counter.Count, 1);
}

TEST(FcImagerTest, ALinkThatUnregistersItselfDuringTheWalkEndsItSafely) {
  TfcImager imager(nullptr);
  // The picture is needed because UpdateImage does nothing without one; it is set before the links
  // so that its own notifications are not counted.
  SetHalves(imager, 4, 2);
  TfcChangeLink leaving, staying;
  int leavingCalls = 0, stayingCalls = 0;
  leaving.OnChange = [&](TObject*) {
    ++leavingCalls;
    imager.UnRegisterChanges(&leaving);
  };
  staying.OnChange = [&](TObject*) { ++stayingCalls; };
  // The order matters: leaving sits in front, so its removal moves staying from slot 1 to slot 0
  // while slot 0 is being visited.
  imager.RegisterChanges(&leaving);
  imager.RegisterChanges(&staying);
  imager.UpdateImage();
  // The walk ends with the shortened list; the link that slid into the visited slot hears
  // the next change instead of a stale slot past the end hearing this one.
  EXPECT_EQ(leavingCalls, 1);
  EXPECT_EQ(stayingCalls, 0);
  imager.UpdateImage();
  EXPECT_EQ(leavingCalls, 1);
  EXPECT_EQ(stayingCalls, 1);
  imager.UnRegisterChanges(&staying);
}

TEST(FcImagerTest, UpdateImageDoesNothingForAnEmptyPicture) {
  TfcImager imager(nullptr);
  TLinkCounter counter(imager);
  imager.UpdateImage();
  EXPECT_EQ(counter.Count, 0);
}

TEST(FcImagerTest, EmptyingThePictureEmptiesThePictureSizedWorkBitmap) {
  TfcImager imager(nullptr);
  SetHalves(imager, 4, 2);
  imager.SetPicture(nullptr);
  EXPECT_TRUE(imager.WorkBitmap()->Empty());
}

TEST(FcImagerTest, AControlSizedWorkBitmapFollowsTheControlsSize) {
  TfcImager imager(nullptr);
  imager.SetPreProcess(false);
  imager.SetDrawStyle(dsStretch);
  SetHalves(imager, 8, 4);
  imager.SetBounds(5, 5, 60, 40);
  EXPECT_EQ(imager.WorkBitmap()->Width(), 60);
  EXPECT_EQ(imager.WorkBitmap()->Height(), 40);
  // The corner pixel shows that the chain ran again for the new size and did not merely resize the
  // bitmap.
  EXPECT_EQ(imager.WorkBitmap()->RowTable()[39][59], Blue);
}

TEST(FcImagerTest, AutoSizeFitsTheControlToThePictureOnlyWhenNotAligned) {
  TfcImager imager(nullptr);
  imager.SetAutoSize(true);
  SetHalves(imager, 30, 20);
  EXPECT_EQ(imager.Width(), 30);
  EXPECT_EQ(imager.Height(), 20);
  EXPECT_EQ(imager.WorkBitmap()->Width(), 30);

  TfcImager aligned(nullptr);
  // With alClient the size belongs to the alignment, so AutoSize must not touch it; the width
  // stays at the default 100.
  aligned.SetAlign(alClient);
  aligned.SetAutoSize(true);
  SetHalves(aligned, 30, 20);
  EXPECT_EQ(aligned.Width(), 100);
}

TEST(FcImagerTest, WhileLoadingNothingRunsAndLoadedRunsTheChainOnce) {
  TfcImager imager(nullptr);
  SetHalves(imager, 4, 2);
  TLinkCounter counter(imager);
  imager.BeginLoading();
  // Four calls that ask for a new result are held back, and EndLoading answers them with a single
  // run and so a single notification.
  imager.BitmapOptions()->SetInverted(true);
  imager.BitmapOptions()->SetLightness(30);
  imager.UpdateImage();
  imager.SetDrawStyle(dsStretch);
  EXPECT_EQ(counter.Count, 0);
  imager.EndLoading();
  EXPECT_EQ(counter.Count, 1);
}

TEST(FcImagerTest, TransparencyIsTheImagersOwnAndSurvivesNewPictures) {
  TfcImager imager(nullptr);
  SetHalves(imager, 4, 2);
  imager.SetTransparent(true);
  EXPECT_TRUE(imager.Picture()->Graphic()->Transparent());
  SetHalves(imager, 4, 2);
  EXPECT_TRUE(imager.WorkBitmap()->Transparent());
  imager.SetTransparent(false);
  EXPECT_FALSE(imager.WorkBitmap()->Transparent());
}

TEST(FcImagerTest, SmoothStretchingAndTransparentColorLiveInTheWorkBitmapAcrossCopies) {
  TfcImager imager(nullptr);
  imager.SetSmoothStretching(true);
  imager.SetTransparentColor(clRed);
  TfcBitmap picture;
  FillPixels(picture, 2, 1, {Red, Blue});
  // A conflicting colour in the picture: if assigning it also copied this field, TransparentColor
  // would read back blue.
  picture.TransparentColor = clBlue;
  imager.SetPicture(&picture);
  EXPECT_TRUE(imager.SmoothStretching());
  EXPECT_EQ(imager.TransparentColor(), clRed);
}

TEST(FcImagerTest, RespectPaletteIsSwitchedOffWhileAColourEffectIsSet) {
  TfcImager imager(nullptr);
  imager.BitmapOptions()->SetColor(clRed);
  // Going off and on makes the second call a real change. The imager then reports the setting as
  // true, while the work bitmap's own flag stays off because SetColor has set a colour effect.
  imager.SetRespectPalette(false);
  imager.SetRespectPalette(true);
  EXPECT_TRUE(imager.RespectPalette());
  EXPECT_FALSE(imager.WorkBitmap()->RespectPalette);
}

TEST(FcImagerTest, PictureChangesAndUpdatesFromAnotherThreadAreRefused) {
  TfcImager imager(nullptr);
  SetHalves(imager, 4, 2);
  TfcBitmap frame;
  FillPixels(frame, 1, 1, {Red});
  bool updateRefused = false, pictureRefused = false;
  // The exceptions are caught inside the worker, since one leaving a std::thread's function ends
  // the program. The flags are plain bools and may be read only after join.
  std::thread worker([&] {
    try {
      imager.UpdateImage();
    } catch (const EInvalidOperation&) {
      updateRefused = true;
    }
    try {
      imager.SetPicture(&frame);
    } catch (const EInvalidOperation&) {
      pictureRefused = true;
    }
  });
  worker.join();
  EXPECT_TRUE(updateRefused);
  EXPECT_TRUE(pictureRefused);
}

}  // namespace
