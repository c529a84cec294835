// The frame cycle: the preview tick per source, Timer1, pauses, the hidden window, nested
// ticks, the bounded grab wait and the tool-bar hover pause; and the compositor's entry rules.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "platform/CaptureWindow.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/pipeline/ScriptedDriver.h"

namespace {

// Runs Work on the GUI thread the next time it processes messages.
void QueueForLater(std::function<void()> Work) {
  // The join ends the posting thread before the parameter goes, so the capture by reference cannot
  // outlive it. Work itself runs later, so whatever it captures has to live until the messages are
  // processed.
  std::thread([&] { TThread::Queue(nullptr, Work); }).join();
}

class FrameCycleTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    CaptionsOff();
    FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {50, 50, 50});
    FillTestPattern(*Form->FCaptureBitmap, 64, 48, 1);
    TBitmap screen;
    FillBitmap(screen, 640, 480, {0, 0, 0});
    TScreenGrab::SetTestScreen(&screen);
  }
  void TearDown() override {
    Form->FCaptureWnd = nullptr;
    PipelineTest::TearDown();
  }
  // A capture window with the test pattern connected, counting the frames it grabs.
  void ConnectTestPattern() {
    // An ASSERT that fails here returns from this helper alone, and the calling test runs on.
    // Grabs keeps counting until a test sets it back to 0.
    Window = std::make_shared<TCaptureWindow>();
    ASSERT_TRUE(Window->DriverConnect(std::make_unique<TTestPatternDriver>()));
    Window->SetCallbackFrame([this](TCaptureWindow*, TVideoHeader*) { ++Grabs; });
    Form->FCaptureWnd = Window;
    Form->FDriverConnected = true;
  }
  bool Shown() {
    TGraphic* shown = Form->ImageMain->Picture()->Graphic();
    return shown && !shown->Empty();
  }
  bool Capturing() {
    TCaptureStatus status;
    return Window->GetStatus(status) && status.fCapturingNow;
  }

  std::shared_ptr<TCaptureWindow> Window;
  int Grabs = 0;
};

// ClockReads stands in for compositions: one read is one picture composed. The relay is judged by
// the picture shown instead, so both measures are cleared before both steps.
TEST_F(FrameCycleTest, EachSourceComposesOnItsTicksAndOnceMoreEachSecond) {
  struct Case {
    const char* Source;
    bool TickComposes;
    bool TimerStays;
  };
  // In the first row, for which this test connects no driver, the preview tick composes nothing
  // and switches its timer off, yet the Timer1 step below still composes once.
  const Case cases[] = {{"Vadoze or frame grabber", false, false},
                        {"Desktop", true, true},
                        {"Hard disk directory", true, true},
                        {"Vadoze Relay", true, true}};
  for (const Case& c : cases) {
    SetOption("Video Source", c.Source);
    const bool relay = std::string(c.Source) == "Vadoze Relay";
    // The directory source composes, so the clock is read once, but it leaves no picture and
    // Shown() has to be false.
    const bool empty = std::string(c.Source) == "Hard disk directory";
    Form->ImageMain->SetPicture(nullptr);
    Module->TimerPreview->SetEnabled(true);
    ClockReads = 0;
    Module->TimerPreviewTimer(Module->TimerPreview);
    if (relay) {
      EXPECT_EQ(Shown(), c.TickComposes) << c.Source;
    } else {
      EXPECT_EQ(ClockReads, c.TickComposes ? 1 : 0) << c.Source;
    }
    EXPECT_EQ(Module->TimerPreview->Enabled(), c.TimerStays) << c.Source;
    EXPECT_FALSE(Form->FPreviewPaused);

    Form->ImageMain->SetPicture(nullptr);
    ClockReads = 0;
    Module->TimerRefreshImageMain(Module->Timer1);
    if (relay) {
      EXPECT_TRUE(Shown()) << c.Source;
    } else {
      EXPECT_EQ(ClockReads, 1) << c.Source;
      EXPECT_EQ(Shown(), !empty) << c.Source;
    }
  }
}

TEST_F(FrameCycleTest, APausedTickEndsARunningStreamAndLeavesTheTimerAlone) {
  ConnectTestPattern();
  // Both timer states are tried, since a tick that forced the timer on or off would pass with one
  // of them. The second round can start a stream because the first round waited for its own to
  // end.
  for (bool enabled : {true, false}) {
    ASSERT_TRUE(Window->SequenceNoFile());
    ASSERT_TRUE(Capturing());
    Form->FPreviewPaused = true;
    Module->TimerPreview->SetEnabled(enabled);
    Module->TimerPreviewTimer(Module->TimerPreview);
    EXPECT_TRUE(TestInput::WaitUntil([this] { return !Capturing(); }));
    EXPECT_EQ(Module->TimerPreview->Enabled(), enabled);
    EXPECT_EQ(Grabs, 0);
  }
}

