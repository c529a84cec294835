#pragma once
// The built program run as a user runs it, for end-to-end checks.
//
// TProgramRun gives the program a program folder of its own under the test's temporary
// folder (the built program hard-linked into it, or copied), with a settings file written
// from the test's (section, key, value) rows and the error history switched on in that
// folder. It starts the program headless, with its home, configuration and runtime folders
// inside the temporary folder so that nothing of the real user is touched, or on an X
// display of its own (TXDisplay) when the test presses keys. It waits only by polling a
// condition against a deadline; a wait that runs out fails the test with the error history.
// It stops the program with SIGTERM, the end of the desktop session, and expects exit code
// 0 within a bound. The program's standard output and error go to the test's log. Peers the
// test starts for the program listen on 127.0.0.1.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/IniFile.h"
#include "tests/XDisplay.h"

// One row of the settings file written before the start.
struct TSetting {
  std::string Section;  // "Options", "Image" or "Relay"
  std::string Key;
  std::string Value;
};

class TProgramRun {
 public:
  // A loaded machine starts the program slowly; a wait for what a user would see is bounded
  // by DefaultWait; the session's end must be over within StopBound. The bounds are generous:
  // each wait ends as soon as its outcome shows.
  static constexpr std::chrono::seconds StartBound{60};
  static constexpr std::chrono::seconds DefaultWait{60};
  static constexpr std::chrono::seconds StopBound{30};

