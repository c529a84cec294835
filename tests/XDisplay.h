#pragma once
// A virtual X display of a test's own (Xvfb), worked with xdotool and read back from the
// screen, and the tie that ends a child the test forked together with the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Called in a child the test forked, Test being the test's own pid from before the fork: the
// child is killed when the test ends. A test killed at its time limit would otherwise leave the
// program running, holding the test's output open, and the test runner would wait for it.
inline void EndWithTheTest(pid_t Test) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != Test) ::_exit(126);
}

// Waits for the child Pid, which the test started, to end by itself: its wait status, or -1
// when it has not within Bound (it is then killed). Either way Pid is -1 after.
inline int WaitForChildEnd(pid_t& Pid, std::chrono::milliseconds Bound) {
  const auto deadline = std::chrono::steady_clock::now() + Bound;
  int status = 0;
  while (::waitpid(Pid, &status, WNOHANG) != Pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Pid = -1;
  return status;
}

// A virtual X display for one test: Xvfb on the first free display number, which it reports
// itself, so that concurrent tests never share one. Stopped when the object goes.
class TXDisplay {
 public:
  TXDisplay() {
    int report[2];
    if (::pipe(report) != 0) throw std::runtime_error("pipe failed");
    const pid_t test = ::getpid();
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
      EndWithTheTest(test);
      ::close(report[0]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(report[1]);
      // No reset when the last client leaves: a client connecting meanwhile (the window
      // manager or the program, while a probe of the test disconnects) would be refused.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(report[1]);
    FName = ":" + ReadLine(report[0]);
    ::close(report[0]);
    if (FName == ":") {
      Stop();
      throw std::runtime_error("Xvfb did not report a display");
    }
  }
  ~TXDisplay() { Stop(); }
  TXDisplay(const TXDisplay&) = delete;
  TXDisplay& operator=(const TXDisplay&) = delete;

  // ":<number>", the value of DISPLAY.
  const std::string& Name() const { return FName; }

  // Runs xdotool on this display with Arguments; answers whether it succeeded within a bound
  // (a window that never appears would keep "search --sync" waiting).
  bool XDoTool(const std::vector<std::string>& Arguments) const {
    std::vector<std::string> command = {"timeout", "30", "xdotool"};
    command.insert(command.end(), Arguments.begin(), Arguments.end());
    return Run(command) == 0;
  }

  // Counts the pixels of exactly Red, Green, Blue (0 to 255) that the screen shows now; -1
  // when the screen cannot be read. The screen is read whole, as it is: xwd's reading of the
  // root window leaves black a window of the program that lies wholly over another one.
  int CountPixels(int Red, int Green, int Blue) const {
    const std::string shot =
        Capture("ffmpeg -v error -f x11grab -i " + FName + " -frames:v 1 -c:v ppm -f image2pipe -");
    // "P6", width, height and the largest sample, each followed by one blank, then the samples
    // red, green, blue of one or (past 255) two bytes each.
    std::istringstream header(shot);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    if (magic != "P6" || maximum <= 0) return -1;
    const std::size_t size = maximum > 255 ? 2 : 1;
    auto sample = [&](std::size_t At) {
      const unsigned value = size == 1 ? static_cast<unsigned char>(shot[At])
                                       : static_cast<unsigned char>(shot[At]) << 8 |
                                             static_cast<unsigned char>(shot[At + 1]);
      return static_cast<int>(value * 255 / maximum);
    };
    int count = 0;
    for (std::size_t at = static_cast<std::size_t>(header.tellg()) + 1;
         at + 3 * size <= shot.size(); at += 3 * size)
      count += sample(at) == Red && sample(at + size) == Green && sample(at + 2 * size) == Blue;
    return count;
  }

 private:
  static std::string ReadLine(int Fd) {
    std::string line;
    pollfd wait{Fd, POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 30000) > 0 && ::read(Fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  int Run(const std::vector<std::string>& Command) const {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      ::setenv("DISPLAY", FName.c_str(), 1);
      std::vector<char*> argv;
      for (const std::string& word : Command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Capture(const std::string& Command) {
    std::string out;
    if (FILE* pipe = ::popen((Command + " 2>/dev/null").c_str(), "r")) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
      ::pclose(pipe);
    }
    return out;
  }
  void Stop() {
    if (FPid <= 0) return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
  }

  std::string FName;
  pid_t FPid = -1;
};
