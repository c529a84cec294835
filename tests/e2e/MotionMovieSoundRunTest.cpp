// Motion movies with "Capture Audio" in the running program. The program's own home holds a
// sound configuration that makes its default capture device read a file the test writes (the
// sound system's file plugin), so no sound card is needed; another names a device that does
// not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TwoSecondMovie.h"
#include "tests/platform/MovieProbe.h"

namespace {

constexpr int kRate = 22050;

// Ten seconds of a 440 Hz tone, 16-bit mono samples as the capture device delivers them.
void WriteTone(const std::filesystem::path& File) {
  std::vector<int16_t> tone(10 * kRate);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char*>(tone.data()),
             static_cast<std::streamsize>(tone.size() * 2));
}

// The codec of each stream, as ffprobe reports them.
std::vector<std::string> StreamCodecs(const std::filesystem::path& Movie) {
  std::istringstream lines(
      MovieToolOutput("ffprobe -v error -show_entries stream=codec_name -of "
                      "csv=p=0 '" +
                      Movie.string() + "'"));
  std::vector<std::string> codecs;
  for (std::string line; std::getline(lines, line);) codecs.push_back(line);
  return codecs;
}

// How long the stream Kind ("v" or "a") lasts in seconds: where its last packet ends, as
// ffprobe reads the packets (it gives no stream duration for PCM sound in AVI files).
double StreamSeconds(const std::filesystem::path& Movie, const std::string& Kind) {
  std::istringstream lines(MovieToolOutput("ffprobe -v error -select_streams " + Kind +
                                           " -show_entries packet=pts_time,duration_time -of "
                                           "csv=p=0 '" +
                                           Movie.string() + "'"));
  double end = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t comma = line.find(',');
    if (comma != std::string::npos)
      end = std::max(end, std::atof(line.c_str()) + std::atof(line.c_str() + comma + 1));
  }
  return end;
}

// The frequency, in whole hertz from 50 to 4000, at which the first second of Samples is
// strongest.
int StrongestFrequency(const std::vector<int16_t>& Samples) {
  const std::size_t n = std::min<std::size_t>(Samples.size(), kRate);
  int best = 0;
  double bestPower = -1;
  for (int f = 50; f <= 4000; ++f) {
    // Goertzel's recurrence for one frequency.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * f / kRate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double s0 = Samples[i] + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

std::vector<TSetting> MovieSettings() {
  return {{"Options", "Select driver", "Test Pattern 1.0"},
          {"Options", "Enable motion detection", "True"},
          {"Options", "Motion detection Sensibility", "30"},
          {"Options", "Motion detection Capture video", "True"},
          {"Options", "Motion detection Capture video (sec)", "2"},
          {"Options", "Frame Rate", "10"},
          {"Options", "Capture Audio", "True"},
          {"Options", "Show VadOze icon in system tray", "False"}};
}

TEST(MotionMovieSoundRunTest, TheMovieCarriesTheToneOfTheCaptureDeviceForItsWholeLength) {
  TProgramRun run("motion-sound");
  const std::filesystem::path tone = run.Home() / "tone.raw";
  WriteTone(tone);
  std::ofstream(run.Home() / ".asoundrc")
      << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
      << "  file \"/dev/null\"\n  infile \"" << tone.string() << "\"\n  format \"raw\"\n}\n";
  run.WriteSettings(MovieSettings());
  run.Start();
  ASSERT_TRUE(run.WaitForFile("My Pictures/video01.avi", std::chrono::seconds(30)));
  const std::filesystem::path movie = run.Folder() / "My Pictures" / "video01.avi";
  EXPECT_EQ(StreamCodecs(movie), (std::vector<std::string>{"mjpeg", "pcm_s16le"}));
  const double video = StreamSeconds(movie, "v");
  EXPECT_NEAR(video, 2.0, 0.3);
  EXPECT_NEAR(StreamSeconds(movie, "a"), video, 0.1);  // one frame at 10 frames a second

  const std::string sound = MovieToolOutput("ffmpeg -v error -i '" + movie.string() +
                                            "' -map 0:a -f s16le -ac 1 -ar 22050 -");
  std::vector<int16_t> samples(sound.size() / 2);
  std::memcpy(samples.data(), sound.data(), samples.size() * 2);
  ASSERT_GE(samples.size(), static_cast<std::size_t>(kRate));
  EXPECT_NEAR(StrongestFrequency(samples), 440, 5);
  EXPECT_EQ(run.Output().find("Capture Audio"), std::string::npos) << run.Output();
  run.StopCleanly();
}

TEST(MotionMovieSoundRunTest, WithoutTheCaptureDeviceMoviesHaveVideoOnlyAndOneLineSaysWhy) {
  TProgramRun run("motion-no-sound");
  std::ofstream(run.Home() / ".asoundrc") << "pcm.!default \"vadoze_no_such_device\"\n";
  run.WriteSettings(MovieSettings());
  run.Start();
  ASSERT_TRUE(run.WaitForFile("My Pictures/video02.avi", std::chrono::seconds(30)));
  for (const char* name : {"video01.avi", "video02.avi"}) {
    const TMovieProbe probe = ProbeMovie(run.Folder() / "My Pictures" / name);
    EXPECT_EQ(probe.Codec, "mjpeg") << name;
    EXPECT_EQ(probe.AudioStreams, 0) << name;
    EXPECT_TRUE(TwoSecondMovie(probe)) << name;
  }
  const std::string history = run.ReadFile("vz.log");
  const std::string line =
      "Capture Audio: the movie is recorded without sound: Can't open sound capture device "
      "default: ";
  const std::size_t first = history.find(line);
  EXPECT_NE(first, std::string::npos) << history;
  EXPECT_EQ(history.find("Capture Audio", first + 1), std::string::npos) << history;
  run.StopCleanly();
}

}  // namespace
