// The upload cycle against a real FTP server: the commands and their order, the names, the
// failures and that the next run still uploads, the proxy, the watchdog and the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "framework/ActnList.h"
#include "framework/Exceptions.h"
#include "framework/ProgressBar.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/RelayFetch.h"
#include "platform/CaptureWindow.h"
#include "platform/IdHTTP.h"
#include "tests/StallGuard.h"
#include "tests/pipeline/UploadCycleFixture.h"
#include "tests/platform/SilentListener.h"

namespace {

// Whether Lines holds each of Expected, in this order.
bool InOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Expected) {
  auto at = Lines.begin();
  for (const std::string& line : Expected) {
    at = std::find(at, Lines.end(), line);
    if (at == Lines.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(UploadCycleTest, DefaultOptionsSendTheCommandsInOrderAndStoreTheCurrentJpeg) {
  Put("vz.jpg", "older");
  UploadOnce();
  const std::vector<std::string> expected = {
      "USER cam",   "PASS secret", "CWD ",        "TYPE A",      "TYPE I", "STOR vz.tmp",
      "NLST *.jpg", "DELE vz.jpg", "RNFR vz.tmp", "RNTO vz.jpg", "QUIT"};
  EXPECT_TRUE(InOrder(Heard(), expected)) << Commands();
  // The client's own additions: it asks for the folder and names the type of each transfer.
  for (const std::string& command : Heard()) {
    if (std::find(expected.begin(), expected.end(), command) == expected.end()) {
      EXPECT_TRUE(command == "PWD" || command == "SIZE vz.tmp" || command.rfind("TYPE ", 0) == 0)
          << command;
    }
  }
  EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});
  const std::string bytes = Read(Home / "vz.jpg");
  const TPixels24 picture =
      DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(picture.Width, 320);
  EXPECT_EQ(picture.Height, 240);
  EXPECT_EQ(ErrorHistory().find("FTP"), std::string::npos) << ErrorHistory();

  SetOption("JPEG", "BMP");
  UploadOnce();
  EXPECT_EQ(Read(Home / "vz.jpg").substr(0, 2), "BM") << "a bitmap file";
}

TEST_F(UploadCycleTest, NamesFollowTheFileNameAndTheNumberedHistory) {
  struct TCase {
    const char* FileName;
    const char* SaveLast;  // empty: numbering off
    std::vector<std::string> Commands;
    std::set<std::string> Held;
  };
  const TCase cases[] = {
      {"Cam.JPG",
       "3",
       {"STOR cam.tmp", "NLST *.jpg", "RNFR cam0002.jpg", "RNTO cam0003.jpg", "NLST *.jpg",
        "RNFR cam0001.jpg", "RNTO cam0002.jpg", "NLST *.jpg", "RNFR cam.tmp", "RNTO cam0001.jpg"},
       {"cam0001.jpg", "cam0002.jpg", "cam0003.jpg"}},
      {"snap", "", {"STOR snap.tmp", "NLST *", "RNFR snap.tmp", "RNTO snap"}, {"snap"}},
      {"pics/Day.Shot.JPG",
       "",
       {"STOR day.tmp", "NLST *.jpg", "RNFR day.tmp", "RNTO day.shot.jpg"},
       {"day.shot.jpg"}},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove_all(Home);
    std::filesystem::create_directories(Home);
    std::filesystem::remove(Log());
    SetOption("FTPFileName", c.FileName);
    SetCheck("Enable Upload number", *c.SaveLast != '\0');
    if (*c.SaveLast) SetOption("FTPSaveLast", c.SaveLast);
    Put("cam0001.jpg", "one");
    Put("cam0002.jpg", "two");
    UploadOnce();
    std::set<std::string> held = c.Held;
    held.insert({"cam0001.jpg", "cam0002.jpg"});
    EXPECT_EQ(Held(), held) << c.FileName;
    EXPECT_TRUE(InOrder(Heard(), c.Commands)) << c.FileName << "\n" << Commands();
  }
}

TEST_F(UploadCycleTest, TheHistoryOfTheCamNameMovesUp) {
  SetOption("FTPFileName", "Cam.JPG");
  SetCheck("Enable Upload number", true);
  SetOption("FTPSaveLast", "3");
  Put("cam0001.jpg", "one");
  Put("cam0002.jpg", "two");
  UploadOnce();
  EXPECT_EQ(Read(Home / "cam0003.jpg"), "two");
  EXPECT_EQ(Read(Home / "cam0002.jpg"), "one");
  EXPECT_TRUE(IsJpeg("cam0001.jpg"));
  EXPECT_EQ(Held(), (std::set<std::string>{"cam0001.jpg", "cam0002.jpg", "cam0003.jpg"}));
}

// Each failure is reported as a user reads it, the server's pictures stay whole, and the next
// run against a good server uploads.
TEST_F(UploadCycleTest, FailuresAreReportedAndTheNextRunUploads) {
  struct TCase {
    const char* Mode;  // "dead", "silent" or a server mode
    const char* History;
    const char* Status;  // empty: the status line is left alone
    bool Uploaded;
  };
  const TCase cases[] = {
      {"530",
       "FTP error is: Access is denied. User cannot log in. User name or password is not valid.",
       "FTP error is: Access is denied. User cannot log in. User name or password is not valid.",
       false},
      {"refuse-cwd", "Target FTP folder not found", "Target FTP folder not found", true},
      {"dead", "FTP connection failed: ", "FTP connection failed", false},
      {"silent", "FTP connection failed: ", "FTP connection failed", false},
      {"drop-stor", "Ftp put file failed: ", "", false},
      {"truncate", "Ftp put file failed: the server kept ", "", false},
      {"garbage", "FTP connection failed: ", "FTP connection failed", false},
      {"drop-greet", "FTP connection failed: ", "FTP connection failed", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    std::filesystem::remove_all(Home);
    std::filesystem::create_directories(Home);
    Put("vz.jpg", "older");
    SetOption("FTPTimeout", "2");
    Form->ShowStatusMessage("");
    std::unique_ptr<TSilentListener> silent;
    if (std::string(c.Mode) == "silent") {
      silent = std::make_unique<TSilentListener>();
      SetOption("FTPPort", std::to_string(silent->Port));
    } else if (std::string(c.Mode) == "dead") {
      TSilentListener closed;  // its port is free again once it goes
      SetOption("FTPPort", std::to_string(closed.Port));
    } else {
      Serve(c.Mode);
    }
    const std::size_t before = ErrorHistory().size();
    // A server that stalls holds until the guard: the two seconds' time-out ends the upload
    // long before, where a client without it waits for minutes.
    TStallGuard guard(std::chrono::seconds(60), [&] {
      if (silent) silent->Close();
      if (Server) Server->Kill();
    });
    UploadOnce();
    EXPECT_FALSE(guard.Disarm()) << "the upload waited until its server was let go";
    const std::string added = ErrorHistory().substr(before);
    EXPECT_NE(added.find(c.History), std::string::npos) << added;
    EXPECT_EQ(Trim(StatusText()), c.Status);
    EXPECT_EQ(IsJpeg("vz.jpg"), c.Uploaded);
    EXPECT_FALSE(Form->FFtpBusy);

    Serve("good");
    const std::size_t quiet = ErrorHistory().size();
    UploadOnce();
    EXPECT_TRUE(IsJpeg("vz.jpg"));
    EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});
    EXPECT_EQ(ErrorHistory().size(), quiet) << ErrorHistory();
  }
}

