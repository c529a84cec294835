#include <algorithm>
#include <chrono>
#include <functional>

#include "framework/Picture.h"
#include "framework/TestInput.h"
#include "pipeline/RelayClient.h"
#include "pipeline/core/RelayFetch.h"
#include "platform/IdFTP.h"
#include "platform/IdHTTP.h"
#include "platform/JpegCodec.h"
#include "tests/ResourceUse.h"
#include "tests/StallGuard.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/pipeline/RelayPeer.h"
#include "tests/platform/SilentListener.h"

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;
constexpr const char* kRefusedText = "The Vadoze Relay peer refused the name or password.";

bool SamePixels(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != 320 || B.Width() != 320 || A.Height() != 240 || B.Height() != 240) return false;
  for (int y = 0; y < 240; y += 3)
    for (int x = 0; x < 320; x += 3)
      if (PixelAt(A, x, y) != PixelAt(B, x, y)) return false;
  return true;
}

std::string JpegOf(int W, int H, uint32_t Frame) {
  TBitmap picture;
  FillTestPattern(picture, W, H, Frame);
  const TJpegStream bytes = EncodeJpeg(
      {picture.ScanLine(0), W, H, static_cast<int>(picture.ScanLine(1) - picture.ScanLine(0))}, 90);
  return std::string(bytes.begin(), bytes.end());
}

// A small JPEG whose frame header claims Side x Side pixels, its scan padded to Bytes in all,
// so that the data is long enough for the picture the header announces.
std::string HugeClaimJpeg(int Side = 11585, size_t Bytes = 0) {
  std::string jpeg = JpegOf(8, 8, 1);
  const size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(Side >> 8);
  jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(Side & 255);
  if (Bytes > jpeg.size()) jpeg.insert(jpeg.size() - 2, Bytes - jpeg.size(), '\x55');
  return jpeg;
}

std::string Answer(const std::string& Status, const std::string& Body) {
  return "HTTP/1.1 " + Status +
         "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(Body.size()) +
         "\r\nConnection: close\r\n\r\n" + Body;
}

TRelayPeer::TAnswer Fixed(std::string Bytes) {
  return [Bytes](TRelayPeer& Peer, int Socket) { Peer.Send(Socket, Bytes); };
}

class RelayClientTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    Module->IdHTTPClient->ReadTimeout = 1000;
    Module->IdHTTPClient->RequestTimeout = 1500;
    Form->FVideoWidth = 320;
    Form->FVideoHeight = 240;
    // The peer's picture fits in the video size as it is.
    SetOption("Video Window Size", "640 x 480");
    Good = std::make_unique<TRelayPeer>(Fixed(Answer("200 OK", JpegOf(352, 288, 4))));
  }
  void TearDown() override {
    Good.reset();
    PipelineTest::TearDown();
  }

  void Fetch(int Port) {
    SetOption("Vadoze Relay IP Address", "http://127.0.0.1:" + std::to_string(Port) + "/");
    Module->FetchRelayFrame();
    TakeFetched();
  }
  // The tick after the fetch: its outcome goes into the frame.
  void TakeFetched() {
    ASSERT_TRUE(TestInput::WaitUntil([&] { return Module->TakeRelayFrame(); }));
  }
  // The frame before a fetch: one colour, so that any change shows.
  void MarkFrame() { FillBitmap(*Form->FCaptureBitmap, 100, 50, {1, 2, 3}); }
  bool FrameIsMarked() {
    return Form->FCaptureBitmap->Width() == 100 &&
           PixelAt(*Form->FCaptureBitmap, 7, 7) == TBgr{1, 2, 3};
  }
  bool FrameIsErrorPicture() {
    TBitmap error;
    error.Assign(Form->ImagePipeMsg->Picture()->Graphic());
    return SamePixels(*Form->FCaptureBitmap, error);
  }
  bool FrameIsRefusalPicture() {
    TBitmap refusal;
    DrawRelayMessage(refusal, kRefusedText);
    return SamePixels(*Form->FCaptureBitmap, refusal);
  }
  int FailureLines() {
    const std::string history = ErrorHistory();
    int count = 0;
    for (size_t at = history.find("Relay peer failed: "); at != std::string::npos;
         at = history.find("Relay peer failed: ", at + 1))
      ++count;
    return count;
  }

  std::unique_ptr<TRelayPeer> Good;
};

