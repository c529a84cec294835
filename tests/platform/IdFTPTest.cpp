#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/Timer.h"
#include "platform/IdAntiFreeze.h"
#include "platform/IdFTP.h"
#include "tests/platform/FtpPeerScript.h"
#include "tests/platform/PythonPeer.h"
#include "tests/platform/SilentListener.h"

namespace fs = std::filesystem;

namespace {

class IdFTPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/idftp-XXXXXX";
    Root = mkdtemp(pattern);
    fs::create_directory(Root / "pics");
    Start(0);
  }
  void TearDown() override {
    Server.reset();
    fs::remove_all(Root);
    fs::remove(Log());
  }

  void Start(int Port, int ReadLimit = 0, const std::string& Mode = "good") {
    Server = std::make_unique<TPythonPeer>(
        kFtpPeerScript, std::vector<std::string>{Root, Log(), std::to_string(Port), Mode,
                                                 std::to_string(ReadLimit)});
    Client.Host = "127.0.0.1";
    Client.Port = Server->Port;
    Client.Username = "cam";
    Client.Password = "secret";
  }
  std::string Log() const {
    return (Root.parent_path() / (Root.filename().string() + ".log")).string();
  }
  // The commands the server received, one per line.
  std::string Commands() const {
    std::ifstream in(Log());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string FileText(const fs::path& Path) const {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const fs::path& Path, const std::string& Text) const {
    std::ofstream(Path, std::ios::binary) << Text;
  }

  fs::path Root;
  std::unique_ptr<TPythonPeer> Server;
  TIdFTP Client{nullptr};
};

// Whether Lines holds each of Expected as a whole line, in this order.
bool InOrder(const std::string& Lines, const std::vector<std::string>& Expected) {
  size_t at = 0;
  for (const std::string& line : Expected) {
    at = Lines.find(line + "\n", at);
    if (at == std::string::npos || (at > 0 && Lines[at - 1] != '\n')) return false;
    at += line.size() + 1;
  }
  return true;
}

}  // namespace

// The upload of a picture: stored under a temporary name in the chosen folder, the old name
// listed, and renamed; the bytes arrive unchanged in both data-connection modes.
TEST_F(IdFTPTest, AnUploadLandsUnderATemporaryNameAndIsRenamed) {
  for (bool passive : {false, true}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    fs::remove(Log());
    fs::remove(Root / "pics" / "vz.jpg");
    std::string picture("\xFF\xD8\r\n\0\n\x1A", 7);
    for (int i = 0; i < 20000; ++i) picture += static_cast<char>(i * 7);
    TMemoryStream stream;
    stream.WriteBuffer(picture.data(), static_cast<int64_t>(picture.size()));
    stream.SetPosition(0);
    std::vector<std::string> events;
    int64_t lastCount = -1;
    Client.OnConnected = [&](TObject*) { events.push_back("connected"); };
    Client.OnDisconnected = [&](TObject*) { events.push_back("disconnected"); };
    Client.OnWorkBegin = [&](TObject*, TWorkMode Mode, int64_t Max) {
      events.push_back((Mode == wmWrite ? "write " : "read ") + std::to_string(Max));
      lastCount = 0;
    };
    Client.OnWork = [&](TObject*, TWorkMode, int64_t Count) { lastCount = Count; };
    Client.OnWorkEnd = [&](TObject*, TWorkMode) {
      events.push_back("end " + std::to_string(lastCount));
    };
    Client.Passive = passive;

    Client.Connect();
    EXPECT_TRUE(Client.Connected());
    Client.ChangeDir("pics");
    Client.SetTransferType(ftASCII);
    Client.SetTransferType(ftBinary);
    Client.Put(&stream, "vz.tmp");
    TStringList names;
    Client.List(&names, "*.jpg", false);
    EXPECT_EQ(names.Count(), 0);
    Client.Rename("vz.tmp", "vz.jpg");
    Client.Disconnect();

    EXPECT_FALSE(Client.Connected());
    EXPECT_EQ(FileText(Root / "pics" / "vz.jpg"), picture);
    EXPECT_FALSE(fs::exists(Root / "pics" / "vz.tmp"));
    const std::string commands = Commands();
    EXPECT_TRUE(
        InOrder(commands, {"USER cam", "PASS secret", "CWD pics", "TYPE A", "TYPE I", "STOR vz.tmp",
                           "NLST *.jpg", "RNFR vz.tmp", "RNTO vz.jpg", "QUIT"}))
        << commands;
    EXPECT_NE(commands.find(passive ? "\nPASV\n" : "\nPORT "), std::string::npos) << commands;
    // The folder stays the one chosen: the client changes it on its own nowhere.
    EXPECT_EQ(commands.find("CWD", commands.find("CWD pics") + 1), std::string::npos) << commands;
    const std::string size = std::to_string(picture.size());
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "write " + size, "end " + size,
                                                "read 0", "end 0", "disconnected"}));
  }
}

