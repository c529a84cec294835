#include "framework/internal/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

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

void EndSession() {
  char byte;
  while (::read(SignalPipe[0], &byte, 1) > 0) {
  }
  GuardedCall(Application, [] {
    if (TForm* form = Application->MainForm()) form->Perform(WM_ENDSESSION, 1, 0);
  });
  Application->Terminate();
}

}  // namespace

void CatchSessionEndSignal() {
  if (SignalPipe[0] != -1) return;
  if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &PreviousAction);
}

void InstallSessionEndHandler() {
  if (Notifier) return;
  Application->Initialize();
  CatchSessionEndSignal();
  if (SignalPipe[0] == -1) return;
  Notifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, [] { EndSession(); });
}

void RemoveSessionEndHandler(bool KeepCatching) {
  Notifier.reset();
  if (KeepCatching || SignalPipe[0] == -1) return;
  ::sigaction(SIGTERM, &PreviousAction, nullptr);
  ::close(SignalPipe[0]);
  ::close(SignalPipe[1]);
  SignalPipe[0] = SignalPipe[1] = -1;
}