TEST(RelayQueryTest, TheParameterEncoderKeepsTheSafeCharactersAndEscapesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"azAZ09!$'()*-.@_", "azAZ09!$'()*-.@_"},
      {"my cam", "my+cam"},
      {"n=a&b%c+d/e", "n%3da%26b%25c%2bd%2fe"},
      {"\xC3\xBC~", "%c3%bc%7e"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(EncodeQueryParameter(text), encoded) << text;
}

TEST_F(RelayClientTest, TheRequestPathIsTheSameWithOrWithoutTheFinalSlashAndCarriesTheLogin) {
  struct TCase {
    const char* Suffix;
    bool Authentication;
    const char* Target;
  };
  const TCase cases[] = {
      {"", false, "/vz.jpg?"},
      {"/", false, "/vz.jpg?"},
      {"/", true, "/vz.jpg?n%3dmy+cam%20&p%3da%3db"},
  };
  SetOption("Relay Authentication Name", " my cam ");
  SetOption("Relay Authentication Password", "a=b ");
  for (const TCase& c : cases) {
    SetCheck("Relay Authentication", c.Authentication);
    SetOption("Vadoze Relay IP Address",
              " http://127.0.0.1:" + std::to_string(Good->Port) + c.Suffix + " ");
    Module->FetchRelayFrame();
    TakeFetched();
    ASSERT_FALSE(Good->RequestLines().empty());
    EXPECT_EQ(Good->RequestLines().back(), std::string("GET ") + c.Target + " HTTP/1.1")
        << c.Suffix;
  }
}

struct TAnswerCase {
  const char* Name;
  // The peer's port; may keep a peer of its own in Keep.
  std::function<int(std::unique_ptr<TRelayPeer>& Keep, std::unique_ptr<TSilentListener>& Silent)>
      Arrange;
  enum { Picture, ErrorPicture, RefusalPicture, PreviousFrame } Frame;
  // Whether the series of two fetches writes its one error-history line.
  bool Reported;
  // The client's bound on silence between bytes; the whole request is bounded at 1.5 s.
  int ReadTimeout = 1000;
};

int PeerAnswering(std::unique_ptr<TRelayPeer>& Keep, TRelayPeer::TAnswer Answer) {
  Keep = std::make_unique<TRelayPeer>(std::move(Answer));
  return Keep->Port;
}

