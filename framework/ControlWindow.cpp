#include "framework/internal/ControlWindow.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHideEvent>
#include <QImage>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Region.h"
#include "framework/WindowWidget.h"
#include "framework/internal/DragOverlay.h"
#include "framework/internal/KeepAbove.h"
#include "framework/internal/KeyInput.h"
#include "framework/internal/ModalOwner.h"
#include "framework/internal/PlacingSteps.h"

namespace {

// How many events of control windows are being handled; a window is only deleted at once
// when none is.
int EventDepth = 0;

struct TPress {
  Qt::MouseButton Button = Qt::NoButton;
  unsigned Time = 0;
  TPoint Pos;
  TWinControl* Receiver = nullptr;
  bool WasDouble = false;
};
TPress LastPress;

// Whether a window manager places and frames the top-level windows: not on the off-screen
// platform of the tests.
bool WindowsManaged() { return QGuiApplication::platformName() != "offscreen"; }

unsigned MonotonicMilliseconds() {
  using namespace std::chrono;
  return static_cast<unsigned>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

unsigned KeyFlags(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  unsigned keys = 0;
  if (Buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (Buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (Buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (Modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (Modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  if (Modifiers & Qt::AltModifier) keys |= MK_ALT;
  return keys;
}

Qt::CursorShape ShapeOf(TCursor Cursor) {
  switch (Cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// The innermost windowed control at a screen position.
TWinControl* WindowAt(TPoint ScreenPos) {
  auto* found = dynamic_cast<TWinControl*>(TopLevelControlAt(ScreenPos));
  while (found) {
    auto* child = dynamic_cast<TWinControl*>(
        found->ControlAtPos(found->ScreenToClient(ScreenPos), true, true));
    if (!child) break;
    found = child;
  }
  return found;
}

unsigned ButtonMessage(Qt::MouseButton Button, QEvent::Type Type, bool Double) {
  unsigned down = Button == Qt::RightButton    ? WM_RBUTTONDOWN
                  : Button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                               : WM_LBUTTONDOWN;
  if (Type == QEvent::MouseButtonRelease) return down + 1;
  return Double ? down + 2 : down;
}

bool IsDoubleClick(Qt::MouseButton Button, unsigned Time, TPoint Pos, TWinControl* Receiver) {
  bool isDouble = LastPress.Button == Button && LastPress.Receiver == Receiver &&
                  !LastPress.WasDouble &&
                  Time - LastPress.Time <= static_cast<unsigned>(Application->DoubleClickTime()) &&
                  std::abs(Pos.X - LastPress.Pos.X) <= 2 && std::abs(Pos.Y - LastPress.Pos.Y) <= 2;
  LastPress = {Button, Time, Pos, Receiver, isDouble};
  return isDouble;
}

// The window a capture holder gets its mouse messages through: its own, or its parent's for
// a graphic control; null when there is none.
TWinControl* CaptureWindow(TControl* Capture) {
  if (auto* windowed = dynamic_cast<TWinControl*>(Capture)) return windowed;
  return Capture->Parent();
}

// Whether the capture holder can still be the mouse's target. One hidden while it held the
// mouse (by a double click that changed the page) never gets the release, which the windowing
// system drops with the hidden window; holding on, it would take the next press and lose it.
bool CaptureShown(TControl* Capture, TWinControl* Window) {
  if (Window != Capture && !Capture->Visible()) return false;
  const QWidget* widget = WindowWidgetOf(Window);
  return !widget || widget->isVisible();
}

// The windowed control that gets a mouse message: the capture holder (or the window of a
// graphic capture holder), else the window under the pointer.
TWinControl* MouseReceiver(TPoint ScreenPos) {
  if (TControl* capture = GetCaptureControl()) {
    TWinControl* window = CaptureWindow(capture);
    if (window && CaptureShown(capture, window)) return window;
    SetCaptureControl(nullptr);
  }
  TWinControl* receiver = WindowAt(ScreenPos);
  return receiver && TakesInput(receiver) ? receiver : nullptr;
}

void DeliverMouse(QMouseEvent* Event) {
  TPoint screen{Event->globalPosition().toPoint().x(), Event->globalPosition().toPoint().y()};
  SetCursorPos(screen.X, screen.Y);
  unsigned time =
      Event->timestamp() ? static_cast<unsigned>(Event->timestamp()) : MonotonicMilliseconds();
  Application->SetMessageTime(time);
  SetMouseControl(FindControlAtScreen(screen));
  // The windowing system reports a second press in quick succession as a double click
  // only; whether it makes one here is decided by the presses themselves.
  const bool pressed =
      Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
  TWinControl* receiver = MouseReceiver(screen);
  if (!receiver) {
    ApplicationHintMouse(GetMouseControl(), pressed);
    return;
  }
  unsigned msg = WM_MOUSEMOVE;
  if (Event->type() != QEvent::MouseMove) {
    bool isDouble = pressed && IsDoubleClick(Event->button(), time, screen, receiver);
    msg = ButtonMessage(Event->button(), Event->type(), isDouble);
  }
  TPoint p = receiver->ScreenToClient(screen);
  unsigned keys = KeyFlags(Event->buttons(), Event->modifiers());
  GuardedCall(receiver, [&] { receiver->Perform(msg, keys, PointToLParam(p.X, p.Y)); });
  SetMouseControl(FindControlAtScreen(screen));
  // After the handlers, so that a hint they changed or cancelled shows as it is now.
  ApplicationHintMouse(GetMouseControl(), pressed);
}

// The window that took the press now held, and its button. The windowing system sends the
// release to that window alone, and drops it when the window is hidden or goes meanwhile (a
// hint over a cell, taken down by the press on the cell).
struct THeldPress {
  QWidget* Window = nullptr;
  Qt::MouseButton Button = Qt::NoButton;
};
THeldPress HeldPress;

// The release of a press whose window went, for the control that holds the mouse for the
// press, once the press has been handled; kept as it is would take the next click anywhere.
void ReleaseLostPress(Qt::MouseButton Button) {
  QTimer::singleShot(0, qApp, [Button] {
    TControl* capture = GetCaptureControl();
    TWinControl* window = capture ? CaptureWindow(capture) : nullptr;
    if (HeldPress.Window || !window || !CaptureShown(capture, window)) return;
    const QPointF at = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Button,
                        QGuiApplication::mouseButtons() & ~Button,
                        QGuiApplication::keyboardModifiers());
    DeliverMouse(&release);
  });
}

void DeliverWheel(QWheelEvent* Event) {
  TPoint screen{Event->globalPosition().toPoint().x(), Event->globalPosition().toPoint().y()};
  SetCursorPos(screen.X, screen.Y);
  Application->SetMessageTime(Event->timestamp() ? static_cast<unsigned>(Event->timestamp())
                                                 : MonotonicMilliseconds());
  TWinControl* receiver = Screen->ActiveControl();
  if (!receiver) receiver = WindowAt(screen);
  if (!receiver || !TakesInput(receiver)) return;
  unsigned keys = KeyFlags(Event->buttons(), Event->modifiers());
  intptr_t wParam = static_cast<intptr_t>(
      keys | (static_cast<uint32_t>(static_cast<uint16_t>(Event->angleDelta().y())) << 16));
  GuardedCall(receiver,
              [&] { receiver->Perform(WM_MOUSEWHEEL, wParam, PointToLParam(screen.X, screen.Y)); });
}

// The picture of a drag in progress, over every window; null when there is none.
QImage DragPicture;
QPoint DragPicturePos;

// The flags Qt completes Flags with for a top-level window (the title and buttons of a plain
// window's frame), as a window given Flags holds them.
Qt::WindowFlags CompletedFlags(Qt::WindowFlags Flags) {
  QWidget probe;  // never made a window of the windowing system
  probe.setWindowFlags(Flags);
  return probe.windowFlags();
}

// The modal form shown last, while it is another than Form (which then takes no input), or nil.
TCustomForm* ModalFormOver(const TCustomForm* Form) {
  for (int i = Screen->FormCount() - 1; i >= 0; --i) {
    TCustomForm* other = Screen->Forms(i);
    if (other->Modal() && other->Visible()) return other != Form ? other : nullptr;
  }
  return nullptr;
}

// The see-through colour of a form turns into transparent pixels of its window.
QImage KeyedOut(const QImage& Image, TColor Key) {
  QImage keyed = Image.convertToFormat(QImage::Format_ARGB32);
  QRgb key = qRgb(GetRValue(Key), GetGValue(Key), GetBValue(Key));
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
  }
  return keyed;
}

}  // namespace

class TControlWindow : public QWidget {
 public:
  TControlWindow(TWinControl* Control, QWidget* Parent) : QWidget(Parent), FControl(Control) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
  }

  TWinControl* Control() const { return FControl; }
  void Detach() { FControl = nullptr; }

  // A window of fixed size takes every size the program gives it, and no other.
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool Fixed) {
    FFixedSize = Fixed;
    HoldSize(Fixed);
  }
  // The frame and layering the form's look asked for. Qt adds hints of its own to a window's
  // flags. Setting them makes the window anew, and so does showing it again once its
  // stay-on-top hint changed: a window manager still letting go of the old window may never
  // map the new one, or frame it elsewhere. A window made takes its frame in place, and the
  // window manager keeps it above the others as the window's state asks, not by the hint.
  Qt::WindowFlags LookFlags() const { return FLookFlags; }
  void SetLookFlags(Qt::WindowFlags Flags) {
    FLookFlags = Flags;
    const Qt::WindowFlags frame = Flags & ~Qt::WindowStaysOnTopHint;
    QWindow* handle = windowHandle();
    if (!handle) {
      setWindowFlags(frame);
      return;
    }
    overrideWindowFlags(CompletedFlags(frame));
    handle->setFlags(windowFlags());
    TellLayer();
  }
  // Tells the window manager of the shown window whether to keep it above the others.
  void TellLayer() {
    const bool above = FLookFlags.testFlag(Qt::WindowStaysOnTopHint);
    if ((above || FToldAbove) && TellKeptAbove(windowHandle(), above)) FToldAbove = above;
  }

  // While its form is shown modally the window belongs to Owner; nil lets it go. The owner is
  // the window manager's alone: Qt's transient parent would also move the activation on its
  // own as the window goes, where the form gives it back itself.
  void SetModalOwner(QWindow* Owner) { FModalOwner = Owner; }
  // Tells the window manager of the shown window whom it belongs to while it is modal.
  void TellOwner() {
    if (FModalOwner) TellModalOwner(windowHandle(), FModalOwner);
  }

  // The program places the window at Bounds; what the window is told meanwhile is that place.
  void PlaceAt(const TRect& Bounds, const std::function<void()>& Place) {
    if (isWindow() && WindowsManaged()) FSteps.Placed(Bounds);
    const bool placing = FPlacing;
    FPlacing = true;
    Place();
    FPlacing = placing;
  }
  // The window is shown again, or placed while shown, at its control's bounds. For a while the
  // window manager's reports of the places and sizes on its way there are not a user's move;
  // where the window lies after that while is taken as it is, for a window manager that keeps
  // it elsewhere.
  void AwaitOwnBounds() {
    FSteps.Await(FShownBounds);
    if (!FOwnBoundsTimer) {
      FOwnBoundsTimer = new QTimer(this);
      FOwnBoundsTimer->setSingleShot(true);
      connect(FOwnBoundsTimer, &QTimer::timeout, this, [this] {
        // Hidden, the window is awaited again as it is shown.
        if (!isVisible()) return;
        FSteps.EndWait();
        Placed();
      });
    }
    FOwnBoundsTimer->start(2000);
  }

  // Whether the window, minimised, goes back to maximised, as it was before.
  bool RestoresMaximized() const { return FRestoresMaximized; }
  // Where the window lies out of maximised and minimised, as far as it has been told.
  const TRect& NormalBounds() const { return FNormalBounds; }
  void SetNormalBounds(const TRect& Value) { FNormalBounds = Value; }
  bool Maximized() const { return windowState() & Qt::WindowMaximized; }
  // The frame the window manager gave the window out of maximised and minimised; none until
  // it has framed it so.
  const QMargins& NormalFrame() const { return FNormalFrame; }

  // Holds the window at its present size, or lets it take any.
  void HoldSize(bool Hold) {
    setMinimumSize(Hold ? size() : QSize(0, 0));
    setMaximumSize(Hold ? size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  }

 protected:
  bool event(QEvent* Event) override {
    ++EventDepth;
    bool result = DeliverKeyInput(FControl, Event) || QWidget::event(Event);
    --EventDepth;
    return result;
  }

  void paintEvent(QPaintEvent* Event) override {
    if (FControl) GuardedCall(FControl, [this] { FControl->Update(); });
    if (!FControl) return;
    const TPixelBuffer& pixels = FControl->Surface()->Canvas()->Buffer();
    if (!pixels.Bits) return;
    QImage image(pixels.Bits, pixels.Width, pixels.Height, pixels.Stride, QImage::Format_BGR888);
    QPainter painter(this);
    TCustomForm* form = GetParentForm(FControl);
    QRect area = Event->rect();
    if (form && form->TransparentColor()) {
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(area, KeyedOut(image.copy(area), form->TransparentColorValue()));
    } else {
      painter.drawImage(area, image, area);
    }
    if (!DragPicture.isNull()) {
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.drawImage(mapFromGlobal(DragPicturePos), DragPicture);
    }
  }

  void mousePressEvent(QMouseEvent* Event) override { DeliverPress(Event); }
  void mouseReleaseEvent(QMouseEvent* Event) override {
    HeldPress = {};
    DeliverMouse(Event);
  }
  void mouseMoveEvent(QMouseEvent* Event) override { DeliverMouse(Event); }
  // The second press of a double click comes only as this event.
  void mouseDoubleClickEvent(QMouseEvent* Event) override { DeliverPress(Event); }
  void DeliverPress(QMouseEvent* Event) {
    HeldPress = {window(), Event->button()};
    DeliverMouse(Event);
  }
  void hideEvent(QHideEvent* Event) override {
    if (HeldPress.Window != this) return;
    const Qt::MouseButton button = HeldPress.Button;
    HeldPress = {};
    ReleaseLostPress(button);
  }
  void wheelEvent(QWheelEvent* Event) override { DeliverWheel(Event); }

  void leaveEvent(QEvent* Event) override {
    if (!isWindow()) return;
    QPoint p = QCursor::pos();
    SetCursorPos(p.x(), p.y());
    SetMouseControl(nullptr);
    ApplicationHintMouse(nullptr, false);
  }

  void resizeEvent(QResizeEvent* Event) override { Placed(); }
  void moveEvent(QMoveEvent* Event) override {
    Placed();
    if (isWindow() && FControl && isVisible())
      GuardedCall(FControl, [this] { FControl->WindowMoved(); });
  }

  // The frame a window is given need not come with a move of it: a platform may frame the
  // window as it is shown, and a window manager tells the frame by a property of the window.
  // The window's place is looked at again then.
  void showEvent(QShowEvent* Event) override {
    if (isWindow()) PlaceLookedAtLater();
  }
  bool nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result) override {
    if (isWindow() && EventType == "xcb_generic_event_t" &&
        (static_cast<const xcb_generic_event_t*>(Message)->response_type & 0x7f) ==
            XCB_PROPERTY_NOTIFY)
      PlaceLookedAtLater();
    return QWidget::nativeEvent(EventType, Message, Result);
  }

  void closeEvent(QCloseEvent* Event) override {
    Event->ignore();
    // A request that waited while a modal form ended (the user clicked its close button
    // twice) finds the window gone: it has been closed already.
    if (!isVisible()) return;
    if (auto* form = dynamic_cast<TCustomForm*>(FControl))
      GuardedCall(form, [form] { form->Close(); });
  }

  void changeEvent(QEvent* Event) override {
    auto* form = dynamic_cast<TCustomForm*>(FControl);
    if (!form) return;
    if (Event->type() == QEvent::WindowStateChange) {
      // The windowing system drops the state of a window taken off the screen; the form keeps
      // the state it is to come back in.
      if (!isVisible() && Event->spontaneous()) return;
      Qt::WindowStates state = windowState();
      const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(Event)->oldState();
      if (state & Qt::WindowMinimized) FRestoresMaximized = (state | old) & Qt::WindowMaximized;
      // Brought back from maximised by the user: where the window manager puts the window is
      // its place, also while the steps of the program's own placing are still awaited (the
      // window shown maximised a moment before, the place it comes back to among them).
      if (Event->spontaneous() && (old & Qt::WindowMaximized) &&
          !(state & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        FSteps.EndWait();
        PlaceLookedAtLater();
      }
      form->WindowStateChanged(state & Qt::WindowMinimized   ? wsMinimized
                               : state & Qt::WindowMaximized ? wsMaximized
                                                             : wsNormal);
    } else if (Event->type() == QEvent::ActivationChange) {
      bool active = isActiveWindow();
      // A form a modal form blocks is not activated: a click on it (Qt asks the window
      // manager to activate a window clicked) hands the keyboard back to the modal form.
      TCustomForm* modal = active ? ModalFormOver(form) : nullptr;
      if (modal && modal->Window()) {
        ActivateWindow(modal->Window());
        return;
      }
      GuardedCall(form, [form, active] { form->SetActive(active); });
    }
  }

 private:
  // The user moved or sized a top-level window: the control takes the new bounds, placed by
  // the frame. What a hidden window is told, what the program's own placing tells it and the
  // window manager's steps on the way to that place are not a user's move.
  void Placed() {
    if (!isWindow() || !FControl || !isVisible() || FPlacing || FrameUnknown()) return;
    // Where a minimised window lies is the windowing system's (a frameless one is reported
    // over the whole screen): the form keeps the bounds it comes back to.
    if (windowState() & Qt::WindowMinimized) return;
    const QPoint frame = FramePosition();
    const TRect bounds = Bounds(frame.x(), frame.y(), width(), height());
    const QMargins margins = windowHandle()->frameMargins();
    const TRect own = FControl->WindowBounds();
    if (FSteps.Classify(bounds, own, {margins.left(), margins.top()}) == TPlacingSteps::rpStep)
      return;
    FShownBounds = bounds;
    bool framed = false;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
      FNormalBounds = bounds;
      framed = !margins.isNull() && margins != FNormalFrame;
      if (framed) FNormalFrame = margins;
    }
    if (bounds != FControl->BoundsRect())
      GuardedCall(FControl, [&] { FControl->WindowPlaced(bounds); });
    if (framed && FControl)
      GuardedCall(FControl, [this] { FControl->Perform(CM_WINDOWFRAMED, 0, 0); });
  }

  void PlaceLookedAtLater() {
    QMetaObject::invokeMethod(
        this, [this] { Placed(); }, Qt::QueuedConnection);
  }

  // A window manager frames a window some time after it is shown. Until then the windowing
  // system counts no frame for it, and the place it reports is its inside's, not its frame's.
  bool FrameUnknown() const {
    const QWindow* handle = windowHandle();
    if (!handle || !handle->frameMargins().isNull()) return false;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return false;
    const Qt::WindowType type = windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
           !windowFlags().testFlag(Qt::FramelessWindowHint) && WindowsManaged();
  }

  // Where the window's frame lies, as the windowing system has it now. The widget counts the
  // frame again only when the window moves: a window manager that frames a window shown again
  // where its client already lay sends no move, and the widget would go on counting no frame.
  QPoint FramePosition() const {
    const QWindow* handle = windowHandle();
    return handle ? handle->framePosition() : pos();
  }

  TWinControl* FControl;
  bool FFixedSize = false;
  Qt::WindowFlags FLookFlags;
  // Whether the window manager was last asked to keep the window above the others.
  bool FToldAbove = false;
  QPointer<QWindow> FModalOwner;
  bool FPlacing = false;
  TPlacingSteps FSteps;
  // Where the windowing system last reported the window shown.
  TRect FShownBounds;
  QTimer* FOwnBoundsTimer = nullptr;
  bool FRestoresMaximized = false;
  TRect FNormalBounds;
  QMargins FNormalFrame;
};

namespace {

// Cancels the mouse capture when the application loses the user's attention.
class TApplicationHooks : public QObject {
 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::ApplicationDeactivate)
      if (TControl* capture = GetCaptureControl())
        GuardedCall(capture, [capture] { capture->Perform(WM_CANCELMODE, 0, 0); });
    return false;
  }
};

Qt::WindowFlags FlagsOf(const TCustomForm* Form) {
  Qt::WindowFlags flags = Qt::Window;
  switch (Form->BorderStyle()) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    // A dialog's frame offers closing only, as on the original platform.
    case bsDialog:
      flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
  }
  if (Form->FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Only a sizeable border lets the user size the window (a frameless one has no border to
// drag).
bool HasFixedSize(const TCustomForm* Form) {
  const TFormBorderStyle border = Form->BorderStyle();
  return border == bsSingle || border == bsDialog || border == bsToolWindow;
}

// Moves and sizes the window to Bounds, a top-level window's Bounds placing its frame.
void SetWindowGeometry(TControlWindow* Window, const TRect& Bounds) {
  // A fixed size is let go only while the window takes the new one, so that it moves and
  // sizes in one step.
  const bool resizingFixed =
      Window->FixedSize() && Window->size() != QSize(Bounds.Width(), Bounds.Height());
  if (resizingFixed) Window->HoldSize(false);
  // A window manager gives a maximised window the screen's size and no other: a window the
  // program sizes is maximised no longer, as its form is told.
  if (Window->Maximized() && Window->size() != QSize(Bounds.Width(), Bounds.Height()))
    Window->setWindowState(Window->windowState() & ~Qt::WindowMaximized);
  if (Window->isWindow() && !Window->Maximized()) Window->SetNormalBounds(Bounds);
  if (const QMargins frame = Window->NormalFrame(); Window->isWindow() && !frame.isNull()) {
    // Left and Top place the frame. The widget counts the frame it saw last, which is none
    // once the window was hidden: moved by that, the window's inside would lie where its
    // frame belongs and the title bar above the screen. The frame it was given counts.
    Window->setGeometry(Bounds.Left + frame.left(), Bounds.Top + frame.top(), Bounds.Width(),
                        Bounds.Height());
  } else if (Window->isWindow()) {
    // Moving a window not framed yet places its frame, where setting its geometry would place
    // its inside there and push the title bar off a screen edge.
    Window->resize(Bounds.Width(), Bounds.Height());
    Window->move(Bounds.Left, Bounds.Top);
  } else {
    Window->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  }
  if (resizingFixed) Window->HoldSize(true);
}

}  // namespace

TControlWindow* CreateControlWindow(TWinControl* Control, TControlWindow* Parent) {
  Application->Initialize();
  auto* window = new TControlWindow(Control, Parent);
  if (!Parent) {
    if (auto* form = dynamic_cast<TCustomForm*>(Control)) {
      // With an alpha channel whatever the see-through colour: the colour then comes and goes
      // in the window there is, where a window never takes an alpha channel once it is made.
      window->setAttribute(Qt::WA_TranslucentBackground);
      ApplyFormLook(window, form);
      // A form shown under a pointer that does not move (a screen saver's) shows its own
      // cursor at once, not only once the pointer has moved over it.
      if (form->Cursor() != crDefault) window->setCursor(ShapeOf(form->Cursor()));
    } else if (Control->WindowStyle() & WS_POPUP) {
      // A pop-up of a control: above the others, without a frame, never activated. Qt's X
      // platform puts a tooltip on top by itself and, told so only at the first show, makes
      // the X window anew then, dropping its input shape and leaving the widget's id stale.
      window->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
      window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
  }
  PlaceControlWindow(window, Control->WindowBounds());
  window->setVisible(false);
  return window;
}

QWidget* WidgetOf(TControlWindow* Window) { return Window; }

void LetInputThrough(TControlWindow* Window) {
  Window->setWindowFlags(Window->windowFlags() | Qt::WindowTransparentForInput);
}

QWidget* WindowWidgetOf(const TWinControl* Control) {
  return Control->HandleAllocated() ? WidgetOf(Control->Window()) : nullptr;
}

TWinControl* ControlOfWidget(QObject* Object) {
  auto* window = dynamic_cast<TControlWindow*>(Object);
  return window ? window->Control() : nullptr;
}

void DestroyControlWindow(TControlWindow* Window) {
  if (!Window) return;
  // A window made later, maybe for a control at the same address, starts its own clicks.
  if (LastPress.Receiver == Window->Control()) LastPress = {};
  Window->Detach();
  Window->hide();
  if (EventDepth > 0)
    Window->deleteLater();
  else
    delete Window;
}

void PlaceControlWindow(TControlWindow* Window, const TRect& Bounds) {
  Window->PlaceAt(Bounds, [Window, &Bounds] { SetWindowGeometry(Window, Bounds); });
  // A window manager moves and sizes a shown window in steps of its own: the steps on the way
  // are not where the program or the user put it.
  if (Window->isWindow() && Window->isVisible() && !Window->Maximized() && WindowsManaged())
    Window->AwaitOwnBounds();
}

bool RestoresMaximized(const TControlWindow* Window) {
  return Window && Window->RestoresMaximized();
}

TPoint ClientOffsetInFrame(const TControlWindow* Window) {
  if (!Window || !Window->isWindow() || !Window->windowHandle()) return {0, 0};
  const QMargins frame = Window->windowHandle()->frameMargins();
  return {frame.left(), frame.top()};
}

TRect FrameWidths(const TControlWindow* Window) {
  if (!Window || !Window->isWindow() || !Window->windowHandle()) return {};
  QMargins frame = Window->windowHandle()->frameMargins();
  if (frame.isNull()) frame = Window->NormalFrame();
  return {frame.left(), frame.top(), frame.right(), frame.bottom()};
}

void ShowControlWindow(TControlWindow* Window, bool Visible) {
  if (Window) Window->setVisible(Visible);
}

void PresentControlWindow(TControlWindow* Window, const TRect& R) {
  Window->update(R.Left, R.Top, R.Width(), R.Height());
}

// The windows inside paint their whole surface over their parent's: they are shown again each
// on its own.
void PresentWindowTree(TControlWindow* Window) {
  Window->update();
  for (QWidget* inside : Window->findChildren<QWidget*>()) inside->update();
}

namespace {

// Every window shows again the screen area R (in screen coordinates) where it covers it.
void PresentScreenArea(const QRegion& R) {
  if (R.isEmpty()) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    QList<QWidget*> windows = top->findChildren<QWidget*>();
    windows.prepend(top);
    for (QWidget* w : windows)
      if (dynamic_cast<TControlWindow*>(w))
        w->update(R.translated(-w->mapToGlobal(QPoint(0, 0))) & w->rect());
  }
}

// The part of a window's rectangle that its mask lets through.
QRegion ShownPart(const QWidget* Window) {
  return Window->mask().isEmpty() ? QRegion(Window->rect()) : Window->mask();
}

}  // namespace

void SetDragOverlay(TBitmap* Image, TBitmap* Mask, TPoint ScreenPos) {
  QRect old(DragPicturePos, DragPicture.size());
  DragPicture = QImage();
  if (Image) {
    DragPicture = QImage(Image->Width(), Image->Height(), QImage::Format_ARGB32);
    for (int y = 0; y < Image->Height(); ++y)
      for (int x = 0; x < Image->Width(); ++x) {
        TColor c = Image->Canvas()->Pixels(x, y);
        bool clear = Mask && Mask->Canvas()->Pixels(x, y) == clWhite;
        DragPicture.setPixel(x, y, clear ? 0 : qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    DragPicturePos = QPoint(ScreenPos.X, ScreenPos.Y);
  }
  PresentScreenArea(old);
  PresentScreenArea(QRect(DragPicturePos, DragPicture.size()));
}

void SetControlWindowMask(TControlWindow* Window, const TRegion* Region) {
  if (!Region) {
    Window->clearMask();
    return;
  }
  QRegion mask;
  for (const TRect& r : Region->Rects()) mask += QRect(r.Left, r.Top, r.Width(), r.Height());
  const QRegion uncovered = ShownPart(Window) - mask;
  Window->setMask(mask);
  // The windowing system only repaints the parent where a child's shape shrank; where the
  // parent is covered there by other children, the old shape's pixels would stay on the
  // screen. Every window under the uncovered part paints it again.
  if (!Window->isWindow() && Window->isVisible())
    PresentScreenArea(uncovered.translated(Window->mapToGlobal(QPoint(0, 0))));
}

void RaiseWindow(TControlWindow* Window) { Window->raise(); }
void LowerWindow(TControlWindow* Window) { Window->lower(); }

void SetWindowTitle(TControlWindow* Window, const char* Title) {
  Window->setWindowTitle(QString::fromUtf8(Title));
}

void ApplyFormLook(TControlWindow* Window, const TCustomForm* Form) {
  Qt::WindowFlags flags = FlagsOf(Form);
  if (Window->LookFlags() != flags) Window->SetLookFlags(flags);
  if (Window->FixedSize() != HasFixedSize(Form)) Window->SetFixedSize(HasFixedSize(Form));
  Window->setWindowOpacity(Form->AlphaBlend() ? Form->AlphaBlendValue() / 255.0 : 1.0);
}

void ShowTopLevelWindow(TControlWindow* Window, TShownState State) {
  // A window manager may answer a placing of the window late, after the window was hidden
  // (letting go of a window, it puts it back where it had it): the window is shown where its
  // control has it, not where the last word of the windowing system left it.
  if (TWinControl* control = Window->Control(); control && !Window->isVisible()) {
    // A window shown maximised lies first where it goes back to from maximised, so that the
    // window manager framing it anew keeps that place for it.
    const TRect normal = Window->NormalBounds();
    const bool maximized = State == ssShownMaximized && !IsRectEmpty(normal);
    const TRect bounds = maximized ? normal : control->WindowBounds();
    const bool onScreen = WindowsManaged();
    if (Bounds(Window->x(), Window->y(), Window->width(), Window->height()) != bounds) {
      PlaceControlWindow(Window, bounds);
    } else if (QWindow* handle = Window->windowHandle(); handle && !maximized && onScreen) {
      // The window manager letting go of the window may have moved it on the server without a
      // word the widget heard: the place the widget holds is told the server once more.
      Window->PlaceAt(bounds, [handle] { handle->setGeometry(handle->geometry()); });
    }
    if (onScreen) Window->AwaitOwnBounds();
  }
  const bool shown = Window->isVisible();
  switch (State) {
    case ssShownMinimized: Window->showMinimized(); break;
    case ssShownMaximized: Window->showMaximized(); break;
    default: Window->showNormal(); break;
  }
  if (!shown) {
    Window->TellLayer();
    Window->TellOwner();
  }
}

void SetWindowModal(TControlWindow* Window, bool Modal) {
  QWindow* owner = Modal ? ModalOwner() : nullptr;
  Window->SetModalOwner(owner && owner != Window->windowHandle() ? owner : nullptr);
}

// Hiding the active window clears the application's active window at once, while the
// windowing system's focus may stay on it; shown again straight away, the window holds the
// focus but is never told it is active again. The active window is made to match the focus.
// The off-screen platform has no window order to change.
void ActivateWindow(TControlWindow* Window) {
  QWindow* handle = Window->windowHandle();
  if (handle && QGuiApplication::focusWindow() == handle && QApplication::activeWindow() != Window)
    QApplication::setActiveWindow(Window);
  if (QGuiApplication::platformName() == "offscreen") return;
  Window->raise();
  Window->activateWindow();
}

namespace {

bool LetsInputThrough(const QWidget* Window) {
  return Window->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

// The uppermost shown window at Pos that takes input, for a platform that did not pass over a
// window letting input through; the platform's own order of the windows, uppermost last.
QWidget* InputWindowAt(const QPoint& Pos) {
  const QWidgetList widgets = QApplication::topLevelWidgets();
  const QWindowList windows = QGuiApplication::topLevelWindows();
  for (auto window = windows.crbegin(); window != windows.crend(); ++window)
    for (QWidget* widget : widgets)
      if (widget->windowHandle() == *window && widget->isVisible() && !LetsInputThrough(widget) &&
          widget->geometry().contains(Pos))
        return widget;
  return nullptr;
}

}  // namespace

TControl* TopLevelControlAt(TPoint ScreenPos) {
  QWidget* top = QApplication::topLevelAt(ScreenPos.X, ScreenPos.Y);
  if (top && LetsInputThrough(top)) top = InputWindowAt(QPoint(ScreenPos.X, ScreenPos.Y));
  auto* window = dynamic_cast<TControlWindow*>(top);
  return window ? window->Control() : nullptr;
}

void ShowCursorOf(TControl* Control) {
  static bool overridden = false;
  if (Screen->Cursor() != crDefault) {
    QCursor shape(ShapeOf(Screen->Cursor()));
    if (overridden)
      QApplication::changeOverrideCursor(shape);
    else
      QApplication::setOverrideCursor(shape);
    overridden = true;
    return;
  }
  if (overridden) {
    QApplication::restoreOverrideCursor();
    overridden = false;
  }
  if (!Control) return;
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  // A window may choose a cursor by the place under the pointer (a grid's sizing edges).
  if (windowed && windowed->Window() && windowed->Perform(WM_SETCURSOR, 0, 0) != 0) return;
  TWinControl* host = windowed ? windowed : Control->Parent();
  if (host && host->Window()) host->Window()->setCursor(ShapeOf(Control->Cursor()));
}

void SetCursorOver(TWinControl* Window, TCursor Cursor) {
  if (Window && Window->Window()) Window->Window()->setCursor(ShapeOf(Cursor));
}

TCursor CursorShownOver(TWinControl* Window) {
  if (!Window || !Window->Window()) return crDefault;
  const Qt::CursorShape shape = Window->Window()->cursor().shape();
  if (shape == Qt::ArrowCursor) return crDefault;
  if (shape == Qt::BlankCursor) return crNone;
  for (TCursor cursor = crCross; cursor >= crSizeAll; --cursor)
    if (ShapeOf(cursor) == shape) return cursor;
  return crDefault;
}

void ProcessEventsOnce(bool Wait) {
  QCoreApplication::processEvents(Wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void InstallApplicationHooks() {
  QApplication::setQuitOnLastWindowClosed(false);
  qApp->installEventFilter(new TApplicationHooks);
  InstallInputHooks();
}

void PostToEventLoop(void (*Call)(void*), void* Data) {
  Application->Initialize();
  QMetaObject::invokeMethod(
      qApp, [Call, Data] { GuardedCall(nullptr, [&] { Call(Data); }); }, Qt::QueuedConnection);
}