// Two ticks must give two clock reads: 4 would mean that a hidden tick composes twice, 0 that it
// is skipped.
TEST_F(FrameCycleTest, AHiddenWindowComposesExactlyOnceATick) {
  SetOption("Video Source", "Desktop");
  Form->FMinimized = true;
  Module->TimerPreviewTimer(Module->TimerPreview);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(ClockReads, 2);
}

TEST_F(FrameCycleTest, ATickArrivingDuringATickReturnsAtOnce) {
  SetOption("Video Source", "Desktop");
  int readsInside = -1, readsAfterNested = -1;
  // The outer tick runs this while it processes messages. The nested tick has to return without
  // composing, so the counter is the same before and after it, and the total of 1 belongs to the
  // outer tick.
  QueueForLater([&] {
    readsInside = ClockReads;
    Module->TimerPreviewTimer(Module->TimerPreview);
    readsAfterNested = ClockReads;
  });
  Module->TimerPreview->SetEnabled(true);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(readsInside, readsAfterNested);
  EXPECT_EQ(ClockReads, 1);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
}

// A refused grab is a fault of the tick; a frame that is merely late is not, and a running
// stream, which composes its own frames, is left alone.
TEST_F(FrameCycleTest, ARefusedGrabIsWrittenToTheHistoryALateFrameOrARunningStreamIsNot) {
  // The script is shared with the driver, so the test can still steer it and read its counters
  // after the driver has been handed to the window.
  auto script = std::make_shared<TDriverScript>();
  Window = std::make_shared<TCaptureWindow>();
  ASSERT_TRUE(Window->DriverConnect(std::make_unique<TScriptedDriver>(script)));
  Form->FCaptureWnd = Window;
  Form->FDriverConnected = true;
  script->StallIn(TDriverScript::TStall::ReadFrame);
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(Window->ErrorId(), capErrorNoFrame);
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos);
  script->Release();
  // The stream starts once the late read is over.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Window->SequenceNoFile(); }));
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos);
  Window->Stop();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !Capturing(); }));
  // One past the reads so far: after 3 reads, read 4 raises, which is the one this tick asks for.
  // The stream had to end first, or it could have used up that read.
  script->RaiseFromRead = script->Reads + 1;
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_NE(ErrorHistory().find("  capGrabFrameNoStop failed"), std::string::npos);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
}

// A size change waits for the driver with the GUI thread running (the gamer view switches
// sizes so): a tick meeting that wait finds the driver busy, which is no fault of the tick.
TEST_F(FrameCycleTest, ATickWhileTheDriverAnswersASizeChangeIsNotWrittenToTheHistory) {
  auto script = std::make_shared<TDriverScript>();
  Window = std::make_shared<TCaptureWindow>();
  ASSERT_TRUE(Window->DriverConnect(std::make_unique<TScriptedDriver>(script)));
  Form->FCaptureWnd = Window;
  Form->FDriverConnected = true;
  script->StallIn(TDriverScript::TStall::SetFrameSize);
  int refusedWith = 0;
  // Queued beforehand, because SetVideoFormat below waits for the stalled driver and processes
  // messages meanwhile. This work also releases the stall, so the size change can finish once the
  // tick has been refused.
  QueueForLater([&] {
    Module->TimerPreviewTimer(Module->TimerPreview);
    refusedWith = Window->ErrorId();
    script->Release();
  });
  TBitmapInfoHeader format{};
  TFormRozaz::FillBitmapInfoHeader(format, 176, 144, 24);
  EXPECT_TRUE(Window->SetVideoFormat(format));
  EXPECT_EQ(refusedWith, capErrorBusy);
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos) << ErrorHistory();
  Module->TimerPreviewTimer(Module->TimerPreview);
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos) << ErrorHistory();
}

