// The running program against hostile peers and sudden ends: a relay peer whose picture
// announces a size that would take seconds and hundreds of megabytes to decode leaves the
// window answering; the end of the session during a mail to a server gone silent, or during
// a relay fetch that drips, ends the program at once with its settings and closing mark
// written.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/WindowPing.h"
#include "tests/pipeline/RelayPeer.h"

namespace {

using namespace std::chrono_literals;

// 402 KB whose frame header announces 11585 x 11585 pixels: the data is long enough for the
// size, so only a bound on the picture size refuses it before decoding.
std::string AnnouncingJpeg() {
  const TPixels24 grey = TPixels24::Blank(8, 8);
  const TJpegStream small = EncodeJpeg(grey.View(), 90);
  std::string jpeg(small.begin(), small.end());
  const size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(11585 >> 8);
  jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(11585 & 255);
  jpeg.insert(jpeg.size() - 2, 402 * 1024 - jpeg.size(), '\x55');
  return jpeg;
}

std::string Answer(const std::string& Body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
         std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body;
}

std::vector<TSetting> RelaySettings(int Port) {
  return {{"Options", "Video Source", "Vadoze Relay"},
          {"Options", "Vadoze Relay IP Address", "http://127.0.0.1:" + std::to_string(Port)},
          {"Options", "Show VadOze icon in system tray", "False"}};
}

TEST(HostilePeerRunTest, ARelayPictureAnnouncingAHugeSizeLeavesTheWindowAnswering) {
  TXDisplay display;
  TProgramRun run("hostile-relay");
  run.SetDisplay(&display);
  const std::string hostile = Answer(AnnouncingJpeg());
  TRelayPeer peer([&](TRelayPeer& Peer, int Socket) { Peer.Send(Socket, hostile); });
  run.WriteSettings(RelaySettings(peer.Port));
  run.Start();
  uint32_t window = 0;
  ASSERT_TRUE(run.WaitFor("the window", [&] {
    return (window = TWindowPing::FindWindow(display.Name(), run.Pid(), "Quellor VadOze")) != 0;
  }));
  ASSERT_TRUE(run.WaitFor("the first refused picture", [&] {
    return run.ReadFile("vz.log").find("too large") != std::string::npos;
  }));
  const int64_t before = run.StatusKilobytes("VmRSS");
  TWindowPing ping(display.Name());
  std::vector<std::chrono::milliseconds> answers;
  int64_t peak = before;
  const size_t fetchesBefore = peer.RequestLines().size();
  // Pings for as long as ten more pictures take to come.
  while (peer.RequestLines().size() < fetchesBefore + 10 && answers.size() < 400) {
    answers.push_back(ping.Ping(window, 5s));
    peak = std::max(peak, run.StatusKilobytes("VmRSS"));
    std::this_thread::sleep_for(20ms);
  }
  run.StopCleanly();
  ASSERT_GE(peer.RequestLines().size(), fetchesBefore + 10) << run.Output();
  std::sort(answers.begin(), answers.end());
  // Every ping within 100 ms on an idle machine; a loaded one may hold a few back, never for
  // the seconds that a decode on the window's thread takes.
  EXPECT_LT(answers[answers.size() / 2], 100ms);
  EXPECT_LT(answers.back(), 1000ms);
  EXPECT_LT(peak - before, 50 * 1024);
  std::printf("window answers: median %lld ms, slowest %lld ms; resident growth %lld KB\n",
              static_cast<long long>(answers[answers.size() / 2].count()),
              static_cast<long long>(answers.back().count()),
              static_cast<long long>(peak - before));
}

// A mail server that greets, takes the envelope and the DATA command, then reads the message
// and never answers again.
class TSilentAfterData {
 public:
  TSilentAfterData() {
    Port = FListener.Port;
    FThread = std::thread([this] { Serve(); });
  }
  ~TSilentAfterData() {
    FStopping = true;
    FThread.join();
  }
  int Port = 0;
  std::atomic<bool> DataBegun{false};

