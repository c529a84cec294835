#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "platform/AviStillFrames.h"
#include "platform/CaptureWindow.h"
#include "tests/platform/CaptureFrames.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What FFmpeg's own demuxer and decoder find in a movie file.
struct TMovie {
  bool Opened = false;
  int Streams = 0;
  AVCodecID Codec = AV_CODEC_ID_NONE;
  int Width = 0;
  int Height = 0;
  AVRational FrameRate{0, 1};
  int Frames = 0;     // packets that carry a picture
  int64_t Slots = 0;  // time slots of the video, as its header counts them
  // The luma plane of the last picture, full range, top row first.
  std::vector<uint8_t> LastLuma;
};

std::vector<uint8_t> DecodeLuma(const AVCodecParameters* Parameters, AVPacket* Packet) {
  const AVCodec* codec = avcodec_find_decoder(Parameters->codec_id);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, Parameters);
  AVFrame* frame = av_frame_alloc();
  std::vector<uint8_t> luma;
  if (avcodec_open2(context, codec, nullptr) == 0 && avcodec_send_packet(context, Packet) == 0 &&
      avcodec_receive_frame(context, frame) == 0)
    for (int y = 0; y < frame->height; ++y)
      luma.insert(luma.end(), frame->data[0] + y * frame->linesize[0],
                  frame->data[0] + y * frame->linesize[0] + frame->width);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return luma;
}

TMovie ReadMovie(const std::string& Path) {
  TMovie movie;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) != 0) return movie;
  movie.Opened = avformat_find_stream_info(format, nullptr) >= 0;
  movie.Streams = static_cast<int>(format->nb_streams);
  const AVCodecParameters* video = format->streams[0]->codecpar;
  movie.Codec = video->codec_id;
  movie.Width = video->width;
  movie.Height = video->height;
  movie.FrameRate = format->streams[0]->avg_frame_rate;
  movie.Slots = format->streams[0]->nb_frames;
  AVPacket* packet = av_packet_alloc();
  AVPacket* last = av_packet_alloc();
  while (av_read_frame(format, packet) == 0) {
    if (packet->stream_index == 0 && packet->size > 0) {
      ++movie.Frames;
      av_packet_unref(last);
      av_packet_move_ref(last, packet);
    }
    av_packet_unref(packet);
  }
  if (movie.Frames > 0) movie.LastLuma = DecodeLuma(video, last);
  av_packet_free(&packet);
  av_packet_free(&last);
  avformat_close_input(&format);
  return movie;
}

// The frame counter of the test pattern read from a decoded luma plane.
uint32_t LumaCounter(const std::vector<uint8_t>& Luma, int Width) {
  uint32_t counter = 0;
  for (int bit = 0; bit < 32; ++bit)
    if (Luma[4 * Width + bit * 8 + 4] > 128) counter |= 1u << bit;
  return counter;
}

class CaptureSequenceTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-capture-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Window = std::make_unique<TCaptureWindow>();
    Window->SetCallbackVideoStream([this](TCaptureWindow*, TVideoHeader* H) { OnFrame(H); });
    Window->SetCallbackError([this](TCaptureWindow*, int Id, const std::string& Text) {
      std::lock_guard<std::mutex> guard(Lock);
      Errors.emplace_back(Id, Text);
    });
    Window->SetCallbackStatus([this](TCaptureWindow*, int Id, const std::string&) {
      std::lock_guard<std::mutex> guard(Lock);
      Statuses.push_back(Id);
    });
    TBitmapInfoHeader format;
    format.biWidth = 320;
    format.biHeight = 240;
    format.biBitCount = 24;
    ASSERT_TRUE(Window->DriverConnect(TestPatternIndex()));
    ASSERT_TRUE(Window->SetVideoFormat(format));
  }
  void TearDown() override {
    Window.reset();
    fs::remove_all(Folder);
  }

  // Records the frame's thread and counter; optionally hands work to the GUI thread, as the
  // program's composition does, and blackens the bottom half, as a composition rewrites frames.
  void OnFrame(TVideoHeader* H) {
    if (Delivered == StalledFrame) std::this_thread::sleep_until(StallEnd);
    if (SyncWithGui) {
      WaitingForGui = true;
      TThread::Synchronize(nullptr, [this] { ++GuiRuns; });
      WaitingForGui = false;
    }
    {
      std::lock_guard<std::mutex> guard(Lock);
      Threads.push_back(std::this_thread::get_id());
      Counters.push_back(PatternCounter(H->lpData, 320, 240));
    }
    if (BlackenBottom) std::fill(H->lpData, H->lpData + H->dwBytesUsed / 2, 0);
    ++Delivered;
  }

  void Setup(uint32_t MicroSecPerFrame, uint32_t TimeLimit) {
    TCaptureParms parms;
    ASSERT_TRUE(Window->GetSequenceSetup(parms));
    parms.dwRequestMicroSecPerFrame = MicroSecPerFrame;
    parms.fLimitEnabled = TimeLimit > 0;
    parms.wTimeLimit = TimeLimit;
    ASSERT_TRUE(Window->SetSequenceSetup(parms));
  }

  // Processes the GUI thread's handed-over work until Done holds (or a generous bound passes,
  // which fails the test).
  bool PumpUntil(const std::function<bool()>& Done) { return TestInput::WaitUntil(Done); }
  bool Capturing() {
    TCaptureStatus status;
    return Window->GetStatus(status) && status.fCapturingNow;
  }

  fs::path Folder;
  std::unique_ptr<TCaptureWindow> Window;
  std::mutex Lock;
  std::vector<std::thread::id> Threads;
  std::vector<uint32_t> Counters;
  std::vector<std::pair<int, std::string>> Errors;
  std::vector<int> Statuses;
  std::atomic<int> Delivered{0};
  std::atomic<int> GuiRuns{0};
  std::atomic<bool> WaitingForGui{false};
  bool SyncWithGui = false;
  bool BlackenBottom = false;
  // The frame whose callback does not return before StallEnd (a GUI thread busy with other
  // work); none when negative.
  int StalledFrame = -1;
  std::chrono::steady_clock::time_point StallEnd;
};

