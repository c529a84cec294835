// The movie of a motion reaction: what is recorded, how the movies move up, and that a
// recording which fails, is stalled or cannot happen leaves the movies as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/fcShapeButton.h"
#include "framework/TestInput.h"
#include "platform/AviStillFrames.h"
#include "platform/CaptureWindow.h"
#include "platform/SoundCapture.h"
#include "tests/StallGuard.h"
#include "tests/devices/FailingSoundCapture.h"
#include "tests/pipeline/MotionFixture.h"
#include "tests/platform/FtpPeerScript.h"
#include "tests/platform/PythonPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
// How many bytes a second the slow FTP server reads.
constexpr int kSlowServerBytes = 4096;

class MovieRecordingTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    SetCheck("Enable motion detection", true);
    SetCheck("Motion detection Capture video", true);
  }
  // Stand-ins video01 to video03, which a reaction that records nothing must leave alone.
  void PutThreeMovies() {
    for (int k = 1; k <= 3; ++k) PutMovie(k, "movie " + std::to_string(k));
  }
  // Uploads switched on, to Server on loopback, once an hour unless a tick forces one.
  void UploadHourlyTo(const TPythonPeer& Server) {
    SetCheck("EnableFTP", true);
    Form->fcShapeBtnFtp->SetDown(true);
    SetOption("FTPServer", "127.0.0.1");
    SetOption("FTPPort", std::to_string(Server.Port));
    SetOption("FTPUsername", "cam");
    SetOption("FTPPassword", "secret");
    SetOption("FTPCaptureValue", "1");
    SetOption("FTPCapturePeriod", "hours");
  }
  void ExpectThreeMoviesUntouched() {
    EXPECT_EQ(MovieFiles(), (std::set<std::string>{Name(1), Name(2), Name(3)}));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Content(k), "movie " + std::to_string(k));
  }
};

// The sound capture device of a test, given back at its end.
class TDefaultSoundCapture {
 public:
  explicit TDefaultSoundCapture(const std::string& Name) : FFormer(TSoundCapture::DefaultDevice()) {
    TSoundCapture::SetDefaultDevice(Name);
  }
  ~TDefaultSoundCapture() { TSoundCapture::SetDefaultDevice(FFormer); }

 private:
  std::string FFormer;
};

bool Near(TBgr A, TBgr B) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(A[c] - B[c]) > 24) return false;
  return true;
}

TEST_F(MovieRecordingTest, TwoSecondsAtTenFramesBecomeVideo01WithTheWatermark) {
  Choose(1);
  SetCheck("Enable picture stamp", true);
  SetCheck("Enable picture transparency", false);
  SetOption("Picture vertical placement", "0");
  SetOption("Picture horisontal placement", "0");
  Form->FWatermark->SetSize(64, 32);
  Form->FWatermarkPixels = std::make_shared<std::vector<uint8_t>>(64 * 32 * 3, 255);
  SetOption("Motion detection Capture video (sec)", "2");
  React();
  ASSERT_EQ(MovieFiles(), std::set<std::string>{Name(1)});  // no recording file left
  const TMovieProbe probe = ProbeMovie(Movies / Name(1));
  EXPECT_EQ(probe.Codec, "mjpeg");
  EXPECT_EQ(probe.Width, 320);
  EXPECT_EQ(probe.Height, 240);
  EXPECT_TRUE(WholeMovie(Movies / Name(1), 2, false));
  TAviStillFrames frames((Movies / Name(1)).string());
  TBitmap frame;
  ASSERT_TRUE(frames.GetFrame(frames.FrameCount() - 1, frame));
  EXPECT_TRUE(Near(PixelAt(frame, 32, 20), TBgr{255, 255, 255}));
  EXPECT_FALSE(Near(PixelAt(frame, 160, 120), TBgr{255, 255, 255}));
  EXPECT_FALSE(Form->FMotionBusy);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
}

struct TRotationCase {
  const char* Name;
  std::vector<int> Present;
  // Number after the reaction -> the number it had before.
  std::vector<std::pair<int, int>> Moved;
};

TEST_F(MovieRecordingTest, EachMovieMovesUpOneNumberAndTheNewOneIsVideo01) {
  Choose(1);
  const TRotationCase cases[] = {
      {"three movies", {1, 2, 3}, {{4, 3}, {3, 2}, {2, 1}}},
      {"the oldest goes", {98, 99}, {{99, 98}}},
  };
  for (const TRotationCase& c : cases) {
    std::filesystem::remove_all(Movies);
    for (int k : c.Present) PutMovie(k, "former " + std::to_string(k));
    React();
    std::set<std::string> expected = {Name(1)};
    for (auto [now, before] : c.Moved) {
      expected.insert(Name(now));
      EXPECT_EQ(Content(now), "former " + std::to_string(before)) << c.Name;
    }
    EXPECT_EQ(MovieFiles(), expected) << c.Name;
    EXPECT_GT(TAviStillFrames((Movies / Name(1)).string()).FrameCount(), 0) << c.Name;
  }
}

