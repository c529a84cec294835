// pollEscapePressed: one round of the event loop that takes an Esc press and holds back every
// other key, so that keys typed during a long operation are not lost.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/internal/KeyInput.h"

namespace {

// The modal windows shown: Qt's (message boxes) and the framework's modal forms.
std::pair<QWidget*, int> ModalState() {
  int forms = 0;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Modal() && Screen->Forms(i)->Visible()) ++forms;
  return {QApplication::activeModalWidget(), forms};
}

// A key held back during the poll: an event of the windowing system, or a posted key message.
struct THeldKey {
  QPointer<QObject> Receiver;
  std::unique_ptr<QEvent> Event;
  std::unique_ptr<TWinControlWatch> Target;
  unsigned Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
};

class TEscapePoll : public QObject {
 public:
  bool EscapePressed = false;
  std::vector<THeldKey> Held;
  // A modal window that an event opens during the poll gets its keys at once: they are typed
  // for it, not for the operation polling.
  std::pair<QWidget*, int> Modal = ModalState();

  bool InNestedModal() const { return ModalState() != Modal; }

  bool TakePosted(TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam) {
    if (InNestedModal()) return false;
    if (Msg == WM_KEYDOWN && WParam == VK_ESCAPE) {
      EscapePressed = true;
      return true;
    }
    THeldKey key;
    key.Target = std::make_unique<TWinControlWatch>(Target);
    key.Msg = Msg;
    key.WParam = WParam;
    key.LParam = LParam;
    Held.push_back(std::move(key));
    return true;
  }

  void PutBack() {
    for (THeldKey& key : Held) {
      if (key.Event && key.Receiver)
        QCoreApplication::postEvent(key.Receiver, key.Event.release());
      else if (key.Target && key.Target->Control())
        PostMessage(key.Target->Control(), key.Msg, key.WParam, key.LParam);
    }
    Held.clear();
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) return false;
    if (InNestedModal()) return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    if (Event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
      EscapePressed = true;
      return true;
    }
    THeldKey held;
    held.Receiver = Watched;
    held.Event.reset(key->clone());
    Held.push_back(std::move(held));
    return true;
  }
};

bool Polling = false;

}  // namespace

bool pollEscapePressed() {
  if (Polling || !QCoreApplication::instance()) return false;
  Polling = true;
  TEscapePoll poll;
  SetPostedKeyInterceptor(
      [&poll](TWinControl* Target, unsigned Msg, intptr_t WParam, intptr_t LParam) {
        return poll.TakePosted(Target, Msg, WParam, LParam);
      });
  QCoreApplication::instance()->installEventFilter(&poll);
  struct TRestore {
    TEscapePoll& Poll;
    ~TRestore() {
      QCoreApplication::instance()->removeEventFilter(&Poll);
      SetPostedKeyInterceptor(nullptr);
      Polling = false;
      Poll.PutBack();
    }
  } restore{poll};
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return poll.EscapePressed;
}
