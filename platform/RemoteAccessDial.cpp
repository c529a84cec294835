// The dialling thread: runs the daemon until the link is up or the dial has failed, and
// reports the states it passes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/RemoteAccess.h"

// Takes one dial from start to finish. RunDial starts the daemon with its output on a pipe,
// WatchDialler turns the lines it prints into states until the process has been reaped, and
// FinishDial turns the wait status into the final state and error. The link's state, error, device
// and process ids are written under FLock, and the notifier is called after the lock is released.
extern char** environ;

namespace {

// The daemon's message once the modem has connected, and the one naming the link's interface.
constexpr std::string_view kLineConnected = "Serial connection established.";
// The trailing space belongs to the prefix, so that what follows it is the bare interface name.
constexpr std::string_view kUsingInterface = "Using interface ";

// The daemon's exit status for a dial ended by a signal.
constexpr int kInterruptedStatus = 5;

// Starts Program in a process group of its own, its output going to Output; 0 with the
// system's error number in Error on failure.
pid_t Spawn(const std::string& Program, const std::vector<std::string>& Arguments, int Output,
            int& Error) {
  // The pointers borrow the buffers of Program and Arguments, which outlive the call; the list
  // must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(Program.c_str())};
  for (const std::string& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Copies made by dup2 lose the close-on-exec flag, so outputs 1 and 2 survive in the daemon
  // while the pipe's own descriptors close there.
  posix_spawn_file_actions_adddup2(&actions, Output, 1);
  posix_spawn_file_actions_adddup2(&actions, Output, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid the id of its group, which is what lets RunDial signal the group
  // with kill(-dialler).
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno, and pid cannot be relied on
  // after a failure.
  Error = posix_spawn(&pid, Program.c_str(), &actions, &attributes, argv.data(), environ);
  if (Error) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads what Fd holds now and hands over each complete line; false at the end of the output.
template <typename OnLine>
bool ReadLines(int Fd, std::string& Pending, OnLine&& Handle) {
  char buffer[512];
  for (;;) {
    ssize_t count = read(Fd, buffer, sizeof buffer);
    if (count == 0) return false;
    // EAGAIN means the pipe is empty for now, so there may be more later; any error but these two
    // counts as the end of the output.
    if (count < 0) return errno == EAGAIN || errno == EINTR;
    Pending.append(buffer, static_cast<size_t>(count));
    // One read may hold several lines or part of one: "ab\r\ncd" hands over "ab" and keeps "cd" in
    // Pending for the next read.
    for (size_t end; (end = Pending.find('\n')) != std::string::npos;) {
      std::string line = Pending.substr(0, end);
      Pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Handle(line);
    }
  }
}

}  // namespace

// The notifier runs outside FLock, so a slow one does not block other users of the lock.
void TRemoteAccess::Report(TLink& Link, TRasConnState State, const TRasDialNotifier& Notify) {
  {
    std::lock_guard lock(FLock);
    Link.State = State;
  }
  if (Notify) Notify(Link.Handle, State, 0, 0);
}

void TRemoteAccess::RunDial(TLink& Link, const std::vector<std::string>& Arguments,
                            const std::string& OptionsFile, const TRasDialNotifier& Notifier) {
  Report(Link, rcsOpenPort, Notifier);
  int output[2] = {-1, -1};
  int spawnError = pipe2(output, O_CLOEXEC) == 0 ? 0 : errno;
  pid_t dialler = spawnError ? 0 : Spawn(DaemonProgram, Arguments, output[1], spawnError);
  // The parent's copy of the write end must go, or the read end would never see the end of the
  // output.
  if (output[1] >= 0) close(output[1]);
  if (!dialler) {
    if (output[0] >= 0) close(output[0]);
    if (!OptionsFile.empty()) unlink(OptionsFile.c_str());
    {
      std::lock_guard lock(FLock);
      Link.Error = rasErrorCannotStartDial;
      Link.State = rcsDisconnected;
      Link.DialDone = true;
    }
    if (Notifier) Notifier(Link.Handle, rcsDisconnected, rasErrorCannotStartDial, spawnError);
    return;
  }
  {
    // If HangingUp was set before Dialler was stored, there was no pid to signal yet, so the
    // signal is sent here; storing and checking under one lock leaves no gap between them.
    std::lock_guard lock(FLock);
    Link.Dialler = dialler;
    if (Link.HangingUp) kill(-dialler, SIGTERM);
  }
  Report(Link, rcsConnectDevice, Notifier);
  int status = WatchDialler(Link, dialler, output[0], Notifier);
  close(output[0]);
  // The dialler has been reaped by now, so the file was there for as long as that process could
  // read it.
  if (!OptionsFile.empty()) unlink(OptionsFile.c_str());
  FinishDial(Link, status, Notifier);
}

// Ends in one of two ways: the output closes and a blocking wait collects the status, or the
// dialler exits while another process still holds the pipe open, which the non-blocking wait
// notices.
int TRemoteAccess::WatchDialler(TLink& Link, pid_t Dialler, int Output,
                                const TRasDialNotifier& Notify) {
  // ReadLines reads until the pipe is empty; with a blocking descriptor that last read would stall
  // the loop.
  fcntl(Output, F_SETFL, fcntl(Output, F_GETFL) | O_NONBLOCK);
  std::string pending;
  bool lineConnected = false;
  auto handle = [&](const std::string& line) {
    if (line == kLineConnected && !lineConnected) {
      lineConnected = true;
      Report(Link, rcsDeviceConnected, Notify);
    } else if (line.starts_with(kUsingInterface)) {
      // "Using interface ppp0" gives "ppp0"; a name with a slash is passed over and Device stays
      // as it was.
      std::string device = line.substr(kUsingInterface.size());
      std::lock_guard lock(FLock);
      if (device.find('/') == std::string::npos) Link.Device = device;
    }
  };
  int status = 0;
  for (bool open = true;;) {
    pollfd ready{Output, POLLIN, 0};
    // The 50 ms limit bounds how late an exit is noticed when nothing is printed.
    if (open && poll(&ready, 1, 50) > 0) open = ReadLines(Output, pending, handle);
    if (!open) {
      waitpid(Dialler, &status, 0);
      break;
    }
    if (waitpid(Dialler, &status, WNOHANG) == Dialler) {
      // Collects lines written between the last read and the exit; FinishDial needs the interface
      // name if it is among them.
      ReadLines(Output, pending, handle);
      break;
    }
  }
  return status;
}

void TRemoteAccess::FinishDial(TLink& Link, int WaitStatus, const TRasDialNotifier& Notify) {
  int exitStatus = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : kInterruptedStatus;
  TRasConnState state = rcsDisconnected;
  std::uint32_t error = 0;
  {
    std::lock_guard lock(FLock);
    // The pid has been reaped and the system may give it to another process, so it must not be
    // signalled any more.
    Link.Dialler = 0;
    if (exitStatus == 0) {
      // Status 0 alone does not make a link: without a reported interface, or a live daemon for
      // it, the dial ends with rasErrorNoLink. If a hang-up is under way, the daemon found is
      // ended and the state stays disconnected without an error.
      Link.Daemon = Link.Device.empty() ? 0 : LiveDaemon(Link.Device);
      if (!Link.Daemon)
        error = rasErrorNoLink;
      else if (Link.HangingUp)
        kill(Link.Daemon, SIGTERM);
      else
        state = rcsConnected;
    } else if (!Link.HangingUp) {
      // Status 8 becomes rasErrorDaemonExit + 8, which ErrorString turns back into its text.
      // During a hang-up a failing status is expected and leaves the error at 0.
      error = rasErrorDaemonExit + static_cast<std::uint32_t>(exitStatus);
    }
    Link.State = state;
    Link.Error = error;
    Link.DialDone = true;
  }
  if (Notify) Notify(Link.Handle, state, error, 0);
}