TEST_F(MovieRecordingTest, AnEmptyTargetFolderMeansMyPicturesInTheProgramFolder) {
  Choose(1);
  SetOption("Motion detection Target folder", "  ");
  React();
  EXPECT_EQ(Files(LogFolder / "My Pictures"), std::set<std::string>{Name(1)});
}

TEST_F(MovieRecordingTest, ARelaySourceRecordsNothingAndMovesNoMovie) {
  Choose(1);
  Module->ActionSourcePipeExecute(nullptr);
  PutThreeMovies();
  for (int i = 0; i < 3; ++i) React();
  ExpectThreeMoviesUntouched();
}

TEST_F(MovieRecordingTest, ADriverFailingOnItsThirdFrameLeavesTheMoviesAsTheyWere) {
  Choose(2);
  PutThreeMovies();
  Script->RaiseFromRead = Script->Reads + 3;
  React();
  ExpectThreeMoviesUntouched();
  EXPECT_FALSE(Form->FMotionBusy);
}

// The stalled read never ends the recording: it is stopped after its limit and a grace of
// 5 s, and given 1.5 s more to end. The read is held until the test lets it go (the guard,
// should the reaction wait for it): the reaction ends while it is still held, and no sooner
// than the grace allows.
TEST_F(MovieRecordingTest, AStalledDriverEndsTheReactionWithinItsBound) {
  Choose(2);
  PutThreeMovies();
  StallReads();
  TStallGuard guard(std::chrono::seconds(60), [this] { Script->Release(); });
  const auto start = Clock::now();
  React();
  EXPECT_GT(Clock::now() - start, std::chrono::seconds(6));
  EXPECT_TRUE(Script->Stalled());
  EXPECT_FALSE(guard.Disarm()) << "the reaction waited until the driver was let go";
  EXPECT_FALSE(Form->FMotionBusy);
  ExpectThreeMoviesUntouched();
}

// A camera slower than the preview grab's wait still reads when motion comes: the movie
// starts once that read has ended, where the reaction once gave up at once and kept none.
TEST_F(MovieRecordingTest, AReadLeftRunningByAPreviewGrabDelaysTheMovieWithoutLosingIt) {
  Choose(2);
  PutThreeMovies();
  StallReads();
  Module->TimerPreviewTimer(Module->TimerPreview);  // its grab gives up, the read goes on
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Script->Stalled(); }));
  TTimer release(nullptr);
  release.SetInterval(300);
  release.OnTimer = [&](TObject*) {
    release.SetEnabled(false);
    Script->Release();
  };
  release.SetEnabled(true);
  React();
  EXPECT_EQ(MovieFiles(), (std::set<std::string>{Name(1), Name(2), Name(3), Name(4)}));
  EXPECT_TRUE(WholeMovie(Movies / Name(1), 1));
  EXPECT_EQ(Content(2), "movie 1");
}

// Work that breaks off the driver's capture (an upload starting, a frame-cycle tick while the
// cycle is paused, as under an open tray menu) once cut the movie being recorded, which was
// then kept as if whole. Each runs from a timer of the test, as the program's timers run it.
struct TInterruptionCase {
  const char* Name;
  std::function<void(TDataModule1&, TFormRozaz&)> Run;
};

TEST_F(MovieRecordingTest, UploadsAndPausedTicksDuringTheRecordingLeaveTheMovieWhole) {
  const std::filesystem::path home = LogFolder / "ftp";
  std::filesystem::create_directories(home);
  const TPythonPeer server(kFtpPeerScript,
                           {home.string(), (LogFolder / "ftp.log").string(), "0", "good", "0"});
  Choose(1);
  UploadHourlyTo(server);
  SetOption("Motion detection Capture video (sec)", "3");
  const TInterruptionCase cases[] = {
      {"an upload", [](TDataModule1& M, TFormRozaz&) { M.TimerFTPTimer(M.TimerFTP); }},
      {"a paused tick",
       [](TDataModule1& M, TFormRozaz& F) {
         F.FPreviewPaused = true;
         M.TimerPreviewTimer(M.TimerPreview);
         F.FPreviewPaused = false;
       }},
  };
  for (const TInterruptionCase& c : cases) {
    int duringRecording = 0;
    TTimer interrupt(nullptr);
    interrupt.SetInterval(700);
    interrupt.OnTimer = [&](TObject*) {
      const std::shared_ptr<TCaptureWindow> window = Form->FCaptureWnd;
      if (window && window->CapturingToFile()) ++duringRecording;
      c.Run(*Module, *Form);
    };
    interrupt.SetEnabled(true);
    React();
    interrupt.SetEnabled(false);
    Module->TimerFTP->SetEnabled(false);
    EXPECT_GT(duringRecording, 0) << c.Name;
    EXPECT_TRUE(WholeMovie(Movies / Name(1), 3)) << c.Name;
  }
  EXPECT_TRUE(std::filesystem::exists(home / "vz.jpg"));
  // The frame cycle, started again by the upload's end, leaves a running stream alone.
  EXPECT_EQ(ErrorHistory().find("capGrabFrameNoStop failed"), std::string::npos) << ErrorHistory();
}