// A server that fails every run alike writes its line once and shows the failing colour on the
// button until an upload goes through whole; the status line tells of each run.
TEST_F(UploadCycleTest, LikeFailuresOfRunAfterRunAreWrittenOnceAndColourTheButton) {
  for (const char* mode : {"refuse-cwd", "530"}) {
    SCOPED_TRACE(mode);
    Serve(mode);
    const std::size_t before = ErrorHistory().size();
    for (int run = 0; run < 3; ++run) {
      Form->ShowStatusMessage("");
      UploadOnce();
      EXPECT_NE(Trim(StatusText()), "") << run;
      EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleFailingColor) << run;
    }
    const std::string added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;

    Serve("good");
    UploadOnce();
    EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleOnColor);
    Serve(mode);
    const std::size_t again = ErrorHistory().size();
    UploadOnce();
    EXPECT_NE(ErrorHistory().size(), again) << "a new series is written again";
  }
}

// While the source gives no picture, run after run has none to send: the history tells why
// once for the series, the button shows the failing colour and the server hears nothing; a
// picture sent ends the series.
TEST_F(UploadCycleTest, RunsWithoutAPictureAreWrittenOnceWithTheCauseAndColourTheButton) {
  Form->FCurrentFrame->Clear();
  const std::size_t before = ErrorHistory().size();
  for (int run = 0; run < 3; ++run) {
    UploadOnce();
    EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleFailingColor) << run;
  }
  const std::string added = ErrorHistory().substr(before);
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
  EXPECT_NE(added.find("Assign jpg failed: the video source gives no picture"), std::string::npos)
      << added;
  EXPECT_TRUE(Held().empty());

  TBitmap picture;
  FillTestPattern(picture, 320, 240, 5);
  ASSERT_TRUE(Form->FCurrentFrame->Publish(picture));
  UploadOnce();
  EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleOnColor);
  Form->FCurrentFrame->Clear();
  const std::size_t again = ErrorHistory().size();
  UploadOnce();
  EXPECT_NE(ErrorHistory().size(), again) << "a new series is written again";
}

