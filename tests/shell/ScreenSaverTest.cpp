// The screen-saver mode through the real main window, watching a desktop of the test's own:
// the poll, the idle countdown (run out by hand instead of waiting for it) and the view.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ActnList.h"
#include "framework/Form.h"
#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/DesktopActivity.h"
#include "shell/DataModule1.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

// What the simulated desktop currently reports. It belongs to the test, not to the window, so it
// can be changed between two polls. Opened counts the requests for a desktop, including those
// answered with none.
struct TDesktopState {
  TDesktopInput Input;
  int Opened = 0;
};

// Keeps a reference to the test's state instead of a copy: the window owns this object, and a
// change made by the test must show up at its next Read.
class TTestDesktop : public TDesktopActivity {
 public:
  explicit TTestDesktop(TDesktopState& State) : FState(State) {}
  bool Read(TDesktopInput& Input) override {
    Input = FState.Input;
    return true;
  }

 private:
  TDesktopState& FState;
};

class ScreenSaverTest : public StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    // Set before the tests call Start, because start-up already asks for a desktop when the
    // settings have the mode on.
    SetDesktopActivityFactory([this]() -> std::unique_ptr<TDesktopActivity> {
      ++Desktop.Opened;
      // A null result stands for a desktop that cannot be watched.
      if (!DesktopWatchable) return nullptr;
      return std::make_unique<TTestDesktop>(Desktop);
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture, so it is taken away before the fixture goes.
    SetDesktopActivityFactory({});
    // Removes a view that a test left up, while the data module is still there; deleting null does
    // nothing.
    if (DataModule1) delete DataModule1->FFullScreenForm;
    StartedWindowTest::TearDown();
  }
  static TTimer* Poll() { return DataModule1->TimerScreenSaver1; }
  static TTimer* Countdown() { return DataModule1->TimerScreenSaver15; }
  static TForm* FullScreenForm() { return DataModule1->FFullScreenForm; }
  // Calls the timer's handler directly, so a test decides when a poll happens and what has changed
  // since the last one.
  static void RunPoll() { FormRozaz->TimerScreenSaver1Timer(nullptr); }
  // The row is switched first and its change handler called by hand afterwards.
  static void SwitchMode(bool On) {
    Option("Screensaver Mode")->SetChecked(On);
    FormRozaz->InspectorOptionsItems13Items2ItemChanged(nullptr, nullptr, "0");
  }
  // A pointer in a new place is activity for the poll that follows, and the poll after that is at
  // rest again.
  void MovePointer() {
    Desktop.Input.Cursor.X += 5;
    RunPoll();
  }

  TDesktopState Desktop;
  bool DesktopWatchable = true;
};

TEST_F(ScreenSaverTest, TheModeSwapsTheActionsLookAndRunsThePollWhileOn) {
  Start();
  TAction* action = DataModule1->ActionFullScreen;
  SwitchMode(true);
  // A hint has two parts divided by a bar: the short text for the tooltip, then the long one. Both
  // change with the mode.
  EXPECT_EQ(action->Hint(), "Screen Saver|Screen Saver Mode. Ctrl+J");
  EXPECT_EQ(action->ImageIndex(), 235);
  EXPECT_TRUE(Poll()->Enabled());
  EXPECT_EQ(Poll()->Interval(), 10u);
  EXPECT_NE(FormRozaz->FScreenSaverLib, nullptr);
  SwitchMode(false);
  EXPECT_EQ(action->Hint(), "Full screen|Full Screen View. Ctrl+J");
  EXPECT_EQ(action->ImageIndex(), 234);
  EXPECT_FALSE(Poll()->Enabled());
  EXPECT_EQ(FormRozaz->FScreenSaverLib, nullptr);
}

TEST_F(ScreenSaverTest, AMinuteAtRestStartsTheViewAndTheNextActivityEndsIt) {
  Start("Screensaver Mode=True\r\nScreensaver Mode Min=1\r\n");
  EXPECT_EQ(Desktop.Opened, 1);  // by start-up
  // This poll sees a new position and must not arm the countdown. The next one finds the pointer
  // where it was, arms it, and turns 1 minute into 1 * 60 * 1000 = 60000 ms.
  MovePointer();
  EXPECT_FALSE(Countdown()->Enabled());
  RunPoll();
  EXPECT_TRUE(Countdown()->Enabled());
  EXPECT_EQ(Countdown()->Interval(), 60000u);
  RunPoll();  // already counting: left alone
  EXPECT_TRUE(Countdown()->Enabled());

  // Stands for the minute running out.
  Countdown()->OnTimer(Countdown());
  ASSERT_NE(FullScreenForm(), nullptr);
  // The countdown runs once: it stops when the view comes up, and polls at rest leave it stopped
  // until activity has ended the view.
  EXPECT_FALSE(Countdown()->Enabled());
  EXPECT_EQ(FullScreenForm()->Cursor(), crNone);
  EXPECT_EQ(CursorShownOver(FullScreenForm()), crNone) << "no pointer over the view at once";
  RunPoll();  // at rest with the view up: nothing changes
  EXPECT_NE(FullScreenForm(), nullptr);
  EXPECT_FALSE(Countdown()->Enabled());

  // Activity closes the view and also unchecks the action, so the button does not stay down. The
  // following poll at rest starts a new countdown.
  MovePointer();
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_FALSE(DataModule1->ActionFullScreen->Checked());
  RunPoll();
  EXPECT_TRUE(Countdown()->Enabled());
}

