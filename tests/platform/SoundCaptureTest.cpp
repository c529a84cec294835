// Recording from a sound capture device. The sound system's null device hands out silence as
// fast as it is read, so it shows that the recording keeps to the clock; the failing device of
// the tests stands for one that is unplugged during a recording.
#include "platform/SoundCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "framework/TestInput.h"
#include "tests/devices/FailingSoundCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(SoundCaptureTest, AMissingDeviceIsRefusedWithItsNameAndTheCause) {
  try {
    TSoundCapture capture("vadoze_no_such_device", 22050);
    ADD_FAILURE() << "opened";
  } catch (const ESoundError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Can't open sound capture device vadoze_no_such_device: ", 0),
        0u)
        << e.what();
  }
}

TEST(SoundCaptureTest, RecordsOnItsThreadNeverAheadOfTheClockUntilStopped) {
  TSoundCapture capture("null", 22050);
  EXPECT_EQ(capture.SampleRate(), 22050);
  std::vector<int16_t> samples;
  const auto start = Clock::now();
  capture.Start();
  ASSERT_TRUE(TestInput::WaitUntil([&] {
    capture.TakeInto(samples);
    return samples.size() >= 22050 / 4;
  }));
  capture.Stop();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  capture.TakeInto(samples);
  EXPECT_LE(static_cast<double>(samples.size()), seconds * 22050 + 1);
  EXPECT_EQ(capture.ErrorText(), "");
  // Nothing comes after the stop.
  const size_t recorded = samples.size();
  capture.TakeInto(samples);
  EXPECT_EQ(samples.size(), recorded);
}

TEST(SoundCaptureTest, ADeviceFailingWhileRecordingEndsTheRecordingKeepingWhatItRecorded) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("vadoze-sound-" + std::to_string(::getpid()));
  {
    const TFailingSoundCapture device(home, 5000);
    TSoundCapture capture(TFailingSoundCapture::Device, 22050);
    std::vector<int16_t> samples;
    capture.Start();
    ASSERT_TRUE(TestInput::WaitUntil([&] { return !capture.ErrorText().empty(); }));
    capture.Stop();
    capture.TakeInto(samples);
    EXPECT_EQ(capture.ErrorText(),
              "Can't record from sound capture device vadoze_failing: No such device");
    EXPECT_EQ(samples.size(), 5000u);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), TFailingSoundCapture::Level), 5000);
  }
  std::filesystem::remove_all(home);
}

TEST(SoundCaptureTest, ADeviceOpenedButNeverStartedClosesCleanly) {
  TSoundCapture capture("null", 11025);
  std::vector<int16_t> samples;
  capture.TakeInto(samples);
  EXPECT_TRUE(samples.empty());
}

}  // namespace