TEST_F(RelayClientTest, EachAnswerLeavesTheFrameItShouldAndAFailureSeriesWritesOneLine) {
  const TAnswerCase cases[] = {
      {"401",
       [](auto& Keep, auto&) { return PeerAnswering(Keep, Fixed(Answer("401 Unauthorized", ""))); },
       TAnswerCase::RefusalPicture, true},
      {"403",
       [](auto& Keep, auto&) { return PeerAnswering(Keep, Fixed(Answer("403 Forbidden", ""))); },
       TAnswerCase::ErrorPicture, true},
      {"refused",
       [](auto&, auto&) {
         TSilentListener closed;
         return closed.Port;  // closed when it goes
       },
       TAnswerCase::ErrorPicture, true},
      {"not a JPEG",
       [](auto& Keep, auto&) {
         return PeerAnswering(Keep, Fixed(Answer("200 OK", "<html>hello</html>")));
       },
       TAnswerCase::ErrorPicture, true},
      {"33 MB announced",
       [](auto& Keep, auto&) {
         return PeerAnswering(Keep, [](TRelayPeer& Peer, int Socket) {
           Peer.Send(Socket, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                 std::to_string(33 * kMegabyte) + "\r\n\r\n");
           const std::string chunk(kMegabyte, 'x');
           for (int i = 0; i < 33 && Peer.Send(Socket, chunk); ++i) {
           }
         });
       },
       TAnswerCase::ErrorPicture, true},
      {"empty body",
       [](auto& Keep, auto&) { return PeerAnswering(Keep, Fixed(Answer("200 OK", ""))); },
       TAnswerCase::PreviousFrame, false},
      {"no picture yet (503)",
       [](auto& Keep, auto&) {
         return PeerAnswering(Keep, Fixed(Answer("503 Service Unavailable", "<html></html>")));
       },
       TAnswerCase::PreviousFrame, false},
      {"silent",
       [](auto&, auto& Silent) {
         Silent = std::make_unique<TSilentListener>();
         return Silent->Port;
       },
       TAnswerCase::PreviousFrame, true},
      {"drips past the whole-request bound",
       [](auto& Keep, auto&) {
         return PeerAnswering(Keep, [](TRelayPeer& Peer, int Socket) {
           if (!Peer.Send(Socket, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
           while (Peer.Send(Socket, "x"))
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
         });
       },
       // No pause between its bytes, however long, ends the fetch: only the whole-request bound.
       TAnswerCase::PreviousFrame, true, 120000},
  };
  for (const TAnswerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TRelayPeer> keep;
    std::unique_ptr<TSilentListener> silent;
    const int port = c.Arrange(keep, silent);
    const int linesBefore = FailureLines();
    Module->IdHTTPClient->ReadTimeout = c.ReadTimeout;
    for (int fetch = 0; fetch < 2; ++fetch) {
      MarkFrame();
      // A stalling peer holds until the guard: the client's bounds end the fetch long before.
      TStallGuard guard(std::chrono::seconds(30), [&] {
        if (keep) keep->Stopping = true;
        if (silent) silent->Close();
      });
      Fetch(port);
      EXPECT_FALSE(guard.Disarm()) << "the fetch waited until its peer was let go";
      EXPECT_EQ(FrameIsErrorPicture(), c.Frame == TAnswerCase::ErrorPicture);
      EXPECT_EQ(FrameIsRefusalPicture(), c.Frame == TAnswerCase::RefusalPicture);
      EXPECT_EQ(FrameIsMarked(), c.Frame == TAnswerCase::PreviousFrame);
      EXPECT_FALSE(Module->IdHTTPClient->Connected());
    }
    EXPECT_EQ(FailureLines() - linesBefore, c.Reported ? 1 : 0);
    // A body over the limit is not read to its end.
    if (keep) {
      EXPECT_LT(keep->BytesSent, 33 * kMegabyte);
    }
    Fetch(Good->Port);
    EXPECT_EQ(Form->FCaptureBitmap->Width(), 352);
  }
}

// The longest message must show whole: lit pixels stay clear of both edges.
TEST(RelayMessageTest, TheRefusalTextFitsInsideThePicture) {
  TBitmap picture;
  DrawRelayMessage(picture, kRefusedText);
  int left = 320, right = -1;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (PixelAt(picture, x, y)[2] > 128) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GE(left, 2);
  EXPECT_LE(right, 317);
  EXPECT_GT(right - left, 160);  // the text is there
}

TEST_F(RelayClientTest, APeerPictureOfAnotherSizeBecomesTheVideoSizeAndThePanelsFollow) {
  Form->fcPanel1->SetBounds(0, 0, 320, 240);
  Fetch(Good->Port);
  EXPECT_EQ(Form->FCaptureBitmap->Width(), 352);
  EXPECT_EQ(Form->FCaptureBitmap->Height(), 288);
  EXPECT_EQ(Form->FVideoWidth, 352);
  EXPECT_EQ(Form->FVideoHeight, 288);
  EXPECT_EQ(Form->fcPanel1->Width(), 352);
  EXPECT_EQ(Form->fcPanel1->Height(), 288);
  const std::string history = ErrorHistory();
  EXPECT_EQ(history.find("Relay peer failed"), std::string::npos) << history;
}

// A peer picture larger than the video size of the view in force is fitted into it with its
// proportions on the fetch's thread; the fitted size is the video size.
TEST_F(RelayClientTest, APeerPictureLargerThanTheVideoSizeIsFittedIntoIt) {
  struct TCase {
    bool Gamer;
    const char* Size;
    int Width, Height;
  };
  const TCase cases[] = {{false, "320 x 240", 320, 240}, {true, "176 x 144", 176, 132}};
  TRelayPeer large(Fixed(Answer("200 OK", JpegOf(1024, 768, 4))));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Size);
    SetOption(c.Gamer ? "Video Window Size Gamer" : "Video Window Size", c.Size);
    SetCheck("Gamer View Enable", c.Gamer);
    Fetch(large.Port);
    EXPECT_EQ(Form->FCaptureBitmap->Width(), c.Width);
    EXPECT_EQ(Form->FCaptureBitmap->Height(), c.Height);
    EXPECT_EQ(Form->FVideoWidth, c.Width);
    EXPECT_EQ(Form->FVideoHeight, c.Height);
  }
}

