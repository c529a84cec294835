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

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A stand-in for the daemon, run as "call <entry> updetach ...". It keeps its arguments and
// a copy of the options file it was given in the run folder, then acts by entry: "good"
// connects on ppp7 and leaves a daemon behind that ends the link on SIGTERM, "slow" hangs
// in the dial, any other entry fails like a busy line.
constexpr const char* kFakeDaemon = R"(#!/bin/sh
run="$(dirname "$0")/run"
printf '%s\n' "$@" > "$run/arguments"
while [ $# -gt 0 ]; do
  case $1 in
    call) entry=$2; shift ;;
    file) cat "$2" > "$run/options"; stat -c %a "$2" > "$run/options-mode" ;;
  esac
  shift
done
case $entry in
  good)
    echo "Serial connection established."
    echo "Using interface ppp7"
    sh -c 'trap "rm -f $0; exit 0" TERM; echo $$ > $0.new; mv $0.new $0
           while :; do sleep 0.05; done' "$run/ppp7.pid" </dev/null >/dev/null 2>&1 &
    while [ ! -f "$run/ppp7.pid" ]; do sleep 0.01; done
    exit 0 ;;
  slow)
    echo "Serial connection established."
    sleep 30 ;;
  *)
    echo "Connect script failed"
    exit 8 ;;
esac
)";

struct TNote {
  HRasConn Conn;
  TRasConnState State;
  std::uint32_t Error, ExtendedError;
  std::thread::id Thread;
};

// Collects the notifications of a dial.
class TNotes {
 public:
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

std::string FileText(const fs::path& File) {
  std::ifstream in(File);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RemoteAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-dialup-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder / "peers");
    fs::create_directories(Folder / "run");
    std::ofstream(Folder / "fake-pppd") << kFakeDaemon;
    fs::permissions(Folder / "fake-pppd", fs::perms::owner_all);
    for (const char* entry : {"good", "busy", "slow"}) AddPeer(entry);
    Service = std::make_unique<TRemoteAccess>();
    Service->PeersFolder = Folder / "peers";
    Service->RunFolder = Folder / "run";
    Service->DaemonProgram = Folder / "fake-pppd";
  }
  void TearDown() override {
    Service.reset();
    pid_t daemon = 0;
    if (std::ifstream(Folder / "run" / "ppp7.pid") >> daemon) kill(daemon, SIGKILL);
    fs::remove_all(Folder);
  }
  void AddPeer(const std::string& Name, const std::string& Text = "") {
    std::ofstream(Folder / "peers" / Name) << Text;
  }
  // Dials Entry and answers the notes up to its final state.
  std::vector<TNote> DialAndWait(const std::string& Entry, HRasConn& Conn,
                                 const std::string& Password = "") {
    TRasDialParams params;
    params.EntryName = Entry;
    params.Password = Password;
    EXPECT_EQ(Service->Dial(params, Notes.Notifier(), Conn), 0u);
    EXPECT_NE(Conn, 0u);
    return Notes.WaitFor({rcsConnected, rcsDisconnected});
  }
  // Polls the status until the service no longer knows the connection.
  std::uint32_t StatusAfterHangUp(HRasConn Conn) {
    TRasConnStatus status;
    std::uint32_t error = 0;
    for (int poll = 0; poll < 200 && error == 0; ++poll) {
      error = Service->GetConnectStatus(Conn, status);
      if (error == 0) std::this_thread::sleep_for(20ms);
    }
    return error;
  }

  fs::path Folder;
  std::unique_ptr<TRemoteAccess> Service;
  TNotes Notes;
};

TEST_F(RemoteAccessTest, PhoneBookListsThePeerFilesByName) {
  AddPeer("Alpha");
  AddPeer(".hidden");
  AddPeer("good~");
  fs::create_directories(Folder / "peers" / "folder");
  std::vector<std::string> entries;
  ASSERT_EQ(Service->EnumEntries(entries, 20), 0u);
  EXPECT_EQ(entries, (std::vector<std::string>{"Alpha", "busy", "good", "slow"}));
}

TEST_F(RemoteAccessTest, PhoneBookLargerThanTheRoomIsAnError) {
  std::vector<std::string> entries{"kept"};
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
  params.Password = "stale";
  ASSERT_EQ(Service->GetEntryDialParams("office", params), 0u);
  EXPECT_EQ(params.EntryName, "office");
  EXPECT_EQ(params.UserName, "alice");
  EXPECT_EQ(params.Password, "");
  EXPECT_EQ(Service->GetEntryDialParams("nobody", params), rasErrorEntryNotFound);
}

TEST_F(RemoteAccessTest, DialArgumentsForTheDaemon) {
  const std::string chat = "/usr/sbin/chat -v ABORT BUSY ABORT 'NO CARRIER' '' ";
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
  Notes.WaitFor({rcsDeviceConnected});
  EXPECT_EQ(Service->HangUp(conn), 0u);
  std::vector<TNote> notes = Notes.WaitFor({rcsDisconnected});
  ASSERT_EQ(notes.back().State, rcsDisconnected);
  EXPECT_EQ(notes.back().Error, 0u);
  EXPECT_EQ(StatusAfterHangUp(conn), rasErrorInvalidHandle);
}

TEST_F(RemoteAccessTest, DiallingAMissingEntryFailsAtOnce) {
  for (const char* entry : {"nobody", "../peers/good", ".hidden"}) {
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
  Service->DaemonProgram = Folder / "no-daemon";
  HRasConn conn = 0;
  std::vector<TNote> notes = DialAndWait("good", conn);
  EXPECT_EQ(notes.back().State, rcsDisconnected);
  EXPECT_EQ(notes.back().Error, rasErrorCannotStartDial);
  EXPECT_EQ(notes.back().ExtendedError, static_cast<std::uint32_t>(ENOENT));
}

TEST_F(RemoteAccessTest, PasswordTravelsInAPrivateFileOnly) {
  HRasConn conn = 0;
  const std::string password = "se\"cr\\et";
  ASSERT_EQ(DialAndWait("good", conn, password).back().State, rcsConnected);
  std::string arguments = FileText(Folder / "run" / "arguments");
  EXPECT_EQ(arguments.find(password), std::string::npos) << arguments;
  EXPECT_EQ(FileText(Folder / "run" / "options"), "password \"se\\\"cr\\\\et\"\n");
  EXPECT_EQ(FileText(Folder / "run" / "options-mode"), "600\n");
  std::string optionsFile = arguments.substr(arguments.find("file\n") + 5);
  optionsFile.pop_back();
  EXPECT_FALSE(fs::exists(optionsFile)) << optionsFile;
}

TEST_F(RemoteAccessTest, ConnectionsOfOtherProgramsCountWhileTheirDaemonLives) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::ofstream(Folder / "run" / "ppp3.pid") << ::getpid() << "\n";
  std::ofstream(Folder / "run" / "ppp4.pid") << gone << "\n";
  std::ofstream(Folder / "run" / "pppoe.pid") << ::getpid() << "\n";
  std::vector<TRasConn> conns;
  ASSERT_EQ(Service->EnumConnections(conns, 20), 0u);
  ASSERT_EQ(conns.size(), 1u);
  EXPECT_EQ(conns[0].DeviceName, "ppp3");
  EXPECT_EQ(conns[0].Handle, 0u);
  EXPECT_EQ(Service->EnumConnections(conns, 0), rasErrorBufferTooSmall);
}

}  // namespace
