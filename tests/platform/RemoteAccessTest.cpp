#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/RemoteAccess.h"
#include "tests/platform/DialUpStandIn.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct TNote {
  HRasConn Conn;
  TRasConnState State;
  std::uint32_t Error, ExtendedError;
  std::thread::id Thread;
};

// Collects the notifications of a dial.
class TNotes {
 public:
  // The notifier holds a bare pointer to this object, which must therefore outlive the dials that
  // use it.
  TRasDialNotifier Notifier() {
    return [this](HRasConn Conn, TRasConnState State, std::uint32_t Error, std::uint32_t Extended) {
      std::lock_guard lock(FLock);
      FNotes.push_back({Conn, State, Error, Extended, std::this_thread::get_id()});
      FChanged.notify_all();
    };
  }
  // The notes once one of them has one of States (the time limit only guards against a hung
  // test).
  std::vector<TNote> WaitFor(std::initializer_list<TRasConnState> States) {
    // The condition is tested before the first wait, so a note that came earlier ends it at once.
    // After the time limit the notes so far are returned, and the caller's own checks then fail.
    // The result is a copy made under the lock, since further notes may still arrive.
    std::unique_lock lock(FLock);
    FChanged.wait_for(lock, 20s, [&] {
      for (const TNote& note : FNotes)
        if (std::find(States.begin(), States.end(), note.State) != States.end()) return true;
      return false;
    });
    return FNotes;
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TNote> FNotes;
};

std::vector<TRasConnState> States(const std::vector<TNote>& Notes) {
  std::vector<TRasConnState> states;
  for (const TNote& note : Notes) states.push_back(note.State);
  return states;
}

class RemoteAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* entry : {"good", "busy", "slow"}) AddPeer(entry);
    Service = std::make_unique<TRemoteAccess>();
    StandIn.PointAt(*Service);
  }
  // Notes is declared after Service and would be destroyed before it. Dropping the service here
  // keeps the notes alive for as long as the service exists.
  void TearDown() override { Service.reset(); }
  void AddPeer(const std::string& Name, const std::string& Text = "") {
    StandIn.AddPeer(Name, Text);
  }
  // Dials Entry and answers the notes up to its final state.
  std::vector<TNote> DialAndWait(const std::string& Entry, HRasConn& Conn,
                                 const std::string& Password = "") {
    TRasDialParams params;
    params.EntryName = Entry;
    params.Password = Password;
    // EXPECT is used because the ASSERT macros return without a value and only compile in void
    // functions.
    EXPECT_EQ(Service->Dial(params, Notes.Notifier(), Conn), 0u);
    EXPECT_NE(Conn, 0u);
    return Notes.WaitFor({rcsConnected, rcsDisconnected});
  }
  // Polls the status until the service no longer knows the connection.
  std::uint32_t StatusAfterHangUp(HRasConn Conn) {
    TRasConnStatus status;
    std::uint32_t error = 0;
    // Up to a minute: the stand-in daemon is a process of its own, slow on a loaded machine.
    for (int poll = 0; poll < 3000 && error == 0; ++poll) {
      // An answer of 0 means that the connection is still known. After 3000 polls of 20 ms, 60
      // seconds, the result is still 0, which fails the callers' comparison with
      // rasErrorInvalidHandle.
      error = Service->GetConnectStatus(Conn, status);
      if (error == 0) std::this_thread::sleep_for(20ms);
    }
    return error;
  }

  // StandIn has to be declared before Folder, whose initialiser reads from it.
  TDialUpStandIn StandIn{testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path Folder = StandIn.Folder;
  std::unique_ptr<TRemoteAccess> Service;
  TNotes Notes;
};

TEST_F(RemoteAccessTest, PhoneBookListsThePeerFilesByName) {
  AddPeer("Alpha");
  AddPeer(".hidden");
  AddPeer("good~");
  // A folder among the peer files is no entry, and neither are names starting with a dot or ending
  // in a tilde.
  fs::create_directories(Folder / "peers" / "folder");
  std::vector<std::string> entries;
  ASSERT_EQ(Service->EnumEntries(entries, 20), 0u);
  EXPECT_EQ(entries, (std::vector<std::string>{"Alpha", "busy", "good", "slow"}));
}

TEST_F(RemoteAccessTest, PhoneBookLargerThanTheRoomIsAnError) {
  std::vector<std::string> entries{"kept"};
  // The three entries of the fixture do not fit into a room of 2. The caller's list is then left
  // untouched, whereas a successful call replaces it, as the next test shows.
  EXPECT_EQ(Service->EnumEntries(entries, 2), rasErrorBufferTooSmall);
  EXPECT_EQ(entries, std::vector<std::string>{"kept"});
}

TEST_F(RemoteAccessTest, MissingPeersFolderIsAnEmptyPhoneBook) {
  Service->PeersFolder = Folder / "nowhere";
  std::vector<std::string> entries{"old"};
  EXPECT_EQ(Service->EnumEntries(entries, 20), 0u);
  EXPECT_TRUE(entries.empty());
}