// Without a picture neither format sends a file or moves the numbered pictures on the server;
// the history tells why once, in the words of the format's own failure.
TEST_F(UploadCycleTest, RunsWithoutAPictureLeaveTheNumberedPicturesAsTheyAreInEitherFormat) {
  struct TCase {
    const char* Format;
    const char* Line;
  };
  const TCase cases[] = {
      {"JPEG", "Assign jpg failed: the video source gives no picture"},
      {"BMP", "Save bitmap failed: the video source gives no picture"},
  };
  SetOption("FTPSaveLast", "3");
  SetCheck("Enable Upload number", true);
  const std::set<std::string> names = {"vz0001.jpg", "vz0002.jpg", "vz0003.jpg"};
  for (const std::string& name : names) Put(name, "picture " + name);
  Form->FCurrentFrame->Clear();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Format);
    SetOption("JPEG", c.Format);
    const std::size_t before = ErrorHistory().size();
    for (int run = 0; run < 4; ++run) UploadOnce();
    EXPECT_EQ(Held(), names);
    for (const std::string& name : names) EXPECT_EQ(Read(Home / name), "picture " + name);
    const std::string added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_NE(added.find(c.Line), std::string::npos) << added;
    EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleFailingColor);
  }
  EXPECT_TRUE(Heard().empty()) << Commands();
}