TEST_F(CaptureSequenceTest, StreamRunsOnItsOwnThreadAndStopsCleanly) {
  Setup(5000, 0);
  ASSERT_TRUE(Window->SequenceNoFile());
  ASSERT_TRUE(PumpUntil([&] { return Delivered >= 5; }));
  EXPECT_FALSE(Window->GrabFrameNoStop());
  TBitmapInfoHeader format;
  ASSERT_TRUE(Window->GetVideoFormat(format));
  EXPECT_FALSE(Window->SetVideoFormat(format));
  EXPECT_FALSE(Window->SequenceNoFile());
  ASSERT_TRUE(Window->Stop());
  ASSERT_TRUE(PumpUntil([&] { return !Capturing(); }));
  const int delivered = Delivered;
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(Delivered, delivered);

  TCaptureStatus status;
  ASSERT_TRUE(Window->GetStatus(status));
  EXPECT_EQ(status.dwCurrentVideoFrame, static_cast<uint32_t>(delivered));
  std::lock_guard<std::mutex> guard(Lock);
  for (size_t i = 0; i < Threads.size(); ++i) {
    EXPECT_NE(Threads[i], std::this_thread::get_id());
    EXPECT_EQ(Counters[i], i);
  }
  EXPECT_EQ(Statuses, (std::vector<int>{capStatusCaptureStart, capStatusCaptureEnd}));
  EXPECT_EQ(Errors.size(), 3u);  // the refused grab, format and second stream
  // The driver is free again for single frames.
  EXPECT_TRUE(Window->GrabFrameNoStop());
}

TEST_F(CaptureSequenceTest, StreamToFileEndsAtItsTimeLimitAndFFmpegReadsItBack) {
  BlackenBottom = true;
  const std::string file = (Folder / "video01.avi").string();
  ASSERT_TRUE(Window->SetCaptureFile(file));
  Setup(50000, 1);  // 20 frames a second for one second
  ASSERT_TRUE(Window->Sequence());
  ASSERT_TRUE(PumpUntil([&] { return !Capturing(); }));
  EXPECT_TRUE(Errors.empty());

  const TMovie movie = ReadMovie(file);
  ASSERT_TRUE(movie.Opened);
  EXPECT_EQ(movie.Streams, 1);
  EXPECT_EQ(movie.Codec, AV_CODEC_ID_MJPEG);
  EXPECT_EQ(movie.Width, 320);
  EXPECT_EQ(movie.Height, 240);
  EXPECT_EQ(av_cmp_q(movie.FrameRate, AVRational{20, 1}), 0)
      << movie.FrameRate.num << "/" << movie.FrameRate.den;
  EXPECT_EQ(movie.Frames, Delivered.load());
  EXPECT_GE(movie.Frames, 1);
  EXPECT_LE(movie.Frames, 20);
  // The stored frame is the one the callback left, the right way up: the counter strip of the
  // last frame at the top, the blackened half at the bottom.
  ASSERT_EQ(movie.LastLuma.size(), 320u * 240u);
  EXPECT_EQ(LumaCounter(movie.LastLuma, 320), static_cast<uint32_t>(Delivered - 1));
  int bright = 0;
  for (size_t i = 320 * 128; i < movie.LastLuma.size(); ++i) bright += movie.LastLuma[i] > 24;
  EXPECT_EQ(bright, 0);
}

