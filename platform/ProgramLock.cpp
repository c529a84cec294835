#include "platform/ProgramLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "framework/Application.h"

namespace {

constexpr const char* kLockFileName = "vz.lock";
// A later start asks with this signal; the holder's handler only writes a byte into a pipe
// that the GUI thread watches.
constexpr int kShowSignal = SIGUSR1;

int RequestPipe[2] = {-1, -1};
struct sigaction PreviousAction;
std::unique_ptr<QSocketNotifier> RequestNotifier;
std::function<void()> ShowRequested;
bool RequestPending = false;

void OnShowSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(RequestPipe[1], &byte, 1);
}

void RunShowRequests() {
  char byte;
  while (::read(RequestPipe[0], &byte, 1) > 0) {
  }
  if (!ShowRequested) {
    RequestPending = true;
    return;
  }
  GuardedCall(Application, [] { ShowRequested(); });
}

void ListenForShowRequests() {
  if (RequestNotifier || ::pipe2(RequestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  RequestNotifier = std::make_unique<QSocketNotifier>(RequestPipe[0], QSocketNotifier::Read);
  QObject::connect(RequestNotifier.get(), &QSocketNotifier::activated, [] { RunShowRequests(); });
  struct sigaction action {};
  action.sa_handler = OnShowSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(kShowSignal, &action, &PreviousAction);
}

void StopListening() {
  if (!RequestNotifier) return;
  ::sigaction(kShowSignal, &PreviousAction, nullptr);
  RequestNotifier.reset();
  ::close(RequestPipe[0]);
  ::close(RequestPipe[1]);
  RequestPipe[0] = RequestPipe[1] = -1;
  ShowRequested = nullptr;
  RequestPending = false;
}

// The process number the holder wrote; 0 while there is none.
pid_t HolderOf(const std::string& FileName) {
  const int file = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[32] = {};
  const ssize_t size = ::read(file, text, sizeof text - 1);
  ::close(file);
  return size > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

// Without its number in the file, this copy runs on but later starts cannot reach it.
bool WriteNumber(int File, pid_t Pid) {
  const std::string text = std::to_string(Pid);
  return ::ftruncate(File, 0) == 0 &&
         ::pwrite(File, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

TProgramLock::TProgramLock(const std::string& Folder) : FFileName(Folder + kLockFileName) {
  FFile = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (FFile < 0) return;
  if (::flock(FFile, LOCK_EX | LOCK_NB) != 0) {
    FRefused = errno == EWOULDBLOCK;
    ::close(FFile);
    FFile = -1;
    return;
  }
  FHeld = true;
  // Listening first: a later start signals only once it has read the number.
  ListenForShowRequests();
  WriteNumber(FFile, ::getpid());
}

TProgramLock::~TProgramLock() {
  if (!FHeld) return;
  StopListening();
  // Emptied before it is let go: a later start never signals a number that is gone.
  if (::ftruncate(FFile, 0) != 0) {
    // A number left behind names a process that is gone: a later start's signal fails.
  }
  ::close(FFile);
}

bool TProgramLock::AskHolderToShow() const {
  // The holder writes its number just after taking the lock; give a start that is just
  // under way a moment to do so.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  pid_t holder = HolderOf(FFileName);
  while (holder == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holder = HolderOf(FFileName);
  }
  return holder > 0 && holder != ::getpid() && ::kill(holder, kShowSignal) == 0;
}

void TProgramLock::SetOnShowRequest(std::function<void()> OnShow) {
  ShowRequested = std::move(OnShow);
  if (RequestPending && ShowRequested) {
    RequestPending = false;
    GuardedCall(Application, [] { ShowRequested(); });
  }
}