// Off, no poll is left to cancel the countdown: it would bring up a view that no activity ends.
TEST_F(ScreenSaverTest, SwitchingTheModeOffStopsAnArmedCountdown) {
  Start("Screensaver Mode=True\r\nScreensaver Mode Min=1\r\n");
  RunPoll();
  ASSERT_TRUE(Countdown()->Enabled());
  SwitchMode(false);
  EXPECT_FALSE(Countdown()->Enabled());
  SwitchMode(true);
  EXPECT_FALSE(Countdown()->Enabled()) << "armed again only by the next idle poll";
  RunPoll();
  EXPECT_TRUE(Countdown()->Enabled());
}

TEST_F(ScreenSaverTest, AHeldKeyOrButtonKeepsTheDesktopActive) {
  Start("Screensaver Mode=True\r\n");
  for (int code : {1, 4, 8, 100, 254}) {
    SCOPED_TRACE(code);
    Desktop.Input.KeysDown.reset();
    Desktop.Input.KeysDown.set(code);
    // The state is the same at all three polls, so comparing it with the last one would call this
    // rest. A key that is down has to count as activity for as long as it is held.
    for (int poll = 0; poll < 3; ++poll) RunPoll();
    EXPECT_FALSE(Countdown()->Enabled());
  }
  Desktop.Input.KeysDown.reset();
  RunPoll();
  EXPECT_TRUE(Countdown()->Enabled());
}

TEST_F(ScreenSaverTest, ANewIdleTimeAppliesAtTheNextArming) {
  Start("Screensaver Mode=True\r\nScreensaver Mode Min=1\r\n");
  RunPoll();
  ASSERT_EQ(Countdown()->Interval(), 60000u);
  auto* minutes = dynamic_cast<TwwDBSpinEdit*>(FormRozaz->FindComponent("wwDBSpinEditScreensaver"));
  ASSERT_NE(minutes, nullptr);
  minutes->SetValue(3);
  RunPoll();
  // An armed countdown keeps its time although the editor now says 3. Activity disarms it, and the
  // next arming reads the new value: 3 * 60000 = 180000 ms.
  EXPECT_EQ(Countdown()->Interval(), 60000u);
  MovePointer();
  RunPoll();
  EXPECT_EQ(Countdown()->Interval(), 180000u);
  EXPECT_TRUE(Countdown()->Enabled());
}

TEST_F(ScreenSaverTest, AViewEnteredByHandEndsAtTheNextActivity) {
  Start("Screensaver Mode=True\r\n");
  // Gives the poll a state at rest to start from, so the key set below is new activity.
  RunPoll();
  DataModule1->ActionFullScreen->SetChecked(true);
  FormRozaz->ActionFullScreenExecute(nullptr);
  ASSERT_NE(FullScreenForm(), nullptr);
  Desktop.Input.KeysDown.set(40);  // the key that entered it, still held
  RunPoll();
  EXPECT_EQ(FullScreenForm(), nullptr);
}

// Where the desktop cannot be watched the mode stays on but never covers the screen.
TEST_F(ScreenSaverTest, WithoutASourceTheCountdownNeverStarts) {
  DesktopWatchable = false;
  Start("Screensaver Mode=True\r\n");
  // The mode counts as on and the poll keeps running, but there is nothing to read, and no reading
  // must not be taken for rest.
  EXPECT_EQ(FormRozaz->FScreenSaverLib, nullptr);
  EXPECT_TRUE(Poll()->Enabled());
  for (int poll = 0; poll < 3; ++poll) RunPoll();
  EXPECT_FALSE(Countdown()->Enabled());
  EXPECT_EQ(FullScreenForm(), nullptr);
}

TEST_F(ScreenSaverTest, TheDesktopSourceLetsTheCountdownRunOutWithoutAView) {
  Start("Screensaver Mode=True\r\nVideo Source=Desktop\r\n");
  RunPoll();
  // With the desktop itself as the video source no view opens and the action stays unchecked. The
  // next poll at rest arms the countdown again.
  Countdown()->OnTimer(Countdown());
  EXPECT_EQ(FullScreenForm(), nullptr);
  EXPECT_FALSE(DataModule1->ActionFullScreen->Checked());
  RunPoll();
  EXPECT_TRUE(Countdown()->Enabled());
}

TEST_F(ScreenSaverTest, TheExitLetsGoOfTheDesktop) {
  Start("Screensaver Mode=True\r\n");
  // Makes sure that the desktop was held at all, or the check after closing would prove nothing.
  ASSERT_NE(FormRozaz->FScreenSaverLib, nullptr);
  FormRozaz->Close1Click(nullptr);
  EXPECT_EQ(FormRozaz->FScreenSaverLib, nullptr);
}

}  // namespace
