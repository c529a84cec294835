// Motion movies in the running program: the test pattern moves all the time, so one movie
// follows the other in "My Pictures", each composed with the watermark; the session's end
// during a recording leaves no half-made movie.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TwoSecondMovie.h"
#include "tests/e2e/Watermark.h"
#include "tests/platform/MovieProbe.h"

namespace {

// Blue, green and red of pixel (X, Y) of frame Frame of Movie, as ffmpeg decodes it.
std::string FramePixel(const std::filesystem::path& Movie, int Frame, int X, int Y) {
  const std::string command =
      "ffmpeg -v error -i '" + Movie.string() + "' -vf 'select=eq(n\\," + std::to_string(Frame) +
      "),format=bgr24,crop=1:1:" + std::to_string(X) + ":" + std::to_string(Y) +
      "' -frames:v 1 -f rawvideo -pix_fmt bgr24 - 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

TEST(MotionMovieRunTest, ContinuousMotionRecordsMovieAfterMovieWithTheWatermark) {
  TProgramRun run("motion-movie");
  std::vector<TSetting> settings = StampedWatermark(run);
  settings.insert(settings.end(), {{"Options", "Select driver", "Test Pattern 1.0"},
                                   {"Options", "Enable motion detection", "True"},
                                   {"Options", "Motion detection Sensibility", "30"},
                                   {"Options", "Motion detection Capture video", "True"},
                                   {"Options", "Motion detection Capture video (sec)", "2"},
                                   {"Options", "Frame Rate", "10"},
                                   {"Options", "Show VadOze icon in system tray", "False"}});
  run.WriteSettings(settings);
  run.Start();
  ASSERT_TRUE(run.WaitForFile("My Pictures/video02.avi", std::chrono::seconds(15)));
  const std::filesystem::path pictures = run.Folder() / "My Pictures";
  for (const char* name : {"video01.avi", "video02.avi"}) {
    const TMovieProbe probe = ProbeMovie(pictures / name);
    EXPECT_EQ(probe.Codec, "mjpeg") << name;
    EXPECT_EQ(probe.Width, 320) << name;
    EXPECT_EQ(probe.Height, 240) << name;
    EXPECT_TRUE(TwoSecondMovie(probe)) << name;
    EXPECT_NEAR(probe.Duration, 2.0, 0.3) << name;
  }
  const std::string mark =
      FramePixel(pictures / "video01.avi", 5, kWatermarkBlueX, kWatermarkBlueY);
  ASSERT_EQ(mark.size(), 3u);
  EXPECT_TRUE(ShowsWatermarkBlue(reinterpret_cast<const uint8_t*>(mark.data())));

  // The next movie is being recorded: the session ends in the middle of it.
  ASSERT_TRUE(run.WaitForFile("My Pictures/video.recording"));
  run.StopCleanly();
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.substr(0, 5), "video") << name;
    EXPECT_EQ(entry.path().extension(), ".avi") << name;
    EXPECT_TRUE(TwoSecondMovie(ProbeMovie(entry.path()))) << name;
  }
}

}  // namespace