  // Name makes the folders of concurrent runs distinct.
  explicit TProgramRun(const std::string& Name)
      : FRoot(std::filesystem::temp_directory_path() /
              ("vadoze-e2e-" + std::to_string(::getpid()) + "-" + Name)) {
    std::filesystem::remove_all(FRoot);
    std::filesystem::create_directories(Folder());
    for (const char* folder : {"home", "config", "runtime"}) {
      std::filesystem::create_directories(FRoot / folder);
      std::filesystem::permissions(FRoot / folder, std::filesystem::perms::owner_all);
    }
    // The program folder is the folder of /proc/self/exe: a symbolic link would point back
    // to the build folder.
    std::error_code linked;
    std::filesystem::create_hard_link(VADOZE_PROGRAM, Program(), linked);
    if (linked) std::filesystem::copy_file(VADOZE_PROGRAM, Program());
    // The viewer page the build puts beside the program.
    const auto page = std::filesystem::path(VADOZE_PROGRAM).parent_path() / "vzCam.htm";
    std::error_code noPage;
    std::filesystem::copy_file(page, Folder() / "vzCam.htm", noPage);
  }
  ~TProgramRun() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(FRoot, ignored);
  }
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  // The program folder.
  std::filesystem::path Folder() const { return FRoot / "VadOze"; }
  std::filesystem::path Program() const { return Folder() / "vadoze"; }
  // The home folder the program runs with: its own ~/.asoundrc and the like go there.
  std::filesystem::path Home() const { return FRoot / "home"; }
  pid_t Pid() const { return FPid; }
  // A memory figure of the running program from its status, in kilobytes: "VmRSS" for what it
  // holds now, "VmHWM" for the most it has held since it started; 0 when it is not running.
  int64_t StatusKilobytes(const std::string& Field) const {
    std::ifstream status("/proc/" + std::to_string(FPid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind(Field + ":", 0) == 0) return std::stoll(line.substr(Field.size() + 1));
    return 0;
  }
  // Runs the program on Display (kept by the caller) instead of headless.
  void SetDisplay(const TXDisplay* Display) { FDisplay = Display; }

  // Writes vz.ini with the project's own settings writer: the error history on, in the
  // program folder, then Rows (which may override that). Keys left out keep the defaults.
  void WriteSettings(const std::vector<TSetting>& Rows) const {
    TIniFile settings((Folder() / "vz.ini").string());
    settings.WriteString("Options", "Error history", "True");
    settings.WriteString("Options", "Log File", "vz.log");
    for (const TSetting& row : Rows) settings.WriteString(row.Section, row.Key, row.Value);
    settings.UpdateFile();
  }
  // Name is relative to the program folder.
  void WriteFile(const std::string& Name, const std::string& Text) const {
    std::ofstream(Folder() / Name, std::ios::binary) << Text;
  }
  // The file's bytes; empty when it does not exist.
  std::string ReadFile(const std::string& Name) const {
    std::ifstream in(Folder() / Name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The settings file's value of Key in Section; Missing when the file or the key is not there.
  std::string SettingsValue(const std::string& Section, const std::string& Key,
                            const std::string& Missing = "<missing>") const {
    return TIniFile((Folder() / "vz.ini").string()).ReadString(Section, Key, Missing);
  }
  // The error history, quoted by every failure of a run.
  std::string Output() const { return "error history:\n" + ReadFile("vz.log"); }

  // Starts the program from another folder than its own (it must find its files by its own
  // path) and returns once it catches SIGTERM, which it does from the start of its session (a
  // signal that comes before its message loop runs is acted on once the loop runs). Raises
  // when it ends or does not get there within StartBound.
  void Start() {
    const pid_t test = ::getpid();
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
      EndWithTheTest(test);
      RunProgram();
    }
    const auto deadline = std::chrono::steady_clock::now() + StartBound;
    while (!CatchesSigterm()) {
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        throw std::runtime_error("the program ended before its loop ran\n" + Output());
      }
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("the program did not start its loop\n" + Output());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Polls Done until it holds; past Bound the test fails with What and the error history.
  bool WaitFor(const std::string& What, const std::function<bool()>& Done,
               std::chrono::seconds Bound = DefaultWait) const {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (!Done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "waited " << Bound.count() << " s for " << What << "\n" << Output();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  bool WaitForFile(const std::string& Name, std::chrono::seconds Bound = DefaultWait) const {
    return WaitFor(
        "the file " + Name, [&] { return std::filesystem::exists(Folder() / Name); }, Bound);
  }

  // On the run's display: finds the program's window, puts the pointer on it, focuses it and
  // presses Keys (xdotool key names, "ctrl+i"), as a user at the keyboard would.
  bool PressKeys(const std::vector<std::string>& Keys) const {
    if (!FDisplay) return false;
    // By the process and the caption, both (xdotool takes either by default): the process alone
    // also answers the root window and a hint shown at the moment, which may be gone by the
    // time it is to take the focus.
    std::vector<std::string> command = {"search",
                                        "--sync",
                                        "--onlyvisible",
                                        "--all",
                                        "--pid",
                                        std::to_string(FPid),
                                        "--name",
                                        "^Quellor VadOze",
                                        "windowfocus",
                                        "--sync",
                                        "%1",
                                        "mousemove",
                                        "--window",
                                        "%1",
                                        "100",
                                        "100"};
    // The keys in a command of their own, so that they go through the server's keyboard to
    // whatever has the focus, as a person's do. Chained after the search they would go to the
    // window found, and once a key hides that window the rest (the releases among them) would
    // reach nothing: the server would keep Alt held, and the window manager would take every
    // later click on the notification area for an Alt+click.
    std::vector<std::string> keys = {"key"};
    keys.insert(keys.end(), Keys.begin(), Keys.end());
    return FDisplay->XDoTool(command) && FDisplay->XDoTool(keys);
  }

  // Sends SIGTERM and waits for the program to end; returns its wait status. Past StopBound
  // it is killed and the test fails.
  int Stop() {
    ::kill(FPid, SIGTERM);
    const int status = WaitForEnd(StopBound);
    if (status == -1)
      ADD_FAILURE() << "the program did not end within " << StopBound.count() << " s of SIGTERM\n"
                    << Output();
    return status;
  }
  // Waits for the program to end by itself (after an exit the test gave it); returns its wait
  // status, or -1 when it has not ended within Bound (it is then killed).
  int WaitForEnd(std::chrono::milliseconds Bound) { return WaitForChildEnd(FPid, Bound); }
  // Stop, expecting exit code 0 (the session's end writes the settings file).
  void StopCleanly() {
    const int status = Stop();
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "wait status " << status << "\n"
        << Output();
  }

 private:
  [[noreturn]] void RunProgram() const {
    // Not the folder of the program: it must find its files by its own path.
    if (::chdir(FRoot.c_str()) != 0) ::_exit(126);
    ::setenv("HOME", (FRoot / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (FRoot / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (FRoot / "runtime").c_str(), 1);
    if (FDisplay) {
      ::setenv("DISPLAY", FDisplay->Name().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
      ::unsetenv("DISPLAY");
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string program = Program().string();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // The "SigCgt" mask of /proc/<pid>/status has the bit of SIGTERM set.
  bool CatchesSigterm() const {
    std::ifstream status("/proc/" + std::to_string(FPid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (SIGTERM - 1)) & 1;
    }
    return false;
  }

  std::filesystem::path FRoot;
  const TXDisplay* FDisplay = nullptr;
  pid_t FPid = -1;
};
