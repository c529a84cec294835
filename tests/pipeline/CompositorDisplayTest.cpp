// The display step: the live imager, the current-frame picture under reader holds, the last-
// shot copy, the full-screen canvas and the failures of a composition.
#include <gtest/gtest.h>

#include <memory>

#include "framework/ActnList.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/WindowDC.h"
#include "imaging/fcChangeLink.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

class CompositorDisplayTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    CaptionsOff();
  }
  // Composes a grey no-video frame of byte Grey.
  void ComposeGrey(uint8_t Grey) {
    FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {Grey, Grey, Grey});
    Form->RefreshImageMain(false);
  }
  uint8_t ShownGrey() { return PixelAt(*Form->ImageMain->Picture()->Bitmap(), 5, 5)[0]; }
};

TEST_F(CompositorDisplayTest, AHoldTakenDuringACompositionKeepsTheOldPictureForTheReader) {
  ComposeGrey(10);
  {
    TFrameHold hold(*Form->FCurrentFrame, ckSave);
    ComposeGrey(20);
    EXPECT_EQ(ShownGrey(), 20);
    EXPECT_EQ(PixelAt(hold.Picture(), 5, 5)[0], 10);
  }
  ComposeGrey(30);
  EXPECT_EQ(PixelAt(Current(), 5, 5)[0], 30);
}

TEST_F(CompositorDisplayTest, CopyingTheLastShotSkipsTheWholeDisplay) {
  ComposeGrey(10);
  Form->FLastShotCopying = true;
  ComposeGrey(20);
  EXPECT_EQ(ShownGrey(), 10);
  EXPECT_EQ(PixelAt(Current(), 5, 5)[0], 10);
}

TEST_F(CompositorDisplayTest, TheFullScreenCanvasGetsThePictureWithEffectsExceptForTheDesktop) {
  TForm target(nullptr);
  target.SetBorderStyle(bsNone);
  const int width = Screen->Width(), height = Screen->Height();
  target.SetBounds(0, 0, width, height);
  target.SetColor(clBlack);
  target.Show();
  TestInput::WaitUntilShown(&target);
  Form->FFullScreenDC = GetWindowDC(&target);
  Module->ActionFullScreen->SetChecked(true);
  Form->ImageMain->BitmapOptions()->SetInverted(true);
  ComposeGrey(100);
  EXPECT_EQ(TestInput::Grab(&target)->Canvas()->Pixels(width / 2, height / 2),
            static_cast<TColor>(0x9B9B9B));
  EXPECT_EQ(PixelAt(Current(), 5, 5)[0], 100);  // the published picture has no effects

  TBitmap screen;
  FillBitmap(screen, 320, 240, {0, 0, 0});
  TScreenGrab::SetTestScreen(&screen);
  SetOption("Video Source", "Desktop");
  Form->FFullScreenDC->Brush()->SetColor(clRed);
  Form->FFullScreenDC->FillRect(TRect{0, 0, width, height});
  Form->RefreshImageMain(false);
  EXPECT_EQ(TestInput::Grab(&target)->Canvas()->Pixels(width / 2, height / 2), clRed);

  // A folder without pictures gives an empty frame: nothing of the last picture stays.
  std::filesystem::create_directories(LogFolder / "empty");
  SetOption("Hard disk directory Name", (LogFolder / "empty").string());
  SetOption("Video Source", "Hard disk directory");
  Form->RefreshImageMain(false);
  EXPECT_EQ(TestInput::Grab(&target)->Canvas()->Pixels(width / 2, height / 2), clBlack);
  ReleaseDC(&target, Form->FFullScreenDC);
  Form->FFullScreenDC = nullptr;
}