TEST_F(RemoteAccessTest, EntryParametersCarryTheUserOfThePeerFile) {
  AddPeer("office", "# the office line\nnoauth\nuser \"alice\"\nconnect /bin/true\n");
  TRasDialParams params;
  // The peer file gives no password, so the old one must be cleared and not carried into the next
  // dial.
  params.Password = "stale";
  ASSERT_EQ(Service->GetEntryDialParams("office", params), 0u);
  EXPECT_EQ(params.EntryName, "office");
  EXPECT_EQ(params.UserName, "alice");
  EXPECT_EQ(params.Password, "");
  EXPECT_EQ(Service->GetEntryDialParams("nobody", params), rasErrorEntryNotFound);
}

TEST_F(RemoteAccessTest, DialArgumentsForTheDaemon) {
  const std::string chat = "/usr/sbin/chat -v ABORT BUSY ABORT 'NO CARRIER' '' ";
  // Params holds entry, phone number, callback number, user, password and domain, in that order.
  // An entry is dialled with "call", and a bare number through a chat command. A password never
  // appears among the arguments; only the options file is named. In the last case the quote inside
  // the number becomes '\'', which closes the quoted text, adds a quote and opens it again, so a
  // shell still sees one word and no second command.
  struct Case {
    TRasDialParams Params;
    std::string OptionsFile;
    std::vector<std::string> Expected;
  } cases[] = {
      {{"good", "", "", "", "", ""}, "", {"call", "good", "updetach"}},
      {{"good", "", "", "bob", "pw", ""},
       "/tmp/opts",
       {"call", "good", "updetach", "user", "bob", "file", "/tmp/opts"}},
      {{"", "T0123", "555", "bob", "", "corp"},
       "",
       {"connect", chat + "'ATDT0123' CONNECT ''", "updetach", "user", "corp\\bob", "callback",
        "555"}},
      {{"", "P1'; rm x", "", "", "", ""},
       "",
       {"connect", chat + "'ATDP1'\\''; rm x' CONNECT ''", "updetach"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Service->DialArguments(c.Params, c.OptionsFile), c.Expected)
        << c.Params.EntryName << c.Params.PhoneNumber;
}

TEST_F(RemoteAccessTest, DialReportsItsStatesOnItsOwnThreadAndIsActive) {
  HRasConn conn = 0;
  std::vector<TNote> notes = DialAndWait("good", conn);
  EXPECT_EQ(States(notes), (std::vector<TRasConnState>{rcsOpenPort, rcsConnectDevice,
                                                       rcsDeviceConnected, rcsConnected}));
  for (const TNote& note : notes) {
    EXPECT_EQ(note.Conn, conn);
    EXPECT_EQ(note.Error, 0u);
    // The notifier runs on a thread other than the caller's, so whatever it touches needs a lock,
    // as in TNotes.
    EXPECT_NE(note.Thread, std::this_thread::get_id());
  }
  std::vector<TRasConn> conns;
  ASSERT_EQ(Service->EnumConnections(conns, 20), 0u);
  ASSERT_EQ(conns.size(), 1u);
  EXPECT_EQ(conns[0].Handle, conn);
  EXPECT_EQ(conns[0].EntryName, "good");
  EXPECT_EQ(conns[0].DeviceName, "ppp7");
  TRasConnStatus status;
  ASSERT_EQ(Service->GetConnectStatus(conn, status), 0u);
  EXPECT_EQ(status.State, rcsConnected);
  EXPECT_EQ(status.DeviceName, "ppp7");
}

TEST_F(RemoteAccessTest, HangUpEndsTheLink) {
  HRasConn conn = 0;
  ASSERT_EQ(DialAndWait("good", conn).back().State, rcsConnected);
  EXPECT_EQ(Service->HangUp(conn), 0u);
  // HangUp may return before the link is gone, so the status is polled until the handle is
  // unknown. Only then are the pid file and the list of connections checked.
  EXPECT_EQ(StatusAfterHangUp(conn), rasErrorInvalidHandle);
  EXPECT_FALSE(fs::exists(Folder / "run" / "ppp7.pid"));
  std::vector<TRasConn> conns;
  ASSERT_EQ(Service->EnumConnections(conns, 20), 0u);
  EXPECT_TRUE(conns.empty());
  EXPECT_EQ(Service->HangUp(conn), rasErrorInvalidHandle);
}

TEST_F(RemoteAccessTest, FailedDialReportsTheDaemonsError) {
  HRasConn conn = 0;
  std::vector<TNote> notes = DialAndWait("busy", conn);
  ASSERT_EQ(notes.back().State, rcsDisconnected);
  // The error is rasErrorDaemonExit with 8 added, and ErrorString finds the text for that sum. The
  // failed connection keeps this error and stays known until it is hung up.
  EXPECT_EQ(notes.back().Error, rasErrorDaemonExit + 8);
  std::optional<std::string> text = TRemoteAccess::ErrorString(notes.back().Error);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("line is busy"), std::string::npos) << *text;
  TRasConnStatus status;
  ASSERT_EQ(Service->GetConnectStatus(conn, status), 0u);
  EXPECT_EQ(status.State, rcsDisconnected);
  EXPECT_EQ(status.Error, rasErrorDaemonExit + 8);
  // Hanging up a failed dial lets the connection go at once.
  EXPECT_EQ(Service->HangUp(conn), 0u);
  EXPECT_EQ(Service->GetConnectStatus(conn, status), rasErrorInvalidHandle);
}

TEST_F(RemoteAccessTest, HangUpWhileDiallingBreaksTheDialOffWithoutAnError) {
  HRasConn conn = 0;
  TRasDialParams params;
  params.EntryName = "slow";
  ASSERT_EQ(Service->Dial(params, Notes.Notifier(), conn), 0u);
  // Waiting for this state makes sure that the hang-up falls into a dial already under way.
  Notes.WaitFor({rcsDeviceConnected});
  EXPECT_EQ(Service->HangUp(conn), 0u);
  std::vector<TNote> notes = Notes.WaitFor({rcsDisconnected});
  ASSERT_EQ(notes.back().State, rcsDisconnected);
  // Error 0 tells a dial broken off by the caller from one that failed.
  EXPECT_EQ(notes.back().Error, 0u);
  EXPECT_EQ(StatusAfterHangUp(conn), rasErrorInvalidHandle);
}

TEST_F(RemoteAccessTest, DiallingAMissingEntryFailsAtOnce) {
  // The second name leads to an existing peer file by way of its parent folder, and is still
  // refused: an entry has to be a plain, visible name.
  for (const char* entry : {"nobody", "../peers/good", ".hidden"}) {
    // The handle starts at 99 to show that a refused dial sets it to 0.
    HRasConn conn = 99;
    TRasDialParams params;
    params.EntryName = entry;
    EXPECT_EQ(Service->Dial(params, Notes.Notifier(), conn), rasErrorEntryNotFound) << entry;
    EXPECT_EQ(conn, 0u);
  }
  EXPECT_EQ(TRemoteAccess::ErrorString(rasErrorEntryNotFound),
            "The phone-book entry does not exist.");
  EXPECT_FALSE(TRemoteAccess::ErrorString(rasErrorDaemonExit + 99));
  EXPECT_FALSE(TRemoteAccess::ErrorString(rasErrorDaemonExit));
}

TEST_F(RemoteAccessTest, MissingDaemonProgramFailsTheDial) {
  // Dial itself still succeeds, as DialAndWait checks. The failure arrives as a notification, with
  // the system's error number in ExtendedError.
  Service->DaemonProgram = Folder / "no-daemon";
  HRasConn conn = 0;
  std::vector<TNote> notes = DialAndWait("good", conn);
  EXPECT_EQ(notes.back().State, rcsDisconnected);
  EXPECT_EQ(notes.back().Error, rasErrorCannotStartDial);
  EXPECT_EQ(notes.back().ExtendedError, static_cast<std::uint32_t>(ENOENT));
}

TEST_F(RemoteAccessTest, PasswordTravelsInAPrivateFileOnly) {
  HRasConn conn = 0;
  // The quote and the backslash each need a backslash before them in the options file, so se"cr\et
  // is written as "se\"cr\\et".
  const std::string password = "se\"cr\\et";
  ASSERT_EQ(DialAndWait("good", conn, password).back().State, rcsConnected);
  std::string arguments = StandIn.RunFile("arguments");
  EXPECT_EQ(arguments.find(password), std::string::npos) << arguments;
  EXPECT_EQ(StandIn.RunFile("options"), "password \"se\\\"cr\\\\et\"\n");
  EXPECT_EQ(StandIn.RunFile("options-mode"), "600\n");
  // The recorded arguments stand one to a line with the options file last. Skipping the 5
  // characters of "file" and its line end leaves the path, and pop_back removes the final line
  // end.
  std::string optionsFile = arguments.substr(arguments.find("file\n") + 5);
  optionsFile.pop_back();
  // The options file is gone once the link is up.
  EXPECT_FALSE(fs::exists(optionsFile)) << optionsFile;
}

TEST_F(RemoteAccessTest, ConnectionsOfOtherProgramsCountWhileTheirDaemonLives) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Reaping the child matters: until then its process number would still exist, and ppp4 could
  // pass for a live link.
  waitpid(gone, nullptr, 0);
  std::ofstream(Folder / "run" / "ppp3.pid") << ::getpid() << "\n";
  std::ofstream(Folder / "run" / "ppp4.pid") << gone << "\n";
  // This file names a live process too, but "pppoe" is not an interface name like ppp3, so it is
  // not counted.
  std::ofstream(Folder / "run" / "pppoe.pid") << ::getpid() << "\n";
  std::vector<TRasConn> conns;
  ASSERT_EQ(Service->EnumConnections(conns, 20), 0u);
  ASSERT_EQ(conns.size(), 1u);
  EXPECT_EQ(conns[0].DeviceName, "ppp3");
  // A link that this service did not dial is listed with handle 0.
  EXPECT_EQ(conns[0].Handle, 0u);
  EXPECT_EQ(Service->EnumConnections(conns, 0), rasErrorBufferTooSmall);
}

}  // namespace