// The numbered history: the names of a pattern listed, the oldest deleted, the others moved
// up by renames; refused commands raise the server's reply and leave the session usable.
TEST_F(IdFTPTest, HistoryStepsListDeleteAndRenameAndRefusalsKeepTheSession) {
  for (int k = 1; k <= 3; ++k)
    Write(Root / ("cam000" + std::to_string(k) + ".jpg"), std::to_string(k));
  Write(Root / "notes.txt", "x");
  Client.Connect();
  TStringList names;
  Client.List(&names, "*.jpg", false);
  EXPECT_EQ(names.Text(), "cam0001.jpg\r\ncam0002.jpg\r\ncam0003.jpg\r\n");
  EXPECT_GE(names.IndexOf("CAM0003.JPG"), 0);

  Client.Delete("cam0003.jpg");
  Client.Rename("cam0002.jpg", "cam0003.jpg");
  Client.Rename("cam0001.jpg", "cam0002.jpg");
  EXPECT_EQ(FileText(Root / "cam0003.jpg"), "2");
  EXPECT_EQ(FileText(Root / "cam0002.jpg"), "1");
  EXPECT_FALSE(fs::exists(Root / "cam0001.jpg"));

  for (auto refused : std::vector<std::function<void()>>{
           [&] { Client.Delete("cam0001.jpg"); }, [&] { Client.Rename("gone.jpg", "cam0009.jpg"); },
           [&] { Client.ChangeDir("nowhere"); }}) {
    try {
      refused();
      ADD_FAILURE() << "no error";
    } catch (const EIdProtocolReplyError& e) {
      EXPECT_EQ(e.ReplyErrorCode, 550);
      EXPECT_EQ(Client.LastReplyCode(), 550);
    }
    EXPECT_TRUE(Client.Connected());
  }
  EXPECT_EQ(Commands().find("RNTO cam0009.jpg"), std::string::npos);

  // A file stored, then a stream appended to it.
  Client.Put((Root / "notes.txt").string(), "log.txt");
  TMemoryStream more;
  more.WriteBuffer("yz", 2);
  more.SetPosition(1);
  Client.Put(&more, "log.txt", true);
  EXPECT_EQ(FileText(Root / "log.txt"), "xz");
  fs::remove(Root / "log.txt");
  Client.List(&names, "", true);
  EXPECT_EQ(names.Count(), 4);  // two pictures, notes.txt and the folder pics
  EXPECT_NE(names.Text().find(" cam0002.jpg\r\n"), std::string::npos) << names.Text();
}

TEST_F(IdFTPTest, AWrongPasswordRaisesTheLoginRefusalAndLeavesTheClientDisconnected) {
  bool connectedFired = false;
  Client.OnConnected = [&](TObject*) { connectedFired = true; };
  Client.Password = "wrong";
  try {
    Client.Connect();
    FAIL() << "no error";
  } catch (const EIdProtocolReplyError& e) {
    EXPECT_EQ(e.ReplyErrorCode, 530);
    EXPECT_EQ(e.Message, "Authentication failed.");
  }
  EXPECT_FALSE(connectedFired);
  EXPECT_FALSE(Client.Connected());
  EXPECT_TRUE(InOrder(Commands(), {"USER cam", "PASS wrong"}));
  TMemoryStream stream;
  EXPECT_THROW(Client.Put(&stream, "vz.tmp"), EIdException);
  Client.Password = "secret";
  Client.Connect();
  EXPECT_TRUE(Client.Connected());
}

TEST_F(IdFTPTest, AServerThatGoesAwayRaisesASocketError) {
  int disconnections = 0;
  Client.OnDisconnected = [&](TObject*) { ++disconnections; };
  Client.Connect();
  Server->Kill();
  TMemoryStream stream;
  stream.WriteBuffer("x", 1);
  stream.SetPosition(0);
  EXPECT_THROW(Client.Put(&stream, "vz.tmp"), EIdSocketError);
  EXPECT_FALSE(Client.Connected());
  EXPECT_EQ(disconnections, 1);
}

