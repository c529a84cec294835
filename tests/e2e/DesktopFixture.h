#pragma once
// What a desktop adds to the bare display of TXDisplay: programs that run beside the tested
// one (a window manager, a notification-area host) and the sizes of the windows a program
// shows there.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ProgramRun.h"

// A program started on the display, with its output dropped; ended when the object goes.
class TDisplayClient {
 public:
  TDisplayClient(const TXDisplay& Display, const std::vector<std::string>& Command) {
    const pid_t test = ::getpid();
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
      EndWithTheTest(test);
      ::setenv("DISPLAY", Display.Name().c_str(), 1);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      std::vector<char*> argv;
      for (const std::string& word : Command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~TDisplayClient() {
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
  }
  TDisplayClient(const TDisplayClient&) = delete;
  TDisplayClient& operator=(const TDisplayClient&) = delete;

 private:
  pid_t FPid = -1;
};

// What Command (words for the shell) prints on Display; empty when it fails.
inline std::string DisplayOutput(const TXDisplay& Display, const std::string& Command) {
  const std::string command =
      "DISPLAY=" + Display.Name() + " timeout 30 " + Command + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// What xdotool with Arguments (words for the shell) prints on Display; empty when it fails.
inline std::string XDoToolOutput(const TXDisplay& Display, const std::string& Arguments) {
  return DisplayOutput(Display, "xdotool " + Arguments);
}

// The window manager has taken the display once it acts on a request (here: to have one
// desktop); announcing its desktops it may still be taking over, and a window or dock mapped
// then may stay unmapped for good.
inline bool WindowManagerReady(const TXDisplay& Display) {
  if (XDoToolOutput(Display, "get_num_desktops").empty()) return false;
  XDoToolOutput(Display, "set_num_desktops 1");
  return XDoToolOutput(Display, "get_num_desktops") == "1\n";
}

struct TWindowSize {
  int Width = 0;
  int Height = 0;
};

// The sizes of the windows of the class ClassName (WM_CLASS's second word) that are shown on
// Display now.
inline std::vector<TWindowSize> ShownWindows(const TXDisplay& Display,
                                             const std::string& ClassName) {
  const std::string out = XDoToolOutput(
      Display, "search --onlyvisible --class '" + ClassName + "' getwindowgeometry %@");
  // "  Geometry: <width>x<height>" for each window.
  std::vector<TWindowSize> sizes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    TWindowSize size;
    if (std::sscanf(line.c_str(), " Geometry: %dx%d", &size.Width, &size.Height) == 2)
      sizes.push_back(size);
  }
  return sizes;
}

// A shown window as the window manager frames it: where its frame and its inside lie, the
// size of its inside, and whether it is maximised.
struct TFramedWindow {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int ClientLeft = 0, ClientTop = 0;
  bool Maximised = false;
};

// The shown windows xdotool's search with Search (words for the shell) finds.
inline std::vector<TFramedWindow> FramedWindowsFound(const TXDisplay& Display,
                                                     const std::string& Search) {
  std::vector<TFramedWindow> windows;
  std::istringstream ids(XDoToolOutput(Display, "search --onlyvisible " + Search));
  for (std::string id; std::getline(ids, id);) {
    TFramedWindow window;
    int clientLeft = 0, clientTop = 0;
    std::istringstream info(DisplayOutput(Display, "xwininfo -id " + id));
    for (std::string line; std::getline(info, line);) {
      std::sscanf(line.c_str(), " Absolute upper-left X: %d", &clientLeft);
      std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &clientTop);
      std::sscanf(line.c_str(), " Width: %d", &window.Width);
      std::sscanf(line.c_str(), " Height: %d", &window.Height);
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = <left>, <right>, <top>, <bottom>"
    const std::string state =
        DisplayOutput(Display, "xprop -id " + id + " _NET_FRAME_EXTENTS _NET_WM_STATE");
    const std::string extents = "_NET_FRAME_EXTENTS(CARDINAL) = ";
    int frameLeft = 0, frameRight = 0, frameTop = 0;
    if (const auto at = state.find(extents); at != std::string::npos)
      std::sscanf(state.c_str() + at + extents.size(), "%d, %d, %d", &frameLeft, &frameRight,
                  &frameTop);
    window.ClientLeft = clientLeft;
    window.ClientTop = clientTop;
    window.Left = clientLeft - frameLeft;
    window.Top = clientTop - frameTop;
    window.Maximised = state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
                       state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    windows.push_back(window);
  }
  return windows;
}

// The shown windows whose caption starts with Caption (a pattern of xdotool's --name).
inline std::vector<TFramedWindow> FramedWindows(const TXDisplay& Display,
                                                const std::string& Caption) {
  return FramedWindowsFound(Display, "--name '" + Caption + "'");
}

// How many windows of the program are shown: its main window and any box it opened.
inline int ShownProgramWindows(const TXDisplay& Display) {
  return static_cast<int>(ShownWindows(Display, "vadoze").size());
}

// The notification-area icon: a shown window of the program no larger than the tray's row.
inline bool ShowsTrayIcon(const TXDisplay& Display) {
  for (const TWindowSize& window : ShownWindows(Display, "vadoze"))
    if (window.Width <= 24 && window.Height <= 24) return true;
  return false;
}

// A window of the program as large as TXDisplay's screen (1280 x 1024): the full-screen view
// or the screen saver.
inline bool CoversTheScreen(const TXDisplay& Display) {
  for (const TWindowSize& window : ShownWindows(Display, "vadoze"))
    if (window.Width == 1280 && window.Height == 1024) return true;
  return false;
}

// A notification-area host started while the machine is very busy has been seen never to map
// its window; one that has not shown after a while is started again.
inline std::unique_ptr<TDisplayClient> StartTrayHost(const TXDisplay& Display) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto host = std::make_unique<TDisplayClient>(
        Display, std::vector<std::string>{"trayer", "--edge", "bottom", "--align", "right",
                                          "--widthtype", "request", "--height", "24"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!ShownWindows(Display, "trayer").empty()) return host;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return nullptr;
}

// Clicks Count times at (X, Y) of the program's main window, found by its caption.
inline bool ClickMainWindow(const TXDisplay& Display, int X, int Y, int Count = 1) {
  return Display.XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Quellor VadOze",
                          "mousemove", "--window", "%1", std::to_string(X), std::to_string(Y),
                          "click", "--repeat", std::to_string(Count), "--delay", "80", "1"});
}
