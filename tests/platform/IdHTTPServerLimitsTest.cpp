// Hostile peers against the server component: silent and slow connections, too many
// connections, peers on many addresses holding unfinished requests, a NUL byte in a path and
// an oversized request line. After each the server still answers a plain request.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/IdHTTPServer.h"
#include "tests/platform/RawHttp.h"

namespace {

using namespace std::chrono_literals;

// The bound of every wait: what a test waits for comes far sooner, even on a loaded machine.
constexpr std::chrono::seconds kBound{60};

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
  // Whether a whole answer with the body "ok" came within Bound.
  bool AnsweredWithin(std::chrono::milliseconds Bound) {
    const auto end = std::chrono::steady_clock::now() + Bound;
    std::string answer;
    while (answer.find("\r\n\r\nok") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd wait{FSocket, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = recv(FSocket, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      answer.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // Whether the server has closed the connection by now (what it sent before is skipped).
  bool ClosedNow() {
    for (pollfd wait{FSocket, POLLIN, 0}; poll(&wait, 1, 0) > 0; wait.revents = 0) {
      char buffer[4096];
      if (recv(FSocket, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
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
    // Far past any test's length: a connection is closed only by the bound a test is about.
    Server.SessionTimeOut = 120000;
    Server.RequestTimeOut = 120000;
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
    return peer.ClosedWithin(kBound);
  }
  // How many of Peers the server has closed after a moment: for connections that must stay.
  static int ClosedAmongAfterAMoment(const std::vector<std::unique_ptr<TPeer>>& Peers) {
    std::this_thread::sleep_for(500ms);
    int closed = 0;
    for (const auto& peer : Peers) closed += peer->ClosedWithin(20ms);
    return closed;
  }
  // How many of Peers the server has closed by now (a closed one keeps reading as closed).
  static int ClosedAmongNow(const std::vector<std::unique_ptr<TPeer>>& Peers) {
    int closed = 0;
    for (const auto& peer : Peers) closed += peer->ClosedNow();
    return closed;
  }
  // Polls Done until it holds or Bound has passed.
  static bool WaitUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    const auto end = std::chrono::steady_clock::now() + Bound;
    while (!Done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  static bool PlainGetAnswered(int Port) { return StatusOf(RawGet(Port, "/")) == 200; }
  // Peers that just closed free their places once the server has seen them go.
  static bool AnswersSoon(int Port) {
    return WaitUntil([Port] { return PlainGetAnswered(Port); }, kBound);
  }

  // Held counts the connections the server holds of each address.
  void CountHeldConnections() {
    Server.OnConnect = [this](TIdPeerThread* Peer) {
      std::lock_guard guard(HeldLock);
      ++Held[Peer->PeerIP()];
    };
    Server.OnDisconnect = [this](TIdPeerThread* Peer) {
      std::lock_guard guard(HeldLock);
      --Held[Peer->PeerIP()];
    };
  }
  // Whether the server holds Count connections of each of Addresses.
  bool HoldsEach(const std::vector<std::string>& Addresses, int Count) {
    std::lock_guard guard(HeldLock);
    return std::all_of(Addresses.begin(), Addresses.end(),
                       [&](const std::string& Address) { return Held[Address] == Count; });
  }

  // What the server's events count, declared before the server: they fire until it has
  // stopped, after the test's own variables are gone. The connections it holds of each
  // address, and how many it has closed.
  std::mutex HeldLock;
  std::map<std::string, int> Held;
  std::atomic<int> Disconnected{0};
  TIdHTTPServer Server{nullptr};
};

// Peers on several addresses, each holding Count connections that sent Request, and opening a
// new one for each the server closes, until they go. A request without its blank line never
// ends; a whole one is answered and leaves its connection kept alive and idle.
class TReopeningPeers {
 public:
  TReopeningPeers(int Port, const std::vector<std::string>& Addresses, int Count,
                  std::string Request)
      : FPort(Port), FRequest(std::move(Request)) {
    for (const std::string& address : Addresses)
      for (int i = 0; i < Count; ++i) FPeers.push_back({address, Open(address)});
    FThread = std::thread([this] { Keep(); });
  }
  ~TReopeningPeers() {
    FStopping = true;
    FThread.join();
  }
  int Reopened() const { return FReopened; }

 private:
  struct THeld {
    std::string Address;
    std::unique_ptr<TPeer> Peer;
  };
  std::unique_ptr<TPeer> Open(const std::string& Address) {
    auto peer = std::make_unique<TPeer>(FPort, Address.c_str());
    peer->Send(FRequest);
    return peer;
  }
  void Keep() {
    for (; !FStopping; std::this_thread::sleep_for(5ms))
      for (THeld& held : FPeers)
        if (held.Peer->ClosedNow()) {
          held.Peer = Open(held.Address);
          ++FReopened;
        }
  }

  const int FPort;
  const std::string FRequest;
  std::vector<THeld> FPeers;
  std::atomic<bool> FStopping{false};
  std::atomic<int> FReopened{0};
  std::thread FThread;
};

const char kUnfinishedRequest[] = "GET / HTTP/1.1\r\nHost: x\r\n";
const char kWholeRequest[] = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";

// Both ends of many connections live in the test's process.
void RaiseDescriptorLimit(rlim_t Wanted) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur >= Wanted) return;
  limit.rlim_cur = std::min(Wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

// Nothing but the idle time-out may close it: the time from before the connection to its
// close can only be longer than the server's count, however slow the machine.
TEST_F(IdHTTPServerLimitsTest, ASilentConnectionIsClosedAtTheIdleTimeOut) {
  Server.SessionTimeOut = 1000;
  const int port = Start();
  const auto start = std::chrono::steady_clock::now();
  TPeer silent(port);
  ASSERT_TRUE(silent.Connected());
  EXPECT_TRUE(silent.ClosedWithin(kBound));
  // The time-out is counted in whole seconds: not closed at once, at least.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_TRUE(PlainGetAnswered(port));
}

// The peer sends its lines until the server closes the connection (or the guard passes):
// nothing but the bound on the request's arrival may close it.
TEST_F(IdHTTPServerLimitsTest, AHeaderLineEveryFewSecondsIsClosedAtTheArrivalBound) {
  Server.RequestTimeOut = 1500;
  const int port = Start();
  TPeer slow(port);
  ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\n"));
  bool closed = false;
  const auto guard = std::chrono::steady_clock::now() + kBound;
  for (int line = 0; !closed && std::chrono::steady_clock::now() < guard; ++line) {
    slow.Send("X-Line: " + std::to_string(line) + "\r\n");
    closed = slow.ClosedWithin(500ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(PlainGetAnswered(port));
}

// Of seventeen connections from one address that ask for nothing, one is closed once they
// have waited past the grace; the others are kept, and a connection from there that asks at
// once is still served.
TEST_F(IdHTTPServerLimitsTest, UnfinishedConnectionsPastTheAddressLimitAreClosedAfterAGrace) {
  const int port = Start();
  std::vector<std::unique_ptr<TPeer>> idle;
  for (int i = 0; i < 17; ++i) idle.push_back(std::make_unique<TPeer>(port));
  // The pool's threads accept side by side, so any one of them may be the one too many.
  EXPECT_TRUE(WaitUntil([&] { return ClosedAmongNow(idle) > 0; }, kBound));
  EXPECT_EQ(ClosedAmongNow(idle), 1);
  TPeer asking(port);
  ASSERT_TRUE(asking.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_TRUE(asking.AnsweredWithin(kBound));
  idle.clear();
  EXPECT_TRUE(AnswersSoon(port));
}

// A hundred clients behind one address (a proxy, a load tester) that send their requests as
// they connect are all served, on kept connections and on a new connection per request.
TEST_F(IdHTTPServerLimitsTest, AHundredConnectionsFromOneAddressAreAllServed) {
  const int port = Start();
  const auto connectAll = [port] {
    std::vector<std::unique_ptr<TPeer>> clients;
    for (int i = 0; i < 100; ++i) clients.push_back(std::make_unique<TPeer>(port));
    return clients;
  };
  // Every client connects before any asks, so all hundred are unfinished together.
  const auto answeredAll = [](std::vector<std::unique_ptr<TPeer>>& Clients,
                              const std::string& Request) {
    for (auto& client : Clients)
      if (!client->Send(Request)) return false;
    for (auto& client : Clients)
      if (!client->AnsweredWithin(kBound)) return false;
    return true;
  };
  std::vector<std::unique_ptr<TPeer>> kept = connectAll();
  for (int round = 0; round < 3; ++round)
    EXPECT_TRUE(answeredAll(kept, "GET / HTTP/1.1\r\nHost: x\r\n\r\n")) << round;
  kept.clear();
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<TPeer>> once = connectAll();
    EXPECT_TRUE(answeredAll(once, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"))
        << round;
  }
}

// Forty clients of one address, each on a thread of its own, connect and ask at the same moment,
// as a browser farm behind one router does: every one of them is answered.
TEST_F(IdHTTPServerLimitsTest, FortyClientsOfOneAddressAskingAtOnceAreAllAnswered) {
  const int port = Start();
  constexpr int kClients = 40;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&] {
      ++ready;
      while (!go) std::this_thread::yield();
      TPeer client(port);
      answered += client.Send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") &&
                  client.AnsweredWithin(kBound);
    });
  EXPECT_TRUE(WaitUntil([&] { return ready == kClients; }, kBound));
  go = true;
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, kClients);
}

// Whichever thread waits takes a new connection; kept connections opened one after another
// still end up spread over the server's threads, within a few of an even share.
TEST_F(IdHTTPServerLimitsTest, KeptConnectionsOpenedOneAfterAnotherAreSpreadOverTheThreads) {
  std::mutex lock;
  std::map<std::thread::id, int> perThread;
  Server.OnConnect = [&](TIdPeerThread*) {
    std::lock_guard guard(lock);
    ++perThread[std::this_thread::get_id()];
  };
  const int port = Start();
  const int share = 4;
  const int count = share * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::unique_ptr<TPeer>> kept;
  for (int i = 0; i < count; ++i) {
    kept.push_back(std::make_unique<TPeer>(port));
    ASSERT_TRUE(kept.back()->Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(kept.back()->AnsweredWithin(kBound)) << i;
  }
  std::lock_guard guard(lock);
  int most = 0;
  for (const auto& [thread, connections] : perThread) most = std::max(most, connections);
  EXPECT_LE(most, share + 3);
}

// A flood of unfinished connections from one address pushes out its own connections when the
// unfinished share is full, not an older one of another client.
TEST_F(IdHTTPServerLimitsTest, AFloodFromOneAddressMakesWayWithItsOwnConnections) {
  Server.MaxUnfinishedConnections = 8;
  const int port = Start();
  TPeer client(port, "127.0.0.2");
  ASSERT_TRUE(client.Connected());
  std::vector<std::unique_ptr<TPeer>> flood;
  for (int i = 0; i < 30; ++i) flood.push_back(std::make_unique<TPeer>(port, "127.0.0.3"));
  EXPECT_TRUE(WaitUntil([&] { return ClosedAmongNow(flood) == 30 - 7; }, kBound));
  ASSERT_TRUE(client.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_TRUE(client.AnsweredWithin(kBound));
}

// Connections that asked for something count only against the whole cap: many from one
// address are all kept. With the cap reached, the longest idle connection of the address
// holding the most makes room for a client of an address holding at least two fewer; a client
// for whom none may make room is closed at once.
TEST_F(IdHTTPServerLimitsTest, AtTheWholeCapAnIdleConnectionMakesRoom) {
  Server.MaxConnections = 24;
  Server.MaxConnectionsPerIP = 4;
  Server.OnDisconnect = [this](TIdPeerThread*) { ++Disconnected; };
  const int port = Start();
  const auto keepAnswered = [&](const char* From) {
    auto peer = std::make_unique<TPeer>(port, From);
    return peer->Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n") && peer->AnsweredWithin(kBound)
               ? std::move(peer)
               : nullptr;
  };
  std::vector<std::unique_ptr<TPeer>> kept;
  for (int i = 0; i < 24; ++i) {
    kept.push_back(keepAnswered("127.0.0.1"));
    ASSERT_TRUE(kept.back()) << i;
  }
  EXPECT_EQ(ClosedAmongAfterAMoment(kept), 0);
  std::vector<std::unique_ptr<TPeer>> others;
  others.push_back(keepAnswered("127.0.0.2"));
  EXPECT_TRUE(others.back());
  EXPECT_TRUE(WaitUntil([&] { return Disconnected == 1; }, kBound));
  EXPECT_EQ(ClosedAmongNow(kept), 1);
  // The first address may neither make room for itself with its own connections nor push out
  // the lighter address's; the lighter one may, while it holds a connection too.
  TPeer again(port, "127.0.0.1");
  EXPECT_TRUE(again.ClosedWithin(kBound));
  others.push_back(keepAnswered("127.0.0.2"));
  EXPECT_TRUE(others.back());
  EXPECT_TRUE(WaitUntil([&] { return Disconnected == 2; }, kBound));
  EXPECT_EQ(ClosedAmongNow(others), 0);
  // Clients of new addresses each push out an idle connection until no address holds more
  // than one; their requests are in and their bodies still to come, so they are not idle.
  std::vector<std::unique_ptr<TPeer>> busy;
  for (int i = 0; i < 22; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i);
    busy.push_back(std::make_unique<TPeer>(port, from.c_str()));
    ASSERT_TRUE(busy.back()->Send("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 9\r\n\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return Disconnected == 3 + i; }, kBound)) << i;
  }
  EXPECT_EQ(ClosedAmongNow(kept) + ClosedAmongNow(others), 24 - 1 + 2 - 1);
  TPeer late(port, "127.0.2.1");
  EXPECT_TRUE(late.ClosedWithin(kBound));
  EXPECT_EQ(ClosedAmongNow(busy), 0);
  busy.clear();
  EXPECT_TRUE(AnswersSoon(port));
}

// When the unfinished connections' share is full, the oldest of them makes way.
TEST_F(IdHTTPServerLimitsTest, TheOldestUnfinishedConnectionMakesWayForANewOne) {
  Server.MaxUnfinishedConnections = 4;
  const int port = Start();
  std::vector<std::unique_ptr<TPeer>> idle;
  for (int i = 0; i < 4; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i);
    idle.push_back(std::make_unique<TPeer>(port, from.c_str()));
  }
  EXPECT_EQ(ClosedAmongAfterAMoment(idle), 0);
  EXPECT_TRUE(Answers(port, "127.0.2.1"));
  EXPECT_TRUE(WaitUntil([&] { return ClosedAmongNow(idle) > 0; }, kBound));
  EXPECT_EQ(ClosedAmongNow(idle), 1);
}

// Eight addresses keep sixteen unfinished requests each, the whole unfinished share, opened
// anew as they are cut: a client on a ninth address still has each of its requests answered,
// long before the attackers' requests would run out of time.
TEST_F(IdHTTPServerLimitsTest, PeersHoldingUnfinishedRequestsOnEightAddressesLeaveRoom) {
  CountHeldConnections();
  const int port = Start();
  std::vector<std::string> addresses;
  for (int i = 2; i <= 9; ++i) addresses.push_back("127.0.0." + std::to_string(i));
  TReopeningPeers attack(port, addresses, 16, kUnfinishedRequest);
  ASSERT_TRUE(WaitUntil([&] { return HoldsEach(addresses, 16); }, kBound));
  int answered = 0;
  for (int i = 0; i < 50; ++i) {
    TPeer client(port, "127.0.0.10");
    answered += client.Send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") &&
                client.AnsweredWithin(kBound);
  }
  EXPECT_EQ(answered, 50);
}

// Eight addresses keep a hundred answered connections each, more than the whole cap, and open
// a new one for each the server closes: a client on a ninth address has each of its requests
// answered once the addresses share the cap.
TEST_F(IdHTTPServerLimitsTest, PeersKeepingAnsweredConnectionsOnEightAddressesLeaveRoom) {
  RaiseDescriptorLimit(4096);
  CountHeldConnections();
  const int port = Start();
  std::vector<std::string> addresses;
  for (int i = 2; i <= 9; ++i) addresses.push_back("127.0.0." + std::to_string(i));
  TReopeningPeers attack(port, addresses, 100, kWholeRequest);
  // The first addresses fill the cap, and the others take their shares by pushing out idle
  // connections. Until the server has closed those, they count against the bound above the
  // cap, which the peers coming back keep full: on a loaded machine a client could meet it.
  const int share = Server.MaxConnections / static_cast<int>(addresses.size());
  ASSERT_TRUE(WaitUntil([&] { return HoldsEach(addresses, share); }, kBound));
  std::vector<std::chrono::milliseconds> times;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    TPeer client(port, "127.0.0.10");
    if (client.Send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") &&
        client.AnsweredWithin(kBound))
      times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start));
  }
  EXPECT_EQ(times.size(), 20u);
  std::sort(times.begin(), times.end());
  if (!times.empty())
    std::printf(
        "answered %zu of 20 beside %d reopened kept connections: median %lld ms, "
        "slowest %lld ms\n",
        times.size(), attack.Reopened(), static_cast<long long>(times[times.size() / 2].count()),
        static_cast<long long>(times.back().count()));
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
