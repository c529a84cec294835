// The sizes and picture settings a capture driver offers, the capabilities that follow from
// them, and the capture window's settings dialogs, answered as a person would.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/ListBox.h"
#include "framework/SpeedButton.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TrackBar.h"
#include "platform/CaptureWindow.h"
#include "tests/platform/CaptureFrames.h"

namespace {

// A driver that offers nothing to set: one size, no controls.
class TPlainDriver : public TTestPatternDriver {
 public:
  // One entry is not an empty list, yet it leaves nothing to choose between, so the capability
  // test expects no format dialog for this driver.
  std::vector<TFrameSize> FrameSizes() override { return {{320, 240}}; }
  std::vector<TCaptureControl> Controls() override { return {}; }
};

// Pixels of a frame that differ from frame Frame of the pattern with Brightness added.
int BrightPatternMismatches(const uint8_t* Pixels, int Width, int Height, uint32_t Frame,
                            int Brightness) {
  // Counts colour bytes, so one pixel can add up to 3. The tests compare the result only with 0,
  // meaning a perfect match.
  int wrong = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint8_t* p = DibPixel(Pixels, Width, Height, x, y);
      const auto plain = TTestPatternDriver::Pixel(x, y, Width, Frame);
      // The sum is an int and is held at the ends instead of wrapping: 250 + 32 = 282 becomes 255,
      // and 20 - 64 = -44 becomes 0.
      for (int i = 0; i < 3; ++i) wrong += p[i] != std::clamp(plain[i] + Brightness, 0, 255);
    }
  return wrong;
}

// The frame number the counter strip shows, read at the middle of each block.
uint32_t FrameCounter(const uint8_t* Pixels, int Width, int Height) {
  // Block k is 8 pixels wide and carries bit k. A width of 320 has 40 blocks, cut to 32 so that
  // the shift stays within the 32-bit result; a width of 160 gives only the low 20 bits.
  uint32_t frame = 0;
  for (int k = 0; k < std::min(Width / 8, 32); ++k)
    if (DibPixel(Pixels, Width, Height, 8 * k + 4, 4)[0] > 128) frame |= 1u << k;
  return frame;
}

class CaptureSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each delivery overwrites Frame, so a test has to look at it before grabbing again.
    Window.SetCallbackFrame([this](TCaptureWindow*, TVideoHeader* H) {
      Frame.assign(H->lpData, H->lpData + H->dwBytesUsed);
    });
  }
  void TearDown() override { SetDialogAnswerer(Previous); }

  // Answers every dialog with Answer, which gets the dialog's form.
  void Answer(std::function<int(TCustomForm* Form)> Answer) {
    Previous = SetDialogAnswerer([this, Answer](const TDialogRequest& Request) {
      // The request is stored before it is answered, so Requests also counts how many dialogs were
      // shown.
      Requests.push_back(Request);
      return Answer(Request.Form);
    });
  }
  template <class T>
  static T* Part(TCustomForm* Form, const char* Name) {
    // The cast gives null for a component of another class too, so a wrong type fails with the
    // part's name. The expectation does not end the test; the null goes back to the caller.
    auto* part = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(part, nullptr) << Name;
    return part;
  }
  static int Press(TCustomForm* Form, const char* Button) {
    // A real click lets the form's own button decide the modal result, which then serves as the
    // dialog's answer.
    TestInput::MouseClick(Part<TSpeedButton>(Form, Button), 10, 10);
    return Form->ModalResult();
  }
  // Read back from the window and not from the dialog, so it shows the size really in force.
  TFrameSize Size() {
    TBitmapInfoHeader format;
    EXPECT_TRUE(Window.GetVideoFormat(format));
    return {format.biWidth, format.biHeight};
  }

  TCaptureWindow Window;
  std::vector<uint8_t> Frame;
  std::vector<TDialogRequest> Requests;
  TDialogAnswerer Previous;
};

