#pragma once
// The built program run as a user runs it: copied into a program folder of its own (where it
// keeps its settings file and error history), started headless, and stopped with SIGTERM, the
// end of the desktop session. Files can be put into the folder before the start and read
// after the stop.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/IniFile.h"

class TProgramRun {
 public:
  // Bounds of the waits: a loaded machine (or a sanitizer build) starts slowly.
  static constexpr std::chrono::seconds StartBound{60};
  static constexpr std::chrono::seconds StopBound{60};

  // Name makes the folders of concurrent runs distinct.
  explicit TProgramRun(const std::string& Name)
      : FRoot(std::filesystem::temp_directory_path() /
              ("vadoze-e2e-" + std::to_string(::getpid()) + "-" + Name)) {
    std::filesystem::remove_all(FRoot);
    std::filesystem::create_directories(Folder());
    std::filesystem::copy_file(VADOZE_PROGRAM, Program());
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

  std::filesystem::path Folder() const { return FRoot / "VadOze"; }
  std::filesystem::path Program() const { return Folder() / "vadoze"; }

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
  // What the program wrote to its standard output and error.
  std::string Output() const {
    std::ifstream in(FRoot / "output.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Starts the program from its folder and returns once it catches SIGTERM, i.e. once its
  // message loop runs. Raises when it ends or does not get there within StartBound.
  void Start() {
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) RunProgram();
    const auto deadline = std::chrono::steady_clock::now() + StartBound;
    while (!CatchesSigterm()) {
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        throw std::runtime_error("the program ended before its loop ran:\n" + Output());
      }
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("the program did not start its loop:\n" + Output());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Sends SIGTERM and waits for the program to end; returns its wait status. Raises when it
  // does not end within StopBound (it is then killed).
  int Stop() {
    ::kill(FPid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + StopBound;
    int status = 0;
    while (::waitpid(FPid, &status, WNOHANG) != FPid) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
        throw std::runtime_error("the program did not end after SIGTERM:\n" + Output());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FPid = -1;
    return status;
  }

 private:
  [[noreturn]] void RunProgram() const {
    const int output = ::open((FRoot / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    // Not the folder of the program: it must find its files by its own path.
    if (::chdir(FRoot.c_str()) != 0) ::_exit(126);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
  pid_t FPid = -1;
};