TEST_F(RelayClientTest, AnEndlessBodyIsCutAtThirtyTwoMegabytes) {
  TRelayPeer endless([](TRelayPeer& Peer, int Socket) {
    if (!Peer.Send(Socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
    const std::string chunk(64 * 1024, 'x');
    while (Peer.Send(Socket, chunk)) {
    }
  });
  // Only the size ends this fetch, however slowly a loaded machine reads.
  Module->IdHTTPClient->ReadTimeout = 20000;
  Module->IdHTTPClient->RequestTimeout = 60000;
  MarkFrame();
  Fetch(endless.Port);
  EXPECT_TRUE(FrameIsErrorPicture());
  EXPECT_GE(endless.BytesSent, 32 * kMegabyte);
  EXPECT_LT(endless.BytesSent, 40 * kMegabyte);
  EXPECT_NE(ErrorHistory().find("Relay peer failed: "), std::string::npos);
}

// Pictures whose data could hold the size they announce: only the bound of the video sizes
// keeps them from being decoded, which would take seconds and hundreds of megabytes.
TEST_F(RelayClientTest, APictureOverTheVideoBoundIsRefusedWithoutReservingIt) {
  const std::pair<int, size_t> claims[] = {{11585, 0}, {11585, 402 * 1024}, {8192, 202 * 1024}};
  for (const auto& [side, bytes] : claims) {
    SCOPED_TRACE(side);
    TRelayPeer huge(Fixed(Answer("200 OK", HugeClaimJpeg(side, bytes))));
    MarkFrame();
    const int linesBefore = FailureLines();
    const TResourceUse use = MeasureResourceUse([&] { Fetch(huge.Port); });
    EXPECT_TRUE(FrameIsErrorPicture());
    EXPECT_LT(use.PeakGrowthBytes, 50 * kMegabyte);
    EXPECT_EQ(FailureLines() - linesBefore, 1);
    EXPECT_NE(ErrorHistory().find("is too large"), std::string::npos);
    Fetch(Good->Port);
  }
}

// The request and the decode run on a thread of the fetch's own: a tick while it runs
// starts no second request, and the FTP transfer's start breaks it off with an error.
TEST_F(RelayClientTest, ATickWhileAFetchRunsStartsNoOtherAndAnFtpTransferBreaksItOff) {
  TSilentListener silent;
  // The client's own bounds lie far past the guard: only the transfer's start ends the fetch.
  Module->IdHTTPClient->ReadTimeout = 120000;
  Module->IdHTTPClient->RequestTimeout = 120000;
  SetOption("Video Source", "Vadoze Relay");
  SetOption("Vadoze Relay IP Address", "http://127.0.0.1:" + std::to_string(silent.Port) + "/");
  MarkFrame();
  TStallGuard guard(std::chrono::seconds(30), [&] { silent.Close(); });
  Module->FetchRelayFrame();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Module->IdHTTPClient->Connected(); }));
  TRelayFetch* running = Module->FRelayFetch.get();
  Module->FetchRelayFrame();
  EXPECT_EQ(Module->FRelayFetch.get(), running);
  EXPECT_TRUE(FrameIsMarked());
  Module->IdFTP1WorkBegin(Module->IdFTP1, wmWrite, 100);
  TakeFetched();
  EXPECT_FALSE(guard.Disarm()) << "the fetch waited until its peer was let go";
  EXPECT_TRUE(FrameIsErrorPicture());
  Fetch(Good->Port);
  EXPECT_EQ(Form->FCaptureBitmap->Width(), 352);
}

}  // namespace