TEST_F(CompositorDisplayTest, TheFullScreenPictureKeepsItsProportionsBetweenBlackBars) {
  const int width = Screen->Width(), height = Screen->Height();
  TForm target(nullptr);
  target.SetBorderStyle(bsNone);
  target.SetBounds(0, 0, width, height);
  target.SetColor(clRed);
  target.Show();
  TestInput::WaitUntilShown(&target);
  Form->FFullScreenDC = GetWindowDC(&target);
  Module->ActionFullScreen->SetChecked(true);
  // A picture four times as wide as high, on a screen that is not.
  Form->fcPanel1->SetBounds(0, 0, 320, 80);
  Form->ImageMain->SetBounds(0, 0, 320, 80);
  ASSERT_LT(width, 4 * height);
  ComposeGrey(100);
  const auto shot = TestInput::Grab(&target);
  const int shown = width / 4;  // the picture's height on the screen
  EXPECT_EQ(shot->Canvas()->Pixels(width / 2, height / 2), static_cast<TColor>(0x646464));
  EXPECT_EQ(shot->Canvas()->Pixels(width / 2, (height - shown) / 2 - 2), clBlack);
  EXPECT_EQ(shot->Canvas()->Pixels(width / 2, (height + shown) / 2 + 2), clBlack);
  EXPECT_EQ(shot->Canvas()->Pixels(1, height / 2), static_cast<TColor>(0x646464));
  ReleaseDC(&target, Form->FFullScreenDC);
  Form->FFullScreenDC = nullptr;
}

// A square in the middle of the frame, turned a quarter, is shown as a square: the turned
// picture keeps its proportions in the panel instead of being squeezed into it.
TEST_F(CompositorDisplayTest, ALiveFrameTurnedAQuarterKeepsItsProportionsInThePanel) {
  TBitmap* frame = Form->FNoVideoPicture->Bitmap();
  FillBitmap(*frame, 320, 240, {100, 100, 100});
  for (int y = 80; y < 160; ++y)
    for (int x = 120; x < 200; ++x) {
      uint8_t* p = frame->ScanLine(y) + 3 * x;
      p[0] = 0, p[1] = 0, p[2] = 255;
    }
  Form->ImageMain->BitmapOptions()->Rotation()->SetAngle(90);
  Form->RefreshImageMain(false);
  std::unique_ptr<TBitmap> shown = TestInput::Grab(Form->fcPanel1);
  int tall = 0, wide = 0;
  for (int i = 0; i < 240; ++i) tall += shown->Canvas()->Pixels(160, i) == clRed;
  for (int i = 0; i < 320; ++i) wide += shown->Canvas()->Pixels(i, 120) == clRed;
  EXPECT_EQ(tall, 80);
  EXPECT_EQ(wide, 80);
}

TEST_F(CompositorDisplayTest, ACompositionThatRaisesIsReportedAndTheNextOneComposes) {
  TfcChangeLink link;
  bool raise = true;
  link.OnChange = [&](TObject*) {
    if (raise) throw EInvalidOperation("the display refused the frame");
  };
  Form->ImageMain->RegisterChanges(&link);
  ComposeGrey(10);
  EXPECT_NE(ErrorHistory().find("  Refreshing main image failed"), std::string::npos);
  EXPECT_FALSE(Form->FComposing);
  raise = false;
  ComposeGrey(20);
  EXPECT_EQ(PixelAt(Current(), 5, 5)[0], 20);
  Form->ImageMain->UnRegisterChanges(&link);
}

// A copy into the current-frame picture that raises (as when memory runs out) leaves no
// half-copied frame for the readers; the live display still shows the frame.
TEST_F(CompositorDisplayTest, ACopyIntoTheCurrentFrameThatRaisesEmptiesItAndIsReported) {
  ComposeGrey(10);
  // Frame 10's store receives the frame after next; a frame of another size is copied anew.
  bool raise = true;
  const_cast<TBitmap&>(Current()).OnChange = [&](TObject*) {
    if (raise) throw EOutOfResources("no memory for the frame");
  };
  ComposeGrey(20);
  Form->fcPanel1->SetBounds(0, 0, 300, 200);
  ComposeGrey(30);
  EXPECT_NE(ErrorHistory().find("  Assign main image failed"), std::string::npos);
  EXPECT_EQ(ErrorHistory().find("Refreshing main image failed"), std::string::npos);
  EXPECT_TRUE(Current().Empty());
  EXPECT_EQ(ShownGrey(), 30);
  raise = false;
  ComposeGrey(40);
  EXPECT_EQ(PixelAt(Current(), 5, 5)[0], 40);
}

TEST_F(CompositorDisplayTest, ACallFromAnotherThreadIsRefused) {
  bool refused = false;
  std::thread([&] {
    try {
      Form->RefreshImageMain(true);
    } catch (const EInvalidOperation&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
