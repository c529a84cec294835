/*
 * Runs a real TIdHTTPServer on loopback and talks raw HTTP to it, checking both the bytes that
 * come back and what the handler was given. A test sets Answer, calls Start for a port, then sends
 * requests with RawGet or RawHttp. The server's handler stores the request in Seen under Lock and
 * then runs Answer to build the response. Handlers run on connection threads, so tests read the
 * request through LastSeen and share their own results through atomics, promises or a mutex.
 * Answer itself has no lock and must be set before the first request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "platform/IdHTTPServer.h"
#include "tests/platform/RawHttp.h"

namespace {

// What the GET handler saw of the last request.
struct TSeenRequest {
  std::string Command, Document, Params, User, Password, RemoteIP;
  bool AuthExists = false;
};

class IdHTTPServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server.ServerSoftware = "VadOze";
    // Port 0 lets the system pick a free port, so parallel test runs don't collide.
    Server.Bindings.push_back({"127.0.0.1", 0});
    Server.OnCommandGet = [this](TIdPeerThread*, TIdHTTPRequestInfo* Request,
                                 TIdHTTPResponseInfo* Response) {
      {
        // The guard ends before Answer runs, so an Answer that sleeps or throws never holds Lock
        // and LastSeen stays usable meanwhile.
        std::lock_guard<std::mutex> guard(Lock);
        Seen = {Request->Command,      Request->Document,     Request->Params.Text(),
                Request->AuthUsername, Request->AuthPassword, Request->RemoteIP,
                Request->AuthExists};
      }
      if (Answer) Answer(Request, Response);
    };
  }

  // Activating the server replaces the 0 in the binding with the port really bound, so the port
  // can be read only after SetActive returns.
  int Start() {
    Server.SetActive(true);
    return Server.Bindings[0].Port;
  }

  // Returns a copy made under Lock, so a later request can't change it while the test compares
  // fields.
  TSeenRequest LastSeen() {
    std::lock_guard<std::mutex> guard(Lock);
    return Seen;
  }

  std::function<void(TIdHTTPRequestInfo*, TIdHTTPResponseInfo*)> Answer;
  std::mutex Lock;
  TSeenRequest Seen;
  // Declared last so that it goes first: stopping it waits for the connection threads that
  // may still use the members above when a test ends.
  TIdHTTPServer Server{nullptr};
};

// Counts its own destruction, which shows when the server frees a connection's Data. It holds only
// a reference, so the counter must outlive the object.
class TCountedData : public TObject {
 public:
  explicit TCountedData(std::atomic<int>& Freed) : FFreed(Freed) {}
  ~TCountedData() override { ++FFreed; }

 private:
  std::atomic<int>& FFreed;
};

}  // namespace

TEST_F(IdHTTPServerTest, TheHandlerGetsTheDecodedRequestAndItsStreamIsSentWhole) {
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    auto stream = std::make_unique<TMemoryStream>();
    std::string picture(100000, '\0');
    // The pattern wraps at 256 and contains zero bytes, so a body cut short or treated as a C
    // string shows up. The last byte is 99999 * 7 = 699993, which is 89 modulo 256.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    stream->WriteBuffer(picture.data(), static_cast<int64_t>(picture.size()));
    // Writing leaves the position at 100000, the end; going back to 0 puts the whole picture ahead
    // of it.
    stream->SetPosition(0);
    Response->ContentStream = std::move(stream);
    Response->ContentType = "image/jpeg";
  };
  const int port = Start();
  // A relay peer's request: "=" and a trailing blank of each parameter sent escaped.
  const std::string answer =
      RawGet(port, "/sub/%76z.jpg?n%3dcam%20&p%3dse+cret&q=a%26b",
             "Authorization: Basic " + std::string("dXNlcjpwYTpzcw==") + "\r\n");

  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(HeaderOf(answer, "Content-Type"), "image/jpeg");
  EXPECT_EQ(HeaderOf(answer, "Content-Length"), "100000");
  EXPECT_EQ(HeaderOf(answer, "Server"), "VadOze");
  const std::string body = BodyOf(answer);
  ASSERT_EQ(body.size(), 100000u);
  EXPECT_EQ(body[99999], static_cast<char>(99999 * 7));

  const TSeenRequest seen = LastSeen();
  EXPECT_EQ(seen.Command, "GET");
  EXPECT_EQ(seen.Document, "/sub/vz.jpg");
  // Pairs are split before they are decoded: "%3d" turns into "=", "+" into a blank, and the "%26"
  // in q becomes a plain "&" without starting a new pair. The blank at the end of "cam " survives.
  EXPECT_EQ(seen.Params, "n=cam \r\np=se cret\r\nq=a&b\r\n");
  EXPECT_TRUE(seen.AuthExists);
  EXPECT_EQ(seen.User, "user");
  // The password contains a colon itself, so the credentials must be split at the first colon
  // only.
  EXPECT_EQ(seen.Password, "pa:ss");
  EXPECT_EQ(seen.RemoteIP, "127.0.0.1");
}

TEST_F(IdHTTPServerTest, AHandlerThatSetsNothingGivesTheDefaultEmptyAnswer) {
  const int port = Start();
  const std::string answer = RawGet(port, "/index.html");
  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(HeaderOf(answer, "Content-Type"), "text/html");
  EXPECT_EQ(HeaderOf(answer, "Content-Length"), "0");
  EXPECT_FALSE(LastSeen().AuthExists);
}

// The handler never sets ResponseNo here: a non-empty AuthRealm alone turns the answer into a 401,
// and the text it set is still sent as the body.
TEST_F(IdHTTPServerTest, ARealmTurnsTheAnswerIntoABasicChallenge) {
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    Response->ContentText = "<html>denied</html>";
    Response->AuthRealm = "Quellor VadOze";
  };
  const std::string answer = RawGet(Start(), "/vz.jpg");
  EXPECT_EQ(StatusOf(answer), 401);
  EXPECT_EQ(HeaderOf(answer, "WWW-Authenticate"), "Basic realm=\"Quellor VadOze\"");
  EXPECT_EQ(BodyOf(answer), "<html>denied</html>");
}

TEST_F(IdHTTPServerTest, StatusContentTextAndServedFilesReachThePeer) {
  // The process id in the name keeps test processes running at the same time from sharing the
  // file.
  const std::string file = ::testing::TempDir() + "served_" + std::to_string(::getpid()) + ".jar";
  {
    // The inner scope closes the stream, so the four bytes are in the file before a request asks
    // for it.
    TFileStream stream(file, fmCreate);
    stream.WriteBuffer("JAR!", 4);
  }
  Answer = [&](TIdHTTPRequestInfo* Request, TIdHTTPResponseInfo* Response) {
    if (Request->Document == "/denied") {
      Response->ResponseNo = 403;
      Response->ContentText = "Access denied";
    } else if (Request->Document == "/file") {
      Response->ServeFile(file);
    } else {
      // ServeFile on a file that doesn't exist has to yield the 404 checked below, as the handler
      // sets no status.
      Response->ServeFile(file + ".missing");
    }
  };
  const int port = Start();
  const std::string denied = RawGet(port, "/denied");
  EXPECT_EQ(StatusOf(denied), 403);
  EXPECT_EQ(BodyOf(denied), "Access denied");
  EXPECT_EQ(BodyOf(RawGet(port, "/file")), "JAR!");
  EXPECT_EQ(StatusOf(RawGet(port, "/missing")), 404);
  std::remove(file.c_str());
}

TEST_F(IdHTTPServerTest, HostileRequestsGetACleanAnswerAndTheServerCarriesOn) {
  Answer = [](TIdHTTPRequestInfo* Request, TIdHTTPResponseInfo* Response) {
    if (Request->Document.find("..") != std::string::npos) Response->ResponseNo = 403;
  };
  const int port = Start();

  // Escaped dots reach the handler decoded, so its check sees them.
  EXPECT_EQ(StatusOf(RawGet(port, "/%2e%2e/%2E%2E/etc/passwd")), 403);
  EXPECT_EQ(LastSeen().Document, "/../../etc/passwd");
  EXPECT_EQ(StatusOf(RawGet(port, "/../vz.jpg")), 403);

  const int huge =
      StatusOf(RawGet(port, "/vz.jpg", "X-Junk: " + std::string(200000, 'a') + "\r\n"));
  // An oversized header must be refused with some 4xx; the exact code is left open.
  EXPECT_GE(huge, 400);
  EXPECT_LT(huge, 500);
  const int garbage = StatusOf(RawHttp(port, "HELLO THERE\r\n\r\n"));
  // Text that is no HTTP request may give 0 or a 4xx from StatusOf, but neither a success nor a
  // server error.
  EXPECT_TRUE(garbage == 0 || (garbage >= 400 && garbage < 500)) << garbage;

  // An ordinary request at the end shows that the refused ones did not stop the server.
  EXPECT_EQ(StatusOf(RawGet(port, "/vz.jpg")), 200);
}

// However many pairs a query holds, up to the longest request line taken, the request is
// answered: a thousand pairs reach the handler each as sent, and a line of nothing but
// separators gets an answer too, not a dropped connection.
TEST_F(IdHTTPServerTest, AQueryOfManyPairsIsAnsweredAndReachesTheHandlerWhole) {
  const int port = Start();
  std::string query, expected;
  for (int i = 0; i < 1000; ++i) {
    // The separator goes before each pair but the first, giving "k0=v0&k1=v1", while the handler's
    // text ends each pair with a line break.
    query += (i ? "&k" : "k") + std::to_string(i) + "=v" + std::to_string(i);
    expected += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(StatusOf(RawGet(port, "/vz.jpg?" + query)), 200);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 10780 characters each.
  EXPECT_TRUE(LastSeen().Params == expected);
  for (const size_t length : {1000u, 8000u, 30000u, 60000u}) {
    const int status = StatusOf(RawGet(port, "/vz.jpg?" + std::string(length, '&')));
    EXPECT_TRUE(status == 200 || (status >= 400 && status < 500)) << length << ": " << status;
  }
  EXPECT_EQ(StatusOf(RawGet(port, "/vz.jpg?a=%zz&&b=%4&c=%&d=%41+%2b")), 200);
  // Broken escapes ("%zz", "%4", "%") stay as they were sent, and the empty pair between "&&"
  // becomes an empty line. In d, "+" gives a blank and "%2b" a real plus, so a decoded plus must
  // not be turned into a blank afterwards.
  EXPECT_EQ(LastSeen().Params, "a=%zz\r\n\r\nb=%4\r\nc=%\r\nd=A +\r\n");
}

TEST_F(IdHTTPServerTest, EveryMethodReachesTheHandlerAndABodyIsReadFirst) {
  const int port = Start();
  // Content-Length matches the five bytes of "hello", so the request is complete and the server
  // has no reason to wait for more.
  const std::string post = RawHttp(port,
                                   "POST /form HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                   "Content-Length: 5\r\n\r\nhello");
  EXPECT_EQ(StatusOf(post), 200);
  EXPECT_EQ(LastSeen().Command, "POST");
  const std::string head =
      RawHttp(port, "HEAD /vz.jpg HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusOf(head), 200);
  EXPECT_EQ(LastSeen().Command, "HEAD");
}

TEST_F(IdHTTPServerTest, AnExceptionInTheHandlerGivesAServerError) {
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    // Set before the throw to show that a half-built response is dropped: the peer gets a plain
    // 500 with no challenge header.
    Response->AuthRealm = "half done";
    throw EInvalidOperation("broken handler");
  };
  const std::string answer = RawGet(Start(), "/vz.jpg");
  EXPECT_EQ(StatusOf(answer), 500);
  EXPECT_EQ(HeaderOf(answer, "WWW-Authenticate"), "");
}

TEST_F(IdHTTPServerTest, ConnectAndDisconnectCarryThePeerAndFreeItsData) {
  // The callbacks run on connection threads and capture these locals by reference, while Server
  // outlives them. The wait below therefore has to see both connections finished before the test
  // returns.
  std::atomic<int> connects{0}, disconnects{0}, freed{0};
  std::mutex peerLock;
  std::string peer;
  Server.OnConnect = [&](TIdPeerThread* Thread) {
    {
      std::lock_guard<std::mutex> guard(peerLock);
      peer = Thread->PeerIP();
    }
    Thread->Data = std::make_unique<TCountedData>(freed);
    ++connects;
  };
  Server.OnDisconnect = [&](TIdPeerThread* Thread) {
    // Counts only while Data is still there, which proves that OnDisconnect runs before the data
    // is freed.
    if (Thread->Data) ++disconnects;
  };
  const int port = Start();
  RawGet(port, "/vz.jpg");
  RawGet(port, "/vz.jpg");
  // RawGet can return before the connection thread has wound up. Freeing the data is the last step
  // counted, so once freed is 2 the other counters are final as well.
  for (int i = 0; i < 6000 && freed < 2; ++i)  // up to a minute on a loaded machine
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(connects, 2);
  EXPECT_EQ(disconnects, 2);
  EXPECT_EQ(freed, 2);
  std::lock_guard<std::mutex> guard(peerLock);
  EXPECT_EQ(peer, "127.0.0.1");
}

TEST_F(IdHTTPServerTest, ATakenPortCannotBeBoundAndAStoppedServerFreesItsPort) {
  const int port = Start();
  TIdHTTPServer second(nullptr);
  second.Bindings.push_back({"127.0.0.1", port});
  // The failed start must leave second inactive yet reusable, and must not disturb the server that
  // holds the port.
  EXPECT_THROW(second.SetActive(true), EIdCouldNotBindSocket);
  EXPECT_FALSE(second.Active());
  EXPECT_EQ(StatusOf(RawGet(port, "/")), 200);

  Server.SetActive(false);
  EXPECT_EQ(RawGet(port, "/"), "");
  // The same object starts with its unchanged binding now that the port is free.
  second.SetActive(true);
  EXPECT_TRUE(second.Active());
  EXPECT_EQ(StatusOf(RawGet(port, "/")), 200);
}

TEST_F(IdHTTPServerTest, EveryBindingIsServedAndAStartThatFailsLetsGoOfTheOthers) {
  Server.Bindings.push_back({"127.0.0.1", 0});
  Start();
  // The bindings keep the ports they were given after the stop, so the restart below asks for
  // these same two numbers rather than for new ones.
  const int first = Server.Bindings[0].Port;
  const int second = Server.Bindings[1].Port;
  EXPECT_EQ(StatusOf(RawGet(first, "/")), 200);
  EXPECT_EQ(StatusOf(RawGet(second, "/")), 200);
  Server.SetActive(false);

  // Occupies only the second port, so the restart binds the first one and then fails, leaving a
  // socket it has to close.
  TIdHTTPServer holder(nullptr);
  holder.Bindings.push_back({"127.0.0.1", second});
  holder.SetActive(true);
  const auto openDescriptors = [] {
    // The iterator opens a descriptor of its own, but does so in both counts, so the comparison
    // still holds.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  const auto before = openDescriptors();
  EXPECT_THROW(Server.SetActive(true), EIdCouldNotBindSocket);
  EXPECT_FALSE(Server.Active());
  EXPECT_EQ(openDescriptors(), before);
  TIdHTTPServer again(nullptr);
  again.Bindings.push_back({"127.0.0.1", first});
  EXPECT_NO_THROW(again.SetActive(true));  // the first port was let go
}

TEST_F(IdHTTPServerTest, WithoutBindingsTheServerListensOnEveryAddressAtTheDefaultPort) {
  // A separate server is needed because SetUp has already given the fixture's one a binding.
  TIdHTTPServer server(nullptr);
  server.DefaultPort = 0;
  server.SetActive(true);
  // Starting adds the missing binding itself and stores the port chosen for DefaultPort 0 in it.
  ASSERT_EQ(server.Bindings.size(), 1u);
  EXPECT_EQ(server.Bindings[0].IP, "");
  EXPECT_GT(server.Bindings[0].Port, 0);
  EXPECT_EQ(StatusOf(RawGet(server.Bindings[0].Port, "/")), 200);
  EXPECT_THROW(
      [] {
        TIdHTTPServer bad(nullptr);
        bad.Bindings.push_back({"not an address", 0});
        bad.SetActive(true);
      }(),
      EIdSocketError);
}

// A request waiting for the GUI thread while the GUI thread stops the server must not hang.
TEST_F(IdHTTPServerTest, StoppingWhileAHandlerWaitsForTheGuiThreadDoesNotDeadlock) {
  std::promise<void> entered;
  std::atomic<bool> ranOnGuiThread{false};
  Answer = [&](TIdHTTPRequestInfo*, TIdHTTPResponseInfo*) {
    entered.set_value();
    // Gives the test thread time to enter SetActive(false), so that Synchronize is called while
    // the stop is already waiting for this handler.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The test's main thread counts as the GUI thread. It is busy stopping the server, so the stop
    // has to run this queued call while it waits; otherwise each thread would wait for the other.
    TThread::Synchronize(nullptr, [&] { ranOnGuiThread = TThread::IsGuiThread(); });
  };
  const int port = Start();
  // RawGet blocks until the answer comes, so it needs its own thread to leave this one free for
  // the stop.
  std::thread client([port] { RawGet(port, "/vz.jpg"); });
  entered.get_future().wait();
  Server.SetActive(false);
  client.join();
  EXPECT_TRUE(ranOnGuiThread);
}