// An upload to a slow server started by a tick that comes while a frame of the movie is being
// composed: the frame waits for the upload, past the movie's time limit. The movie still lasts
// it.
TEST_F(MovieRecordingTest, ASlowUploadStartedDuringAFrameLeavesTheMovieItsLength) {
  const std::filesystem::path home = LogFolder / "ftp";
  std::filesystem::create_directories(home);
  const TPythonPeer server(kFtpPeerScript, {home.string(), (LogFolder / "ftp.log").string(), "0",
                                            "good", std::to_string(kSlowServerBytes)});
  Choose(1);
  UploadHourlyTo(server);
  SetOption("Motion detection Capture video (sec)", "1");
  bool uploaded = false;
  TTimer interrupt(nullptr);
  interrupt.SetInterval(5);
  interrupt.OnTimer = [&](TObject*) {
    // Once the movie has a few frames, so that there is a picture to send.
    const std::shared_ptr<TCaptureWindow> window = Form->FCaptureWnd;
    TCaptureStatus status;
    if (!window || !window->CapturingToFile() || !window->GetStatus(status) ||
        status.dwCurrentVideoFrame < 3 || !Form->FComposing)
      return;
    interrupt.SetEnabled(false);
    Module->TimerFTPTimer(Module->TimerFTP);
    uploaded = true;
  };
  interrupt.SetEnabled(true);
  React();
  interrupt.SetEnabled(false);
  Module->TimerFTP->SetEnabled(false);
  ASSERT_TRUE(uploaded);
  EXPECT_TRUE(std::filesystem::exists(home / "vz.jpg"));
  EXPECT_TRUE(WholeMovie(Movies / Name(1), 1));
}

// The sound system's null device records silence at any rate: the movie gets a sound track.
TEST_F(MovieRecordingTest, CaptureAudioRecordsTheSoundDeviceBesideTheFrames) {
  const TDefaultSoundCapture device("null");
  Choose(1);
  SetCheck("Capture Audio", true);
  SetOption("Motion detection Capture video (sec)", "2");
  React();
  const TMovieProbe probe = ProbeMovie(Movies / Name(1));
  EXPECT_EQ(probe.AudioStreams, 1);
  EXPECT_TRUE(WholeMovie(Movies / Name(1), 2));
  EXPECT_EQ(ErrorHistory().find("Capture Audio"), std::string::npos) << ErrorHistory();
}

// A device unplugged during the movie: what it recorded stays, the rest of the track is
// silence as long as the picture, and the history says why once for the series of movies.
TEST_F(MovieRecordingTest, ASoundDeviceFailingDuringTheMovieLeavesASilentRestToldOnce) {
  const long recorded = 5000;
  const TFailingSoundCapture failing(LogFolder / "home", recorded);
  const TDefaultSoundCapture device(TFailingSoundCapture::Device);
  Choose(1);
  SetCheck("Capture Audio", true);
  SetOption("Motion detection Capture video (sec)", "2");
  React();
  React();
  for (int movie : {1, 2}) {
    const TMovieProbe probe = ProbeMovie(Movies / Name(movie));
    EXPECT_EQ(probe.AudioStreams, 1) << movie;
    EXPECT_TRUE(WholeMovie(Movies / Name(movie), 2));
    const std::vector<int16_t> sound = MovieSound(Movies / Name(movie));
    // 2205 samples a frame slot at 10 frames a second, a slot skipped under load included.
    EXPECT_EQ(sound.size(), static_cast<std::size_t>(probe.Length) * 2205) << movie;
    ASSERT_GT(sound.size(), static_cast<std::size_t>(recorded)) << movie;
    EXPECT_EQ(std::count(sound.begin(), sound.begin() + recorded, TFailingSoundCapture::Level),
              recorded)
        << movie;
    EXPECT_EQ(std::count(sound.begin() + recorded, sound.end(), 0),
              static_cast<long>(sound.size()) - recorded)
        << movie;
  }
  const std::string history = ErrorHistory();
  const std::string line =
      "Capture Audio: the movie's sound stopped before its end: Can't record from sound capture "
      "device vadoze_failing: No such device";
  const std::size_t first = history.find(line);
  EXPECT_NE(first, std::string::npos) << history;
  EXPECT_EQ(history.find("Capture Audio", first + 1), std::string::npos) << history;
}

TEST_F(MovieRecordingTest, WithoutASoundDeviceTheMovieIsSilentAndTheCauseIsToldOnce) {
  const TDefaultSoundCapture device("vadoze_no_such_device");
  Choose(1);
  SetCheck("Capture Audio", true);
  React();
  React();
  EXPECT_EQ(ProbeMovie(Movies / Name(1)).AudioStreams, 0);
  EXPECT_EQ(ProbeMovie(Movies / Name(2)).Codec, "mjpeg");
  const std::string history = ErrorHistory();
  const std::string line =
      "Capture Audio: the movie is recorded without sound: Can't open sound "
      "capture device vadoze_no_such_device";
  const std::size_t first = history.find(line);
  EXPECT_NE(first, std::string::npos) << history;
  EXPECT_EQ(history.find("Capture Audio", first + 1), std::string::npos) << history;
}

}  // namespace