// A series of like failures writes one line. A change of the FTP rows, the upload switched off
// or a failure with another text begins a new series, so that the history tells of what the
// user changed or of the new cause.
TEST_F(UploadCycleTest, ANewSeriesBeginsWithChangedRowsTheUploadSwitchedOffOrAnotherText) {
  auto clickToggle = [this] { TestInput::MouseClick(Form->fcShapeBtnFtp, 9, 9); };
  auto stopServer = [this] { Server->Kill(); };
  auto greetNot = [this] {
    const std::string port = std::to_string(Server->Port);
    Server = std::make_unique<TPythonPeer>(
        kFtpPeerScript, std::vector<std::string>{Home.string(), Log(), port, "drop-greet"});
  };
  const struct {
    const char* Name;
    const char* Mode;
    std::function<void()> Fail, Renew;
    const char* Line;
  } cases[] = {
      {"a row changed", "refuse-cwd", [] {}, [this] { SetOption("FTPFolder", "elsewhere"); },
       "Target FTP folder not found"},
      {"switched off and on", "refuse-cwd", [] {},
       [&] {
         clickToggle();
         EXPECT_EQ(Form->Options().Text("EnableFTP"), "False");
         clickToggle();
         EXPECT_EQ(Form->Options().Text("EnableFTP"), "True");
         Module->TimerFTP->SetEnabled(false);  // the test runs the cycle itself
       },
       "Target FTP folder not found"},
      {"another text", "good", stopServer, greetNot, "FTP connection failed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetOption("FTPFolder", "");
    Serve(c.Mode);
    c.Fail();
    std::size_t before = ErrorHistory().size();
    for (int run = 0; run < 3; ++run) UploadOnce();
    std::string added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;

    c.Renew();
    before = ErrorHistory().size();
    for (int run = 0; run < 2; ++run) UploadOnce();
    added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_NE(added.find(c.Line), std::string::npos) << added;
  }
}

// A store the server cut short ends the session at once, as a whole upload does.
TEST_F(UploadCycleTest, ACutShortStoreClosesTheConnectionAtOnce) {
  Serve("truncate");
  UploadOnce();
  EXPECT_NE(ErrorHistory().find("Ftp put file failed"), std::string::npos) << ErrorHistory();
  EXPECT_FALSE(Module->IdFTP1->Connected());
  ASSERT_FALSE(Heard().empty());
  EXPECT_EQ(Heard().back(), "QUIT") << Commands();
}

// A store the server cut short does not replace the picture on the server, whatever its SIZE
// reply says: a number on a reply's last line is compared, a reply without one fails the run.
// Each writes one line.
TEST_F(UploadCycleTest, ACutShortStoreKeepsThePictureWhateverTheSizeReply) {
  for (const char* reply : {"213 {}", "213-File status|213 {}", "213 abc", "213 -1"}) {
    SCOPED_TRACE(reply);
    Put("vz.jpg", "older");
    Serve(std::string("truncate size=") + reply);
    const std::size_t before = ErrorHistory().size();
    UploadOnce();
    EXPECT_FALSE(IsJpeg("vz.jpg"));
    const std::string added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_NE(added.find("Ftp put file failed: "), std::string::npos) << added;
    EXPECT_EQ(Form->fcShapeBtnFtp->Color(), kCycleFailingColor);
    Module->FFtpFailures.End();
  }
}

// A server that logs in on USER, one whose PASV reply names another host (the data connection
// goes to the control connection's peer all the same) and one that knows no SIZE.
TEST_F(UploadCycleTest, ALoginOnUserAForeignPassiveAddressOrNoSizeStillUpload) {
  for (const char* mode : {"230", "pasv-other", "no-size"}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove_all(Home);
    std::filesystem::create_directories(Home);
    SetCheck("FTPPassiveMode", std::string(mode) == "pasv-other");
    Serve(mode);
    UploadOnce();
    EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});
    EXPECT_EQ(ErrorHistory().find("FTP"), std::string::npos) << ErrorHistory();
  }
}

TEST_F(UploadCycleTest, AProxyHostCarriesTheSessionAndAnEmptyProxyPortMeansTwentyOne) {
  SetOption("FTPServer", "ftp.invalid");
  SetOption("FTPProxyName", "127.0.0.1");
  SetOption("FTPProxyPort", std::to_string(Server->Port));
  SetOption("FTPPort", "1");
  UploadOnce();
  EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});

  struct TCase {
    const char* Host;
    const char* Port;
    int Used;
  };
  for (const TCase& c :
       {TCase{"127.0.0.1", "", 21}, TCase{"127.0.0.1", "0", 21}, TCase{"", "2121", 0}}) {
    SetOption("FTPProxyName", c.Host);
    SetOption("FTPProxyPort", c.Port);
    UploadOnce();
    EXPECT_EQ(Module->IdFTP1->ProxyPort, c.Used) << c.Host << ":" << c.Port;
    EXPECT_EQ(Module->IdFTP1->ProxyHost, c.Host);
  }
}

