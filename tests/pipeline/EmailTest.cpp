#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ActnList.h"
#include "framework/Exceptions.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/IdSMTP.h"
#include "platform/JpegCodec.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"
#include "tests/platform/SilentListener.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDateTime = "12/16/2003 9:05:07 PM";

class EmailTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    Mailbox = LogFolder / "mailbox";
    fs::create_directories(Mailbox);
    Server = std::make_unique<TPythonPeer>(kSmtpServer, std::vector<std::string>{Mailbox});
    SetOption("SMTP Server Server", " 127.0.0.1 ");
    SetOption("SMTP Server Port", std::to_string(Server->Port) + " ");
    SetOption("Email Settings Your Email", " cam@example.com ");
    SetOption("Email Settings Your Name", "Desk Cam ");
    SetOption("HTTP Temp Address", "http://10.0.0.7:8080/");
    SetOption("HTTP Server Send Email To", "ann@example.com");
    SetOption("Send Photo Vadoze To", "bob@example.com;");
    SetOption("Send Photo Vadoze Body", "Hello");
    SetImageOption("Send Email Image To", "cid@example.com");
    SetImageOption("Send Email Image Body", "Album");
    Quality()->SetValue(40);
    TBitmap picture;
    FillTestPattern(picture, 320, 240, 5);
    ASSERT_TRUE(Form->FCurrentFrame->Publish(picture));
    TBitmap album;
    FillTestPattern(album, 200, 150, 11);
    Form->fcImagerAlbumImage->SetBounds(0, 0, 200, 150);
    Form->fcImagerAlbumImage->Picture()->Assign(&album);
    PatientTimeouts();
  }
  void TearDown() override {
    Server.reset();
    PipelineTest::TearDown();
  }

  // A loaded machine may keep the mail server from answering for seconds: a mail that must
  // arrive is given all the time it needs.
  void PatientTimeouts() {
    Module->SMTP->ConnectTimeout = 30000;
    Module->SMTP->ReadTimeout = 30000;
  }
  // Where the server must be given up on, that happens soon.
  void ShortTimeouts() {
    Module->SMTP->ConnectTimeout = 2000;
    Module->SMTP->ReadTimeout = 1500;
  }

  void SetImageOption(const char* Key, const std::string& Text) {
    TwwInspectorItem* item = Form->InspectorImageEffects->FindItemByTagString(Key);
    ASSERT_NE(item, nullptr) << Key;
    item->SetEditText(Text);
  }
  TwwDBSpinEdit* Quality() {
    return dynamic_cast<TwwDBSpinEdit*>(Form->FindComponent("wwDBSpinEditJPEGQuality"));
  }
  std::string Read(const fs::path& Path) const {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Mail(int Number, const char* Part) const {
    return Read(Mailbox / ("mail" + std::to_string(Number)) / Part);
  }
  bool Delivered(int Number) const {
    return fs::exists(Mailbox / ("mail" + std::to_string(Number)) / "headers");
  }
  fs::path Attachment() const { return LogFolder / "My Pictures" / "attachment.jpg"; }
  // The JPEG the program makes of a picture at the quality set.
  static std::string Encoded(const TBitmap& Picture, int AQuality) {
    TBitmap& bitmap = const_cast<TBitmap&>(Picture);
    const TJpegStream bytes =
        EncodeJpeg({bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                    static_cast<int>(bitmap.ScanLine(1) - bitmap.ScanLine(0))},
                   AQuality);
    return std::string(bytes.begin(), bytes.end());
  }
  // A photo-now mail that must arrive as the Number-th.
  void SendGoodMail(int Number) {
    SetOption("Send Photo Vadoze To", "bob@example.com");
    Module->ActionSendEmailInstant->Execute();
    EXPECT_TRUE(Delivered(Number));
  }
  void ExpectFrameTimerRunning() {
    EXPECT_TRUE(Module->TimerPreview->Enabled());
    EXPECT_FALSE(Form->FPreviewPaused);
  }

  fs::path Mailbox;
  std::unique_ptr<TPythonPeer> Server;
};

