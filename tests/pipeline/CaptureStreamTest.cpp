// Frames of a connected driver when things go wrong and when they stream: a frame that fails
// to compose, a stalled driver, streaming capture with and without a movie file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "imaging/fcChangeLink.h"
#include "imaging/fcImager.h"
#include "platform/AviStillFrames.h"
#include "tests/pipeline/CaptureFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class CaptureStreamTest : public CaptureFixture {
 protected:
  TCaptureStatus Status() {
    TCaptureStatus status;
    if (Form->FCaptureWnd) Form->FCaptureWnd->GetStatus(status);
    return status;
  }
  bool Capturing() { return Status().fCapturingNow; }
  // A frame file that no bitmap reader takes: its signature is gone.
  void SpoilFrameFile() { Form->FFrameStream->Memory()[0] = 'X'; }
  void Tick() { Module->TimerPreviewTimer(Module->TimerPreview); }
};

TEST_F(CaptureStreamTest, AGrabbedFrameThatFailsIsReportedAndTheNextTickComposes) {
  Choose(1);
  SpoilFrameFile();
  ClockReads = 0;
  Tick();
  EXPECT_EQ(ClockReads, 0);
  EXPECT_NE(ErrorHistory().find("  Frame Callback failed"), std::string::npos);
  Tick();  // the set-up was rebuilt
  EXPECT_EQ(ClockReads, 1);
}

TEST_F(CaptureStreamTest, AStreamedFrameThatFailsIsReportedAndTheStreamGoesOn) {
  Choose(1);
  ASSERT_TRUE(Form->StartCaptureSequence(false));
  ASSERT_TRUE(TestInput::WaitUntil([&] { return ClockReads > 0; }));
  SpoilFrameFile();
  ASSERT_TRUE(TestInput::WaitUntil(
      [&] { return ErrorHistory().find("  Video Stream Callback failed") != std::string::npos; }));
  const int reads = ClockReads;
  EXPECT_TRUE(TestInput::WaitUntil([&] { return ClockReads > reads; }));
  EXPECT_TRUE(Capturing());
  Form->FCaptureWnd->Stop();
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !Capturing(); }));
}

// A camera that stops delivering holds no tick for long, and its late frame is not lost.
TEST_F(CaptureStreamTest, AStalledDriverKeepsTheWindowResponsive) {
  Choose(2);
  StallReads();
  int processed = 0;
  ClockReads = 0;
  for (int tick = 0; tick < 30; ++tick) {
    std::thread([&] { TThread::Queue(nullptr, [&] { ++processed; }); }).join();
    const auto start = Clock::now();
    Tick();
    // The grab waits 50 ms; a tick that waited for the driver's answer (5 s) or for the
    // stalled read itself would pass this, the rest is room for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  }
  EXPECT_GT(processed, 10);
  EXPECT_EQ(ClockReads, 0);
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos);
  Script->Release();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Script->Reads > 0 && !Script->Stalled(); }));
  Tick();
  EXPECT_EQ(ClockReads, 1);
  EXPECT_EQ(PixelAt(Current(), 5, 100), TTestPatternDriver::Pixel(5, 100, 320, 0));
}

TEST_F(CaptureStreamTest, ADriverStalledInOpenFailsTheConnectAfterTheAnswerLimit) {
  TCaptureWindow::SetDriverAnswerLimit(std::chrono::milliseconds(200));
  Script->StallIn(TDriverScript::TStall::Open);
  Choose(2);
  TCaptureWindow::SetDriverAnswerLimit(std::chrono::milliseconds(5000));
  EXPECT_FALSE(Form->FDriverConnected);
  EXPECT_EQ(Form->FCaptureWnd, nullptr);
  EXPECT_NE(ErrorHistory().find("  Capture driver did not answer"), std::string::npos);
  EXPECT_TRUE(NoVideoShown());
}

TEST_F(CaptureStreamTest, ExitWithADriverStuckInAReadReturnsPromptly) {
  Choose(2);
  StallReads();
  Tick();
  // The tick only posts the read; the driver's thread reaches it in its own time.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Script->Stalled(); }));
  const auto start = Clock::now();
  Form->DisconnectCaptureDriver();
  Form->DestroyCaptureWindow();
  // The driver is given 2 s to let the device go; its read never ends by itself, so an exit
  // that waited for it would not return at all.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}

TEST_F(CaptureStreamTest, StreamingSettingsFollowTheMotionOptions) {
  Choose(1);
  SetOption("Frame Rate", "10");
  SetOption("Motion detection Capture video (sec)", "2");
  TCaptureParms parms;
  ASSERT_TRUE(Form->StartCaptureSequence(false));
  ASSERT_TRUE(Form->FCaptureWnd->GetSequenceSetup(parms));
  EXPECT_EQ(parms.dwRequestMicroSecPerFrame, 100000u);
  EXPECT_EQ(parms.wPercentDropForError, 30);
  EXPECT_TRUE(parms.fYield);
  EXPECT_FALSE(parms.fLimitEnabled);
  Form->FCaptureWnd->Stop();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !Capturing(); }));

  const std::filesystem::path movie = LogFolder / "video01.avi";
  ASSERT_TRUE(Form->FCaptureWnd->SetCaptureFile(movie.string()));
  ASSERT_TRUE(Form->StartCaptureSequence(true));
  ASSERT_TRUE(Form->FCaptureWnd->GetSequenceSetup(parms));
  EXPECT_TRUE(parms.fLimitEnabled);
  EXPECT_EQ(parms.wTimeLimit, 2u);
  Form->FCaptureWnd->Stop();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !Capturing(); }));
}

// The stored frames are the composed ones: frame 5 of the movie carries the watermark where
// the compositor put it, and every frame was composed on the GUI thread.
TEST_F(CaptureStreamTest, AMovieCarriesTheWatermark) {
  Choose(1);
  TfcChangeLink link;
  int composed = 0, offThread = 0;
  link.OnChange = [&](TObject*) {
    ++composed;
    offThread += !TThread::IsGuiThread();
  };
  Form->ImageMain->RegisterChanges(&link);
  SetCheck("Enable picture stamp", true);
  SetCheck("Enable picture transparency", false);
  SetOption("Picture vertical placement", "0");
  SetOption("Picture horisontal placement", "0");
  Form->FWatermark->SetSize(64, 32);
  Form->FWatermarkPixels = std::make_shared<std::vector<uint8_t>>(64 * 32 * 3, 255);
  SetOption("Frame Rate", "10");
  SetOption("Motion detection Capture video (sec)", "1");
  const std::filesystem::path movie = LogFolder / "video01.avi";
  ASSERT_TRUE(Form->FCaptureWnd->SetCaptureFile(movie.string()));
  ASSERT_TRUE(Form->StartCaptureSequence(true));
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !Capturing(); }));
  Form->ImageMain->UnRegisterChanges(&link);
  EXPECT_GT(composed, 5);
  EXPECT_EQ(offThread, 0);

  TAviStillFrames frames(movie.string());
  TBitmap frame;
  ASSERT_TRUE(frames.GetFrame(5, frame));
  ASSERT_EQ(frame.Width(), 320);
  const auto near = [](TBgr A, TBgr B) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(A[c] - B[c]) > 24) return false;
    return true;
  };
  EXPECT_TRUE(near(PixelAt(frame, 32, 20), TBgr{255, 255, 255}));
  EXPECT_FALSE(near(PixelAt(frame, 160, 120), TBgr{255, 255, 255}));
}

}  // namespace
