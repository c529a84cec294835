// The sound track of a movie file, as FFmpeg's own demuxer reads it back: a second stream of
// 16-bit mono samples, interleaved with the frames by time and as long as the video.
#include "platform/AviSequenceWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/CaptureDriver.h"
#include "tests/platform/MovieFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr uint32_t kFrameMicroSec = 100000;
constexpr int kSamplesPerFrame = kRate / 10;

// Sample I of a recognisable sound: a tone whose level climbs with I.
int16_t SoundSample(int64_t I) {
  return static_cast<int16_t>(std::lround((I % 20000) * std::sin(I * 0.3)));
}

std::vector<int16_t> Sound(int64_t From, int64_t Count) {
  std::vector<int16_t> sound;
  for (int64_t i = From; i < From + Count; ++i) sound.push_back(SoundSample(i));
  return sound;
}

// What the demuxer finds: each stream's kind and length, the sound's samples and the time of
// each packet in file order.
struct TReadBack {
  std::vector<AVMediaType> Streams;
  AVCodecID SoundCodec = AV_CODEC_ID_NONE;
  int SoundRate = 0;
  int SoundChannels = 0;
  double VideoSeconds = 0;
  std::vector<int16_t> Samples;
  // Packet times in the order of the packets' places in the file.
  std::vector<double> PacketTimes;
};

TReadBack ReadBack(const std::string& Path) {
  TReadBack movie;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) != 0) return movie;
  avformat_find_stream_info(format, nullptr);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* stream = format->streams[i]->codecpar;
    movie.Streams.push_back(stream->codec_type);
    if (stream->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    movie.SoundCodec = stream->codec_id;
    movie.SoundRate = stream->sample_rate;
    movie.SoundChannels = stream->ch_layout.nb_channels;
  }
  std::vector<std::pair<int64_t, double>> places;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) == 0) {
    const AVStream* stream = format->streams[packet->stream_index];
    const double time = packet->dts * av_q2d(stream->time_base);
    places.emplace_back(packet->pos, time);
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      const auto* samples = reinterpret_cast<const int16_t*>(packet->data);
      movie.Samples.insert(movie.Samples.end(), samples, samples + packet->size / 2);
    } else {
      movie.VideoSeconds =
          std::max(movie.VideoSeconds, time + packet->duration * av_q2d(stream->time_base));
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&format);
  std::sort(places.begin(), places.end());
  for (const auto& place : places) movie.PacketTimes.push_back(place.second);
  return movie;
}

class AviSequenceWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { FFolder = MakeTempFolder("avi-sound"); }
  void TearDown() override { fs::remove_all(FFolder); }
  std::string File() const { return (FFolder / "video01.avi").string(); }

  // Frames 0 to Frames - 1, each after SoundPerFrame samples of the sound.
  void WriteMovie(int Frames, int64_t SoundPerFrame) {
    TAviSequenceWriter writer(File(), 64, 48, kFrameMicroSec, kRate);
    const std::vector<uint8_t> pixels(64 * 3 * 48, 0x80);
    for (int frame = 0; frame < Frames; ++frame) {
      const std::vector<int16_t> sound = Sound(frame * SoundPerFrame, SoundPerFrame);
      writer.WriteSound(sound.data(), sound.size());
      writer.WriteFrame(pixels.data(), frame);
    }
    writer.Finish();
  }

  fs::path FFolder;
};

TEST_F(AviSequenceWriterTest, SoundIsASecondStreamOfTheSamplesInterleavedWithTheFrames) {
  WriteMovie(20, kSamplesPerFrame);
  const TReadBack movie = ReadBack(File());
  ASSERT_EQ(movie.Streams, (std::vector<AVMediaType>{AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}));
  EXPECT_EQ(movie.SoundCodec, AV_CODEC_ID_PCM_S16LE);
  EXPECT_EQ(movie.SoundRate, kRate);
  EXPECT_EQ(movie.SoundChannels, 1);
  EXPECT_DOUBLE_EQ(movie.VideoSeconds, 2.0);
  EXPECT_EQ(movie.Samples, Sound(0, 20 * kSamplesPerFrame));
  // In the file, no packet lies more than a frame's time before one that came earlier.
  for (size_t i = 1; i < movie.PacketTimes.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      ASSERT_GE(movie.PacketTimes[i], movie.PacketTimes[k] - 0.1) << "packet " << i;
}

// Sound that runs ahead of the frames is cut at the end of the last frame; sound that falls
// behind is filled with silence up to there.
TEST_F(AviSequenceWriterTest, TheSoundTrackEndsWithTheLastFrame) {
  struct TCase {
    int64_t SoundPerFrame;
    const char* Name;
  };
  for (const TCase& c : {TCase{kSamplesPerFrame + 300, "ahead"},
                         TCase{kSamplesPerFrame - 300, "behind"}, TCase{0, "none"}}) {
    WriteMovie(10, c.SoundPerFrame);
    const TReadBack movie = ReadBack(File());
    ASSERT_EQ(movie.Samples.size(), 10u * kSamplesPerFrame) << c.Name;
    const size_t given = std::min<size_t>(10 * c.SoundPerFrame, movie.Samples.size());
    EXPECT_EQ(std::vector<int16_t>(movie.Samples.begin(), movie.Samples.begin() + given),
              Sound(0, given))
        << c.Name;
    EXPECT_EQ(std::count(movie.Samples.begin() + given, movie.Samples.end(), 0),
              movie.Samples.end() - movie.Samples.begin() - given)
        << c.Name;
  }
}

TEST_F(AviSequenceWriterTest, AMovieWithoutSoundHasOneStreamAndIgnoresSound) {
  TAviSequenceWriter writer(File(), 64, 48, kFrameMicroSec);
  const std::vector<uint8_t> pixels(64 * 3 * 48, 0x80);
  const std::vector<int16_t> sound = Sound(0, kSamplesPerFrame);
  writer.WriteSound(sound.data(), sound.size());
  writer.WriteFrame(pixels.data(), 0);
  writer.Finish();
  EXPECT_EQ(ReadBack(File()).Streams, std::vector<AVMediaType>{AVMEDIA_TYPE_VIDEO});
  EXPECT_THROW(writer.WriteSound(sound.data(), sound.size()), ECaptureError);
}

}  // namespace
