// The running program relaying a peer whose picture is the largest a peer may serve: a valid
// 4096 x 4096 JPEG of one and a half megabytes. The window keeps answering the window
// manager's pings while the pictures come, the program stays small, and it shows and serves
// the picture fitted into its video size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/WindowPing.h"
#include "tests/pipeline/RelayPeer.h"
#include "tests/platform/RawHttp.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSide = 4096;

// Soft colour fields with a grain over them, as a photograph has: 1.5 MB at quality 75.
std::string LargePicture() {
  TPixels24 picture = TPixels24::Blank(kSide, kSide);
  uint32_t grain = 7;
  for (int y = 0; y < kSide; ++y) {
    uint8_t* row = picture.Row(y);
    for (int x = 0; x < kSide; ++x) {
      grain = grain * 1103515245 + 12345;
      const int noise = static_cast<int>(grain >> 28) - 8;
      row[3 * x] = static_cast<uint8_t>(std::clamp(x / 16 + noise, 0, 255));
      row[3 * x + 1] = static_cast<uint8_t>(std::clamp(y / 16 + noise, 0, 255));
      row[3 * x + 2] = static_cast<uint8_t>(std::clamp((x + y) / 32 + noise, 0, 255));
    }
  }
  const TJpegStream jpeg = EncodeJpeg(picture.View(), 75);
  return std::string(jpeg.begin(), jpeg.end());
}

// The size of the picture the program serves; 0 x 0 while it serves none.
std::pair<int, int> ServedSize(int Port) {
  const std::string answer = RawGet(Port, "/vz.jpg");
  if (StatusOf(answer) != 200) return {0, 0};
  const std::string body = BodyOf(answer);
  try {
    const TPixels24 picture =
        DecodeJpeg(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    return {picture.Width, picture.Height};
  } catch (...) {
    return {0, 0};
  }
}

TEST(LargeRelayPictureRunTest, TheWindowAnswersAndTheProgramStaysSmallWhileTheLargestPictureComes) {
  const std::string jpeg = LargePicture();
  std::printf("relay picture: %d x %d, %zu bytes\n", kSide, kSide, jpeg.size());
  const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                             std::to_string(jpeg.size()) + "\r\nConnection: close\r\n\r\n" + jpeg;
  TRelayPeer peer([&](TRelayPeer& Peer, int Socket) { Peer.Send(Socket, answer); });
  TXDisplay display;
  TProgramRun run("large-relay");
  run.SetDisplay(&display);
  const int port = FreeLoopbackPort();
  run.WriteSettings(
      {{"Options", "Video Source", "Vadoze Relay"},
       {"Options", "Vadoze Relay IP Address", "http://127.0.0.1:" + std::to_string(peer.Port)},
       {"Options", "Video Window Size", "320 x 240"},
       {"Options", "Enable HTTP Server", "True"},
       {"Options", "HTTP Server Port", std::to_string(port)},
       {"Options", "HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port) + "/"},
       {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  uint32_t window = 0;
  ASSERT_TRUE(run.WaitFor("the window", [&] {
    return (window = TWindowPing::FindWindow(display.Name(), run.Pid(), "Quellor VadOze")) != 0;
  }));
  // The square picture fills the height of the video size.
  ASSERT_TRUE(run.WaitFor("the peer's picture, fitted, served", [&] {
    return ServedSize(port) == std::pair{240, 240};
  }));

  TWindowPing ping(display.Name());
  std::vector<std::chrono::milliseconds> answers;
  const size_t fetchesBefore = peer.RequestLines().size();
  // Pings for as long as ten more pictures take to come.
  while (peer.RequestLines().size() < fetchesBefore + 10 && answers.size() < 400) {
    answers.push_back(ping.Ping(window, 5s));
    std::this_thread::sleep_for(20ms);
  }
  const int64_t peakKilobytes = run.StatusKilobytes("VmHWM");
  EXPECT_EQ(ServedSize(port), (std::pair{240, 240}));
  run.StopCleanly();
  ASSERT_GE(peer.RequestLines().size(), fetchesBefore + 10) << run.Output();
  std::sort(answers.begin(), answers.end());
  std::printf("%zu pings: median %lld ms, slowest %lld ms; peak resident %lld KB\n", answers.size(),
              static_cast<long long>(answers[answers.size() / 2].count()),
              static_cast<long long>(answers.back().count()),
              static_cast<long long>(peakKilobytes));
  // Each ping comes back within 100 ms on an idle machine; the bound leaves a loaded machine
  // room, never the seconds that copies of the whole picture on the window's thread take.
  EXPECT_LT(answers.back(), 2000ms);
  // The whole picture is 48 MB in 24 bits; a few copies of it would pass the bound at once.
  EXPECT_LT(peakKilobytes, 150 * 1024);
}

}  // namespace