// Timer1's ticks, driven quickly, break off a connect to a silent server on the (t + 2)-th
// tick, before the client's own time-out of t seconds: the connect ends aborted, not timed out.
TEST_F(UploadCycleTest, TheWatchdogAbortsALongConnectTwoTicksPastItsTimeOut) {
  TSilentListener silent;
  SetOption("FTPPort", std::to_string(silent.Port));
  SetOption("FTPTimeout", "60");
  int connectingTicks = 0;
  int abortedOn = 0;
  bool busyAfter = true;
  TTimer drive(nullptr);
  drive.SetInterval(1);
  drive.OnTimer = [&](TObject*) {
    if (!Module->FFtpConnecting || abortedOn) return;
    ++connectingTicks;
    Module->TimerRefreshImageMain(Module->Timer1);
    if (!Module->FFtpConnecting) {
      abortedOn = connectingTicks;
      busyAfter = Form->FFtpBusy;
    }
  };
  drive.SetEnabled(true);
  UploadOnce();
  drive.SetEnabled(false);
  EXPECT_EQ(abortedOn, 62);
  EXPECT_FALSE(busyAfter);
  EXPECT_NE(ErrorHistory().find("FTP connection failed: Cannot connect to 127.0.0.1: the "
                                "connection was aborted"),
            std::string::npos)
      << ErrorHistory();

  // Without a time-out the watchdog leaves a connect alone.
  SetOption("FTPTimeout", "");
  Module->FFtpConnecting = true;
  Module->FFtpTimeoutTicks = 0;
  for (int i = 0; i < 20; ++i) Module->TimerRefreshImageMain(Module->Timer1);
  EXPECT_TRUE(Module->FFtpConnecting);
  EXPECT_EQ(Module->FFtpTimeoutTicks, 0);
  Module->FFtpConnecting = false;
}

TEST_F(UploadCycleTest, ProgressShowsSpeedAndTimeRemaining) {
  SetClock(21, 5, 7);
  Module->IdFTP1WorkBegin(nullptr, wmWrite, 512000);
  EXPECT_TRUE(Form->FFtpTransferring);
  EXPECT_EQ(Form->ProgressBarFTP->Max(), 512000);
  Module->IdFTP1Work(nullptr, wmWrite, 0);
  EXPECT_EQ(PanelText(), "Uploaded speed 0.00 KB/s; ");
  SetClock(21, 5, 9);
  Module->IdFTP1Work(nullptr, wmWrite, 102400);
  EXPECT_EQ(PanelText(), "Uploaded speed 50.00 KB/s; Time remaining 00:00:08");
  EXPECT_EQ(Form->ProgressBarFTP->Position(), 102400);
  Module->IdFTP1Work(nullptr, wmRead, 102400);
  EXPECT_EQ(PanelText(), "Download speed 50.00 KB/s; Time remaining 00:00:08");
  Module->IdFTP1WorkEnd(nullptr, wmWrite);
  EXPECT_FALSE(Form->FFtpTransferring);
  EXPECT_EQ(Form->ProgressBarFTP->Position(), 0);
}

// The FTP bar covers the main status bar while a run lasts, unless in gamer view, where its
// panel text still follows the run.
TEST_F(UploadCycleTest, TheFtpBarCoversTheStatusBarDuringARunUnlessInGamerView) {
  for (bool gamer : {false, true}) {
    Module->ActionGamers->SetChecked(gamer);
    bool shown = false;
    TRect bounds;
    auto begin = Module->IdFTP1->OnWorkBegin;
    Module->IdFTP1->OnWorkBegin = [&](TObject* Sender, TWorkMode Mode, int64_t Max) {
      shown = Form->fcStatusBarFTP->Visible();
      bounds = Form->fcStatusBarFTP->BoundsRect();
      begin(Sender, Mode, Max);
    };
    SetOption("FTPFileName", gamer ? "gamer.jpg" : "vz.jpg");
    UploadOnce();
    Module->IdFTP1->OnWorkBegin = begin;
    EXPECT_EQ(shown, !gamer);
    if (!gamer) {
      EXPECT_EQ(bounds, Form->fcStatusBar1->BoundsRect());
    }
    EXPECT_FALSE(Form->fcStatusBarFTP->Visible());
    EXPECT_EQ(PanelText(), "Disconnected.");
  }
}