// An action bar of the VadOze tool bar with a drop-down-menu action (Tag 1) and a plain one.
class HoverPauseTest : public FrameCycleTest {
 protected:
  void SetUp() override {
    FrameCycleTest::SetUp();
    ConnectTestPattern();
    Host = std::make_unique<TForm>(nullptr);
    Host->SetBounds(0, 0, 300, 60);
    Bar = new TActionToolBar(Host.get());
    Bar->SetParent(Host.get());
    Bar->SetBounds(0, 0, 300, 40);
    Bar->SetActionManager(Module->ActionManagerVadOze);
    // Tag 1 is added first, so entry 0 is the drop-down item and entry 1 the plain one; RestOn and
    // the cases below count on that order.
    for (int tag : {1, 0}) {
      auto* action = new TAction(Host.get());
      action->SetCaption(tag ? "Size" : "Plain");
      action->Tag = tag;
      Bar->AddAction(action);
    }
    Host->Show();
    Form->fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
  }
  void TearDown() override {
    // Host owns the bar and its actions, and goes before the base class tears down because the bar
    // uses the module's action manager. Bar dangles after this.
    Host.reset();
    FrameCycleTest::TearDown();
  }
  // Rests the cursor on the middle of the bar's entry Index (or far off with -1).
  void RestOn(int Index) {
    if (Index < 0) return SetCursorPos(-500, -500);
    TControl* control = Bar->Items()->Items(Index)->Control();
    // Left and Top are relative to the control's parent, so the parent does the conversion. A
    // control at left 10 with width 40 gives x = 30 before it.
    const TPoint p = control->Parent()->ClientToScreen(
        {control->Left() + control->Width() / 2, control->Top() + control->Height() / 2});
    SetCursorPos(p.X, p.Y);
  }

  std::unique_ptr<TForm> Host;
  TActionToolBar* Bar = nullptr;
};

TEST_F(HoverPauseTest, ResumingOnADropDownItemStopsTheGrabsUntilTheCursorLeaves) {
  // The order matters: entry 0 sets FToolMenuHot, and the plain entry then has to clear it and let
  // the tick grab again.
  const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {-1, false}};
  for (const auto& [index, hot] : cases) {
    RestOn(index);
    Grabs = 0;
    Module->TimerPreviewTimer(Module->TimerPreview);
    EXPECT_EQ(Module->FToolMenuHot, hot) << index;
    EXPECT_EQ(Grabs, hot ? 0 : 1) << index;
  }
}

TEST_F(HoverPauseTest, TheProbeIsNotEnteredWhileItRuns) {
  RestOn(-1);
  Module->FToolMenuHot = true;
  // With the busy flag set the call leaves the hot flag true although the cursor is far off. Once
  // the busy flag is cleared, the same call clears the hot flag.
  Module->FToolBarScanBusy = true;
  Module->PauseWhileMenuHovered();
  EXPECT_TRUE(Module->FToolMenuHot);
  Module->FToolBarScanBusy = false;
  Module->PauseWhileMenuHovered();
  EXPECT_FALSE(Module->FToolMenuHot);
}

using CompositorEntryTest = PipelineTest;

TEST_F(CompositorEntryTest, BeforeStartUpOnlyAPendingDirectoryCommandComposes) {
  Form->FStarted = false;
  Form->RefreshImageMain(true);
  EXPECT_EQ(ClockReads, 0);
  Module->FDirectoryCommand = 5;
  Form->RefreshImageMain(true);
  EXPECT_EQ(ClockReads, 1);
}

TEST_F(CompositorEntryTest, AHiddenWindowComposesOnlyWhenForcedOrWatchingForMotion) {
  struct Case {
    bool Motion, Driver, Forced, Composes;
  };
  // Motion detection is not enough by itself: the third row has no connected driver and composes
  // nothing, while the fourth has one and composes unforced.
  const Case cases[] = {{false, false, false, false},
                        {false, false, true, true},
                        {true, false, false, false},
                        {true, true, false, true}};
  Form->FMinimized = true;
  for (const Case& c : cases) {
    SetCheck("Enable motion detection", c.Motion);
    Form->FDriverConnected = c.Driver;
    ClockReads = 0;
    Form->RefreshImageMain(c.Forced);
    EXPECT_EQ(ClockReads, c.Composes ? 1 : 0) << c.Motion << c.Driver << c.Forced;
  }
}

TEST_F(CompositorEntryTest, ACallDuringACompositionOnlyProcessesMessages) {
  bool processed = false;
  QueueForLater([&] { processed = true; });
  // Set by hand to look like a composition in progress. The inner call must leave the flag alone,
  // because it belongs to the outer composition.
  Form->FComposing = true;
  Form->RefreshImageMain(true);
  EXPECT_TRUE(processed);
  EXPECT_EQ(ClockReads, 0);
  EXPECT_TRUE(Form->FComposing);
}

}  // namespace
