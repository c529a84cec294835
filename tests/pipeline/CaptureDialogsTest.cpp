// The capture driver's dialogs at the main window: the actions the driver's capabilities
// show, "Video Options" repeating the last dialog, the live view behind the source dialog,
// the format dialog's size change with the picture server's restart, and the routines
// without a capture window. Dialogs are answered through the framework's entry point.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "controls/fcPanel.h"
#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/ListBox.h"
#include "framework/SpeedButton.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "inspector/wwInspectorPickList.h"
#include "platform/IdHTTPServer.h"
#include "tests/StallGuard.h"
#include "tests/pipeline/CaptureFixture.h"
#include "tests/platform/RawHttp.h"

namespace {

// Drives the capture dialogs from the main window's actions without a user. A test picks a driver
// with Choose, installs an answerer with Answer and executes an action; the answerer runs while
// the action is still inside its dialog, so it can watch the live picture, move controls and press
// a button. Its result closes the dialog, and the test then checks the timers, the sizes and the
// stream the routine left behind. Captions collects what was shown, in order.
class CaptureDialogsTest : public CaptureFixture {
 protected:
  void TearDown() override {
    // The answerer holds this fixture and often locals of the test body, so it goes before the
    // window is torn down.
    SetDialogAnswerer({});
    CaptureFixture::TearDown();
  }
  // Answers every dialog with Answer, which gets the request.
  void Answer(std::function<int(const TDialogRequest& Request)> Answer) {
    SetDialogAnswerer([this, Answer](const TDialogRequest& Request) {
      // A message box is recorded by its text, a dialog form by its caption, so both can be
      // compared in one list.
      Captions.push_back(Request.Kind == dkMessageBox ? Request.Text : Request.Caption);
      // A user answers a dialog form once a window manager has put it on the screen.
      if (Request.Form) {
        EXPECT_TRUE(TestInput::WaitUntilShown(Request.Form));
      }
      return Answer(Request);
    });
  }
  // Returns the modal result that the click left on the form, which the answerer passes on as the
  // dialog's answer. A missing button fails the test but still returns.
  static int Press(TCustomForm* Form, const char* Button) {
    auto* button = dynamic_cast<TSpeedButton*>(Form->FindComponent(Button));
    EXPECT_NE(button, nullptr) << Button;
    if (button) TestInput::MouseClick(button, 10, 10);
    return Form->ModalResult();
  }
  // Without a capture window this is a default status, so callers need no check of their own.
  TCaptureStatus Status() {
    TCaptureStatus status;
    if (Form->FCaptureWnd) Form->FCaptureWnd->GetStatus(status);
    return status;
  }
  // The frame number the counter strip of the current picture shows.
  uint32_t CurrentCounter() {
    uint32_t frame = 0;
    // Block k is 8 pixels wide and holds bit k, lowest bit leftmost; it is sampled at its middle.
    // Frame 5 lights blocks 0 and 2. The threshold of 128 still tells black from white when the
    // picture is brightened by 32.
    for (int k = 0; k < 32; ++k)
      if (PixelAt(Current(), 8 * k + 4, 4)[0] > 128) frame |= 1u << k;
    return frame;
  }
  // Pixels of the current picture that differ from frame Frame of the pattern brightened.
  int BrightMismatches(uint32_t Frame, int Brightness) {
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const auto plain = TTestPatternDriver::Pixel(x, y, 320, Frame);
        const TBgr seen = PixelAt(Current(), x, y);
        // Brightening stops at 255: a byte of 240 with 32 added is expected as 255, not 272.
        for (int i = 0; i < 3; ++i) wrong += seen[i] != std::min(plain[i] + Brightness, 255);
      }
    return wrong;
  }

  std::vector<std::string> Captions;
};

