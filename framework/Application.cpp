#include "framework/Application.h"

#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <filesystem>

#include "framework/ApplicationHint.h"
#include "framework/Form.h"
#include "framework/Thread.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/InputHold.h"
#include "framework/internal/QtApplication.h"
#include "framework/internal/SessionEnd.h"

// Made once and never freed: forms and timers may outlive main's scope.
TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

// The windowing system may already be up (fonts and the clipboard bring it up on their
// own); the application's hooks are installed into it all the same, once.
void TApplication::Initialize() {
  static QPointer<QCoreApplication> hooked;
  if (hooked && hooked == QCoreApplication::instance()) return;
  EnsureQtApplication();
  InstallApplicationHooks();
  hooked = QCoreApplication::instance();
}

std::string TApplication::ExeName() const {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

void TApplication::FormCreated(TForm* Form) {
  if (!FMainForm) FMainForm = Form;
  Form->DoCreate();
}

void TApplication::Run() {
  Initialize();
  // A session that ended during the start-up ends the program here, before the form shows.
  InstallSessionEndHandler();
  if (!FTerminated) {
    if (FMainForm && ShowMainForm) FMainForm->Show();
    QApplication::exec();
  }
  RemoveSessionEndHandler(FSessionEndCaught);
  // What was let go while a loop inside the loop ran waits for the loops to end: it goes now,
  // while what it may still know of is there. The forms and data modules go with the loop, as
  // at the end of the program.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  FMainForm = nullptr;
}

void TApplication::CatchSessionEnd() {
  FSessionEndCaught = true;
  CatchSessionEndSignal();
}

void TApplication::ProcessMessages() {
  Initialize();
  ProcessEventsOnce(false);
  CheckSynchronize();
}

void TApplication::ProcessMessagesExceptInput() {
  Initialize();
  ProcessEventsHoldingInput(true, nullptr);
  CheckSynchronize();
}

void TApplication::ProcessPostedMessagesExceptInput() {
  Initialize();
  SendPostedEventsHoldingInput(true);
  CheckSynchronize();
}

void TApplication::Terminate() {
  FTerminated = true;
  // Not quit(): that first asks every window to close, and a main form that hides on a
  // close (as the program's does once its exit path has run) would cancel the end.
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void TApplication::Minimize() {
  if (FMainForm) FMainForm->SetWindowState(wsMinimized);
}

// The main form comes back as it was before the minimise: maximised stays maximised.
void TApplication::Restore() {
  if (!FMainForm || FMainForm->WindowState() != wsMinimized) return;
  FMainForm->SetWindowState(RestoresMaximized(FMainForm->Window()) ? wsMaximized : wsNormal);
}

void TApplication::BringToFront() {
  if (FMainForm) FMainForm->BringToFront();
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr error = std::current_exception();
  if (!error) return;
  try {
    if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
    try {
      std::rethrow_exception(error);
    } catch (EAbort&) {
      return;
    } catch (Exception& e) {
      Report(Sender, &e);
    } catch (std::exception& e) {
      Exception wrapped(e.what());
      Report(Sender, &wrapped);
    } catch (...) {
      Exception wrapped("Unknown exception");
      Report(Sender, &wrapped);
    }
  } catch (...) {
    // The report itself failed; nothing is left to tell it to.
  }
}

void TApplication::Report(TObject* Sender, Exception* E) {
  if (OnException)
    OnException(Sender, E);
  else
    ShowException(E);
}

void TApplication::ShowException(Exception* E) {
  MessageBox(E->Message, FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  if (OnHint) OnHint(this);
}

void TApplication::CancelHint() { CancelApplicationHint(); }

int TApplication::DoubleClickTime() const {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return app->styleHints()->mouseDoubleClickInterval();
  return 500;
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  return ::MessageBox(Text, Caption, Flags);
}
