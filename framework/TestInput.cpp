#include "framework/TestInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/ServerWindow.h"
#include "framework/internal/TestModifiers.h"

namespace TestInput {

Qt::KeyboardModifiers QtModifiers(TShiftState Shift) {
  Qt::KeyboardModifiers modifiers;
  if (Shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  return modifiers;
}

namespace {

// Synthetic events carry their own clock, one millisecond apart.
unsigned Clock = 1000;

Qt::MouseButton QtButton(TMouseButton Button) {
  return Button == mbRight    ? Qt::RightButton
         : Button == mbMiddle ? Qt::MiddleButton
                              : Qt::LeftButton;
}

// Buttons held down across the synthetic events.
Qt::MouseButtons Held;

// The top-level window of the control's form, which receives the events.
QWidget* FormWindow(TControl* Control) {
  TCustomForm* form = GetParentForm(Control);
  if (!form) throw EInvalidOperation("Control has no parent form");
  form->HandleNeeded();
  return WidgetOf(form->Window());
}

// Sends the mouse event at once, or posts it behind the events waiting when Queued.
void Send(TControl* Control, QEvent::Type Type, Qt::MouseButton Button, int X, int Y,
          TShiftState Shift, bool Queued = false) {
  QWidget* window = FormWindow(Control);
  TPoint screen = Control->ClientToScreen({X, Y});
  QPointF global(screen.X, screen.Y);
  QPointF local = window->mapFromGlobal(global);
  if (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick) Held |= Button;
  if (Type == QEvent::MouseButtonRelease) Held &= ~Button;
  auto event =
      std::make_unique<QMouseEvent>(Type, local, local, global, Button, Held, QtModifiers(Shift));
  event->setTimestamp(++Clock);
  if (Queued)
    QCoreApplication::postEvent(window, event.release());
  else
    QApplication::sendEvent(window, event.get());
}

}  // namespace

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
  Send(Control, QEvent::MouseMove, Qt::NoButton, X, Y, Shift);
}

void MousePress(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  Send(Control, QEvent::MouseButtonPress, QtButton(Button), X, Y, Shift);
}

void MouseRelease(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  Send(Control, QEvent::MouseButtonRelease, QtButton(Button), X, Y, Shift);
}

void MouseClick(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
  MousePress(Control, Button, X, Y, Shift);
  MouseRelease(Control, Button, X, Y, Shift);
}

// As the windowing system reports it: the second press comes as a double click only.
void QueueMouseClick(TControl* Control, int X, int Y, TMouseButton Button) {
  Send(Control, QEvent::MouseButtonPress, QtButton(Button), X, Y, {}, true);
  Send(Control, QEvent::MouseButtonRelease, QtButton(Button), X, Y, {}, true);
}

void MouseDblClick(TControl* Control, int X, int Y, TMouseButton Button) {
  MouseClick(Control, X, Y, Button);
  Send(Control, QEvent::MouseButtonDblClick, QtButton(Button), X, Y, {});
  MouseRelease(Control, Button, X, Y);
}

void MouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift) {
  QWidget* window = FormWindow(Control);
  TPoint screen = Control->ClientToScreen({X, Y});
  QPointF global(screen.X, screen.Y);
  QWheelEvent event(window->mapFromGlobal(global), global, QPoint(), QPoint(0, Delta), Held,
                    QtModifiers(Shift), Qt::NoScrollPhase, false);
  event.setTimestamp(++Clock);
  QApplication::sendEvent(window, &event);
}

void AdvanceTime(unsigned Milliseconds) { Clock += Milliseconds; }

namespace {

std::unique_ptr<TBitmap> ToBitmap(const QPixmap& Pixmap) {
  QImage image = Pixmap.toImage().convertToFormat(QImage::Format_BGR888);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(image.constScanLine(y), image.width() * 3, bitmap->ScanLine(y));
  return bitmap;
}

// The control's window, or its parent's for a graphic control, and the control's rectangle
// in it.
QWidget* HostWidget(TControl* Control, TRect& Area) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  TWinControl* host = windowed ? windowed : Control->Parent();
  if (!host) throw EInvalidOperation("Control has no window");
  host->HandleNeeded();
  Area = windowed ? Rect(0, 0, Control->Width(), Control->Height()) : Control->BoundsRect();
  return WidgetOf(host->Window());
}

}  // namespace

std::unique_ptr<TBitmap> Grab(TControl* Control) {
  TRect r;
  QWidget* widget = HostWidget(Control, r);
  return ToBitmap(widget->grab(QRect(r.Left, r.Top, r.Width(), r.Height())));
}

// The top-level window's picture as the windowing system keeps it (the off-screen platform
// keeps it in the window's backing store).
std::unique_ptr<TBitmap> Shown(TControl* Control) {
  TRect r;
  QWidget* widget = HostWidget(Control, r);
  QApplication::processEvents();
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, QPoint(r.Left, r.Top));
  QScreen* screen = top->screen();
  if (!screen) throw EInvalidOperation("Control is on no screen");
  return ToBitmap(screen->grabWindow(top->winId(), at.x(), at.y(), r.Width(), r.Height()));
}

bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    Application->ProcessMessages();
    if (Done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool WaitInLoopUntil(const std::function<bool()>& Done, int TimeoutMs) {
  Application->Initialize();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  // The ticks wake the waiting loop, so that Done is asked again.
  QTimer ticker;
  ticker.start(5);
  for (;;) {
    ProcessEventsOnce(true);
    if (Done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

namespace {

// Counts the events the GUI thread handles, timer ticks aside.
class TEventCount : public QObject {
 public:
  TEventCount() { qApp->installEventFilter(this); }
  ~TEventCount() override { qApp->removeEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() != QEvent::Timer) ++Count;
    return false;
  }
};

// Posts a mark behind the queue and processes messages until it came back; answers how many
// events were handled meanwhile besides the mark, or -1 past Deadline.
int RoundTrip(TEventCount& Events, std::chrono::steady_clock::time_point Deadline) {
  auto arrived = std::make_shared<bool>(false);
  QMetaObject::invokeMethod(
      qApp, [arrived] { *arrived = true; }, Qt::QueuedConnection);
  const int before = Events.Count;
  while (!*arrived) {
    if (std::chrono::steady_clock::now() > Deadline) return -1;
    Application->ProcessMessages();
  }
  return Events.Count - before - 1;
}

}  // namespace

bool WaitUntilIdle(int TimeoutMs) {
  Application->Initialize();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  TEventCount events;
  for (int quiet = 0; quiet < 2;) {
    const int handled = RoundTrip(events, deadline);
    if (handled < 0) return false;
    quiet = handled == 0 ? quiet + 1 : 0;
  }
  return true;
}

bool WaitUntilShown(TControl* Control, int TimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  const auto left = [deadline] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count());
  };
  TRect area;
  QWidget* top = HostWidget(Control, area)->window();
  // Qt counts a window shown again exposed as soon as it maps it, maybe into the frame its
  // window manager has yet to take away from the showing before: the window is shown once
  // the window manager has framed it anew and the server shows it.
  return WaitUntil([top] { return top->windowHandle() && top->windowHandle()->isExposed(); },
                   TimeoutMs) &&
         AwaitWindowManager(left(), [] { Application->ProcessMessages(); }) &&
         WaitUntil([top] { return ShownOnServer(top->windowHandle()); }, left()) &&
         WaitUntilIdle(left());
}

}  // namespace TestInput
