#include "framework/internal/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Messages.h"

namespace {

// The signal handler only writes a byte into this pipe; the GUI thread reads it.
int SignalPipe[2] = {-1, -1};
struct sigaction PreviousAction;
std::unique_ptr<QSocketNotifier> Notifier;

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(SignalPipe[1], &byte, 1);
}

// Whether Application->Run's loop runs; a signal noticed before it was acted on only in part.
bool LoopRuns = false;
bool EndedBeforeLoop = false;

void EndSessionNow() {
  GuardedCall(Application, [] {
    if (TForm* form = Application->MainForm()) form->Perform(WM_ENDSESSION, 1, 0);
  });
  Application->Terminate();
}

void OnSignalNoticed() {
  char byte;
  while (::read(SignalPipe[0], &byte, 1) > 0) {
  }
  if (LoopRuns) {
    EndSessionNow();
    return;
  }
  // The start-up is on the stack, perhaps in a loop that waits for the user (the tray icon's
  // menu): every loop ends now, and the main form hears of the end once Run is reached.
  EndedBeforeLoop = true;
  Application->Terminate();
}

void WatchSignalPipe() {
  if (Notifier || SignalPipe[0] == -1 || !QCoreApplication::instance()) return;
  Notifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, [] { OnSignalNoticed(); });
}

}  // namespace

void CatchSessionEndSignal() {
  if (SignalPipe[0] == -1) {
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &PreviousAction);
  }
  WatchSignalPipe();
}

void InstallSessionEndHandler() {
  if (LoopRuns) return;
  Application->Initialize();
  CatchSessionEndSignal();
  if (SignalPipe[0] == -1) return;
  LoopRuns = true;
  if (!EndedBeforeLoop) return;
  EndedBeforeLoop = false;
  EndSessionNow();
}

void RemoveSessionEndHandler(bool KeepCatching) {
  Notifier.reset();
  LoopRuns = false;
  if (KeepCatching || SignalPipe[0] == -1) return;
  ::sigaction(SIGTERM, &PreviousAction, nullptr);
  ::close(SignalPipe[0]);
  ::close(SignalPipe[1]);
  SignalPipe[0] = SignalPipe[1] = -1;
}