 private:
  void Serve() {
    int connection = -1;
    std::string pending;
    while (!FStopping) {
      if (connection < 0) {
        pollfd waiting{FListener.Socket(), POLLIN, 0};
        if (poll(&waiting, 1, 50) != 1) continue;
        connection = accept(FListener.Socket(), nullptr, nullptr);
        Say(connection, "220 mail ready\r\n");
        continue;
      }
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 50) != 1) continue;
      char buffer[65536];
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) {
        close(connection);
        connection = -1;
        continue;
      }
      if (DataBegun) continue;
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (line.rfind("EHLO", 0) == 0) {
          Say(connection, "250 mail\r\n");
        } else if (line == "DATA") {
          Say(connection, "354 go on\r\n");
          DataBegun = true;
          break;
        } else {
          Say(connection, "250 ok\r\n");
        }
      }
    }
    if (connection >= 0) close(connection);
  }
  static void Say(int Connection, const std::string& Line) {
    send(Connection, Line.data(), Line.size(), MSG_NOSIGNAL);
  }

  TSilentListener FListener;
  std::atomic<bool> FStopping{false};
  std::thread FThread;
};

bool EndsWithTheClosingMark(const std::string& History) {
  return History.size() >= 6 && History.compare(History.size() - 6, 6, "  \r\n\r\n") == 0;
}

// Ends the program with SIGTERM and checks that its settings and the closing mark, last in
// its history, are written within 2 s, and that it ends with exit code 0 soon after (the
// freeing of the window takes a while longer on a loaded machine).
void ExpectPromptEnd(TProgramRun& Run) {
  const auto start = std::chrono::steady_clock::now();
  ::kill(Run.Pid(), SIGTERM);
  while (!EndsWithTheClosingMark(Run.ReadFile("vz.log")) &&
         std::chrono::steady_clock::now() - start < 2s)
    std::this_thread::sleep_for(10ms);
  const auto marked = std::chrono::steady_clock::now() - start;
  const int status = Run.WaitForEnd(10s);
  const auto ended = std::chrono::steady_clock::now() - start;
  EXPECT_LT(marked, 2s) << Run.Output();
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "wait status " << status << "\n"
      << Run.Output();
  EXPECT_NE(Run.SettingsValue("Options", "PanelWidth"), "<missing>") << Run.Output();
  EXPECT_TRUE(EndsWithTheClosingMark(Run.ReadFile("vz.log"))) << Run.Output();
  std::printf(
      "closing mark after %lld ms, exit after %lld ms\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(marked).count()),
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(ended).count()));
}

TEST(HostilePeerRunTest, TheSessionsEndDuringAMailToASilentServerEndsTheProgramAtOnce) {
  TXDisplay display;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    TSilentAfterData server;
    TProgramRun run("silent-mail-" + std::to_string(round));
    run.SetDisplay(&display);
    run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                       {"Options", "SMTP Server Server", "127.0.0.1"},
                       {"Options", "SMTP Server Port", std::to_string(server.Port)},
                       {"Options", "Email Settings Your Email", "cam@example.com"},
                       {"Options", "Send Photo Vadoze To", "ann@example.com"},
                       {"Options", "Show VadOze icon in system tray", "False"}});
    run.Start();
    ASSERT_TRUE(run.WaitFor("a composed frame on the screen",
                            [&] { return display.CountPixels(0, 255, 255) > 0; }));
    ASSERT_TRUE(run.PressKeys({"ctrl+n"}));
    ASSERT_TRUE(run.WaitFor("the message under way", [&] { return server.DataBegun.load(); }));
    ExpectPromptEnd(run);
  }
}

TEST(HostilePeerRunTest, TheSessionsEndDuringADrippingRelayFetchEndsTheProgramAtOnce) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    TRelayPeer drip([](TRelayPeer& Peer, int Socket) {
      if (!Peer.Send(Socket, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
      while (Peer.Send(Socket, "x")) std::this_thread::sleep_for(200ms);
    });
    TProgramRun run("drip-relay-" + std::to_string(round));
    run.WriteSettings(RelaySettings(drip.Port));
    run.Start();
    ASSERT_TRUE(run.WaitFor("a fetch under way", [&] { return drip.BytesSent > 50; }));
    ExpectPromptEnd(run);
  }
}

}  // namespace