struct TMailCase {
  const char* Caller;
  std::function<void()> Send;
  const char* Envelope;
  const char* Headers;
  const char* Body;
  // "live", "album" or "" for none.
  const char* Attached;
  // The motion mail is sent from within a frame tick, which owns the frame timer; the actions
  // stop it while they send and start it afterwards.
  bool FromFrameTick = false;
};

TEST_F(EmailTest, EachCallerSendsItsMessageAsTheTableSays) {
  const std::string headerStart =
      "From: Desk Cam <cam@example.com>\nReply-To: cam@example.com\nTo: ";
  const TMailCase cases[] = {
      {"address mail", [this] { Module->ActionSendEmail->Execute(); },
       "cam@example.com\nann@example.com\n",
       "ann@example.com\nSubject: Quellor Vadoze IP Address and Port\n",
       "http://10.0.0.7:8080/ - 12/16/2003 9:05:07 PM\n", ""},
      {"photo now", [this] { Module->ActionSendEmailInstant->Execute(); },
       "cam@example.com\nbob@example.com\n", "bob@example.com\nSubject: Quellor Vadoze Photo\n",
       "Hello - 12/16/2003 9:05:07 PM\n", "live"},
      {"album image", [this] { Module->ActionSendEmailImage->Execute(); },
       "cam@example.com\ncid@example.com\n", "cid@example.com\nSubject: Quellor Vadoze Photo\n",
       "Album - 12/16/2003 9:05:07 PM\n", "album"},
      {"motion alarm",
       [this] {
         Form->SendEmail(" cam@example.com", "cam@example.com ",
                         " dan@example.com;eve@example.com;", " Motion ",
                         std::string(kDateTime) + " : " + "Someone came", true, false);
       },
       "cam@example.com\ndan@example.com\neve@example.com\n",
       "dan@example.com, eve@example.com\nSubject: Motion\n",
       "12/16/2003 9:05:07 PM : Someone came\n", "live", true},
  };
  TBitmap album;
  Form->fcImagerAlbumImage->WorkBitmap()->SaveToBitmap(&album);
  ASSERT_EQ(album.Width(), 200);
  int number = 0;
  for (const TMailCase& c : cases) {
    SCOPED_TRACE(c.Caller);
    // At rest, as a frame tick leaves it while it works: no tick runs during the send.
    Module->TimerPreview->SetEnabled(false);
    c.Send();
    ++number;
    ASSERT_TRUE(Delivered(number));
    EXPECT_EQ(Mail(number, "envelope"), c.Envelope);
    const std::string headers = Mail(number, "headers");
    EXPECT_EQ(headers.substr(0, headerStart.size()), headerStart);
    EXPECT_NE(headers.find(c.Headers), std::string::npos) << headers;
    EXPECT_NE(headers.find("X-Mailer: Quellor Software Mail Agent\n"), std::string::npos);
    EXPECT_EQ(Mail(number, "body"), c.Body);
    const std::string attached = Mail(number, "attachment-attachment.jpg");
    if (std::string(c.Attached) == "live")
      EXPECT_EQ(attached, Encoded(Current(), 40));
    else if (std::string(c.Attached) == "album")
      EXPECT_EQ(attached, Encoded(album, 40));
    else
      EXPECT_TRUE(attached.empty());
    EXPECT_FALSE(fs::exists(Attachment()));
    EXPECT_FALSE(fs::exists(Mailbox / "auth")) << "no login without \"SMTP Server Login\"";
    EXPECT_EQ(
        Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text().rfind("  Email sent to ", 0),
        0u);
    if (c.FromFrameTick)
      EXPECT_FALSE(Module->TimerPreview->Enabled()) << "left to the frame tick";
    else
      ExpectFrameTimerRunning();
  }
}

TEST_F(EmailTest, TheLoginIsSentOnlyWithSmtpServerLogin) {
  SetOption("SMTP Server Account", " cam ");
  SetOption("SMTP Server Password", "secret ");
  SetCheck("SMTP Server Login", true);
  SendGoodMail(1);
  EXPECT_EQ(Read(Mailbox / "auth"), "LOGIN cam secret True\n");
}