// Neither a command nor the QUIT of Disconnect waits for a frozen server beyond the read
// time-out (the library's own wait would be minutes).
TEST_F(IdFTPTest, AServerThatFallsSilentEndsInAReadTimeout) {
  Client.ReadTimeout = 300;
  Client.Connect();
  Server->Pause();
  TStringList names;
  EXPECT_THROW(Client.List(&names, "*.jpg", false), EIdReadTimeout);
  EXPECT_FALSE(Client.Connected());

  Server->Resume();
  Client.Connect();
  Server->Pause();
  auto quit = std::async(std::launch::async, [&] { Client.Disconnect(); });
  ASSERT_EQ(quit.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(Client.Connected());
}

// A server that lists far more than any folder of pictures holds is cut off at the bound
// instead of filling the program's memory with its names.
TEST_F(IdFTPTest, AListingLargerThanItsBoundIsCutOffAndRaises) {
  Server.reset();
  Start(0, 0, "huge-nlst");
  Client.Connect();
  TStringList names;
  names.Add("kept");
  try {
    Client.List(&names, "*.jpg", false);
    ADD_FAILURE() << "a listing of 40 MB came whole: " << names.Count() << " names";
  } catch (const EIdException& E) {
    EXPECT_NE(std::string(E.what()).find("larger than 8388608 bytes"), std::string::npos)
        << E.what();
  }
  EXPECT_EQ(names.Count(), 1);
}

// The number of a SIZE reply is read from its last line. A 213 without a readable
// non-negative number raises, so that it cannot pass for a whole file, and leaves the session
// usable; a server that knows no SIZE says nothing (-1).
TEST_F(IdFTPTest, TheSizeIsTheNumberOfTheReplysLastLineAndNoNumberRaises) {
  struct TCase {
    const char* Reply;  // "" : the server knows no SIZE
    int64_t Size;       // -2: raises
  };
  const TCase cases[] = {
      {"213 {}", 5},       {"213-File status|213 {}", 5}, {"213 abc", -2}, {"213 -1", -2},
      {"213 5 bytes", -2}, {"213-{}|213 End", -2},        {"213 ", -2},    {"", -1},
  };
  Write(Root / "vz.jpg", "12345");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Reply);
    Server.reset();
    Start(0, 0, *c.Reply ? std::string("good size=") + c.Reply : "no-size");
    Client.Connect();
    if (c.Size == -2) {
      try {
        Client.Size("vz.jpg");
        FAIL() << "no error";
      } catch (const EIdException& e) {
        EXPECT_EQ(std::string(e.what()).find_first_of("\r\n"), std::string::npos) << e.what();
      }
    } else {
      EXPECT_EQ(Client.Size("vz.jpg"), c.Size);
    }
    TStringList names;
    Client.List(&names, "*.jpg", false);
    EXPECT_EQ(names.Text(), "vz.jpg\r\n");
    Client.Disconnect();
  }
}

// A connection lost to a server restart is not silently replaced by a new login, which would
// work in the home folder instead of the chosen one.
TEST_F(IdFTPTest, ALostConnectionIsNotReplacedByAFreshLogin) {
  int disconnections = 0;
  Client.OnDisconnected = [&](TObject*) { ++disconnections; };
  Client.Connect();
  Client.ChangeDir("pics");
  const int port = Server->Port;
  Server->Kill();
  Start(port);
  TMemoryStream stream;
  stream.WriteBuffer("x", 1);
  stream.SetPosition(0);
  EXPECT_THROW(Client.Put(&stream, "vz.tmp"), EIdSocketError);
  EXPECT_EQ(Commands().find("STOR"), std::string::npos) << Commands();
  EXPECT_FALSE(fs::exists(Root / "vz.tmp"));
  EXPECT_FALSE(Client.Connected());
  EXPECT_EQ(disconnections, 1);
  Client.Connect();
  EXPECT_TRUE(Client.Connected());
}