// Releasing the toggle breaks a store off; released during the history the loop stops after
// its step, and the picture still gets its final name.
TEST_F(UploadCycleTest, ReleasingTheToggleStopsTheStoreOrTheHistory) {
  auto work = Module->IdFTP1->OnWork;
  Module->IdFTP1->OnWork = [&](TObject* Sender, TWorkMode Mode, int64_t Count) {
    Form->fcShapeBtnFtp->SetDown(false);
    work(Sender, Mode, Count);
  };
  Serve("good", 160 * 1024);
  // Six megabytes at the server's pace: the store is under way at the first work event.
  TBitmap large;
  FillTestPattern(large, 1600, 1200, 3);
  ASSERT_TRUE(Form->FCurrentFrame->Publish(large));
  SetOption("JPEG", "BMP");
  Put("vz.jpg", "older");
  UploadOnce();
  EXPECT_NE(ErrorHistory().find("Ftp put file failed"), std::string::npos)
      << ErrorHistory() << Commands();
  EXPECT_FALSE(IsJpeg("vz.jpg"));
  Module->IdFTP1->OnWork = work;

  Serve("good");
  SetOption("JPEG", "JPEG");
  Form->fcShapeBtnFtp->SetDown(true);
  SetOption("FTPFileName", "Cam.JPG");
  SetCheck("Enable Upload number", true);
  SetOption("FTPSaveLast", "3");
  Put("cam0001.jpg", "one");
  Put("cam0002.jpg", "two");
  auto end = Module->IdFTP1->OnWorkEnd;
  int ends = 0;
  Module->IdFTP1->OnWorkEnd = [&](TObject* Sender, TWorkMode Mode) {
    if (++ends == 2) Form->fcShapeBtnFtp->SetDown(false);  // after the first name list
    end(Sender, Mode);
  };
  UploadOnce();
  Module->IdFTP1->OnWorkEnd = end;
  EXPECT_EQ(Read(Home / "cam0003.jpg"), "two");
  EXPECT_TRUE(IsJpeg("cam0001.jpg"));
  EXPECT_FALSE(std::filesystem::exists(Home / "cam0002.jpg"));
  EXPECT_FALSE(std::filesystem::exists(Home / "cam.tmp"));
}

// The frame timer stands still during a transfer: each progress event composes one frame, so
// the picture keeps moving.
TEST_F(UploadCycleTest, EachWorkEventComposesOneFrame) {
  SetOption("Video Source", "Desktop");
  TBitmap screen;
  FillTestPattern(screen, 320, 240, 5);
  TScreenGrab::SetTestScreen(&screen);
  std::vector<uint64_t> composed;
  auto work = Module->IdFTP1->OnWork;
  Module->IdFTP1->OnWork = [&](TObject* Sender, TWorkMode Mode, int64_t Count) {
    const uint64_t before = Form->FCurrentFrame->Serial();
    work(Sender, Mode, Count);
    composed.push_back(Form->FCurrentFrame->Serial() - before);
  };
  UploadOnce();
  Module->IdFTP1->OnWork = work;
  ASSERT_FALSE(composed.empty());
  EXPECT_EQ(composed, std::vector<uint64_t>(composed.size(), 1));
  EXPECT_TRUE(Module->TimerPreview->Enabled());
}

// A transfer has the line to itself: a relay fetch running when it begins fails at once.
TEST_F(UploadCycleTest, ATransferBreaksOffARunningRelayFetch) {
  SetOption("Video Source", "Vadoze Relay");
  TSilentListener relay;  // takes the request and never answers
  // Bounds the wait should nothing break the fetch off.
  Module->IdHTTPClient->ReadTimeout = 30000;
  Module->IdHTTPClient->RequestTimeout = 30000;
  SetOption("Vadoze Relay IP Address", "http://127.0.0.1:" + std::to_string(relay.Port) + "/");
  Module->FetchRelayFrame();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Module->IdHTTPClient->Connected(); }));
  UploadOnce();
  // Once the transfer is over the preview goes on: a frame tick may already have taken the
  // broken-off fetch and started the next one. Either way the break-off is in the history.
  Module->TakeRelayFrame();
  const std::string history = ErrorHistory();
  EXPECT_NE(history.find("Relay peer failed: "), std::string::npos) << history;
  EXPECT_NE(history.find("aborted"), std::string::npos) << history;
  EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});
}

