// Dial-up around transfers: the phone book in "Connection List", the dial of an entry or of
// the non-default connection, a dial that fails on the line, the hang-up and its bounded wait,
// the error texts, and the callers that dial and hang up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ActnList.h"
#include "framework/TestInput.h"
#include "framework/Thread.h"
#include "shell/ErrorHistory.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/platform/DialUpStandIn.h"
#include "tests/platform/MailPeerScript.h"
#include "tests/platform/PythonPeer.h"

namespace fs = std::filesystem;

namespace {

class DialUpTest : public PipelineTest {
 protected:
  // Start-up lists the phone book of the stand-in, which holds one entry.
  void BeforeStartup() override {
    // Has to happen before start-up, which already reads the phone book through FRemoteAccess.
    StandIn.PointAt(*Form->FRemoteAccess);
    StandIn.AddPeer("office");
  }
  void TearDown() override {
    // The hook may capture locals of a test that has ended by now, so it is removed before the
    // base class tears the form down.
    Form->OnSleepAndPump = {};
    PipelineTest::TearDown();
  }

  std::vector<std::string> PickList() {
    TStringList* items =
        Form->InspectorOptions->FindItemByTagString("Connection List")->PickList()->Items();
    std::vector<std::string> out;
    for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
    return out;
  }
  std::string StatusLine() { return Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(); }
  TAction* HangUpAction() { return Module->ActionHangUp; }
  bool Dialled() { return !StandIn.RunFile("arguments").empty(); }
  // The dial's state as the service reports it; rcsDisconnected once it is gone.
  TRasConnState DialState() {
    TRasConnStatus status;
    if (Form->FRemoteAccess->GetConnectStatus(DialUpConnection, status) != 0)
      return rcsDisconnected;
    return status.State;
  }
  // Dials "office" with the stand-in told Behaviour and waits until the link is up.
  void Connect(const std::string& Behaviour = "connect") {
    // The behaviour has to be set before the dial that is to follow it.
    StandIn.SetBehaviour(Behaviour);
    SetOption("Connection List", "office");
    ASSERT_TRUE(Form->DialUp());
    // DialUp returns while the dial is still under way, so the link has to be waited for
    // separately.
    ASSERT_TRUE(TestInput::WaitUntil([&] { return DialState() == rcsConnected; }));
  }
  // Counts the dial-up waits and lets them pass at once.
  void CountWaits() {
    Waits = 0;
    // The hook stands in for the real sleep. Each wait is one poll of 100 ms, so a count of waits
    // also gives the time the program would have spent.
    Form->OnSleepAndPump = [this](unsigned Milliseconds) {
      EXPECT_EQ(Milliseconds, 100u);
      ++Waits;
    };
  }