TEST_F(CaptureSettingsTest, CapabilitiesFollowWhatTheDriverOffers) {
  struct TCase {
    const char* Driver;
    std::function<std::unique_ptr<TCaptureDriver>()> Make;
    bool Format, Source;
  };
  const TCase cases[] = {
      {"test pattern", [] { return std::make_unique<TTestPatternDriver>(); }, true, true},
      {"one size, no controls", [] { return std::make_unique<TPlainDriver>(); }, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Driver);
    // The second round connects over the first driver without disconnecting it, so the
    // capabilities must come from the new driver.
    ASSERT_TRUE(Window.DriverConnect(c.Make()));
    TCaptureDriverCaps caps;
    // Set to true beforehand so that the check below proves DriverGetCaps clears it, and does not
    // just leave a default alone.
    caps.fHasDlgVideoDisplay = true;
    ASSERT_TRUE(Window.DriverGetCaps(caps));
    EXPECT_EQ(caps.fHasDlgVideoFormat, c.Format);
    EXPECT_EQ(caps.fHasDlgVideoSource, c.Source);
    EXPECT_FALSE(caps.fHasDlgVideoDisplay);
    EXPECT_FALSE(Window.DlgVideoDisplay());
  }
  // The plain driver from the last round is still connected, so both calls fail for want of
  // anything to set, not for want of a driver.
  EXPECT_FALSE(Window.DlgVideoFormat());
  EXPECT_FALSE(Window.DlgVideoSource());
  Window.DriverDisconnect();
  EXPECT_TRUE(Window.FrameSizes().empty());
  TCaptureDriverCaps caps;
  EXPECT_FALSE(Window.DriverGetCaps(caps));
}

TEST_F(CaptureSettingsTest, TheTestPatternOffersItsSizesAndBrightness) {
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  // The order counts as well: the format dialog test relies on row 0 being 160 x 120.
  EXPECT_EQ(Window.FrameSizes(),
            (std::vector<TFrameSize>{{160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}}));
  ASSERT_EQ(Window.Controls().size(), 1u);
  const TCaptureControl& brightness = Window.Controls()[0];
  EXPECT_EQ(brightness.Name, "Brightness");
  EXPECT_FALSE(brightness.OnOff);
  EXPECT_EQ(brightness.Minimum, -64);
  EXPECT_EQ(brightness.Maximum, 64);
  EXPECT_EQ(brightness.Default, 0);
  EXPECT_EQ(brightness.Value, 0);
}

TEST_F(CaptureSettingsTest, BrightnessIsAddedToEveryByteAndHeldToItsRange) {
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  const int id = Window.Controls()[0].Id;
  // The last value asks for more than the range allows.
  const std::pair<int, int> settings[] = {{0, 0}, {32, 32}, {-64, -64}, {200, 64}};
  // Each grab moves the pattern on by one frame, and changing a control does not restart it, so
  // four settings are checked against frames 0 to 3.
  uint32_t frame = 0;
  for (auto [asked, held] : settings) {
    SCOPED_TRACE(asked);
    // A value outside the range still succeeds; it is held to the nearest end, so 200 reads back
    // as 64.
    ASSERT_TRUE(Window.SetControl(id, asked));
    EXPECT_EQ(Window.Controls()[0].Value, held);
    ASSERT_TRUE(GrabFrame(Window));
    EXPECT_EQ(BrightPatternMismatches(Frame.data(), 320, 240, frame++, held), 0);
  }
  // The driver has a single control, so the next Id belongs to none and must be refused.
  EXPECT_FALSE(Window.SetControl(id + 1, 0));
}

TEST_F(CaptureSettingsTest, TheFormatDialogAsksForTheSizeChosenOnOk) {
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  std::string selectedAtOpen;
  Answer([&](TCustomForm* Form) {
    auto* list = Part<TCustomListBox>(Form, "ListBoxSizes");
    // Kept for a check after the dialog has closed: the list must open on the size in use, not on
    // its first row.
    selectedAtOpen = list->Items()->Strings(list->ItemIndex());
    // Two pixels below the top of row 0 lies inside that row, so the click selects 160 x 120.
    TestInput::MouseClick(list, 10, list->ItemRect(0).Top + 2);
    return Press(Form, "ButtonOK");
  });
  EXPECT_TRUE(Window.DlgVideoFormat());
  EXPECT_EQ(selectedAtOpen, "320 x 240");
  EXPECT_EQ(Size(), (TFrameSize{160, 120}));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, dkModalForm);
  EXPECT_EQ(Requests[0].Caption, "Video Format");

  Answer([&](TCustomForm* Form) {
    // Row 4 is 640 x 480; cancelling must leave the 160 x 120 set by the first dialog.
    Part<TCustomListBox>(Form, "ListBoxSizes")->SetItemIndex(4);
    return Press(Form, "ButtonCancel");
  });
  // The result is true after Cancel too, so it tells that the dialog was shown, not that the size
  // changed.
  EXPECT_TRUE(Window.DlgVideoFormat());
  EXPECT_EQ(Size(), (TFrameSize{160, 120}));
}

