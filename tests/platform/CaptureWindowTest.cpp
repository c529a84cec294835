/*
 * Drives a capture window through connecting, setting a format, grabbing and failing, mostly with
 * the built-in test pattern so that no camera is needed. The fixture's callbacks copy each
 * delivered frame together with its thread, and collect errors other than a late frame. A test
 * connects first, then grabs and compares the copies with the pattern by frame number, which
 * starts at 0 for each newly connected driver. Failure tests check the returned value along with
 * the error text or the state left behind. Two further tests look at the driver list without a
 * window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/CaptureWindow.h"
#include "platform/V4L2CaptureDriver.h"
#include "tests/platform/CaptureFrames.h"

namespace fs = std::filesystem;

namespace {

// A copy of one delivery, so that frames from several grabs can be checked after the later ones
// have arrived.
struct TDelivered {
  std::vector<uint8_t> Pixels;
  uint32_t BytesUsed = 0;
  std::thread::id Thread;
};

class CaptureWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Window.SetCallbackFrame([this](TCaptureWindow* W, TVideoHeader* H) {
      EXPECT_EQ(W, &Window);
      Frames.push_back({std::vector<uint8_t>(H->lpData, H->lpData + H->dwBytesUsed), H->dwBytesUsed,
                        std::this_thread::get_id()});
    });
    // A frame that is only late is waited out by GrabFrame.
    Window.SetCallbackError([this](TCaptureWindow*, int Id, const std::string& Text) {
      if (Id != capErrorNoFrame) Errors.emplace_back(Id, Text);
    });
  }

  // The format is asked for only once the connect has succeeded. True does not promise the exact
  // size, since the driver may settle on the nearest one it has.
  bool ConnectPattern(int Width, int Height) {
    TBitmapInfoHeader format;
    format.biWidth = Width;
    format.biHeight = Height;
    format.biBitCount = 24;
    return Window.DriverConnect(TestPatternIndex()) && Window.SetVideoFormat(format);
  }

  TCaptureWindow Window;
  std::vector<TDelivered> Frames;
  std::vector<std::pair<int, std::string>> Errors;
};

TEST(CaptureDriverListTest, MachineListEndsWithTheTestPattern) {
  std::string name, version;
  ASSERT_TRUE(GetCaptureDriverDescription(TestPatternIndex(), name, version));
  EXPECT_EQ(name, "Test Pattern");
  EXPECT_EQ(version, "1.0");
  // The index just past the pattern is refused, which shows that the pattern is the last entry.
  EXPECT_FALSE(GetCaptureDriverDescription(TestPatternIndex() + 1, name, version));
  EXPECT_FALSE(GetCaptureDriverDescription(-1, name, version));
}

TEST(CaptureDriverListTest, NodesThatAreNoCaptureDevicesAreLeftOut) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("vadoze-dev-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The first two have names like real video nodes but are plain files, so the name alone must not
  // be enough to get them listed.
  for (const char* name : {"video0", "video12", "videox"}) std::ofstream(folder / name) << "x";
  const TCaptureDriverList list(folder.string());
  // Removed before the assertions, so a failing one leaves no folder behind.
  fs::remove_all(folder);
  ASSERT_EQ(list.Count(), 1);
  std::string name, version;
  ASSERT_TRUE(list.GetDescription(0, name, version));
  EXPECT_EQ(name, "Test Pattern");
}

TEST_F(CaptureWindowTest, GrabDeliversOnePatternFrameOfTheSetSize) {
  struct TCase {
    int Width, Height;
  };
  // 161 pixels make rows of 483 bytes padded to 484.
  for (const TCase c : {TCase{320, 240}, TCase{161, 120}}) {
    SCOPED_TRACE(c.Width);
    // The second case connects a new pattern, so its frames count from 0 again and the earlier
    // ones must go.
    Frames.clear();
    ASSERT_TRUE(ConnectPattern(c.Width, c.Height)) << Window.ErrorText();
    TBitmapInfoHeader format;
    ASSERT_TRUE(Window.GetVideoFormat(format));
    EXPECT_EQ(format.biWidth, c.Width);
    EXPECT_EQ(format.biHeight, c.Height);
    EXPECT_EQ(format.biBitCount, 24);
    // The padding counts: 484 * 120 = 58080 bytes for the narrow case, and 960 * 240 = 230400 for
    // the other.
    const uint32_t size = static_cast<uint32_t>(DibRowBytes(c.Width) * c.Height);
    EXPECT_EQ(format.biSizeImage, size);
    TCaptureStatus status;
    ASSERT_TRUE(Window.GetStatus(status));
    EXPECT_EQ(status.uiImageWidth, static_cast<uint32_t>(c.Width));
    EXPECT_EQ(status.uiImageHeight, static_cast<uint32_t>(c.Height));

    ASSERT_TRUE(GrabFrame(Window));
    ASSERT_EQ(Frames.size(), 1u);
    // A grab calls back on the thread that asked for it, so the fixture needs no lock around
    // Frames.
    EXPECT_EQ(Frames[0].Thread, std::this_thread::get_id());
    ASSERT_EQ(Frames[0].BytesUsed, size);
    EXPECT_EQ(PatternMismatches(Frames[0].Pixels.data(), c.Width, c.Height, 0), 0);
    ASSERT_TRUE(GrabFrame(Window));
    ASSERT_EQ(Frames.size(), 2u);
    EXPECT_EQ(PatternMismatches(Frames[1].Pixels.data(), c.Width, c.Height, 1), 0);
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(CaptureWindowTest, FormatsOtherThanBottomUp24BitAreRefused) {
  ASSERT_TRUE(ConnectPattern(320, 240));
  // Each header breaks one rule: 32 bits a pixel, a negative height (which means rows from the top
  // down), and a compressed format.
  TBitmapInfoHeader wrong[3];
  wrong[0].biWidth = 160, wrong[0].biHeight = 120, wrong[0].biBitCount = 32;
  wrong[1].biWidth = 160, wrong[1].biHeight = -120, wrong[1].biBitCount = 24;
  wrong[2].biWidth = 160, wrong[2].biHeight = 120, wrong[2].biBitCount = 24,
  wrong[2].biCompression = 0x32595559;  // "YUY2"
  for (const TBitmapInfoHeader& format : wrong) EXPECT_FALSE(Window.SetVideoFormat(format));
  ASSERT_EQ(Errors.size(), 3u);
  EXPECT_EQ(Errors[0].first, capErrorFormat);
  // A refused format must leave the size set earlier in force.
  TCaptureStatus status;
  ASSERT_TRUE(Window.GetStatus(status));
  EXPECT_EQ(status.uiImageWidth, 320u);
  EXPECT_EQ(status.uiImageHeight, 240u);
}

TEST_F(CaptureWindowTest, ASizeTheDriverCannotGiveBecomesTheNearestItHas) {
  // The width of 4 is raised to 8 and the height of 5000 cut to 4096, and the call still succeeds.
  // A row is 8 * 3 = 24 bytes, so a frame takes 24 * 4096 = 98304.
  ASSERT_TRUE(ConnectPattern(4, 5000));
  TBitmapInfoHeader format;
  ASSERT_TRUE(Window.GetVideoFormat(format));
  EXPECT_EQ(format.biWidth, TTestPatternDriver::MinSide);
  EXPECT_EQ(format.biHeight, TTestPatternDriver::MaxSide);
  EXPECT_EQ(format.biSizeImage, static_cast<uint32_t>(DibRowBytes(8) * 4096));
  ASSERT_TRUE(GrabFrame(Window));
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_EQ(Frames[0].BytesUsed, format.biSizeImage);
}

TEST_F(CaptureWindowTest, WithoutADriverEveryCallFails) {
  TCaptureStatus status;
  TBitmapInfoHeader format;
  TCaptureParms parms;
  EXPECT_FALSE(Window.GrabFrameNoStop());
  EXPECT_EQ(Window.ErrorText(), "No capture driver is connected");
  EXPECT_FALSE(Window.GetStatus(status));
  EXPECT_FALSE(Window.GetVideoFormat(format));
  // This call returns a size and not a success flag, so its failure value is 0.
  EXPECT_EQ(Window.GetVideoFormatSize(), 0);
  EXPECT_FALSE(Window.GetSequenceSetup(parms));
  EXPECT_FALSE(Window.SequenceNoFile());
  EXPECT_FALSE(Window.DriverDisconnect());
  EXPECT_FALSE(Window.DriverConnect(TestPatternIndex() + 1));
  EXPECT_TRUE(Frames.empty());
}

TEST_F(CaptureWindowTest, ConnectedDriverReportsItsCapabilities) {
  ASSERT_TRUE(ConnectPattern(320, 240));
  TCaptureDriverCaps caps;
  // Set to true beforehand, so the check below proves that the call overwrites it.
  caps.fDriverSuppliesPalettes = true;
  ASSERT_TRUE(Window.DriverGetCaps(caps));
  EXPECT_TRUE(caps.fCaptureInitialized);
  EXPECT_FALSE(caps.fDriverSuppliesPalettes);
  // 40 bytes is the size of a plain BITMAPINFOHEADER, with no colour table after it.
  EXPECT_EQ(Window.GetVideoFormatSize(), 40);
}

TEST_F(CaptureWindowTest, VideoDeviceThatCannotBeUsedGivesAClearError) {
  const fs::path notADevice =
      fs::temp_directory_path() / ("vadoze-video-" + std::to_string(::getpid()));
  // The file exists and can be opened, so this case gets past the missing-path error and fails on
  // not being a video device.
  std::ofstream(notADevice) << "x";
  struct TCase {
    std::string Path, Error;
  };
  const TCase cases[] = {
      {"/dev/vadoze-missing-video7",
       "Can't open video device /dev/vadoze-missing-video7: No such file or directory"},
      {notADevice.string(), notADevice.string() + " is not a video capture device"},
  };
  for (const TCase& c : cases) {
    Errors.clear();
    EXPECT_FALSE(Window.DriverConnect(std::make_unique<TV4L2CaptureDriver>(c.Path)));
    EXPECT_EQ(Window.ErrorText(), c.Error);
    ASSERT_EQ(Errors.size(), 1u);
    // The braces turn the constant into a plain int, so the pair has the same type as the entries
    // of Errors.
    EXPECT_EQ(Errors[0], std::make_pair(int{capErrorDriver}, c.Error));
    EXPECT_FALSE(Window.DriverConnected());
  }
  fs::remove(notADevice);
}

TEST_F(CaptureWindowTest, AFailedConnectLeavesNoEarlierDriverConnected) {
  ASSERT_TRUE(ConnectPattern(320, 240));
  // The pattern does not come back when its replacement fails to open; a grab afterwards must fail
  // and not deliver frames from the old driver.
  EXPECT_FALSE(Window.DriverConnect(std::make_unique<TV4L2CaptureDriver>("/dev/vadoze-none")));
  EXPECT_FALSE(Window.DriverConnected());
  EXPECT_FALSE(Window.GrabFrameNoStop());
}

}  // namespace
