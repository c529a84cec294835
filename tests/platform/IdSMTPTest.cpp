#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/Exceptions.h"
#include "platform/IdMessage.h"
#include "platform/IdSMTP.h"
#include "tests/StallGuard.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"
#include "tests/platform/SlowReadingMailPeer.h"

namespace fs = std::filesystem;

namespace {

class IdSMTPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/idsmtp-XXXXXX";
    Out = mkdtemp(pattern);
    Server = std::make_unique<TPythonPeer>(kSmtpServer, std::vector<std::string>{Out});
    Client.Host = "127.0.0.1";
    Client.Port = Server->Port;
    Client.MailAgent = "Test Mail Agent";
    Message.From.Address = "cam@example.com";
    Message.From.Name = "Desk Cam";
    Message.Recipients.SetEMailAddresses("ann@example.com");
    Message.Subject = "Photo";
    Message.Body.Add("Taken now");
  }
  void TearDown() override {
    Server.reset();
    fs::remove_all(Out);
  }

  std::string Read(const fs::path& Name) const {
    std::ifstream in(Out / Name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path Out;
  std::unique_ptr<TPythonPeer> Server;
  TIdSMTP Client{nullptr};
  TIdMessage Message{nullptr};
};

}  // namespace

TEST(IdMessageTest, AddressListsSplitAtCommasOutsideNamesAndSkipEmptyEntries) {
  TIdEMailAddressList list;
  list.SetEMailAddresses(
      " ann@example.com,\"Doe, Bob\" <bob@example.com>,, Eve <eve@example.com>,");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0).Address, "ann@example.com");
  EXPECT_EQ(list.Items(1).Name, "Doe, Bob");
  EXPECT_EQ(list.Items(1).Address, "bob@example.com");
  EXPECT_EQ(list.Items(2).Text(), "Eve <eve@example.com>");
  EXPECT_EQ(list.EMailAddresses(), "ann@example.com, bob@example.com, eve@example.com");
}