// The work events follow a slow store, and one of them can break it off.
TEST_F(IdFTPTest, AWorkEventSeesTheStoreProgressAndCanAbortIt) {
  Server.reset();
  Start(0, 1 << 20);
  TMemoryStream stream;
  stream.SetSize(64 << 20);
  std::vector<int64_t> counts;
  bool ended = false;
  Client.OnWork = [&](TObject*, TWorkMode Mode, int64_t Count) {
    EXPECT_EQ(Mode, wmWrite);
    counts.push_back(Count);
    if (counts.size() == 3) Client.Abort();
  };
  Client.OnWorkEnd = [&](TObject*, TWorkMode) { ended = true; };
  Client.Connect();
  try {
    Client.Put(&stream, "big.tmp");
    ADD_FAILURE() << "no error";
  } catch (const EIdSocketError& e) {
    EXPECT_NE(e.Message.find("aborted"), std::string::npos) << e.Message;
  }
  ASSERT_GE(counts.size(), 3u);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_GT(counts.front(), 0);
  EXPECT_LT(counts.back(), stream.Size());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(Client.Connected());
}

// Once a store's bytes have all left, the client waits for the server's last reply; breaking
// the store off ends that wait too (the end of the session must not wait for a slow server).
TEST_F(IdFTPTest, AbortEndsTheWaitForTheReplyToAStore) {
  Server.reset();
  Start(0, 4096);  // takes about twenty seconds to read what the system queues at once
  TMemoryStream stream;
  stream.SetSize(80 << 10);
  std::atomic<bool> allSent = false;
  Client.OnWork = [&](TObject*, TWorkMode, int64_t Count) {
    if (Count == stream.Size()) allSent = true;
  };
  Client.Connect();
  std::thread breaker([&] {
    while (!allSent) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Client.Abort();
  });
  try {
    Client.Put(&stream, "held.tmp");
    ADD_FAILURE() << "the store waited for the server's reply";
  } catch (const EIdSocketError& e) {
    EXPECT_NE(e.Message.find("aborted"), std::string::npos) << e.Message;
  }
  allSent = true;
  breaker.join();
  EXPECT_FALSE(Client.Connected());
}

TEST_F(IdFTPTest, AServerThatNeverGreetsEndsInAConnectTimeout) {
  TSilentListener silent;
  Client.Port = silent.Port;
  Client.ConnectTimeout = 300;
  EXPECT_THROW(Client.Connect(), EIdConnectTimeout);
  EXPECT_FALSE(Client.Connected());
}

// A watchdog timer breaks off a connect that takes too long, while the waiting GUI thread
// keeps its timers running.
TEST_F(IdFTPTest, ATimerCanAbortAConnectInProgress) {
  Application->Initialize();
  TIdAntiFreeze antiFreeze(nullptr);
  TSilentListener silent;
  Client.Port = silent.Port;
  TTimer watchdog(nullptr);
  watchdog.SetInterval(100);
  bool connecting = false;
  watchdog.OnTimer = [&](TObject*) {
    connecting = Client.Connected();
    Client.Abort();
  };
  watchdog.SetEnabled(true);
  try {
    Client.Connect();
    ADD_FAILURE() << "no error";
  } catch (const EIdSocketError& e) {
    EXPECT_NE(e.Message.find("aborted"), std::string::npos) << e.Message;
  }
  watchdog.SetEnabled(false);
  EXPECT_TRUE(connecting);
  EXPECT_FALSE(Client.Connected());
}

// An upload over a slow uplink outlasts ReadTimeout several times and still arrives, as its
// bytes keep leaving; a peer that stops reading ends it as timed out.
TEST_F(IdFTPTest, ASlowUploadLivesWhileItsBytesLeaveAndAStalledOneTimesOut) {
  Server.reset();
  Start(0, 160 * 1024);
  Client.ReadTimeout = 2000;
  const std::string picture(1 << 20, 'p');
  TMemoryStream slow;
  slow.WriteBuffer(picture.data(), static_cast<int64_t>(picture.size()));
  slow.SetPosition(0);
  Client.Connect();
  const auto start = std::chrono::steady_clock::now();
  Client.Put(&slow, "slow.tmp");
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
  EXPECT_EQ(FileText(Root / "slow.tmp"), picture);

  TMemoryStream stalled;
  stalled.SetSize(256 << 20);
  Client.OnWork = [&](TObject*, TWorkMode, int64_t) { Server->Pause(); };
  // Should the stall go unnoticed, the store is broken off in the end: it then fails in
  // another way.
  std::promise<void> over;
  std::thread bound([this, ended = over.get_future()] {
    if (ended.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) Client.Abort();
  });
  EXPECT_THROW(Client.Put(&stalled, "stalled.tmp"), EIdReadTimeout);
  over.set_value();
  bound.join();
}
