// The alarm mail of the motion reaction: what goes out, the gate that lets one mail through in
// a number of minutes, and sends that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "framework/ActnList.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/IdSMTP.h"
#include "tests/pipeline/MotionFixture.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"
#include "tests/platform/SilentListener.h"

namespace fs = std::filesystem;

namespace {

// Each test runs the reaction against a local SMTP peer, which leaves every mail it accepts as a
// numbered folder in the mailbox, with the body, headers and envelope as separate files. The tests
// count and read those folders, and fire the gate's timer by hand instead of waiting minutes.
class MotionMailTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    Mailbox = LogFolder / "mailbox";
    fs::create_directories(Mailbox);
    // The peer is given the mailbox folder, so that is created first; its port is known only once
    // it runs, so the port option follows.
    Server = std::make_unique<TPythonPeer>(kSmtpServer, std::vector<std::string>{Mailbox});
    SetOption("SMTP Server Server", "127.0.0.1");
    SetOption("SMTP Server Port", std::to_string(Server->Port));
    SetOption("Email Settings Your Email", "cam@example.com");
    SetOption("Recipient motion detection", "ann@example.com; bob@example.com");
    SetOption("Subject motion detection", "Alarm");
    SetOption("Message motion detection", "Someone at the door");
    SetCheck("Send Email motion detection", true);
    SetCheck("Send Email Attachment", false);
    SetCheck("Enable motion detection", true);
    Module->SMTP->ConnectTimeout = 2000;
    Module->SMTP->ReadTimeout = 1500;
  }
  void TearDown() override {
    // The peer stops before the base class takes down the fixture whose log folder holds the
    // mailbox.
    Server.reset();
    MotionFixture::TearDown();
  }
  // Counts up from mail1 to the first missing number: with mail1 and mail2 there, mail3 is not
  // found and the answer is 2.
  int Mails() const {
    int count = 0;
    while (fs::exists(Mailbox / ("mail" + std::to_string(count + 1)))) ++count;
    return count;
  }
  std::string Read(int Mail, const char* Part) const {
    std::ifstream in(Mailbox / ("mail" + std::to_string(Mail)) / Part, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TwwDBSpinEdit* MinutesSpin() {
    return dynamic_cast<TwwDBSpinEdit*>(Form->FindComponent("wwDBSpinEditMessagePerMin"));
  }

  fs::path Mailbox;
  std::unique_ptr<TPythonPeer> Server;
};

TEST_F(MotionMailTest, TheAlarmCarriesTheTimeAndTheMessageForMotionAndForAMovieByHand) {
  React();
  ASSERT_EQ(Mails(), 1);
  EXPECT_EQ(Read(1, "body"), "12/16/2003 9:05:07 PM : Someone at the door\n");
  EXPECT_NE(Read(1, "headers").find("Subject: Alarm"), std::string::npos);
  // The sender comes first, then one line for each address of the recipient option, split at the
  // semicolon.
  EXPECT_EQ(Read(1, "envelope"), "cam@example.com\nann@example.com\nbob@example.com\n");
  // The first mail closed the gate; without this firing the second would be held back.
  Module->TimerMessagePerTimer(Module->TimerMessagePer);
  SetCheck("Enable motion detection", false);
  ReactForMovie();
  EXPECT_EQ(Mails(), 2);
}

TEST_F(MotionMailTest, OneMailGoesOutInTheConfiguredMinutes) {
  // Five minutes become 5 * 60 * 1000 = 300000 ms on the gate's timer.
  MinutesSpin()->SetValue(5);
  React();
  EXPECT_EQ(Mails(), 1);
  EXPECT_FALSE(Module->FMotionMailAllowed);
  EXPECT_TRUE(Module->TimerMessagePer->Enabled());
  EXPECT_EQ(Module->TimerMessagePer->Interval(), 300000u);
  React();
  EXPECT_EQ(Mails(), 1);
  Module->TimerMessagePerTimer(Module->TimerMessagePer);
  EXPECT_TRUE(Module->FMotionMailAllowed);
  EXPECT_FALSE(Module->TimerMessagePer->Enabled());
  React();
  EXPECT_EQ(Mails(), 2);
}

TEST_F(MotionMailTest, AFailedSendOpensTheGateAtOnce) {
  // Taking a port and closing it again gives a number where nobody listens, so the connection
  // fails.
  TSilentListener closed;
  const int port = closed.Port;
  closed.Close();
  SetOption("SMTP Server Port", std::to_string(port));
  React();
  EXPECT_TRUE(Module->FMotionMailAllowed);
  SetOption("SMTP Server Port", std::to_string(Server->Port));
  React();
  EXPECT_EQ(Mails(), 1);
}

// The reaction fails as a whole; the gate stays open, so the mail is not lost for the run.
TEST_F(MotionMailTest, APortThatIsNoNumberFailsTheReactionAndTheNextMotionMails) {
  SetOption("SMTP Server Port", "abc");
  React();
  EXPECT_NE(ErrorHistory().find("Motion detection failed"), std::string::npos);
  // The failure must still release the busy flag and the options action.
  EXPECT_FALSE(Form->FMotionBusy);
  EXPECT_TRUE(Module->ActionVideoOptions->Enabled());
  SetOption("SMTP Server Port", std::to_string(Server->Port));
  React();
  EXPECT_EQ(Mails(), 1);
}

}  // namespace