TEST_F(EmailTest, AnAddressMailLeavesAUsersOwnAttachmentFileAlone) {
  fs::create_directories(Attachment().parent_path());
  std::ofstream(Attachment()) << "mine";
  Module->ActionSendEmail->Execute();
  ASSERT_TRUE(Delivered(1));
  EXPECT_EQ(Read(Attachment()), "mine");
  EXPECT_EQ(Module->ActionHTTPServer->Tag, 2);
}

TEST_F(EmailTest, ANonAsciiSubjectArrivesEncodedAndDecodesToTheSameText) {
  SetOption("Send Photo Vadoze Subject", "Grüße");
  SendGoodMail(1);
  EXPECT_NE(Mail(1, "headers").find("Subject: Grüße\n"), std::string::npos);
  EXPECT_EQ(Mail(1, "raw").find("Grüße"), std::string::npos);
}

struct TFailureCase {
  const char* Name;
  // Sets the failure up; may keep a dead peer alive in Keep.
  std::function<void(std::unique_ptr<TSilentListener>& Keep)> Arrange;
  const char* Message;
};

TEST_F(EmailTest, AFailedSendIsReportedOpensTheMotionGateAndTheNextMailGoesOut) {
  const TFailureCase cases[] = {
      {"server refused",
       [this](auto&) {
         TSilentListener closed;
         const int port = closed.Port;
         closed.Close();
         SetOption("SMTP Server Port", std::to_string(port));
       },
       "Cannot connect"},
      {"535 on login",
       [this](auto&) {
         SetOption("SMTP Server Account", "cam");
         SetOption("SMTP Server Password", "wrong");
         SetCheck("SMTP Server Login", true);
       },
       "Authentication"},
      {"550 on RCPT", [this](auto&) { SetOption("Send Photo Vadoze To", "x@refused.example"); },
       "No such user here"},
      {"dropped during DATA",
       [this](auto&) { SetOption("Send Photo Vadoze To", "x@drop.example"); }, "Cannot send"},
      {"silent server",
       [this](auto& Keep) {
         ShortTimeouts();
         Keep = std::make_unique<TSilentListener>();
         SetOption("SMTP Server Port", std::to_string(Keep->Port));
       },
       "Cannot connect"},
      {"stops reading during DATA",
       [this](auto&) {
         ShortTimeouts();
         SetOption("Send Photo Vadoze To", "x@stall.example");
       },
       "Cannot send"},
  };
  int delivered = 0;
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TSilentListener> keep;
    c.Arrange(keep);
    Module->FMotionMailAllowed = false;
    const size_t before = ErrorHistory().size();
    Module->ActionSendEmailInstant->Execute();
    const std::string added = ErrorHistory().substr(before);
    EXPECT_NE(added.find(c.Message), std::string::npos) << added;
    EXPECT_TRUE(Module->FMotionMailAllowed);
    EXPECT_FALSE(fs::exists(Attachment()));
    ExpectFrameTimerRunning();
    // The status line shows the same failure.
    const std::string shown = Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text();
    EXPECT_NE(shown.find(c.Message), std::string::npos) << shown;
    keep.reset();
    PatientTimeouts();
    SetOption("SMTP Server Port", std::to_string(Server->Port));
    SetCheck("SMTP Server Login", false);
    SendGoodMail(++delivered);
  }
}

TEST_F(EmailTest, APortThatIsNoNumberRaisesBeforeAnyConnectionAndTheFrameTimerRuns) {
  SetOption("SMTP Server Port", "abc");
  for (TAction* action :
       {Module->ActionSendEmail, Module->ActionSendEmailInstant, Module->ActionSendEmailImage}) {
    EXPECT_THROW(action->Execute(), EConvertError);
    ExpectFrameTimerRunning();
    EXPECT_FALSE(fs::exists(Attachment()));
  }
  EXPECT_FALSE(fs::exists(Mailbox / "mail1"));
}

}  // namespace
