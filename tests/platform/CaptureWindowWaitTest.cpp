// The GUI thread's waits on a capture driver are bounded, whatever the driver does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/CaptureWindow.h"
#include "tests/pipeline/ScriptedDriver.h"
#include "tests/platform/CaptureFrames.h"

namespace {

using std::chrono::milliseconds;
using TStall = TDriverScript::TStall;

// Far below a stalled driver's "forever", far above any scheduling delay of a loaded machine.
constexpr milliseconds kPrompt(1500);

class CaptureWindowWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    // The limit is shared by all windows, so TearDown has to put the usual 5000 back. 200 ms lies
    // well under kPrompt, which leaves room for a slow machine.
    TCaptureWindow::SetDriverAnswerLimit(milliseconds(200));
    Window.SetCallbackFrame([this](TCaptureWindow*, TVideoHeader* H) {
      Frames.emplace_back(H->lpData, H->lpData + H->dwBytesUsed);
    });
    Window.SetCallbackError([this](TCaptureWindow*, int Id, const std::string& Text) {
      Errors.emplace_back(Id, Text);
    });
  }
  void TearDown() override {
    // Drivers the window left running end now.
    Script->Release();
    TCaptureWindow::SetDriverAnswerLimit(milliseconds(5000));
  }

  bool Connect() { return Window.DriverConnect(std::make_unique<TScriptedDriver>(Script)); }

  // Measured with the steady clock, so a change of the system time cannot distort the result.
  template <class F>
  static milliseconds Took(F Call) {
    const auto start = std::chrono::steady_clock::now();
    Call();
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  }

  // Shared with the drivers made by Connect, so a test can steer a driver the window already owns,
  // and the script outlives one that is still stuck.
  std::shared_ptr<TDriverScript> Script = std::make_shared<TDriverScript>();
  TCaptureWindow Window;
  std::vector<std::vector<uint8_t>> Frames;
  std::vector<std::pair<int, std::string>> Errors;
};

TEST_F(CaptureWindowWaitTest, StalledReadFailsTheGrabAndTheLateFrameComesWithTheNextGrab) {
  ASSERT_TRUE(Connect());
  Script->StallIn(TStall::ReadFrame);
  // Repeated as a preview timer would: each call has to give up by itself and report its own
  // error, although the first read is still stuck.
  for (int tick = 0; tick < 3; ++tick) {
    bool grabbed = true;
    EXPECT_LT(Took([&] { grabbed = Window.GrabFrameNoStop(); }), kPrompt);
    EXPECT_FALSE(grabbed);
  }
  ASSERT_EQ(Errors.size(), 3u);
  EXPECT_EQ(Errors[0], std::make_pair(int{capErrorNoFrame}, std::string("No frame came in time")));
  EXPECT_TRUE(Frames.empty());
  EXPECT_EQ(Script->Reads, 0);  // one read waits, no more were started

  Script->Release();
  ASSERT_TRUE(GrabFrame(Window)) << Window.ErrorText();
  ASSERT_TRUE(GrabFrame(Window)) << Window.ErrorText();
  ASSERT_EQ(Frames.size(), 2u);
  // Frame 0 is the one the stuck read was fetching. It arrives late but is not lost.
  EXPECT_EQ(PatternMismatches(Frames[0].data(), 320, 240, 0), 0);
  EXPECT_EQ(PatternMismatches(Frames[1].data(), 320, 240, 1), 0);
  // Two frames took two reads, so the first grab after the release used the waiting read and did
  // not start another.
  EXPECT_EQ(Script->Reads, 2);
}

TEST_F(CaptureWindowWaitTest, DriverThatDoesNotAnswerTheConnectIsDropped) {
  Script->StallIn(TStall::Open);
  // Starts as true so that the false checked below can only come from the call.
  bool connected = true;
  EXPECT_LT(Took([&] { connected = Connect(); }), kPrompt);
  EXPECT_FALSE(connected);
  EXPECT_FALSE(Window.DriverConnected());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0],
            std::make_pair(int{capErrorDriver}, std::string("Capture driver did not answer")));
  // The next driver connects while the stalled one still hangs.
  EXPECT_TRUE(Window.DriverConnect(TestPatternIndex())) << Window.ErrorText();
}

// A stalled read leaves the driver connected, but an unanswered format call drops it, and the grab
// at the end fails as it would with no driver.
TEST_F(CaptureWindowWaitTest, DriverThatDoesNotAnswerAFormatIsDropped) {
  ASSERT_TRUE(Connect());
  Script->StallIn(TStall::SetFrameSize);
  TBitmapInfoHeader format;
  format.biWidth = 160, format.biHeight = 120, format.biBitCount = 24;
  bool set = true;
  EXPECT_LT(Took([&] { set = Window.SetVideoFormat(format); }), kPrompt);
  EXPECT_FALSE(set);
  EXPECT_EQ(Window.ErrorText(), "Capture driver did not answer");
  EXPECT_FALSE(Window.DriverConnected());
  EXPECT_FALSE(Window.GrabFrameNoStop());
}

