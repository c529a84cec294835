// TInputHoldScope and ProcessEventsHoldingInput: an event filter and a posted-key interceptor
// catch the user's input while a scope lives or a round of the event loop runs, and post it
// again when it is over.

#include "framework/internal/InputHold.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/internal/KeyInput.h"

int ModalWindowsShown() {
  int shown = 0;
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->isModal() || window->windowType() == Qt::Popup)) ++shown;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Modal() && Screen->Forms(i)->Visible()) ++shown;
  return shown;
}

namespace {

// Besides the keys: the mouse, the wheel, and the user asking the window manager to close a
// window (which frees a form that closes with caFree).
bool IsOtherInput(QEvent::Type Type) {
  switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Close: return true;
    default: return false;
  }
}

}  // namespace

class TInputHold : public QObject {
 public:
  TInputHold(bool AllInput, TKeyDownTaker TakeKeyDown, int ModalLevel)
      : FAllInput(AllInput), FTakeKeyDown(std::move(TakeKeyDown)), FModalLevel(ModalLevel) {}

  bool TakePosted(TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam) {
    if (InNestedModal()) return false;
    if (Msg == WM_KEYDOWN && FTakeKeyDown && FTakeKeyDown(static_cast<uint16_t>(WParam)))
      return true;
    THeldInput input;
    input.Target = std::make_unique<TWinControlWatch>(Target);
    input.Msg = Msg;
    input.WParam = WParam;
    input.LParam = LParam;
    FHeld.push_back(std::move(input));
    return true;
  }

  void PutBack() {
    for (THeldInput& input : FHeld) {
      if (input.Event && input.Receiver)
        QCoreApplication::postEvent(input.Receiver, input.Event.release());
      else if (input.Target && input.Target->Control())
        PostMessage(input.Target->Control(), input.Msg, input.WParam, input.LParam);
    }
    FHeld.clear();
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const QEvent::Type type = Event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!key && !(FAllInput && IsOtherInput(type))) return false;
    if (InNestedModal()) return false;
    if (type == QEvent::KeyPress && FTakeKeyDown &&
        FTakeKeyDown(VirtualKeyOf(static_cast<QKeyEvent*>(Event))))
      return true;
    THeldInput input;
    input.Receiver = Watched;
    input.Event.reset(Event->clone());
    FHeld.push_back(std::move(input));
    return true;
  }

 private:
  // Input held back: an event of the windowing system, or a posted key message. Kept inside
  // the class: a field of a type in the file's unnamed namespace warns in a unity build.
  struct THeldInput {
    QPointer<QObject> Receiver;
    std::unique_ptr<QEvent> Event;
    std::unique_ptr<TWinControlWatch> Target;
    unsigned Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
  };

  bool InNestedModal() const { return ModalWindowsShown() != FModalLevel; }

  bool FAllInput;
  TKeyDownTaker FTakeKeyDown;
  int FModalLevel;
  std::vector<THeldInput> FHeld;
};

namespace {

// The holds that live, in the order they began. Holds do not nest strictly (a modal form's
// ends when its loop does, a round's when the round does), so none keeps another's place.
std::vector<TInputHold*> LiveHolds;

}  // namespace

TInputHoldScope::TInputHoldScope(bool AllInput, TKeyDownTaker TakeKeyDown, int ModalLevel)
    : FHold(std::make_unique<TInputHold>(AllInput, std::move(TakeKeyDown), ModalLevel)) {
  LiveHolds.push_back(FHold.get());
  QCoreApplication::instance()->installEventFilter(FHold.get());
}

TInputHoldScope::~TInputHoldScope() {
  QCoreApplication::instance()->removeEventFilter(FHold.get());
  std::erase(LiveHolds, FHold.get());
  FHold->PutBack();
}

// As Qt asks the event filters, the latest first.
bool HoldPostedKey(TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam) {
  for (auto hold = LiveHolds.rbegin(); hold != LiveHolds.rend(); ++hold)
    if ((*hold)->TakePosted(Target, Msg, WParam, LParam)) return true;
  return false;
}

namespace {

// Runs Round with the user's input held back, and puts it back afterwards.
template <class TRound>
void RunRoundHoldingInput(bool AllInput, const TKeyDownTaker& TakeKeyDown, TRound&& Round) {
  if (!QCoreApplication::instance()) return;
  TInputHoldScope hold(AllInput, TakeKeyDown);
  Round();
}

}  // namespace

void ProcessEventsHoldingInput(bool AllInput, const TKeyDownTaker& TakeKeyDown) {
  // Not Qt's ExcludeUserInputEvents: on X the input it leaves out waits until some later
  // event of the X server comes, which may be long after the round. The filter holds it
  // instead, and posts it again at once.
  RunRoundHoldingInput(AllInput, TakeKeyDown,
                       [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

void SendPostedEventsHoldingInput(bool AllInput) {
  const TKeyDownTaker none;
  RunRoundHoldingInput(AllInput, none, [] { QCoreApplication::sendPostedEvents(); });
}
