/*
 * Puts an application-wide Qt event filter in front of the control windows and turns key, mouse
 * and wheel events into calls of hook procedures. The filter brings the key state up to date for
 * keys and buttons, then calls the newest live hook of the matching kind; older hooks run when
 * that one passes the message on through CallNextHookEx. A non-zero answer travels back to the
 * filter, which then keeps the event from its control. The hook list and the call depth are shared
 * state without a lock.
 */
#include "framework/Hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/WinControl.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/KeyInput.h"

struct THookRecord {
  int Kind;
  THookProc Proc;
  // A record with this set is skipped when the next hook is looked up, but CallNextHookEx still
  // finds it, so a hook that has just removed itself can pass its message on.
  bool Removed = false;
};

namespace {

// Installed hooks, oldest first. Records of removed hooks stay until no hook call is running,
// so that a hook may remove itself (or another) while the chain is being walked.
std::vector<std::unique_ptr<THookRecord>> Hooks;
int CallDepth = 0;

void DropRemovedHooks() {
  if (CallDepth > 0) return;
  std::erase_if(Hooks, [](const std::unique_ptr<THookRecord>& h) { return h->Removed; });
}

// The newest live hook of Kind older than the hook at index Before (all for Hooks.size()).
THookRecord* OlderHook(int Kind, size_t Before) {
  while (Before-- > 0)
    if (Hooks[Before]->Kind == Kind && !Hooks[Before]->Removed) return Hooks[Before].get();
  return nullptr;
}

intptr_t CallHook(THookRecord* Hook, int Code, intptr_t WParam, intptr_t LParam) {
  intptr_t answer = 0;
  // Nested calls add up here: a hook passing on to an older one makes the depth 2, and removed
  // records go when the outermost call is back at 0. Freeing them sooner could destroy a procedure
  // that is still running.
  ++CallDepth;
  GuardedCall(nullptr, [&] { answer = Hook->Proc(Code, WParam, LParam); });
  --CallDepth;
  DropRemovedHooks();
  return answer;
}

// Runs the chain of Kind for one message; true when a hook swallowed it.
bool RunHooks(int Kind, intptr_t WParam, intptr_t LParam) {
  THookRecord* newest = OlderHook(Kind, Hooks.size());
  return newest && CallHook(newest, HC_ACTION, WParam, LParam) != 0;
}

void NoteModifiers(Qt::KeyboardModifiers Modifiers) {
  SetKeyDown(VK_SHIFT, Modifiers & Qt::ShiftModifier);
  SetKeyDown(VK_CONTROL, Modifiers & Qt::ControlModifier);
  SetKeyDown(VK_MENU, Modifiers & Qt::AltModifier);
}

bool FilterKey(QKeyEvent* Event) {
  bool pressed = Event->type() == QEvent::KeyPress;
  NoteModifiers(Event->modifiers());
  uint16_t key = VirtualKeyOf(Event);
  // Written after the modifiers, so that when the key is itself a modifier its own press or
  // release decides.
  SetKeyDown(key, pressed);
  return RunHooks(WH_KEYBOARD, key, KeyDataOf(Event));
}

unsigned MouseMessageOf(const QMouseEvent* Event) {
  if (Event->type() == QEvent::MouseMove) return WM_MOUSEMOVE;
  unsigned down = Event->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                  : Event->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                        : WM_LBUTTONDOWN;
  // The messages of one button are consecutive numbers: right button down is 0x0204, up 0x0205 and
  // double click 0x0206.
  if (Event->type() == QEvent::MouseButtonRelease) return down + 1;
  if (Event->type() == QEvent::MouseButtonDblClick) return down + 2;
  return down;
}

TWinControl* WindowAtScreen(TPoint ScreenPos) {
  TControl* control = FindControlAtScreen(ScreenPos);
  while (control && !dynamic_cast<TWinControl*>(control)) control = control->Parent();
  return static_cast<TWinControl*>(control);
}

bool RunMouseHooks(unsigned Message, QPointF Global) {
  TPoint pt{static_cast<int>(Global.x()), static_cast<int>(Global.y())};
  // Lives on the stack for the length of the call, so a hook must copy what it wants to keep.
  MOUSEHOOKSTRUCT info{pt, WindowAtScreen(pt), HTCLIENT, 0};
  return RunHooks(WH_MOUSE, Message, PointerParam(&info));
}

bool FilterMouse(QMouseEvent* Event) {
  NoteModifiers(Event->modifiers());
  SetKeyDown(VK_LBUTTON, Event->buttons() & Qt::LeftButton);
  SetKeyDown(VK_RBUTTON, Event->buttons() & Qt::RightButton);
  SetKeyDown(VK_MBUTTON, Event->buttons() & Qt::MiddleButton);
  return RunMouseHooks(MouseMessageOf(Event), Event->globalPosition());
}

// Sees the input of the control windows before they do.
class TInputHookFilter : public QObject {
 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!ControlOfWidget(Watched)) return false;
    switch (Event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return FilterKey(static_cast<QKeyEvent*>(Event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: return FilterMouse(static_cast<QMouseEvent*>(Event));
      case QEvent::Wheel:
        return RunMouseHooks(WM_MOUSEWHEEL, static_cast<QWheelEvent*>(Event)->globalPosition());
      default: return false;
    }
  }
};

}  // namespace

// Needs the QApplication to exist. Another call would add a second filter and run the hooks twice
// for one event.
void InstallInputHooks() { qApp->installEventFilter(new TInputHookFilter); }

void InjectKeyInput(uint16_t VirtualKey, bool Released) {
  SetKeyDown(VirtualKey, !Released);
  RunHooks(WH_KEYBOARD, VirtualKey, ShiftStateToKeyData(GetShiftState(), Released));
}

HHOOK SetWindowsHookEx(int IdHook, THookProc Proc) {
  if (IdHook != WH_KEYBOARD && IdHook != WH_MOUSE)
    throw EInvalidOperation("Unsupported hook kind " + std::to_string(IdHook));
  if (!Proc) throw EInvalidOperation("A hook needs a procedure");
  Application->Initialize();
  // The list holds pointers, so the handle answered here stays good when the list grows, even from
  // inside a hook call.
  Hooks.push_back(std::make_unique<THookRecord>(THookRecord{IdHook, std::move(Proc)}));
  return Hooks.back().get();
}

bool UnhookWindowsHookEx(HHOOK Hook) {
  auto it = std::find_if(Hooks.begin(), Hooks.end(),
                         [Hook](const std::unique_ptr<THookRecord>& h) { return h.get() == Hook; });
  if (it == Hooks.end() || (*it)->Removed) return false;
  (*it)->Removed = true;
  DropRemovedHooks();
  return true;
}

intptr_t CallNextHookEx(HHOOK Hook, int Code, intptr_t WParam, intptr_t LParam) {
  auto it = std::find_if(Hooks.begin(), Hooks.end(),
                         [Hook](const std::unique_ptr<THookRecord>& h) { return h.get() == Hook; });
  if (it == Hooks.end()) return 0;
  // The position in the list gives the age: with keyboard hooks at 0 and 2 and a mouse hook at 1,
  // passing on from 2 reaches 0.
  THookRecord* next = OlderHook((*it)->Kind, static_cast<size_t>(it - Hooks.begin()));
  return next ? CallHook(next, Code, WParam, LParam) : 0;
}