// ... and a capture stream running when it begins is asked to end.
TEST_F(UploadCycleTest, ATransferEndsARunningCaptureStream) {
  SetOption("Video Source", "Vadoze or frame grabber");
  auto window = std::make_shared<TCaptureWindow>();
  ASSERT_TRUE(window->DriverConnect(std::make_unique<TTestPatternDriver>()));
  Form->FCaptureWnd = window;
  const auto capturing = [&] {
    TCaptureStatus status;
    return window->GetStatus(status) && status.fCapturingNow;
  };
  ASSERT_TRUE(window->SequenceNoFile());
  ASSERT_TRUE(capturing());
  Module->IdFTP1WorkBegin(Module->IdFTP1, wmWrite, 1000);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return !capturing(); }));
  Module->IdFTP1WorkEnd(Module->IdFTP1, wmWrite);
  Form->FCaptureWnd = nullptr;
}

// Over a slow uplink a picture that takes several times the read time-out still arrives, as
// its bytes keep leaving; a server that stops reading fails the store and its picture stays.
TEST_F(UploadCycleTest, ASlowServerGetsThePictureAStalledOneFailsTheStore) {
  Module->IdFTP1->ReadTimeout = 3000;
  TBitmap large;
  FillTestPattern(large, 800, 900, 3);  // about 2 MB as a bitmap file
  ASSERT_TRUE(Form->FCurrentFrame->Publish(large));
  SetOption("JPEG", "BMP");
  Serve("good", 160 * 1024);
  UploadOnce();
  const std::string uploaded = Read(Home / "vz.jpg");
  EXPECT_EQ(uploaded.size(), 54u + 800 * 900 * 3);
  EXPECT_EQ(ErrorHistory().find("Ftp"), std::string::npos) << ErrorHistory();

  auto work = Module->IdFTP1->OnWork;
  Module->IdFTP1->OnWork = [&](TObject* Sender, TWorkMode Mode, int64_t Count) {
    if (Mode == wmWrite) Server->Pause();
    work(Sender, Mode, Count);
  };
  // Should the stall go unnoticed, the server reads again and the store succeeds.
  TTimer release(nullptr);
  release.SetInterval(20000);
  release.OnTimer = [&](TObject*) {
    release.SetEnabled(false);
    Server->Resume();
  };
  release.SetEnabled(true);
  FillTestPattern(large, 800, 900, 4);
  ASSERT_TRUE(Form->FCurrentFrame->Publish(large));
  UploadOnce();
  release.SetEnabled(false);
  Module->IdFTP1->OnWork = work;
  Server->Resume();
  EXPECT_NE(ErrorHistory().find("Ftp put file failed"), std::string::npos) << ErrorHistory();
  EXPECT_EQ(Read(Home / "vz.jpg"), uploaded);
}

// A forced run needs the switch, passes the interval switch and the time window, not the
// weekday; the timer gets its interval back.
TEST_F(UploadCycleTest, AForcedUploadPassesTheIntervalAndTheWindowButNotTheWeekday) {
  SetCheck("FTP Interval", false);
  UploadOnce();
  EXPECT_TRUE(Held().empty());
  SetCheck("FTP Schedule", true);
  SetPicker("wwTimePickerFTPRestrictCaptuningFrom", 9, 0, 0);
  SetPicker("wwTimePickerFTPRestrictCaptuningTo", 10, 0, 0);
  Module->TimerFTP->SetInterval(60000);
  Form->CaptureNow();
  EXPECT_EQ(Module->TimerFTP->Interval(), 1u);
  UploadOnce();
  EXPECT_EQ(Held(), std::set<std::string>{"vz.jpg"});
  EXPECT_EQ(Module->TimerFTP->Interval(), 60000u);
  EXPECT_FALSE(Form->FForceFtp);

  std::filesystem::remove(Home / "vz.jpg");
  SetCheck("FTP Tuesday", false);  // the clock's day
  Form->FForceFtp = true;
  UploadOnce();
  EXPECT_TRUE(Held().empty());
  SetCheck("FTP Tuesday", true);
  SetCheck("EnableFTP", false);
  Form->FForceFtp = true;
  UploadOnce();
  EXPECT_TRUE(Held().empty());
}
}  // namespace