TEST_F(CaptureDialogsTest, TheDriversCapabilitiesShowTheDialogActions) {
  struct TCase {
    int Entry;
    bool Format, Source;
  };
  // Entry 1 is the test pattern, entry 2 the scripted driver, which offers no settings unless its
  // script says so.
  for (const TCase& c : {TCase{1, true, true}, TCase{2, false, false}}) {
    SCOPED_TRACE(c.Entry);
    Choose(c.Entry);
    ASSERT_TRUE(Form->FDriverConnected);
    EXPECT_EQ(Module->ActionFormatSetup->Visible(), c.Format);
    EXPECT_EQ(Module->ActionSourceSetup->Visible(), c.Source);
    EXPECT_FALSE(Module->ActionVideoOutput->Visible());
    EXPECT_TRUE(Module->ActionVideoCompression->Visible());
  }
}

TEST_F(CaptureDialogsTest, EachDialogActionIsRememberedForVideoOptions) {
  Choose(1);
  Answer(
      [](const TDialogRequest& Request) { return Request.Kind == dkMessageBox ? IDOK : mrCancel; });
  // Tag holds the dialog to repeat; it starts at 0, the format dialog, before any action has run.
  EXPECT_EQ(Module->ActionVideoOptions->Tag, 0);
  Module->ActionVideoOptions->Execute();
  EXPECT_EQ(Captions, (std::vector<std::string>{"Video Format"}));

  struct TCase {
    TAction* Action;
    int Tag;
    const char* Shown;  // none for the display dialog, which is not offered
  };
  const TCase cases[] = {
      {Module->ActionSourceSetup, 1, "Video Source"},
      {Module->ActionVideoOutput, 2, nullptr},
      {Module->ActionVideoCompression, 3, "This capture driver has no compression settings."},
      {Module->ActionFormatSetup, 0, "Video Format"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tag);
    // Each text is expected twice: once from the action itself and once from "Video Options"
    // repeating it.
    const std::vector<std::string> shown =
        c.Shown ? std::vector<std::string>{c.Shown, c.Shown} : std::vector<std::string>{};
    Captions.clear();
    // Set by hand so that the check after the action proves the routine clears it, even where no
    // dialog comes up.
    Form->FPreviewPaused = true;
    c.Action->Execute();
    EXPECT_EQ(Module->ActionVideoOptions->Tag, c.Tag);
    EXPECT_FALSE(Form->FPreviewPaused);
    Module->ActionVideoOptions->Execute();
    EXPECT_EQ(Captions, shown);
  }
  Captions.clear();
  // A tag that belongs to no dialog shows nothing and is left as it is.
  Module->ActionVideoOptions->Tag = 7;
  Module->ActionVideoOptions->Execute();
  EXPECT_TRUE(Captions.empty());
  EXPECT_EQ(Module->ActionVideoOptions->Tag, 7);
}

TEST_F(CaptureDialogsTest, ThePictureMovesBehindTheSourceDialogAndFollowsBrightness) {
  Choose(1);
  Module->TimerPreview->SetEnabled(true);
  bool previewOff = false, composedWhileOpen = false, brightened = false;
  Answer([&](const TDialogRequest& Request) {
    previewOff = !Module->TimerPreview->Enabled();
    const int reads = ClockReads;
    // The clock is read as pictures are composed, so at least four more reads mean the picture
    // moves while the dialog is open.
    composedWhileOpen = TestInput::WaitUntil([&] { return ClockReads > reads + 3; });
    auto* bar = dynamic_cast<TTrackBar*>(Request.Form->FindComponent("TrackBarBrightness"));
    EXPECT_NE(bar, nullptr);
    if (bar) bar->SetPosition(32);
    // Block 31 of the counter strip stays black: brightened it shows 32.
    brightened = TestInput::WaitUntil([&] { return PixelAt(Current(), 252, 4)[0] == 32; });
    // The counter tells which frame is on screen, since the stream runs on and the frame number
    // cannot be known beforehand. No events are processed between the two reads, so both see the
    // same picture.
    if (brightened) {
      EXPECT_EQ(BrightMismatches(CurrentCounter(), 32), 0);
    }
    return Press(Request.Form, "ButtonClose");
  });
  // Returns once the dialog has closed, so the flags set by the answerer are final below.
  Module->ActionSourceSetup->Execute();
  EXPECT_TRUE(previewOff);
  EXPECT_TRUE(composedWhileOpen);
  EXPECT_TRUE(brightened);
  EXPECT_FALSE(Status().fCapturingNow);
  EXPECT_GT(Status().dwCurrentVideoFrame, 3u);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
  EXPECT_FALSE(Module->TimerDelayPreview->Enabled());
  EXPECT_FALSE(Form->FPreviewPaused);
}

