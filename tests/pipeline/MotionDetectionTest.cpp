// Motion detection: which compositions are sampled, the score, and what motion starts.
#include <gtest/gtest.h>

#include "controls/fcShapeButton.h"
#include "framework/Timer.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

// Frames of a "connected driver" straight from the raw frame bitmap.
class MotionDetectionTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    CaptionsOff();
    SetCheck("Enable motion detection", true);
    Form->FDriverConnected = true;
  }
  // Composes test-pattern frame Frame; true when it started the motion reaction.
  bool ComposeFrame(uint32_t Frame, int W = 320, int H = 240) {
    Module->TimerMotion->SetEnabled(false);
    FillTestPattern(*Form->FCaptureBitmap, W, H, Frame);
    Form->RefreshImageMain(false);
    return Module->TimerMotion->Enabled();
  }
};

TEST_F(MotionDetectionTest, EveryThirdCompositionFromTheFirstIsSampled) {
  SetOption("Motion detection Sensibility", "51");  // every compared sample is motion
  std::vector<int> moved;
  for (uint32_t frame = 1; frame <= 10; ++frame)
    if (ComposeFrame(frame)) moved.push_back(frame);
  // The first sample has nothing to compare with.
  EXPECT_EQ(moved, (std::vector<int>{4, 7, 10}));
}

TEST_F(MotionDetectionTest, IdenticalFramesScoreFifty) {
  std::vector<uint8_t> a(3000, 7), b(3000, 7);
  Form->FMotionFrameSize = 3000;
  SetOption("Motion detection Sensibility", "50");
  EXPECT_FALSE(Form->DetectMotion(a.data(), b.data()));
  SetOption("Motion detection Sensibility", "51");
  EXPECT_TRUE(Form->DetectMotion(a.data(), b.data()));
  EXPECT_EQ(Form->fcShapeBtnMotion->Color(), static_cast<TColor>(0x00FFFF));
}

// Equal buffers score exactly fifty at any length (the wide blocks, the narrow ones and the
// bytes left over all counted); one byte changed at the end scores below.
TEST_F(MotionDetectionTest, EveryEqualByteCountsAtAnyLength) {
  SetOption("Motion detection Sensibility", "50");
  for (const size_t size :
       {size_t{1}, size_t{47}, size_t{64 * 255 + 17}, size_t{1280 * 720 * 3 + 5}}) {
    std::vector<uint8_t> a(size, 9), b(size, 9);
    Form->FMotionFrameSize = static_cast<int>(size);
    EXPECT_FALSE(Form->DetectMotion(a.data(), b.data())) << size;
    b.back() = 10;
    EXPECT_TRUE(Form->DetectMotion(a.data(), b.data())) << size;
  }
}

// Blue and green of the pattern move between samples; red and the counter strip mostly stay:
// about 26.
TEST_F(MotionDetectionTest, TheTestPatternThreeFramesApartScoresBetweenTwentyAndThirty) {
  for (const auto& [sensibility, fires] : {std::pair{"30", true}, std::pair{"20", false}}) {
    SetOption("Motion detection Sensibility", sensibility);
    Form->FFrameCounter = 0;
    ComposeFrame(1);
    ComposeFrame(2);
    ComposeFrame(3);
    EXPECT_EQ(ComposeFrame(4), fires) << sensibility;
  }
  SetOption("Motion detection Sensibility", "26.5");
  EXPECT_EQ((ComposeFrame(5), ComposeFrame(6), ComposeFrame(7)), true);
  SetOption("Motion detection Sensibility", "25.5");
  EXPECT_EQ((ComposeFrame(8), ComposeFrame(9), ComposeFrame(10)), false);
}

TEST_F(MotionDetectionTest, AFrameOfAnotherSizeStartsTheComparisonOver) {
  SetOption("Motion detection Sensibility", "51");
  ComposeFrame(1);
  ComposeFrame(2);
  ComposeFrame(3);
  EXPECT_FALSE(ComposeFrame(4, 160, 120));
  ComposeFrame(5, 160, 120);
  ComposeFrame(6, 160, 120);
  EXPECT_TRUE(ComposeFrame(7, 160, 120));
}

TEST_F(MotionDetectionTest, MotionArmsTheReactionAfterTheDelayAndRestartsTheMovieCountdown) {
  const std::tuple<const char*, const char*, unsigned, unsigned> cases[] = {
      {"0", "5", 1, 5000}, {"0.5", "2.5", 30000, 2500}};
  SetOption("Motion detection Sensibility", "51");
  for (const auto& [delay, seconds, motionInterval, movieInterval] : cases) {
    SetOption("Starting Delay", delay);
    SetOption("Motion detection Capture video (sec)", seconds);
    Form->FFrameCounter = 0;
    ComposeFrame(1);
    ComposeFrame(2);
    ComposeFrame(3);
    ASSERT_TRUE(ComposeFrame(4));
    EXPECT_EQ(Module->TimerMotion->Interval(), motionInterval);
    EXPECT_EQ(Module->TimerMovie->Interval(), movieInterval);
    EXPECT_TRUE(Module->TimerMovie->Enabled());
  }
}

}  // namespace