TEST_F(CaptureWindowWaitTest, FormatWaitsForAReadInFlightAndDropsItsFrame) {
  // The read is let go soon, but on a loaded machine its thread may wake long after: the
  // driver gets as long to answer as it has in the program.
  TCaptureWindow::SetDriverAnswerLimit(milliseconds(5000));
  ASSERT_TRUE(Connect());
  Script->StallIn(TStall::ReadFrame);
  // The grab gives up, but its read stays in flight in the driver, which is the state the format
  // call has to deal with.
  EXPECT_FALSE(Window.GrabFrameNoStop());
  // Released from another thread because SetVideoFormat blocks this one until the read is over.
  std::thread release([this] {
    std::this_thread::sleep_for(milliseconds(50));
    Script->Release();
  });
  TBitmapInfoHeader format;
  format.biWidth = 160, format.biHeight = 120, format.biBitCount = 24;
  const bool set = Window.SetVideoFormat(format);
  // Joined before the assertion: a failed ASSERT returns at once, and destroying a thread not yet
  // joined would end the whole program.
  release.join();
  ASSERT_TRUE(set) << Window.ErrorText();
  ASSERT_TRUE(GrabFrame(Window));
  ASSERT_EQ(Frames.size(), 1u);
  ASSERT_EQ(Frames[0].size(), static_cast<size_t>(DibRowBytes(160) * 120));
  // Frame 0 was read at the old 320 x 240 and dropped, so the first frame delivered at the new
  // size is number 1.
  EXPECT_EQ(PatternMismatches(Frames[0].data(), 160, 120, 1), 0);
}

TEST_F(CaptureWindowWaitTest, DisconnectAndDestructionDoNotWaitForAStuckRead) {
  // A window of its own, because the test has to destroy it while a read is stuck.
  auto window = std::make_unique<TCaptureWindow>();
  ASSERT_TRUE(window->DriverConnect(std::make_unique<TScriptedDriver>(Script)));
  Script->StallIn(TStall::ReadFrame);
  EXPECT_FALSE(window->GrabFrameNoStop());
  EXPECT_LT(Took([&] { EXPECT_TRUE(window->DriverDisconnect()); }), milliseconds(3000));
  EXPECT_FALSE(window->DriverConnected());

  // The script still stalls reads, so the new driver gets stuck as well, and this time the
  // destructor has to get away from it.
  ASSERT_TRUE(window->DriverConnect(std::make_unique<TScriptedDriver>(Script)));
  EXPECT_FALSE(window->GrabFrameNoStop());
  EXPECT_LT(Took([&] { window.reset(); }), milliseconds(3000));
}

TEST_F(CaptureWindowWaitTest, DriverErrorsOfEachCallAreReported) {
  struct TCase {
    bool RefuseOpen, RaiseInRead;
    std::string Error;
  };
  const TCase cases[] = {
      {true, false, "Scripted driver refuses to open"},
      {false, true, "Scripted driver lost its frame"},
  };
  for (const TCase& c : cases) {
    Script->RefuseOpen = c.RefuseOpen;
    Script->RaiseInRead = c.RaiseInRead;
    // A refused open stops at Connect and the grab is not tried; in the second case the connect
    // succeeds and the grab fails.
    EXPECT_FALSE(Connect() && GrabFrame(Window));
    EXPECT_EQ(Window.ErrorText(), c.Error);
    // Only the last entry is compared, since errors from the earlier case remain in the list.
    EXPECT_EQ(Errors.back(), std::make_pair(int{capErrorDriver}, c.Error));
  }
  Script->RaiseInRead = false;
  EXPECT_TRUE(GrabFrame(Window)) << "a read error does not end the connection";
}

TEST_F(CaptureWindowWaitTest, DriverAnsweringAnotherSizeIsReportedAtThatSize) {
  // The driver answers 160 x 120 whatever size it is asked for. The window has to use that answer
  // for its status and its frames; otherwise the pattern check below would not match.
  Script->AnswerWidth = 160;
  Script->AnswerHeight = 120;
  ASSERT_TRUE(Connect());
  TCaptureStatus status;
  ASSERT_TRUE(Window.GetStatus(status));
  EXPECT_EQ(status.uiImageWidth, 160u);
  EXPECT_EQ(status.uiImageHeight, 120u);
  ASSERT_TRUE(GrabFrame(Window));
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_EQ(PatternMismatches(Frames[0].data(), 160, 120, 0), 0);
}

TEST_F(CaptureWindowWaitTest, StreamDoesNotStartWhileAGrabStillReads) {
  ASSERT_TRUE(Connect());
  Script->StallIn(TStall::ReadFrame);
  EXPECT_FALSE(Window.GrabFrameNoStop());
  // The timed-out grab left its read running, and a stream would read from the same driver, so the
  // start is refused until that read is done.
  EXPECT_FALSE(Window.SequenceNoFile());
  EXPECT_EQ(Window.ErrorText(), "The capture driver is still reading a frame");
  Script->Release();
  // This grab collects the late frame, which frees the driver for the stream.
  ASSERT_TRUE(GrabFrame(Window));
  EXPECT_TRUE(Window.SequenceNoFile()) << Window.ErrorText();
  EXPECT_TRUE(Window.Stop());
}

}  // namespace