TEST_F(CaptureDialogsTest, ASourceDialogClosedWithinHalfASecondStartsNoStream) {
  Choose(1);
  Answer([](const TDialogRequest&) { return mrOk; });
  Module->ActionSourceSetup->Execute();
  EXPECT_FALSE(Module->TimerDelayPreview->Enabled());
  // The condition never holds, so this waits the full 800 ms, long enough for a delayed start left
  // pending at half a second to show itself.
  TestInput::WaitUntil([] { return false; }, 800);
  EXPECT_FALSE(Status().fCapturingNow);
  EXPECT_EQ(Status().dwCurrentVideoFrame, 0u);
}

// The driver holds its read until the test lets it go (the guard, should the routine wait for
// it): the routine gives up its wait of two seconds and ends while the read is still held.
TEST_F(CaptureDialogsTest, ADriverStalledDuringTheLiveViewHoldsTheRoutineAtMostTwoSeconds) {
  // Must be set before the driver is chosen, as the connected driver's capabilities decide whether
  // the source dialog is offered.
  Script->OfferSettings = true;
  Choose(2);
  std::unique_ptr<TStallGuard> guard;
  Answer([&](const TDialogRequest& Request) {
    const int reads = ClockReads;
    // Pictures have to be arriving first, so that the stall hits a running stream and not its
    // start.
    EXPECT_TRUE(TestInput::WaitUntil([&] { return ClockReads > reads + 1; }));
    StallReads();
    // The stall takes effect when the driver reaches its next read; closing the dialog earlier
    // could end the stream without any stall.
    EXPECT_TRUE(TestInput::WaitUntil([&] { return Script->Stalled(); }));
    // Kept outside the answerer so that it also covers the routine's work after the dialog closes.
    // If the routine hung, the release after 60 seconds would let the test fail instead of
    // blocking.
    guard = std::make_unique<TStallGuard>(std::chrono::seconds(60), [this] { Script->Release(); });
    return Press(Request.Form, "ButtonClose");
  });
  ASSERT_TRUE(Module->ActionSourceSetup->Execute());
  EXPECT_TRUE(Script->Stalled());
  ASSERT_TRUE(guard);
  EXPECT_FALSE(guard->Disarm()) << "the routine waited until the driver was let go";
  EXPECT_TRUE(Module->TimerPreview->Enabled());
  EXPECT_FALSE(Form->FPreviewPaused);
  // Once the held read is let go, the stream has to end by itself although the routine has long
  // returned.
  Script->Release();
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !Status().fCapturingNow; }));
}

