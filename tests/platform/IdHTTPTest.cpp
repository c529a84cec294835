/*
 * Checks the TIdHTTP client against a TIdHTTPServer in the same process. SetUp starts the server
 * on a free loopback port and builds Base from it; a test then sets Answer and calls Client.Get,
 * which blocks until the body is in the stream or an exception is raised. The handler runs on a
 * connection thread, so it records Params and User under Lock before calling Answer. Answer has no
 * lock, so it must be set before the Get that uses it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Timer.h"
#include "platform/IdAntiFreeze.h"
#include "platform/IdHTTP.h"
#include "platform/IdHTTPServer.h"

namespace {

// Our own server on loopback as the peer; Answer decides each response.
class IdHTTPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server.Bindings.push_back({"127.0.0.1", 0});
    Server.OnCommandGet = [this](TIdPeerThread*, TIdHTTPRequestInfo* Request,
                                 TIdHTTPResponseInfo* Response) {
      {
        std::lock_guard<std::mutex> guard(Lock);
        Params = Request->Params.Text();
        User = Request->AuthUsername + ":" + Request->AuthPassword;
      }
      // Called outside the guard, so an Answer that waits for seconds doesn't block SeenParams.
      if (Answer) Answer(Request, Response);
    };
    Server.SetActive(true);
    Base = "http://127.0.0.1:" + std::to_string(Server.Bindings[0].Port) + "/";
  }

  std::string SeenParams() {
    std::lock_guard<std::mutex> guard(Lock);
    return Params;
  }

  TIdHTTP Client{nullptr};
  std::string Base;
  std::function<void(TIdHTTPRequestInfo*, TIdHTTPResponseInfo*)> Answer;
  std::mutex Lock;
  std::string Params, User;
  // Declared last so that it goes first: stopping it waits for the connection threads that
  // may still be inside Answer when a test ends.
  TIdHTTPServer Server{nullptr};
};

// Copies the whole buffer whatever the stream's position, which stands at the end after a Get has
// written to it.
std::string Content(TMemoryStream& Stream) {
  return std::string(Stream.Bytes().begin(), Stream.Bytes().end());
}

}  // namespace

TEST_F(IdHTTPTest, GetEscapesTheAddressAndWritesTheBodyAtTheStreamsPosition) {
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    Response->ContentType = "image/jpeg";
    // The explicit length of 10 counts the two raw bytes and the eight characters of " picture".
    Response->ContentText = std::string("\xFF\xD8 picture", 10);
  };
  Client.Request.Username = "cam";
  Client.Request.Password = "se:cret";
  TMemoryStream stream;
  // Moves the position to 2, so the ten-byte body has to land behind "ab" and make twelve bytes.
  stream.WriteBuffer("ab", 2);
  // A relay address: blanks before "&" are sent escaped.
  Client.Get(Base + "vz.jpg?n%3dcam &p%3dpass", &stream);

  EXPECT_EQ(Content(stream), std::string("ab\xFF\xD8 picture", 12));
  EXPECT_EQ(Client.ResponseCode(), 200);
  // The blank after "cam" arrives intact, and "%3d" was not escaped a second time, or the text
  // would show "%3d" instead of "=".
  EXPECT_EQ(SeenParams(), "n=cam \r\np=pass\r\n");
  std::lock_guard<std::mutex> guard(Lock);
  EXPECT_EQ(User, "cam:se:cret");
}

TEST_F(IdHTTPTest, AnErrorStatusRaisesWithTheStatusLineAndLeavesTheStreamAlone) {
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    Response->ContentText = "Authentication failed";
    Response->AuthRealm = "Quellor VadOze";
  };
  TMemoryStream stream;
  try {
    Client.Get(Base + "vz.jpg?", &stream);
    // Reached only if Get returns normally; FAIL leaves the test at once.
    FAIL() << "no error";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ReplyErrorCode, 401);
    EXPECT_EQ(e.Message, "HTTP/1.1 401 Unauthorized");
  }
  // The 401 came with a body, but an error body must not end up in the caller's stream.
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(Client.ResponseCode(), 401);
}

TEST_F(IdHTTPTest, AnUnreachablePeerOrAForeignAddressRaisesASocketError) {
  // Still names the port that the next line closes, so the connection finds no listener.
  const std::string gone = Base;
  Server.SetActive(false);
  TMemoryStream stream;
  EXPECT_THROW(Client.Get(gone + "vz.jpg", &stream), EIdSocketError);
  // An address that isn't http is refused with the same exception type as a failed connection, so
  // callers need one handler for both.
  EXPECT_THROW(Client.Get("file:///etc/passwd", &stream), EIdSocketError);
  EXPECT_THROW(Client.Get("", &stream), EIdSocketError);
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(IdHTTPTest, APeerThatFallsSilentEndsInAReadTimeout) {
  std::promise<void> release;
  // A shared_future can be copied into the lambda, which std::function requires; a plain future
  // could not.
  std::shared_future<void> released = release.get_future().share();
  Answer = [released](TIdHTTPRequestInfo*, TIdHTTPResponseInfo*) {
    // The limit of five seconds keeps the server's stop from hanging if release is never set.
    released.wait_for(std::chrono::seconds(5));
  };
  // In milliseconds, and far below the handler's five seconds, so the client gives up first.
  Client.ReadTimeout = 200;
  TMemoryStream stream;
  EXPECT_THROW(Client.Get(Base + "vz.jpg", &stream), EIdReadTimeout);
  // Lets the handler return now, as the fixture's teardown waits for its thread.
  release.set_value();
}

TEST_F(IdHTTPTest, DisconnectFromAnotherThreadBreaksARunningGetOff) {
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  Answer = [&entered, released](TIdHTTPRequestInfo*, TIdHTTPResponseInfo*) {
    entered.set_value();
    released.wait_for(std::chrono::seconds(5));
  };
  std::thread breaker([&] {
    // Waiting for the handler to be entered makes sure the request has arrived and Get is waiting
    // for its answer when Disconnect is called.
    entered.get_future().wait();
    Client.Disconnect();
  });
  TMemoryStream stream;
  try {
    Client.Get(Base + "vz.jpg", &stream);
    ADD_FAILURE() << "no error";
  } catch (const EIdSocketError& e) {
    // The text tells a deliberate break from other socket errors.
    EXPECT_NE(e.Message.find("aborted"), std::string::npos) << e.Message;
  }
  breaker.join();
  release.set_value();
  EXPECT_FALSE(Client.Connected());
}

// Timers keep running on the GUI thread during a Get while the anti-freeze is active, and a
// nested caller can see that the client is busy.
TEST_F(IdHTTPTest, TheGuiThreadProcessesMessagesDuringAGetOnlyWhileTheAntiFreezeIsActive) {
  Application->Initialize();
  Answer = [](TIdHTTPRequestInfo*, TIdHTTPResponseInfo* Response) {
    // With a 10 ms timer, 300 ms leaves room for many ticks; the test asks for just one, so a slow
    // machine still passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Response->ContentText = "ok";
  };
  // Active from construction, since the first Get below expects ticks without switching it on.
  TIdAntiFreeze antiFreeze(nullptr);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  bool busySeen = false;
  // Runs on the thread that is inside Get, so ticks and busySeen need no lock. busySeen stays true
  // once a tick has found the client connected.
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    busySeen = busySeen || Client.Connected();
  };
  TMemoryStream stream;
  Client.Get(Base + "vz.jpg", &stream);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(busySeen);

  antiFreeze.SetActive(false);
  ticks = 0;
  Client.Get(Base + "vz.jpg", &stream);
  // Without the anti-freeze, Get blocks the GUI thread and no timer message is handled until it
  // returns.
  EXPECT_EQ(ticks, 0);
  // The timer is declared before the counters it captures and so outlives them; stopping it here
  // prevents a late tick.
  timer.SetEnabled(false);
}

TEST(EscapeUrlTest, EscapesWhatAUrlCannotHoldAndKeepsTheRest) {
  // The existing "%3d" stays as it is, while blanks, quotes and angle brackets are escaped. The
  // two UTF-8 bytes of the accented letter are escaped one by one, as "%C3%A9".
  EXPECT_EQ(EscapeUrl("http://h:80/a b/vz.jpg?n%3dx &p=\"<\xC3\xA9>\""),
            "http://h:80/a%20b/vz.jpg?n%3dx%20&p=%22%3C%C3%A9%3E%22");
}