TEST_F(CaptureSettingsTest, TheSourceDialogAppliesEachMoveAtOnce) {
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  std::vector<int> seen;
  Answer([&](TCustomForm* Form) {
    auto* bar = Part<TTrackBar>(Form, "TrackBarBrightness");
    EXPECT_EQ(bar->Position(), 0);
    // The range of -64 to 64 spans 128, so a page is 16. From 0, the click at 10 lands on 16, not
    // 10; from 16, the click at 32 lands on 32.
    for (int position : {10, 32}) {
      TestInput::MouseClick(bar, bar->PositionToX(position), bar->Height() / 2);
      // Read while the dialog is still open, which proves that a move takes effect before Close is
      // pressed.
      seen.push_back(Window.Controls()[0].Value);
    }
    return Press(Form, "ButtonClose");
  });
  EXPECT_TRUE(Window.DlgVideoSource());
  // A click beside the thumb moves it a page (an eighth of the range) toward the click.
  EXPECT_EQ(seen, (std::vector<int>{16, 32}));
  EXPECT_EQ(Window.Controls()[0].Value, 32);
  ASSERT_TRUE(GrabFrame(Window));
  EXPECT_EQ(BrightPatternMismatches(Frame.data(), 320, 240, 0, 32), 0);
}

TEST_F(CaptureSettingsTest, TheCompressionDialogOnlyTellsThereIsNothingToSet) {
  Answer([](TCustomForm*) { return IDOK; });
  // Without a driver the call fails silently: the single request counted below belongs to the
  // second call.
  EXPECT_FALSE(Window.DlgVideoCompression());
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  EXPECT_TRUE(Window.DlgVideoCompression());
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, dkMessageBox);
  EXPECT_EQ(Requests[0].Text, "This capture driver has no compression settings.");
  EXPECT_EQ(Requests[0].Flags, MB_OK);
}

// Every streamed frame is whole: a change made while the stream reads shows from one frame
// on, never in part of one.
TEST_F(CaptureSettingsTest, AControlChangedWhileAStreamRunsShowsInWholeFrames) {
  ASSERT_TRUE(Window.DriverConnect(std::make_unique<TTestPatternDriver>()));
  // Guards streamed, which the stream's callback fills while the test reads its size.
  std::mutex lock;
  std::vector<std::vector<uint8_t>> streamed;
  Window.SetCallbackVideoStream([&](TCaptureWindow*, TVideoHeader* H) {
    std::lock_guard<std::mutex> guard(lock);
    streamed.emplace_back(H->lpData, H->lpData + H->dwBytesUsed);
  });
  TCaptureParms parms;
  ASSERT_TRUE(Window.GetSequenceSetup(parms));
  // 5000 microseconds a frame asks for 200 frames a second, which keeps the waits below short.
  parms.dwRequestMicroSecPerFrame = 5000;
  ASSERT_TRUE(Window.SetSequenceSetup(parms));
  ASSERT_TRUE(Window.SequenceNoFile());
  const int id = Window.Controls()[0].Id;
  const auto count = [&] {
    std::lock_guard<std::mutex> guard(lock);
    return streamed.size();
  };
  for (int value : {32, -20, 64, 0, 32}) {
    ASSERT_TRUE(Window.SetControl(id, value));
    // Counted after the change, then at least three more frames are awaited. One already being
    // read may still carry the old value, so a single new frame would not show that the change
    // arrived.
    const size_t before = count();
    ASSERT_TRUE(TestInput::WaitUntil([&] { return count() > before + 2; }));
  }
  Window.Stop();
  // Stop may return before the capture has ended, so the status is polled until it has; only then
  // are the frames judged.
  ASSERT_TRUE(TestInput::WaitUntil([&] {
    TCaptureStatus status;
    return Window.GetStatus(status) && !status.fCapturingNow;
  }));
  std::lock_guard<std::mutex> guard(lock);
  int brightened = 0;
  for (const auto& frame : streamed) {
    // The number comes from the frame itself, so the check holds even if the stream skipped some.
    const uint32_t n = FrameCounter(frame.data(), 320, 240);
    bool whole = false;
    // One value has to fit the entire frame: rows at 32 followed by rows at 64 match no candidate.
    // 0 covers frames read before the first change.
    for (int value : {0, 32, -20, 64}) {
      if (BrightPatternMismatches(frame.data(), 320, 240, n, value) != 0) continue;
      whole = true;
      brightened += value != 0;
    }
    EXPECT_TRUE(whole) << "frame " << n;
  }
  // Without this, a stream that ignored SetControl would pass with every frame at 0.
  EXPECT_GT(brightened, 0);
}

}  // namespace
