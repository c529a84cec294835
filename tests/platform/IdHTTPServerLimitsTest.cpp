// Hostile peers against the server component: silent and slow connections, too many
// connections, a NUL byte in a path and an oversized request line. After each the server
// still answers a plain request.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/IdHTTPServer.h"
#include "tests/platform/RawHttp.h"

namespace {

using namespace std::chrono_literals;

// A connection from a loopback address that the test keeps open.
class TPeer {
 public:
  TPeer(int Port, const char* From = "127.0.0.1") : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, From, &local.sin_addr);
    bind(FSocket, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(Port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FConnected = connect(FSocket, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~TPeer() { close(FSocket); }
  bool Connected() const { return FConnected; }
  bool Send(const std::string& Text) {
    return send(FSocket, Text.data(), Text.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(Text.size());
  }
  // Whether the server closed the connection within Bound (what it sent before is skipped).
  bool ClosedWithin(std::chrono::milliseconds Bound) {
    const auto end = std::chrono::steady_clock::now() + Bound;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd wait{FSocket, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = recv(FSocket, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
    }
  }

 private:
  int FSocket;
  bool FConnected = false;
};

class IdHTTPServerLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server.Bindings.push_back({"", 0});
    Server.OnCommandGet = [](TIdPeerThread*, TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
      Response->ContentText = "ok";
    };
  }
  int Start() {
    Server.SetActive(true);
    return Server.Bindings[0].Port;
  }
  bool Answers(int Port, const char* From = "127.0.0.1") {
    TPeer peer(Port, From);
    if (!peer.Send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")) return false;
    return peer.ClosedWithin(5s);
  }
  // How many of Peers the server closes soon.
  static int ClosedAmong(const std::vector<std::unique_ptr<TPeer>>& Peers) {
    std::this_thread::sleep_for(500ms);
    int closed = 0;
    for (const auto& peer : Peers) closed += peer->ClosedWithin(20ms);
    return closed;
  }
  static bool PlainGetAnswered(int Port) { return StatusOf(RawGet(Port, "/")) == 200; }
  // Peers that just closed free their places once the server has seen them go.
  static bool AnswersSoon(int Port) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (PlainGetAnswered(Port)) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  TIdHTTPServer Server{nullptr};
};

}  // namespace

TEST_F(IdHTTPServerLimitsTest, ASilentConnectionIsClosedAtTheIdleTimeOut) {
  Server.SessionTimeOut = 1000;
  const int port = Start();
  TPeer silent(port);
  ASSERT_TRUE(silent.Connected());
  EXPECT_FALSE(silent.ClosedWithin(500ms));
  EXPECT_TRUE(silent.ClosedWithin(5s));
  EXPECT_TRUE(PlainGetAnswered(port));
}

TEST_F(IdHTTPServerLimitsTest, AHeaderLineEveryFewSecondsIsClosedAtTheArrivalBound) {
  Server.SessionTimeOut = 3000;
  Server.RequestTimeOut = 1500;
  const int port = Start();
  TPeer slow(port);
  ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\n"));
  bool closed = false;
  const auto start = std::chrono::steady_clock::now();
  for (int line = 0; line < 6 && !closed; ++line) {
    slow.Send("X-Line: " + std::to_string(line) + "\r\n");
    closed = slow.ClosedWithin(500ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_TRUE(PlainGetAnswered(port));
}

TEST_F(IdHTTPServerLimitsTest, ConnectionsPastTheAddressLimitAreClosedAtOnce) {
  const int port = Start();
  std::vector<std::unique_ptr<TPeer>> idle;
  for (int i = 0; i < 17; ++i) idle.push_back(std::make_unique<TPeer>(port));
  // The pool's threads accept side by side, so any one of them may be the one too many.
  EXPECT_EQ(ClosedAmong(idle), 1);
  EXPECT_TRUE(Answers(port, "127.0.0.2"));
  idle.clear();
  EXPECT_TRUE(AnswersSoon(port));
}

TEST_F(IdHTTPServerLimitsTest, ConnectionsPastTheTotalLimitAreClosedAtOnce) {
  const int port = Start();
  std::vector<std::unique_ptr<TPeer>> idle;
  for (int i = 0; i < 64; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i / 16);
    idle.push_back(std::make_unique<TPeer>(port, from.c_str()));
  }
  idle.push_back(std::make_unique<TPeer>(port, "127.0.2.1"));
  EXPECT_EQ(ClosedAmong(idle), 1);
  idle.clear();
  EXPECT_TRUE(AnswersSoon(port));
}

TEST_F(IdHTTPServerLimitsTest, MalformedRequestsAreRefusedByTheServer) {
  const int port = Start();
  const std::string nul = RawGet(port, "/vz.jpg%00.txt");
  EXPECT_EQ(StatusOf(nul), 400);
  const std::string longLine = RawGet(port, "/" + std::string(100000, 'a'));
  EXPECT_GE(StatusOf(longLine), 400);
  EXPECT_LT(StatusOf(longLine), 500);
  EXPECT_TRUE(PlainGetAnswered(port));
}

TEST_F(IdHTTPServerLimitsTest, BindFailuresTellAPortInUse) {
  const int port = Start();
  TIdHTTPServer second(nullptr);
  second.Bindings.push_back({"", port});
  try {
    second.SetActive(true);
    FAIL() << "bound a port in use";
  } catch (const EIdCouldNotBindSocket& E) {
    EXPECT_EQ(E.ErrorCode, EADDRINUSE);
    EXPECT_NE(E.Message.find("Address already in use"), std::string::npos);
  }
}
