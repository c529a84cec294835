/*
 * Drives the picture server over loopback and checks the status, headers and body bytes it
 * answers. Options are set on the form, Start() runs the switch's handler, and requests go to the
 * port the server reports. Expected pictures are encoded on the spot from the current frame, so
 * they hold until another frame is published or the quality changes. Two helper classes provoke
 * real bind failures, one by occupying a port and one by dropping a capability of this thread.
 * Other tests cover access rules, held connections and how the form's toggle follows the server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controls/fcShapeButton.h"
#include "framework/Random.h"
#include "inspector/wwDBSpinEdit.h"
#include "tests/pipeline/HttpServerFixture.h"

namespace {

const char kBuiltInPage[] =
    "<html>\r\n<head>\r\n<title>Quellor VadOze</title>\r\n</head>\r\n\r\n<body>\r\n"
    "<applet archive=\"vzCam.jar\" code=\"vzCam.class\"width=320 height=240>\r\n"
    "<param name=\"filename\" value=\"vz.jpg\">\r\n</applet>\r\n\r\n</body>\r\n</html>\r\n";
const char kAuthenticationPage[] =
    "<html><head><title>Error</title></head><body><h1>Authentication failed</h1>\n"
    "                                     Check the login and password.<br></body></html>";
const char kAccessDeniedPage[] =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\n"
    "You do not have sufficient priviligies to access this document.</body></html>";

// A loopback socket bound to Port (0: any), kept until the object goes.
class TPortHolder {
 public:
  // With Port 0 the system picks a port, which getsockname reads back into FPort. A failed bind or
  // listen is not raised but told by Bound().
  explicit TPortHolder(int Port) : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;  // as the server binds: a port left in TIME_WAIT is free
    setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // On Linux two sockets with SO_REUSEADDR can share a port while neither listens, so it is
    // listen that makes the port count as taken.
    FBound = bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             listen(FSocket, 1) == 0;
    socklen_t length = sizeof address;
    getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
  }
  ~TPortHolder() { close(FSocket); }
  bool Bound() const { return FBound; }
  int Port() const { return FPort; }

 private:
  int FSocket;
  bool FBound = false;
  int FPort = 0;
};

// Root binds the ports below 1024 through one capability, and capabilities belong to each
// thread. Clearing it from this thread's effective set makes a real bind here meet the refusal
// an ordinary user meets; the object puts it back when it goes.
class TWithoutBindPrivilege {
 public:
  TWithoutBindPrivilege() {
    // If this fails, FLowered stays false and the destructor has nothing to restore.
    if (syscall(SYS_capget, &FHeader, FSaved) != 0) return;
    // Version 3 of the header spreads the sets over two 32-bit words, and CAP_NET_BIND_SERVICE is
    // in the first. The permitted set is left as it is, which is what allows the effective bit to
    // be raised again later.
    __user_cap_data_struct lowered[2] = {FSaved[0], FSaved[1]};
    lowered[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
    FLowered = syscall(SYS_capset, &FHeader, lowered) == 0;
  }
  ~TWithoutBindPrivilege() {
    if (FLowered) syscall(SYS_capset, &FHeader, FSaved);
  }

 private:
  // Pid 0 names the calling thread, so the object has to be made and destroyed on the same thread.
  __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct FSaved[2]{};
  bool FLowered = false;
};

// The port of the spare range 1278-1377 the server ends up on: From, or the next that binds.
int SpareThatBinds(int From) {
  // The probing holder goes as soon as its Bound() has been read, so the port found is free again.
  // The step wraps inside the range: from 1300 it gives 1278 + 23 % 100 = 1301, from 1377 it gives
  // 1278 + 100 % 100 = 1278. The loop ends only when a port binds.
  int port = From;
  while (!TPortHolder(port).Bound()) port = 1278 + (port - 1277) % 100;
  return port;
}

}  // namespace

TEST_F(HttpServerTest, AnswersEachNameAsTheServerDoes) {
  // Truncated, not rounded: the picture expected below is encoded at 75.
  SetOption("Jpeg Quality", "75.9");
  std::filesystem::create_directories(LogFolder / "sub");
  ASSERT_NE(Start(), 0);
  const std::string picture = EncodedNow(75);
  // Names match by letter case, a query does not change the answer here, and a path ending in a
  // slash gets the built-in page. The 404 rows expect an empty body with Content-Length 0.
  const struct {
    const char* Target;
    int Status;
    const char* Type;
    std::string Body;
  } table[] = {
      {"/vz.jpg", 200, "image/jpeg", picture},
      {"/sub/vz.jpg", 200, "image/jpeg", picture},
      {"/VZ.JPG", 404, "text/html", ""},
      {"/index.html", 404, "text/html", ""},
      {"/", 200, "text/html", kBuiltInPage},
      {"/sub/", 200, "text/html", kBuiltInPage},
      {"/vz.jpg?n=x&p=y", 200, "image/jpeg", picture},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Target);
    const std::string answer = Get(row.Target);
    EXPECT_EQ(StatusOf(answer), row.Status);
    EXPECT_EQ(HeaderOf(answer, "Content-Type"), row.Type);
    EXPECT_EQ(HeaderOf(answer, "Server"), "VadOze");
    EXPECT_EQ(HeaderOf(answer, "Content-Length"), std::to_string(row.Body.size()));
    EXPECT_TRUE(BodyOf(answer) == row.Body);
  }
}

TEST_F(HttpServerTest, EachNewFrameIsEncodedAfreshAndQualityChangesTheBytes) {
  ASSERT_NE(Start(), 0);
  const std::string first = BodyOf(Get("/vz.jpg"));
  TBitmap next;
  FillTestPattern(next, 320, 240, 40);
  ASSERT_TRUE(Form->FCurrentFrame->Publish(next));
  EXPECT_TRUE(BodyOf(Get("/vz.jpg")) == EncodedNow(90));
  EXPECT_FALSE(BodyOf(Get("/vz.jpg")) == first);
  SetOption("Jpeg Quality", "20");
  EXPECT_TRUE(BodyOf(Get("/vz.jpg")) == EncodedNow(20));
}

// The spin editor of "Jpeg Quality" sets what the server encodes at as it changes, truncated,
// as it does for the saved and uploaded pictures.
TEST_F(HttpServerTest, TheQualitySpinEditorSetsTheServedQualityAtOnce) {
  ASSERT_NE(Start(), 0);
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(Form->FindComponent("wwDBSpinEditJPEGQuality"));
  ASSERT_NE(spin, nullptr);
  // 30.7 becomes 30. The test calls no option handler afterwards, so the editor's own change has
  // to reach the server.
  spin->SetValue(30.7);
  EXPECT_TRUE(BodyOf(Get("/vz.jpg")) == EncodedNow(30));
}

TEST_F(HttpServerTest, TemplatePageHasItsPlaceholdersReplacedAndIsServedWithCrLf) {
  // Placeholders match by letter case, so the lower-case one stays as text. The file's line feeds
  // come back as CR LF, and 320x240 is the size of the frame SetUp published.
  std::ofstream(LogFolder / "vzCam.htm") << "<p><Width>x<Height> <Width> <width></p>\nend\n";
  ASSERT_NE(Start(), 0);
  Form->BuildViewerPage();
  EXPECT_EQ(BodyOf(Get("/")), "<p>320x240 320 <width></p>\r\nend\r\n");
}

TEST_F(HttpServerTest, PictureNameServesTheProgramFoldersFileWhileTheSwitchReadsOff) {
  std::ofstream(LogFolder / "vz.jpg") << "the file";
  ASSERT_NE(Start(), 0);
  SetCheck("Enable HTTP Server", false);  // the option alone: the server runs on
  // The listener is still up while the option reads off, so the picture's name falls back to the
  // file on disk, sent as text/html.
  const std::string answer = Get("/vz.jpg");
  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(HeaderOf(answer, "Content-Type"), "text/html");
  EXPECT_EQ(BodyOf(answer), "the file");
  EXPECT_EQ(StatusOf(Get("/vzCam.jar")), 404);  // no applet is shipped
}

// The picture switch is on when its text is its own pick list's first entry, whatever words
// that list holds.
TEST_F(HttpServerTest, ThePictureSwitchReadsOnByItsOwnPickList) {
  std::ofstream(LogFolder / "vz.jpg") << "the file";
  ASSERT_NE(Start(), 0);
  TwwInspectorItem* serving = Form->InspectorOptions->FindItemByTagString("Enable HTTP Server");
  serving->PickList()->Items()->Clear();
  serving->PickList()->Items()->Add("Ja");
  serving->PickList()->Items()->Add("Nein");
  const std::string picture = EncodedNow(90);
  // "True" is not in this list, so it reads as off just like "Nein", and the answer is not the
  // picture.
  for (const char* text : {"Ja", "True", "Nein"}) {
    SCOPED_TRACE(text);
    serving->SetEditText(text);
    EXPECT_EQ(BodyOf(Get("/vz.jpg")) == picture, std::string(text) == "Ja");
  }
}

TEST_F(HttpServerTest, ProtectionPassesEitherPairAndRefusesTheRest) {
  SetCheck("Picture Server Server Protection", true);
  SetOption("Picture Server Name Protection", " my cam ");
  SetOption("Picture Server Password  Protection", "a=b");
  ASSERT_NE(Start(), 0);
  // The password holds an equals sign, so it must not be cut there. The relay's form encodes the
  // separator as well: n%3dmy+cam%20 decodes to "n=my cam " with the plus as a space, and the
  // spaces around the name, in the request or in the option, do not count. A wrong, shortened or
  // undecodable password gets 401.
  const struct {
    const char* Target;
    const char* Headers;
    int Status;
  } table[] = {
      {"/vz.jpg", "", 401},
      {"/vz.jpg", "Authorization: Basic bXkgY2FtOmE9Yg==\r\n", 200},  // "my cam:a=b"
      {"/vz.jpg?n=x&p=y", "Authorization: Basic bXkgY2FtOmE9Yg==\r\n", 200},
      {"/vz.jpg?n%3dmy+cam%20&p%3da%3db", "", 200},  // as the relay sends them
      {"/vz.jpg?n=my%20cam&p=a%3Db", "", 200},
      {"/vz.jpg?n=my%20cam&p=a", "", 401},
      {"/vz.jpg", "Authorization: Basic ???\r\n", 401},
      {"/vz.jpg", "Authorization: Basic bXkgY2FtOmE=\r\n", 401},  // "my cam:a"
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.Target) + " " + row.Headers);
    const std::string answer = Get(row.Target, row.Headers);
    EXPECT_EQ(StatusOf(answer), row.Status);
    if (row.Status != 401) continue;
    EXPECT_EQ(HeaderOf(answer, "WWW-Authenticate"), "Basic realm=\"Quellor VadOze\"");
    EXPECT_EQ(BodyOf(answer), kAuthenticationPage);
  }
}

TEST_F(HttpServerTest, ProtectionWithAnEmptyPasswordTakesAnEmptyP) {
  // An empty password still has to match: an empty p passes and x is refused, so leaving the
  // option empty does not open the server to whatever is sent.
  SetCheck("Picture Server Server Protection", true);
  SetOption("Picture Server Name Protection", "cam");
  SetOption("Picture Server Password  Protection", "");
  ASSERT_NE(Start(), 0);
  EXPECT_EQ(StatusOf(Get("/vz.jpg?n=cam&p=")), 200);
  EXPECT_EQ(StatusOf(Get("/vz.jpg?n=cam&p=x")), 401);
}

TEST_F(HttpServerTest, PathsLeavingTheProgramFolderAreDenied) {
  // A sibling named like the program folder but for letter case, and links leading out.
  const std::filesystem::path outside =
      LogFolder.parent_path() / (LogFolder.filename().string() + "-OUT");
  // Its name begins with the program folder's full name, so comparing paths by prefix without a
  // separator would let it in.
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "vz.jpg") << "outside";
  const std::filesystem::path upper =
      LogFolder.parent_path() / ("V" + LogFolder.filename().string().substr(1));
  // A comparison that ignores letter case would take this folder for the program folder.
  std::filesystem::create_directories(upper);
  std::ofstream(upper / "vz.jpg") << "outside";
  std::filesystem::create_directory_symlink(outside, LogFolder / "out");
  std::filesystem::create_directory_symlink(upper, LogFolder / "case");
  std::filesystem::create_symlink(outside / "vz.jpg", LogFolder / "vzCam.jar");
  const int port = Start();
  ASSERT_NE(port, 0);
  SetCheck("Enable HTTP Server", false);  // vz.jpg would be served from the folder
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  // Without --path-as-is curl folds the /../ before sending, and the server would not see it. The
  // other requests cover encoded dots, a link to either folder and a link under the applet's file
  // name.
  for (const std::string& answer : {Curl("--path-as-is", url + "/../vz.jpg"),
                                    Curl("", url + "/%2e%2e/vz.jpg"), Curl("", url + "/out/vz.jpg"),
                                    Curl("", url + "/case/vz.jpg"), Curl("", url + "/vzCam.jar")}) {
    EXPECT_EQ(StatusOf(answer), 403) << answer.substr(0, 200);
    EXPECT_EQ(BodyOf(answer), kAccessDeniedPage);
  }
  std::filesystem::remove_all(outside);
  std::filesystem::remove_all(upper);
}

TEST_F(HttpServerTest, APortThatCannotBeBoundIsReplacedByASparePortThatBinds) {
  struct TCase {
    const char* Name;
    bool TakeSpare;  // the first spare port is taken too
  };
  for (const TCase& row : {TCase{"port in use", false}, TCase{"spare port in use", true}}) {
    SCOPED_TRACE(row.Name);
    TPortHolder taken(0);
    ASSERT_TRUE(taken.Bound());
    SetRandSeed(1234);
    // The server draws its spare port from the same random sequence. Seeding with the same number
    // here and again before Start() makes both draws equal, so the test knows the port beforehand.
    // No other Random call may come between the second seeding and the server's draw.
    const int spare = 1278 + Random(100);
    std::unique_ptr<TPortHolder> spareTaken;
    if (row.TakeSpare) spareTaken = std::make_unique<TPortHolder>(spare);
    // When the first spare is held, the next port that binds is expected, for example 1301 if 1300
    // was drawn and 1301 is free.
    const int expected = SpareThatBinds(spare);
    SetRandSeed(1234);
    Boxes.clear();
    // The second round would otherwise find the first round's lines in the history.
    std::filesystem::remove(LogFolder / "vz.log");
    const std::string port = std::to_string(taken.Port());
    SetOption("HTTP Server Port", port);
    Form->FServerHost = "127.0.0.1";
    Form->FServerPort = port;
    Start();

    const std::string message = "Selected HTTP port " + port +
                                " is busy. The port will be replaced by " +
                                std::to_string(expected) + ".";
    ASSERT_EQ(Boxes.size(), 1u);
    // One box is expected even when the first spare was refused too, and it names the port finally
    // used.
    EXPECT_EQ(Boxes[0], "Quellor VadOze|" + message);
    const std::string log = ErrorHistory();
    EXPECT_NE(log.find("  http port bind failed: Could not bind socket to 127.0.0.1:" + port +
                       ": Address already in use\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  " + message + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(Form->Options().Text("HTTP Server Port"), std::to_string(expected));
    EXPECT_EQ(Form->Options().Text("HTTP Temp Address"),
              "http://127.0.0.1:" + std::to_string(expected) + "/");
    EXPECT_TRUE(Module->acActivate->Checked());
    EXPECT_EQ(Port(), expected);
    EXPECT_EQ(StatusOf(RawGet(expected, "/")), 200);
    Module->HTTPServer->SetActive(false);
  }
}

// Start-up applies the options again after the server started (the live apply-all, then the
// page timer); only a change of where it listens may cost the connections it holds.
TEST_F(HttpServerTest, ApplyingUnchangedOptionsKeepsTheListenerAndTheConnectionsItHolds) {
  // The page's rebuild reads the port from the address row.
  auto listenOn = [this](int Port) {
    SetOption("HTTP Temp Address", "http://127.0.0.1:" + std::to_string(Port) + "/");
    Form->FServerPort = std::to_string(Port);
  };
  const int port = FreeLoopbackPort();
  listenOn(port);
  ASSERT_EQ(Start(), port);
  // Opened before the options are applied again. An answer on this same connection shows that the
  // listener was not restarted, whereas a new connection would also succeed after a restart.
  TRawConnection held(port);
  Form->InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
  Form->BuildViewerPage();
  EXPECT_EQ(StatusOf(held.Ask(GetRequest("/"))), 200);

  TRawConnection dropped(port);
  int moved = FreeLoopbackPort();
  while (moved == port) moved = FreeLoopbackPort();
  listenOn(moved);
  Form->BuildViewerPage();
  EXPECT_EQ(Port(), moved);
  // Moving the listener closes the connections of the old port, so this request gets nothing back.
  EXPECT_EQ(dropped.Ask(GetRequest("/")), "");
  EXPECT_EQ(StatusOf(RawGet(moved, "/")), 200);
}

TEST_F(HttpServerTest, PortEightyWithoutPrivilegesIsReplacedWithTheRightsText) {
  // Lives to the end of the test, so the server's own bind in Start() meets the refusal as well.
  TWithoutBindPrivilege unprivileged;
  // Linux can be set to let ordinary users bind low ports, and then there is no refusal to test.
  if (TPortHolder(80).Bound()) GTEST_SKIP() << "every user may bind port 80 on this system";
  SetRandSeed(99);
  const int spare = SpareThatBinds(1278 + Random(100));
  SetRandSeed(99);
  SetOption("HTTP Server Port", "80");
  Form->FServerPort = "80";
  Start();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0],
            "Quellor VadOze|Selected HTTP port 80 needs administrator rights on this "
            "system. The port will be replaced by " +
                std::to_string(spare) + ".");
  EXPECT_NE(ErrorHistory().find("http port bind failed: Could not bind socket to 127.0.0.1:80: "
                                "Permission denied"),
            std::string::npos);
  EXPECT_EQ(Port(), spare);
  EXPECT_EQ(StatusOf(RawGet(spare, "/")), 200);
}

TEST_F(HttpServerTest, SwitchStartsAndStopsTheServerAndColoursTheToggle) {
  const int port = Start();
  ASSERT_NE(port, 0);
  EXPECT_EQ(Form->fcShapeBtnHttp->Color(), clLime);
  EXPECT_TRUE(Form->fcShapeBtnHttp->Down());
  EXPECT_TRUE(Module->ActionHTTPServer->Enabled());
  // A made-up peer supplies one connection row, and the timer's handler is called directly to
  // count it.
  Module->HTTPServerConnect(new TIdPeerThread("10.0.0.1"));  // a row to clear
  Module->TimerHTTPConnectionsTimer(nullptr);
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "1");

  // Changing the option alone stops nothing; the handler call after it does, and that also empties
  // the connection list and its rows.
  SetCheck("Enable HTTP Server", false);
  Form->InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
  EXPECT_FALSE(Module->HTTPServer->Active());
  EXPECT_EQ(RawGet(port, "/"), "");  // refused
  EXPECT_EQ(Form->Options().Text("Connections IP"), "");
  EXPECT_EQ(Form->Options().Text("Connections Qty"), "0");
  EXPECT_EQ(Form->FConnections->Count(), 0);
  EXPECT_FALSE(Form->fcShapeBtnHttp->Down());
  EXPECT_EQ(Form->fcShapeBtnHttp->Color(), 0xC0DCC0);
  EXPECT_FALSE(Module->ActionHTTPServer->Enabled());
}

TEST_F(HttpServerTest, ToggleClickWritesTheSwitchAndShowsItsGroup) {
  Form->FStarted = true;
  // A user clicks the window once a window manager has put it on the screen.
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  auto click = [this] {
    TestInput::MousePress(Form->fcShapeBtnHttp, mbLeft, 9, 9);
    TestInput::MouseRelease(Form->fcShapeBtnHttp, mbLeft, 9, 9);
  };
  click();
  EXPECT_TRUE(Form->fcShapeBtnHttp->Down());
  EXPECT_EQ(Form->Options().Text("Enable HTTP Server"), "True");
  EXPECT_TRUE(Module->HTTPServer->Active());
  EXPECT_TRUE(Form->InspectorOptions->FindItemByTagString("HTTP Server")->Expanded());
  click();
  EXPECT_EQ(Form->Options().Text("Enable HTTP Server"), "False");
  EXPECT_FALSE(Module->HTTPServer->Active());
}

TEST_F(HttpServerTest, PictureRequestColoursTheToggleOnTheGuiThreadAndArmsTheRefreshWhenHidden) {
  ASSERT_NE(Start(), 0);
  Form->FMinimized = true;
  Module->TimerRefreshMain->SetEnabled(false);
  // Start() leaves the button lime, so it is set to yellow first; turning lime again is then the
  // request's doing.
  Form->fcShapeBtnHttp->SetColor(clYellow);
  ASSERT_EQ(StatusOf(Get("/vz.jpg")), 200);
  // The request thread hands its work to the GUI thread, so the test has to run the queue itself
  // until the timer shows as armed. The colour is checked after that wait for the same reason.
  EXPECT_TRUE(TestInput::WaitUntil([] {
    RunQueued();
    return DataModule1->TimerRefreshMain->Enabled();
  }));
  EXPECT_EQ(Form->fcShapeBtnHttp->Color(), clLime);
}

TEST_F(HttpServerTest, BeforeTheFirstFrameThePictureIsUnavailableForASecondThenServed) {
  ASSERT_NE(Start(), 0);
  // Takes away the frame SetUp published. The answer is then a temporary 503 with a retry hint,
  // and it is not written to the history as a failure.
  Form->FCurrentFrame->Clear();
  const std::string early = Get("/vz.jpg");
  EXPECT_EQ(StatusOf(early), 503);
  EXPECT_EQ(HeaderOf(early, "Retry-After"), "1");
  EXPECT_EQ(ErrorHistory().find("Assign http content stream failed"), std::string::npos);

  TBitmap first;
  FillTestPattern(first, 320, 240, 3);
  ASSERT_TRUE(Form->FCurrentFrame->Publish(first));
  const std::string answer = Get("/vz.jpg");
  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(HeaderOf(answer, "Content-Type"), "image/jpeg");
  EXPECT_TRUE(BodyOf(answer) == EncodedNow(90));
}