  TDialUpStandIn StandIn{testing::UnitTest::GetInstance()->current_test_info()->name()};
  int Waits = 0;
};

TEST_F(DialUpTest, PhoneBookEntriesAreAppendedSortedToThePickList) {
  ASSERT_EQ(PickList(), std::vector<std::string>{"office"});
  StandIn.AddPeer("zulu");
  StandIn.AddPeer("alpha");
  Form->EnumDialUpEntries();
  // The first "office" is from start-up. The second listing adds the whole book in order behind it
  // without looking for duplicates.
  EXPECT_EQ(PickList(), (std::vector<std::string>{"office", "alpha", "office", "zulu"}));
}

TEST_F(DialUpTest, APhoneBookLargerThanTheRoomIsReportedAndListsNothing) {
  // With "office" the book holds 21 entries.
  for (int i = 1; i <= 20; ++i) StandIn.AddPeer("entry" + std::to_string(i));
  Form->EnumDialUpEntries();
  const std::string text = "There are more entries than room for them.";
  EXPECT_NE(ErrorHistory().find("  " + text + "\r\n"), std::string::npos) << ErrorHistory();
  EXPECT_EQ(StatusLine(), "  " + text);
  // Not even the entries that would have fitted are added; what start-up listed stays.
  EXPECT_EQ(PickList(), std::vector<std::string>{"office"});
}

TEST_F(DialUpTest, DialUpDialsOnlyWhenNoLinkIsHeldOrUp) {
  // Result and Dials are separate because a link of another program gives true without a dial: the
  // caller can go ahead. A handle the program already holds gives false.
  struct Case {
    const char* Name;
    std::function<void()> Prepare;
    bool Result;
    bool Dials;
  } cases[] = {
      {"a connection of the program's own", [] { DialUpConnection = 4711; }, false, false},
      {"another program's link",
       [this] { std::ofstream(StandIn.Folder / "run" / "ppp3.pid") << ::getpid() << "\n"; }, true,
       false},
      {"no link", [] {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts without the link file, the arguments and the handle of the one before, any
    // of which would change its outcome.
    fs::remove(StandIn.Folder / "run" / "ppp3.pid");
    fs::remove(StandIn.Folder / "run" / "arguments");
    DialUpConnection = 0;
    StandIn.SetBehaviour("hang");
    SetOption("Connection List", "  office ");
    c.Prepare();
    // Taken after Prepare, since the first case sets the handle there.
    const HRasConn before = DialUpConnection;
    EXPECT_EQ(Form->DialUp(), c.Result);
    if (!c.Dials) {
      // The stand-in would have written its arguments by the time the dial is up.
      TestInput::WaitUntil([] { return false; }, 200);
      EXPECT_FALSE(Dialled());
      EXPECT_EQ(DialUpConnection, before);
      continue;
    }
    EXPECT_NE(DialUpConnection, 0u);
    EXPECT_EQ(HangUpAction()->Hint(), "Disconnect Ctrl+U");
    EXPECT_EQ(HangUpAction()->ImageIndex(), 84);
    ASSERT_TRUE(TestInput::WaitUntil([&] { return Dialled(); }));
    // One argument a line. The 19 characters are 5 for "call", 7 for "office", both with their
    // line ends, and 7 of the third argument. The blanks around the option's "  office " are gone.
    EXPECT_EQ(StandIn.RunFile("arguments").substr(0, 19), "call\noffice\nupdetac");
  }
  // The handle outlives the test, and a later DialUp would refuse to dial while it is set.
  DialUpConnection = 0;
}

TEST_F(DialUpTest, TheNonDefaultConnectionDialsItsNumberWithTheOptionsCredentials) {
  SetCheck("Non-default connection", true);
  // An entry is chosen as well, to show that the non-default connection wins: the arguments must
  // hold no "call".
  SetOption("Connection List", "office");
  SetOption("Non-default connection Phone", " 5551234 ");
  SetOption("Non-default connection Name", " bob ");
  // The outer blanks are trimmed and the inner one is kept, as the options file shows below.
  SetOption("Non-default connection Password", " se cret ");
  SetOption("Non-default connection Domain", " corp ");
  StandIn.SetBehaviour("hang");
  for (bool pulse : {false, true}) {
    SCOPED_TRACE(pulse ? "pulse" : "tone");
    // Without this the second round would find the file of the first and stop waiting too early.
    fs::remove(StandIn.Folder / "run" / "options-mode");
    // DialUp refuses while a connection is held, so the tone dial has to end before the pulse dial
    // starts.
    Form->HangUp();
    SetCheck("Non-default connection Pulse", pulse);
    ASSERT_TRUE(Form->DialUp());
    ASSERT_TRUE(TestInput::WaitUntil([&] { return !StandIn.RunFile("options-mode").empty(); }));
    const std::string arguments = StandIn.RunFile("arguments");
    EXPECT_EQ(arguments.find("call\n"), std::string::npos) << arguments;
    // ATDP and ATDT are the modem commands for pulse and tone dialling.
    const std::string dialled = pulse ? "'ATDP5551234'" : "'ATDT5551234'";
    EXPECT_NE(arguments.find(dialled), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("\nuser\ncorp\\bob\n"), std::string::npos) << arguments;
    // Arguments of a process can be seen in process listings, so the password must not be among
    // them. It goes into an options file of mode 600, which its owner alone can read and write.
    EXPECT_EQ(arguments.find("se cret"), std::string::npos) << arguments;
    EXPECT_EQ(StandIn.RunFile("options"), "password \"se cret\"\n");
    EXPECT_EQ(StandIn.RunFile("options-mode"), "600\n");
  }
}

// What the window showed at one moment of a failed dial's handling.
struct TDialMoment {
  bool GuiThread;
  HRasConn Connection;
  std::string History;
  std::string StatusLine;
  std::string Hint;
};

TEST_F(DialUpTest, ADialThatFailsOnTheLineIsReportedHungUpAndShownOnTheGuiThread) {
  const std::string text = "The modem hung up.";
  std::vector<TDialMoment> logged, hintChanged;
  auto moment = [this] {
    return TDialMoment{TThread::IsGuiThread(), DialUpConnection, ErrorHistory(), StatusLine(),
                       HangUpAction()->Hint()};
  };
  // The clock given to the history doubles as a probe. It is asked for the time of an entry, and
  // so records what the window showed at the moment the failure was being logged.
  Form->FErrorHistory = std::make_shared<TErrorHistory>(
      LogFolder.string() + "/", ErrorHistoryOptionsOf(Form->InspectorOptions->Tree()), [&] {
        logged.push_back(moment());
        return Now();
      });
  // Fires on changes of the action, also on the one to "Disconnect" when the dial starts. That is
  // why the first moment with the "Connect" hint is searched for below.
  HangUpAction()->AddChangeListener(this, [&] { hintChanged.push_back(moment()); });
  StandIn.SetBehaviour("fail 16");
  SetOption("Connection List", "office");
  // The dial starts well and returns true; the failure comes later, from the line.
  ASSERT_TRUE(Form->DialUp());
  // The status line is the last step of the handling, so once it shows the text the history and
  // the hang-up are done.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return StatusLine() == "  " + text; }));
  // The listener writes to a local vector and must not outlive it.
  HangUpAction()->RemoveChangeListener(this);

  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(logged[0].GuiThread);
  // The connection is still held while the entry is written, which puts the history before the
  // hang-up.
  EXPECT_NE(logged[0].Connection, 0u);
  EXPECT_EQ(logged[0].StatusLine.find(text), std::string::npos);
  // The hang-up comes after the history and before the status line.
  const auto hungUp = std::find_if(hintChanged.begin(), hintChanged.end(),
                                   [](auto& m) { return m.Hint == "Connect Ctrl+U"; });
  ASSERT_NE(hungUp, hintChanged.end());
  EXPECT_TRUE(hungUp->GuiThread);
  // The handle is already cleared when the action changes, so whoever listens to the action sees
  // both in agreement.
  EXPECT_EQ(hungUp->Connection, 0u);
  EXPECT_NE(hungUp->History.find("  " + text + "\r\n"), std::string::npos) << hungUp->History;
  EXPECT_EQ(hungUp->StatusLine.find(text), std::string::npos);
  EXPECT_EQ(DialUpConnection, 0u);
  EXPECT_EQ(HangUpAction()->Hint(), "Connect Ctrl+U");
  EXPECT_EQ(HangUpAction()->ImageIndex(), 83);
}

TEST_F(DialUpTest, HangUpOfALinkThatWillNotEndGivesUpAfterThirtyOnePolls) {
  Connect("stubborn");
  // Comes after Connect, so that the polls counted are those of the hang-up.
  CountWaits();
  EXPECT_TRUE(Form->HangUp());
  // 31 polls of 100 ms, so a link that will not end holds the program up for about three seconds.
  EXPECT_EQ(Waits, 31);
  // The handle is given up and the action reset although the link is still there, as its ppp7.pid
  // shows.
  EXPECT_EQ(DialUpConnection, 0u);
  EXPECT_EQ(HangUpAction()->Hint(), "Connect Ctrl+U");
  EXPECT_TRUE(fs::exists(StandIn.Folder / "run" / "ppp7.pid"));
}

TEST_F(DialUpTest, HangUpEndsTheLinkAndWithoutOneOnlyUpdatesTheAction) {
  Connect();
  EXPECT_TRUE(Form->HangUp());
  EXPECT_EQ(DialUpConnection, 0u);
  EXPECT_FALSE(fs::exists(StandIn.Folder / "run" / "ppp7.pid"));
  EXPECT_FALSE(Form->IsDialUpConnected());

  // A hint the program does not use, to prove that HangUp refreshes the action even with nothing
  // to end.
  HangUpAction()->SetHint("stale");
  CountWaits();
  EXPECT_TRUE(Form->HangUp());
  EXPECT_EQ(Waits, 0);
  EXPECT_EQ(HangUpAction()->Hint(), "Connect Ctrl+U");
  EXPECT_EQ(HangUpAction()->ImageIndex(), 83);
}

TEST_F(DialUpTest, ErrorTextsAreTheServicesOrNameTheCode) {
  struct Case {
    std::uint32_t Error;
    bool ConnectionQuery;
    const char* Text;
  } cases[] = {
      {rasErrorEntryNotFound, false, "The phone-book entry does not exist."},
      {rasErrorDaemonExit + 16, true, "The modem hung up."},
      {999, false, "Error RAS  (999)."},
      {999, true, "Error RAS (999)."},
  };
  // For a code without a text of its own the flag chooses between two spellings: two blanks before
  // the number in general, one for a connection query.
  for (const Case& c : cases)
    EXPECT_EQ(TFormRozaz::RasErrorText(c.Error, c.ConnectionQuery), c.Text) << c.Error;
}

TEST_F(DialUpTest, LinksThatCannotBeReadCountAsUpSoNothingIsDialled) {
  // A run folder that does not exist makes the query for active links fail.
  Form->FRemoteAccess->RunFolder = (StandIn.Folder / "no-run").string();
  SetOption("Connection List", "office");
  // A failed query is taken as connected, so DialUp returns true and leaves the handle at 0.
  EXPECT_TRUE(Form->IsDialUpConnected());
  EXPECT_TRUE(Form->DialUp());
  const std::string text = "The active connections cannot be read.";
  EXPECT_NE(ErrorHistory().find("  " + text + "\r\n"), std::string::npos) << ErrorHistory();
  EXPECT_EQ(StatusLine(), "  " + text);
  EXPECT_EQ(DialUpConnection, 0u);
}

TEST_F(DialUpTest, AMissingEntryIsReportedAndNothingIsHeld) {
  SetOption("Connection List", "nowhere");
  // Unlike a failure on the line, a missing entry is known at once, so DialUp itself returns
  // false.
  EXPECT_FALSE(Form->DialUp());
  const std::string text = "The phone-book entry does not exist.";
  EXPECT_NE(ErrorHistory().find("  " + text + "\r\n"), std::string::npos) << ErrorHistory();
  EXPECT_EQ(StatusLine(), "  " + text);
  EXPECT_EQ(DialUpConnection, 0u);
  EXPECT_EQ(HangUpAction()->Hint(), "Connect Ctrl+U");
}

TEST_F(DialUpTest, TheLinkIsWaitedForAtMostThreeHundredAndOneTimes) {
  StandIn.SetBehaviour("hang");
  SetOption("Connection List", "office");
  CountWaits();
  Form->DialUpAndWait();
  // 301 polls of 100 ms are about thirty seconds.
  EXPECT_EQ(Waits, 301);
  // Giving up the wait does not hang up: the dial is kept and may still get through.
  EXPECT_NE(DialUpConnection, 0u);
}

TEST_F(DialUpTest, AnEMailWaitsForTheLinkThenSendsAndHangsUp) {
  const fs::path mailbox = LogFolder / "mailbox";
  fs::create_directories(mailbox);
  TPythonPeer server(kSmtpServer, {mailbox});
  SetOption("SMTP Server Server", "127.0.0.1");
  SetOption("SMTP Server Port", std::to_string(server.Port));
  SetCheck("Auto Dial-Up", true);
  SetCheck("Disconnect After Usage", true);
  SetOption("Connection List", "office");
  // The link never comes up, so the mail has to go out after the wait has run its full length.
  StandIn.SetBehaviour("hang");
  // The hang-up after the send polls through the same wait routine.
  int waitsBeforeTheMail = 0;
  // Adds 1 for a poll while the mailbox is empty and 0 afterwards, which leaves out the polls of
  // the hang-up that follows the mail.
  Form->OnSleepAndPump = [&](unsigned) { waitsBeforeTheMail += fs::is_empty(mailbox); };
  Form->SendEmail("cam@example.com", "cam@example.com", "ann@example.com", "Hi", "Body", false,
                  false);
  EXPECT_EQ(waitsBeforeTheMail, 301);
  EXPECT_TRUE(fs::exists(mailbox / "mail1" / "headers"));
  EXPECT_EQ(DialUpConnection, 0u);
}

TEST_F(DialUpTest, CallersHangUpAfterUsageWhenTheOptionSaysSo) {
  struct Case {
    const char* Name;
    std::function<void()> Run;
  } cases[] = {
      {"the upload cycle", [this] { Module->TimerFTPTimer(nullptr); }},
      {"the picture server switched off",
       [this] {
         SetCheck("Enable HTTP Server", false);
         Form->InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
       }},
      // Last: the exit leaves every cycle blocked.
      {"the exit", [this] { Form->ActionExitExecute(nullptr); }},
  };
  for (const Case& c : cases) {
    for (bool disconnect : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (disconnect ? ", disconnecting" : ", staying"));
      SetCheck("Disconnect After Usage", disconnect);
      // Each caller runs twice, each time on a fresh link that is fully up.
      Connect();
      c.Run();
      // The handle and the link file are checked together: with the option on both are gone, with
      // it off both remain.
      EXPECT_EQ(DialUpConnection == 0, disconnect);
      EXPECT_EQ(fs::exists(StandIn.Folder / "run" / "ppp7.pid"), !disconnect);
      // Ends the link that the "staying" round leaves, since the next Connect could not dial while
      // it is held.
      Form->HangUp();
    }
  }
}

TEST_F(DialUpTest, TheToolBarActionDialsWithoutAConnectionAndHangsUpWithOne) {
  Connect();
  Module->ActionHangUp->Execute();
  EXPECT_EQ(DialUpConnection, 0u);
  EXPECT_FALSE(fs::exists(StandIn.Folder / "run" / "ppp7.pid"));
  EXPECT_EQ(HangUpAction()->Hint(), "Connect Ctrl+U");

  // Removes the trace of the first dial, so that Dialled() below can come true through the second
  // one alone.
  fs::remove(StandIn.Folder / "run" / "arguments");
  StandIn.SetBehaviour("hang");
  Module->ActionHangUp->Execute();
  // The same action dials this time, because the first run left no connection held.
  EXPECT_NE(DialUpConnection, 0u);
  EXPECT_EQ(HangUpAction()->Hint(), "Disconnect Ctrl+U");
  EXPECT_TRUE(TestInput::WaitUntil([&] { return Dialled(); }));
}

}  // namespace
