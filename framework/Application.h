#pragma once
// The application object: title, main form, message loop, exception display and the
// process-wide hint state.

#include <functional>
#include <string>

#include "framework/Component.h"
#include "framework/ControlTypes.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"

class TDataModule;
class TForm;
class TScreen;

class TApplication : public TComponent {
  FW_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Brings up the windowing system; everything that shows or times something calls it too.
  void Initialize();

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // The full path of the program file.
  std::string ExeName() const;

  // The first form created through CreateForm; closing it ends the message loop.
  TForm* MainForm() const { return FMainForm; }
  // Creates a form (or a data module) owned by the application into Reference, then fires
  // its OnCreate. A data module never becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    FormCreated(Reference);
  }
  // Whether Run shows the main form.
  bool ShowMainForm = true;

  // Shows the main form and processes messages until Terminate. Meanwhile the end of the
  // desktop session reaches the main form as WM_ENDSESSION (internal/SessionEnd.h).
  void Run();
  // From now until the program ends, the end of the desktop session never ends the process
  // by the signal: one that comes before Run ends the loops of the start-up and reaches the
  // main form when Run is called, one that comes after the loop changes nothing.
  void CatchSessionEnd();
  // Processes the messages that are waiting, then returns.
  void ProcessMessages();
  // The same, except the user's input (keys, mouse, wheel, a window's close button): that
  // waits, in its order, until messages are processed the usual way. A long operation calls it to
  // keep timers and paints going without letting the user act on what it is working with.
  void ProcessMessagesExceptInput();
  // Of those, only the messages and calls the program posted to itself (queued calls, calls
  // handed over by other threads, repaint requests); what the windowing system, the timers and
  // the sockets have waiting stays for the next full pass. The user's input waits as above.
  // A fraction of a full pass's cost, for a long operation that runs one after every item and
  // a full pass every few milliseconds.
  void ProcessPostedMessagesExceptInput();
  // Ends the message loop.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The layout every form without a parent follows (ApplicationBiDi.cpp). It starts
  // right-to-left when the program was started with -reverse, the windowing system is laid
  // out right to left or the user's locale writes right to left. A change reaches every form
  // whose ParentBiDiMode is on, and Qt's own layout direction.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);

  void Minimize();
  void Restore();
  void BringToFront();

  // Reports the exception being handled (call it from a catch block): releases the mouse
  // capture, ignores EAbort, then OnException when assigned, else ShowException.
  void HandleException(TObject* Sender);
  // A message box captioned with the title, holding the exception's text.
  void ShowException(Exception* E);
  std::function<void(TObject* Sender, Exception* E)> OnException;

  // The long hint of the control under the mouse; OnHint fires on every change.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  std::function<void(TObject* Sender)> OnHint;
  bool ShowHint = true;
  int HintPause = 500;
  int HintShortPause = 50;
  int HintHidePause = 2500;
  // Tooltips (ApplicationHint.h): shown after HintPause over a control whose ShowHint is on,
  // after HintShortPause when moving from one shown hint to the next, hidden after
  // HintHidePause. CancelHint hides a shown hint and starts the pause again.
  void CancelHint();

  // Milliseconds within which a second press counts as a double click.
  int DoubleClickTime() const;
  // Time stamp, in milliseconds, of the input message being processed.
  unsigned MessageTime() const { return FMessageTime; }
  void SetMessageTime(unsigned Value) { FMessageTime = Value; }

  int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);

 private:
  friend class TCustomForm;
  void FormCreated(TForm* Form);
  void FormCreated(TDataModule* Module);
  void Report(TObject* Sender, Exception* E);

  std::string FTitle;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FSessionEndCaught = false;
  std::string FHint;
  unsigned FMessageTime = 0;
  mutable int FBiDiMode = -1;  // -1 until first asked: the platform decides then
};

extern TApplication* Application;
extern TScreen* Screen;

// Runs Call and hands any exception it raises to Application->HandleException, so that no
// exception leaves a handler reached from the windowing system's event dispatch.
template <class F>
void GuardedCall(TObject* Sender, F&& Call) noexcept {
  try {
    Call();
  } catch (...) {
    Application->HandleException(Sender);
  }
}