// A mail reader finds every header, the body and the attachment's bytes as they were given;
// blind copies reach their recipient without showing in the headers.
TEST_F(IdSMTPTest, AMailWithAnAttachmentArrivesIntact) {
  std::string picture;
  for (int i = 0; i < 3001; ++i) picture += static_cast<char>((i * 37) & 0xFF);
  const fs::path file = Out / "attachment.jpg";
  std::ofstream(file, std::ios::binary) << picture;
  Message.Recipients.SetEMailAddresses("ann@example.com, Bob <bob@example.com>");
  Message.ReplyTo.SetEMailAddresses("reply@example.com");
  Message.BccList.SetEMailAddresses("hidden@example.com");
  Message.Subject = "Photo \xC3\xA4 from the desk";
  Message.Body.Clear();
  Message.Body.Add("Taken at 12:00");
  Message.Body.Add(".a line that starts with a dot");
  Message.AddAttachment(file.string());

  Client.Connect();
  EXPECT_TRUE(Client.Connected());
  Client.Send(&Message);
  Client.Disconnect();

  EXPECT_EQ(Read("mail1/envelope"),
            "cam@example.com\nann@example.com\nbob@example.com\nhidden@example.com\n");
  const std::string headers = Read("mail1/headers");
  EXPECT_NE(headers.find("From: Desk Cam <cam@example.com>\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("Reply-To: reply@example.com\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("To: ann@example.com, Bob <bob@example.com>\n"), std::string::npos)
      << headers;
  EXPECT_NE(headers.find("Subject: Photo \xC3\xA4 from the desk\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("X-Mailer: Test Mail Agent\n"), std::string::npos) << headers;
  EXPECT_NE(headers.find("Date: "), std::string::npos) << headers;
  EXPECT_EQ(headers.find("hidden"), std::string::npos) << headers;
  EXPECT_EQ(Read("mail1/body"), "Taken at 12:00\n.a line that starts with a dot\n");
  EXPECT_EQ(Read("mail1/attachment-attachment.jpg"), picture);
  EXPECT_EQ(Read("mail1/types"), "image/jpeg\n");
  EXPECT_EQ(Read("auth"), "");
}

TEST_F(IdSMTPTest, TheLoginIsSentOnlyWhenChosenAndARefusedOneRaises) {
  Client.Username = "cam";
  Client.Password = "secret";
  Client.Send(&Message);  // no login chosen: the account is not used
  EXPECT_EQ(Read("auth"), "");

  Client.AuthenticationType = atLogin;
  Client.Send(&Message);
  EXPECT_EQ(Read("auth"), "LOGIN cam secret True\n");
  EXPECT_EQ(Read("mail2/body"), "Taken now\n");

  Client.Disconnect();
  Client.Password = "wrong";
  try {
    Client.Send(&Message);
    ADD_FAILURE() << "no error";
  } catch (const EIdProtocolReplyError& e) {
    EXPECT_EQ(e.ReplyErrorCode, 535);
  }
  EXPECT_FALSE(fs::exists(Out / "mail3"));
}

TEST_F(IdSMTPTest, ARefusedRecipientOrAMissingAddressRaises) {
  Message.Recipients.SetEMailAddresses("ann@example.com, nobody@refused.example");
  try {
    Client.Send(&Message);
    ADD_FAILURE() << "no error";
  } catch (const EIdProtocolReplyError& e) {
    EXPECT_EQ(e.ReplyErrorCode, 550);
    EXPECT_EQ(e.Message, "No such user here");
  }
  Message.Recipients.Clear();
  EXPECT_THROW(Client.Send(&Message), EIdException);
  Message.Recipients.Add().Address = "ann@example.com>\r\nRCPT TO:<eve@example.com";
  EXPECT_THROW(Client.Send(&Message), EIdException);
  EXPECT_FALSE(fs::exists(Out / "mail1"));
}

// Line breaks in header texts cannot add headers of their own.
TEST_F(IdSMTPTest, LineBreaksInHeaderTextsStayWithinTheirHeader) {
  Message.Subject = "Photo\r\nBcc: eve@example.com";
  Message.From.Name = "Cam\nX-Injected: yes";
  Client.Send(&Message);
  const std::string headers = Read("mail1/headers");
  EXPECT_NE(headers.find("Subject: Photo  Bcc: eve@example.com\n"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("\nBcc:"), std::string::npos) << headers;
  EXPECT_EQ(Read("mail1/envelope"), "cam@example.com\nann@example.com\n");
  EXPECT_EQ(Read("mail1/raw").find("\nX-Injected"), std::string::npos);
}

TEST_F(IdSMTPTest, AServerThatIsGoneOrFallsSilentRaisesClearly) {
  Client.ReadTimeout = 300;
  Client.Connect();
  Server->Pause();
  EXPECT_THROW(Client.Send(&Message), EIdReadTimeout);
  Server->Kill();
  try {
    Client.Send(&Message);
    ADD_FAILURE() << "no error";
  } catch (const EIdSocketError& e) {
    EXPECT_NE(e.Message.find("Cannot send the mail through 127.0.0.1"), std::string::npos)
        << e.Message;
  }
  EXPECT_THROW(Client.Connect(), EIdSocketError);
}

// A mail over a slow uplink outlasts ReadTimeout several times and still arrives whole, as
// its bytes keep leaving.
TEST_F(IdSMTPTest, ASlowlyReadMailOutlastsTheReadTimeoutAndArrivesWhole) {
  std::string picture(768 * 1024, '\0');
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 + i / 251);
  std::ofstream(Out / "big.bin", std::ios::binary) << picture;
  Message.AddAttachment((Out / "big.bin").string());
  Message.Recipients.SetEMailAddresses("ann@slow.example");
  Client.ReadTimeout = 2000;
  const auto start = std::chrono::steady_clock::now();
  Client.Send(&Message);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
  EXPECT_GT(Read("mail1/raw").size(), 1024u * 1024);
  EXPECT_EQ(Read("mail1/attachment-big.bin"), picture);
}

namespace {

// A message of about Lines * 100 bytes (1 MB by default).
void FillLongMessage(TIdMessage& Message, int Lines = 10000) {
  Message.From.Address = "cam@example.com";
  Message.Recipients.SetEMailAddresses("ann@example.com");
  Message.Subject = "Long";
  const std::string line(98, 'x');
  for (int i = 0; i < Lines; ++i) Message.Body.Add(line);
}

// A client of the server on Port that waits ReadTimeout milliseconds for an answer.
void SetUpClient(TIdSMTP& Client, int Port, int ReadTimeout) {
  Client.Host = "127.0.0.1";
  Client.Port = Port;
  Client.ReadTimeout = ReadTimeout;
}

}  // namespace

// The server reads 256 KB a second through a buffer that holds seconds of the message after
// the client has handed over its last byte, and answers once it has read the end.
TEST(IdSMTPTailTest, TheAnswerIsAwaitedWhileTheServerReadsTheMessagesTail) {
  TSlowReadingMailPeer server(256 * 1024, TSlowReadingMailPeer::sNever);
  TIdSMTP client(nullptr);
  SetUpClient(client, server.Port, 1000);
  TIdMessage message(nullptr);
  FillLongMessage(message);
  client.Send(&message);
  EXPECT_GT(server.MessageBytes.load(), 1000000u);
}

// A server that reads none of the message, or all of it and never answers, is given up on
// with the read time-out and the time its reading needed, not the library's long bound: while
// the server is still silent (the guard ends its silence only should the client wait on).
TEST(IdSMTPTailTest, AServerSilentInOrAfterTheMessageTimesOut) {
  for (auto silence :
       {TSlowReadingMailPeer::sInTheMessage, TSlowReadingMailPeer::sAfterTheMessage}) {
    TSlowReadingMailPeer server(4 * 1024 * 1024, silence);
    TIdSMTP client(nullptr);
    SetUpClient(client, server.Port, 500);
    TIdMessage message(nullptr);
    FillLongMessage(message);
    TStallGuard guard(std::chrono::seconds(60), [&] { server.Release(); });
    EXPECT_THROW(client.Send(&message), EIdReadTimeout) << silence;
    EXPECT_FALSE(guard.Disarm()) << silence << ": the client waited until the server let go";
    EXPECT_FALSE(client.Connected()) << silence;
  }
}

// After a message the library's bound on a reply is the usual one again for the answer to
// QUIT: the client leaves while the server is still silent.
TEST(IdSMTPTailTest, ASilentAnswerToQuitIsAwaitedNoLongerThanUsual) {
  TSlowReadingMailPeer server(4 * 1024 * 1024, TSlowReadingMailPeer::sAtQuit);
  TIdSMTP client(nullptr);
  SetUpClient(client, server.Port, 500);
  TIdMessage message(nullptr);
  FillLongMessage(message);
  TStallGuard guard(std::chrono::seconds(60), [&] { server.Release(); });
  client.Send(&message);
  client.Disconnect();
  EXPECT_FALSE(guard.Disarm()) << "the client waited until the server let go";
  EXPECT_FALSE(client.Connected());
}

namespace {

// The environment variable that marks a run inside the paced network namespace.
constexpr const char* kPacedLinkMark = "VADOZE_PACED_LOOPBACK";

// Runs the tests of Suite once more in a user and network namespace of their own whose
// loopback carries Rate (a rate as tc writes it) in packets of an ordinary link's size, so
// that a peer's reading shows as acknowledgements arriving at that pace. Fails the test when
// the run fails; false when this machine cannot make such a namespace.
bool RunOverAPacedLoopback(const std::string& Suite, const std::string& Rate) {
  if (std::system("unshare -rn true >/dev/null 2>&1") != 0) return false;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string command =
      "unshare -rn sh -c 'ip link set lo mtu 1500 up && "
      "tc qdisc add dev lo root tbf rate " +
      Rate + " burst 16kb latency 200ms && " + kPacedLinkMark +
      "=1 exec \"$0\" --gtest_filter=" + Suite + ".*' '" + self + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return true;
}

}  // namespace

// Over a link of 512 kbit/s the client hands the last bytes of a 300 KB mail to its system
// seconds before they have crossed: the answer comes after a read time-out counted from the
// last byte handed over would have run out, and is awaited while the bytes are seen to leave.
TEST(IdSMTPPacedLinkTest, TheAnswerIsAwaitedWhileTheQueuedTailCrossesASlowLink) {
  if (!std::getenv(kPacedLinkMark)) {
    if (!RunOverAPacedLoopback("IdSMTPPacedLinkTest", "512kbit"))
      GTEST_SKIP() << "no user and network namespace can be made here";
    return;
  }
  TSlowReadingMailPeer server(16 * 1024 * 1024, TSlowReadingMailPeer::sNever);
  TIdSMTP client(nullptr);
  SetUpClient(client, server.Port, 1000);
  TIdMessage message(nullptr);
  FillLongMessage(message, 3000);
  const auto start = std::chrono::steady_clock::now();
  client.Send(&message);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_GT(server.MessageBytes.load(), 300000u);
}