// The third frame's callback returns only after the time limit: the movie still lasts its
// second, that frame shown from its slot to the end.
TEST_F(CaptureSequenceTest, AFrameBackPastTheTimeLimitStillLeavesAMovieOfItsLength) {
  const std::string file = (Folder / "video01.avi").string();
  ASSERT_TRUE(Window->SetCaptureFile(file));
  Setup(50000, 1);  // 20 frames a second for one second
  StalledFrame = 2;
  StallEnd = std::chrono::steady_clock::now() + 1500ms;
  ASSERT_TRUE(Window->Sequence());
  ASSERT_TRUE(PumpUntil([&] { return !Capturing(); }));
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Delivered, 3);

  const TMovie movie = ReadMovie(file);
  ASSERT_TRUE(movie.Opened);
  EXPECT_EQ(movie.Slots, 20);
  EXPECT_EQ(movie.Frames, 3);
  ASSERT_EQ(movie.LastLuma.size(), 320u * 240u);
  EXPECT_EQ(LumaCounter(movie.LastLuma, 320), 2u);
  TAviStillFrames stills(file);
  EXPECT_EQ(stills.FrameCount(), 20);
  TBitmap last;
  EXPECT_TRUE(stills.GetFrame(19, last));
  EXPECT_EQ(last.Width(), 320);
}

TEST_F(CaptureSequenceTest, DisconnectWhileStreamingToFileWaitsForNothingAndKeepsTheFile) {
  SyncWithGui = true;
  const std::string file = (Folder / "video01.avi").string();
  ASSERT_TRUE(Window->SetCaptureFile(file));
  Setup(5000, 0);
  ASSERT_TRUE(Window->Sequence());
  ASSERT_TRUE(PumpUntil([&] { return Delivered >= 3; }));
  // Let the stream block on this thread, then disconnect: that must not wait for the stream.
  while (!WaitingForGui) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(Window->DriverDisconnect());
  TCaptureStatus status;
  EXPECT_FALSE(Window->GetStatus(status));
  EXPECT_FALSE(Window->GrabFrameNoStop());
  // A new connect waits for the old stream while still serving its hand-overs.
  ASSERT_TRUE(Window->DriverConnect(TestPatternIndex()));
  const int delivered = Delivered;
  std::this_thread::sleep_for(30ms);
  CheckSynchronize();
  EXPECT_EQ(Delivered, delivered);
  EXPECT_EQ(GuiRuns, delivered);

  const TMovie movie = ReadMovie(file);
  ASSERT_TRUE(movie.Opened);
  EXPECT_EQ(movie.Frames, delivered);
}

TEST_F(CaptureSequenceTest, DestroyingTheWindowWhileStreamingEndsTheStream) {
  SyncWithGui = true;
  Setup(5000, 0);
  ASSERT_TRUE(Window->SequenceNoFile());
  ASSERT_TRUE(PumpUntil([&] { return Delivered >= 3; }));
  while (!WaitingForGui) std::this_thread::sleep_for(1ms);
  Window.reset();
  const int delivered = Delivered;
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(Delivered, delivered);
}

TEST_F(CaptureSequenceTest, AnExceptionFromTheStreamCallbackIsReportedAndTheStreamGoesOn) {
  Window->SetCallbackVideoStream([this](TCaptureWindow*, TVideoHeader*) {
    if (++Delivered == 1) throw EInvalidOperation("composition failed");
  });
  Setup(5000, 0);
  ASSERT_TRUE(Window->SequenceNoFile());
  ASSERT_TRUE(PumpUntil([&] { return Delivered >= 3; }));
  EXPECT_TRUE(Capturing());
  Window->Stop();
  ASSERT_TRUE(PumpUntil([&] { return !Capturing(); }));
  std::lock_guard<std::mutex> guard(Lock);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], std::make_pair(int{capErrorCallback}, std::string("composition failed")));
}

TEST_F(CaptureSequenceTest, StreamToAFileThatCannotBeMadeDoesNotStart) {
  ASSERT_FALSE(Window->Sequence());
  EXPECT_EQ(Window->ErrorText(), "No capture file is set");
  const std::string file = (Folder / "missing" / "video01.avi").string();
  ASSERT_TRUE(Window->SetCaptureFile(file));
  ASSERT_FALSE(Window->Sequence());
  EXPECT_EQ(Window->ErrorText(), "Can't create movie file " + file + ": No such file or directory");
  EXPECT_FALSE(Capturing());
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[1].first, capErrorFile);
}

}  // namespace
