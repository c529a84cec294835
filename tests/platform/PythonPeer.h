#pragma once
// A server peer for the network tests: a Python script run by the system's interpreter (where
// the distribution's server modules live), which prints its listening port as its first line
// once it accepts connections. The peer is stopped (and reaped) when the object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

class TPythonPeer {
 public:
  TPythonPeer(const std::string& Script, const std::vector<std::string>& Arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> words = {"/usr/bin/python3", "-u", "-c", Script};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    FPid = fork();
    if (FPid == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      close(pipeEnds[0]);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    FOutput = pipeEnds[0];
    try {
      // The interpreter's start can take many seconds on a loaded machine; one that fails
      // closes its output, which ends the wait at once.
      Port = std::stoi(ReadLine(std::chrono::seconds(60)));
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~TPythonPeer() { Stop(); }
  TPythonPeer(const TPythonPeer&) = delete;
  TPythonPeer& operator=(const TPythonPeer&) = delete;

  // Kill stops the server at once (its connections are closed by the system); Pause freezes it
  // with its connections open, Resume lets it go on.
  void Kill() {
    Signal(SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
  }
  void Pause() { Signal(SIGSTOP); }
  void Resume() { Signal(SIGCONT); }

  int Port = 0;

 private:
  void Stop() {
    Signal(SIGCONT);
    Signal(SIGTERM);
    if (FPid > 0) waitpid(FPid, nullptr, 0);
    FPid = -1;
    if (FOutput >= 0) close(FOutput);
    FOutput = -1;
  }

  void Signal(int Number) {
    if (FPid > 0) kill(FPid, Number);
  }

  std::string ReadLine(std::chrono::milliseconds Limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + Limit;
    std::string line;
    char c = 0;
    pollfd wait{FOutput, POLLIN, 0};
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) != 1) break;
      if (read(FOutput, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    if (line.empty()) throw std::runtime_error("the test server did not start");
    return line;
  }

  pid_t FPid = -1;
  int FOutput = -1;
};
