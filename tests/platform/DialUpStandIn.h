#pragma once
// A phone book, a run folder and a stand-in for the dial-up daemon in a folder of a test's own,
// for the tests of the remote-access service and of the program's dial-up.
//
// The stand-in is run as the daemon is ("call <entry> updetach ..." or "connect <chat> ...").
// It keeps its arguments, and a copy and the mode of the options file it was given, in the run
// folder, then does what the test told it with SetBehaviour:
//   "connect [delay]"   waits delay seconds, connects on ppp7 and leaves a link daemon behind
//                       that ends the link on SIGTERM;
//   "stubborn [delay]"  the same, but the link daemon ignores SIGTERM;
//   "hang"              hangs in the dial with the line connected;
//   "fail <status>"     fails the dial with that exit status.
// Told nothing, it acts by entry: "good" connects, "slow" hangs, any other fails like a busy
// line (exit status 8).

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/RemoteAccess.h"

inline constexpr const char* kDialDaemonStandIn = R"(#!/bin/sh
run="$(dirname "$0")/run"
printf '%s\n' "$@" > "$run/arguments"
while [ $# -gt 0 ]; do
  case $1 in
    call) entry=$2; shift ;;
    file) cat "$2" > "$run/options"; stat -c %a "$2" > "$run/options-mode" ;;
  esac
  shift
done
behaviour=$(cat "$run/behaviour" 2>/dev/null)
if [ -z "$behaviour" ]; then
  case $entry in
    good) behaviour=connect ;;
    slow) behaviour=hang ;;
    *) behaviour="fail 8" ;;
  esac
fi
set -- $behaviour
case $1 in
  connect|stubborn)
    sleep "${2:-0}"
    echo "Serial connection established."
    echo "Using interface ppp7"
    if [ "$1" = connect ]; then
      sh -c 'trap "rm -f $0; exit 0" TERM; echo $$ > $0.new; mv $0.new $0
             while :; do sleep 0.05; done' "$run/ppp7.pid" </dev/null >/dev/null 2>&1 &
    else
      sh -c 'trap "" TERM; echo $$ > $0.new; mv $0.new $0
             while :; do sleep 0.05; done' "$run/ppp7.pid" </dev/null >/dev/null 2>&1 &
    fi
    while [ ! -f "$run/ppp7.pid" ]; do sleep 0.01; done
    exit 0 ;;
  hang)
    echo "Serial connection established."
    sleep 30 ;;
  *)
    echo "Connect script failed"
    exit "${2:-8}" ;;
esac
)";

class TDialUpStandIn {
 public:
  // Name makes the folders of tests that run at the same time distinct.
  explicit TDialUpStandIn(const std::string& Name)
      : Folder(std::filesystem::temp_directory_path() /
               ("vadoze-dialup-" + std::to_string(::getpid()) + "-" + Name)) {
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder / "peers");
    std::filesystem::create_directories(Folder / "run");
    std::ofstream(Folder / "fake-pppd") << kDialDaemonStandIn;
    std::filesystem::permissions(Folder / "fake-pppd", std::filesystem::perms::owner_all);
  }
  // Ends a link daemon left behind, whether it heeds SIGTERM or not.
  ~TDialUpStandIn() {
    pid_t daemon = 0;
    if (std::ifstream(Folder / "run" / "ppp7.pid") >> daemon && daemon > 0) kill(daemon, SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  TDialUpStandIn(const TDialUpStandIn&) = delete;
  TDialUpStandIn& operator=(const TDialUpStandIn&) = delete;

  void PointAt(TRemoteAccess& Service) const {
    Service.PeersFolder = Folder / "peers";
    Service.RunFolder = Folder / "run";
    Service.DaemonProgram = Folder / "fake-pppd";
  }
  void AddPeer(const std::string& Name, const std::string& Text = "") const {
    std::ofstream(Folder / "peers" / Name) << Text;
  }
  void SetBehaviour(const std::string& Words) const {
    std::ofstream(Folder / "run" / "behaviour") << Words << "\n";
  }
  // A file the stand-in wrote into the run folder ("arguments", "options", "options-mode");
  // empty when it wrote none.
  std::string RunFile(const std::string& Name) const {
    std::ifstream in(Folder / "run" / Name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path Folder;
};
