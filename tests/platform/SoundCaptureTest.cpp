// Recording from a sound capture device. The sound system's null device hands out silence as
// fast as it is read, so it shows that the recording keeps to the clock.
#include "platform/SoundCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/TestInput.h"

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
  ASSERT_TRUE(TestInput::WaitUntil(
      [&] {
        capture.TakeInto(samples);
        return samples.size() >= 22050 / 4;
      },
      20000));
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

TEST(SoundCaptureTest, ADeviceOpenedButNeverStartedClosesCleanly) {
  TSoundCapture capture("null", 11025);
  std::vector<int16_t> samples;
  capture.TakeInto(samples);
  EXPECT_TRUE(samples.empty());
}

}  // namespace
