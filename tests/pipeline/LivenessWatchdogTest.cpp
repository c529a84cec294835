// The liveness watchdog, its timer run by the test: a frozen camera is reconnected, a lost
// one is reported until it comes back, and what is not a frozen camera (no driver chosen, an
// upload holding the picture, a new size, a moving picture) leads to no reconnect.
#include <gtest/gtest.h>

#include "controls/fcStatusBar.h"
#include "framework/Timer.h"
#include "tests/pipeline/CaptureFixture.h"

namespace {

constexpr const char* kConnected = "  Vadoze was connected";
constexpr const char* kDisconnected = "  Vadoze was disconnected";

class LivenessWatchdogTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    LiveCheckLost = false;
  }
  void TearDown() override {
    LiveCheckLost = false;
    CaptureFixture::TearDown();
  }
  // A preview tick takes a frame, then the watchdog checks; answers the status line, which
  // a reconnect always writes.
  std::string Check() {
    Form->ShowStatusMessage("");
    Module->TimerPreviewTimer(Module->TimerPreview);
    Module->TimerInLiveTimer(Module->TimerInLive);
    return Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text();
  }
  void Resize(int Width, int Height) {
    TBitmapInfoHeader format;
    TFormRozaz::FillBitmapInfoHeader(format, Width, Height, 24);
    ASSERT_TRUE(Form->FCaptureWnd->SetVideoFormat(format));
    Form->PrepareFrameDecoder();
    Form->ReadCaptureStatus();
  }
};

TEST_F(LivenessWatchdogTest, TheTimerIsDormantAsConfiguredAndBoundToTheCheck) {
  EXPECT_FALSE(Module->TimerInLive->Enabled());
  EXPECT_EQ(Module->TimerInLive->Interval(), 3000u);
  EXPECT_TRUE(Module->TimerInLive->OnTimer);
}

TEST_F(LivenessWatchdogTest, WhatEachCheckDoes) {
  struct TCase {
    const char* Name;
    int Entry;
    bool Frozen;
    // Run before the check of the same index (0 the first).
    std::function<void(int Check)> Before;
    std::vector<std::string> Statuses;
  };
  const auto nothing = [](int) {};
  const TCase cases[] = {
      {"frozen", 2, true, nothing, {"  ", kConnected, kConnected}},
      {"moving", 1, false, nothing, {"  ", "  ", "  "}},
      {"no driver", 0, true, nothing, {"  ", "  ", "  "}},
      {"upload running",
       2,
       true,
       [this](int Check) { Form->FFtpBusy = Check > 0 && Check < 3; },
       {"  ", "  ", "  ", kConnected}},
      {"new size",
       2,
       true,
       [this](int Check) {
         if (Check == 1) Resize(160, 120);
       },
       {"  ", "  ", kConnected}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->FFtpBusy = false;
    Form->FLivePrevFrame.clear();
    Script->RepeatFrame = c.Frozen;
    Choose(c.Entry);
    std::vector<std::string> statuses;
    for (int check = 0; check < static_cast<int>(c.Statuses.size()); ++check) {
      c.Before(check);
      statuses.push_back(Check());
    }
    EXPECT_EQ(statuses, c.Statuses);
    EXPECT_FALSE(LiveCheckLost);
    EXPECT_FALSE(Form->FLiveCheckBusy);
  }
}

TEST_F(LivenessWatchdogTest, ANewSizeReplacesTheComparisonBuffer) {
  Script->RepeatFrame = true;
  Choose(2);
  Check();
  EXPECT_EQ(Form->FLiveFrameSize, 320 * 3 * 240);
  Resize(160, 120);
  Check();
  EXPECT_EQ(Form->FLiveFrameSize, 160 * 3 * 120);
  EXPECT_EQ(Form->FLivePrevFrame.size(), 160u * 3 * 120);
}

// A frozen camera whose reconnect fails is reported on every check, the frozen-picture test
// resting, until a reconnect succeeds.
TEST_F(LivenessWatchdogTest, ALostCameraIsReportedUntilItComesBack) {
  Script->RepeatFrame = true;
  Choose(2);
  EXPECT_EQ(Check(), "  ");
  Script->RefuseOpen = true;
  EXPECT_EQ(Check(), kDisconnected);
  EXPECT_TRUE(LiveCheckLost);
  EXPECT_FALSE(Form->FDriverConnected);
  EXPECT_EQ(Check(), kDisconnected);
  Script->RefuseOpen = false;
  EXPECT_EQ(Check(), kConnected);
  EXPECT_FALSE(LiveCheckLost);
  EXPECT_TRUE(Form->FDriverConnected);
}

TEST_F(LivenessWatchdogTest, WhileLostAConnectedFrozenCameraIsNotReconnected) {
  Script->RepeatFrame = true;
  Choose(2);
  LiveCheckLost = true;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Check(), "  ");
  EXPECT_TRUE(LiveCheckLost);
}

// The picture compared stays held while the frozen camera is reconnected: the compositions
// the reconnect makes do not replace it.
TEST_F(LivenessWatchdogTest, TheLiveHoldKeepsThePictureThroughTheReconnect) {
  Script->RepeatFrame = true;
  Choose(2);
  Check();
  Module->TimerPreviewTimer(Module->TimerPreview);
  Form->ShowStatusMessage("");
  const uint64_t serial = Form->FCurrentFrame->Serial();
  const int reads = ClockReads;
  Module->TimerInLiveTimer(Module->TimerInLive);
  EXPECT_EQ(Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(), kConnected);
  EXPECT_GT(ClockReads, reads + 1);  // the check's own composition and the reconnect's
  EXPECT_EQ(Form->FCurrentFrame->Serial(), serial + 1);
  EXPECT_FALSE(Form->FCurrentFrame->FrameInUseLive());
}

TEST_F(LivenessWatchdogTest, SameFrameBytesComparesTheKeptSize) {
  const uint8_t a[] = {1, 2, 3, 4}, b[] = {1, 2, 3, 5};
  Form->FLiveFrameSize = 3;
  EXPECT_TRUE(Form->SameFrameBytes(a, b));
  Form->FLiveFrameSize = 4;
  EXPECT_FALSE(Form->SameFrameBytes(a, b));
}

}  // namespace