TEST_F(CaptureDialogsTest, AChosenSizeIsTakenUpAndTheServerRestartedOnItsPort) {
  TStringList* addresses =
      Form->InspectorOptions->FindItemByTagString("Picture Server IP Addresses")
          ->PickList()
          ->Items();
  addresses->Clear();
  addresses->Add("Default");
  addresses->Add("127.0.0.1");
  // A free port is picked for each run, so that the test does not collide with another server on
  // the machine.
  const int port = FreeLoopbackPort();
  Form->FServerPort = std::to_string(port);
  // The restart after the size change reads the port back from the viewers' address.
  SetOption("HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port) + "/");
  Choose(1);
  Form->FStarted = true;
  SetCheck("Enable HTTP Server", true);
  Form->InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
  ASSERT_TRUE(Module->HTTPServer->Active());
  std::vector<std::string> handlers;
  // Records the option handlers that run. The hook refers to a local list and is therefore removed
  // at the end of the test.
  Form->OnOptionHandlerRun = [&](const std::string& Name) { handlers.push_back(Name); };

  Answer([](const TDialogRequest& Request) {
    auto* list = dynamic_cast<TCustomListBox*>(Request.Form->FindComponent("ListBoxSizes"));
    // Selects another size and then cancels: the video size has to stay at 320 x 240.
    list->SetItemIndex(list->Items()->IndexOf("640 x 480"));
    return Press(Request.Form, "ButtonCancel");
  });
  Module->ActionFormatSetup->Execute();
  EXPECT_EQ(Form->FVideoWidth, 320);
  EXPECT_EQ(Form->FVideoHeight, 240);

  Answer([](const TDialogRequest& Request) {
    auto* list = dynamic_cast<TCustomListBox*>(Request.Form->FindComponent("ListBoxSizes"));
    // Clicks two pixels below the top of the row, so the choice is made by mouse as a user would
    // make it.
    TestInput::MouseClick(list, 10, list->ItemRect(list->Items()->IndexOf("160 x 120")).Top + 2);
    return Press(Request.Form, "ButtonOK");
  });
  // Emptied here so that the count below covers the accepted size alone: one run of the server's
  // handler, hence a single restart.
  handlers.clear();
  Module->ActionFormatSetup->Execute();
  EXPECT_EQ(Form->FVideoWidth, 160);
  EXPECT_EQ(Form->FVideoHeight, 120);
  EXPECT_EQ(Form->InspectorOptions->FindItemByTagString("Video Window Size")->EditText(),
            "160 x 120");
  EXPECT_EQ(Form->fcPanel1->Width(), 160);
  EXPECT_EQ(Form->fcPanel1->Height(), 120);
  EXPECT_EQ(std::count(handlers.begin(), handlers.end(), "InspectorOptionsItems7Items0ItemChanged"),
            1);
  ASSERT_TRUE(Module->HTTPServer->Active());
  // The same port after the restart shows that viewers can keep their address.
  EXPECT_EQ(Module->HTTPServer->Bindings.at(0).Port, port);
  // No frame is composed here: the server answers that it has no picture yet.
  EXPECT_EQ(HeaderOf(RawGet(port, "/vz.jpg"), "Server"), "VadOze");
  Form->OnOptionHandlerRun = nullptr;
}

TEST_F(CaptureDialogsTest, ASizeChosenInTheOptionsOutlastsTheSourceDialog) {
  Choose(1);
  SetOption("Video Window Size", "352 x 288");
  // Setting the option text does not apply it here; the handler is called directly, as after an
  // edit, and takes over the new size.
  Form->InspectorOptionsItems0Items5ItemChanged(nullptr, nullptr, "0");
  ASSERT_EQ(Form->FVideoWidth, 352);
  Answer([](const TDialogRequest& Request) { return Press(Request.Form, "ButtonClose"); });
  Module->ActionSourceSetup->Execute();
  // Closing the source dialog must not bring back the 320 x 240 the fixture began with.
  EXPECT_EQ(Form->FVideoWidth, 352);
  EXPECT_EQ(Form->FVideoHeight, 288);
  EXPECT_EQ(Form->InspectorOptions->FindItemByTagString("Video Window Size")->EditText(),
            "352 x 288");
}

TEST_F(CaptureDialogsTest, WithoutACaptureWindowEveryRoutineEndsAtOnceWithThePreviewOn) {
  // No driver has been chosen, so the form has no capture window to work with.
  ASSERT_EQ(Form->FCaptureWnd, nullptr);
  Answer([](const TDialogRequest&) { return IDOK; });
  for (TAction* action : {Module->ActionFormatSetup, Module->ActionSourceSetup,
                          Module->ActionVideoOutput, Module->ActionVideoCompression}) {
    SCOPED_TRACE(action->Name());
    // Switched off before each action, so that finding it on afterwards is the routine's own
    // doing.
    Module->TimerPreview->SetEnabled(false);
    ASSERT_TRUE(action->Execute());
    EXPECT_TRUE(Module->TimerPreview->Enabled());
    EXPECT_FALSE(Module->TimerDelayPreview->Enabled());
  }
  // The answerer would have recorded any dialog or message; an empty list shows that the routines
  // ended silently.
  EXPECT_TRUE(Captions.empty());
}

}  // namespace
