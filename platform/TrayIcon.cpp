#include "platform/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/WindowWidget.h"

namespace {

TForm* MainForm() { return Application->MainForm(); }

QWidget* MainFormWidget() {
  TForm* form = MainForm();
  return form ? WindowWidgetOf(form) : nullptr;
}

QIcon IconOf(TBitmap* Bitmap) {
  if (Bitmap->Empty()) {
    QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) return icon;
    QPixmap blank(16, 16);
    blank.fill(Qt::darkBlue);
    return QIcon(blank);
  }
  QImage image(Bitmap->Width(), Bitmap->Height(), QImage::Format_RGB32);
  for (int y = 0; y < Bitmap->Height(); ++y) {
    for (int x = 0; x < Bitmap->Width(); ++x) {
      TColor c = Bitmap->Canvas()->Pixels(x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  return QIcon(QPixmap::fromImage(image));
}

// How long after Restore a minimised report is taken for the window manager's late answer.
constexpr std::chrono::seconds kLateMinimizeBound{3};

}  // namespace

// The windowing system's side: the icon and the watch over the main form's window.
struct TTrayIcon::TImpl : QObject {
  explicit TImpl(TTrayIcon* AOwner) : Owner(AOwner) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::WindowStateChange && Watched == MainFormWidget()) {
      auto* change = static_cast<QWindowStateChangeEvent*>(Event);
      bool was = change->oldState() & Qt::WindowMinimized;
      bool now = static_cast<QWidget*>(Watched)->windowState() & Qt::WindowMinimized;
      // Acted on after the window has finished changing; gone with this object.
      // Only the state the window is in by then counts: a change that a later one has
      // undone already (a window shown minimised, then restored) must not be answered.
      if (was != now)
        QTimer::singleShot(0, this, [this] {
          QWidget* window = MainFormWidget();
          if (!window || !window->isVisible()) return;
          const bool minimized = window->windowState() & Qt::WindowMinimized;
          GuardedCall(Owner, [this, minimized] { Owner->MainFormStateChanged(minimized); });
        });
    }
    return false;
  }

  TTrayIcon* Owner;
  std::unique_ptr<QSystemTrayIcon> Icon;
};

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FImpl(std::make_unique<TImpl>(this)), FIcon(std::make_unique<TBitmap>()) {
  Application->Initialize();
}

TTrayIcon::~TTrayIcon() {
  if (qApp) qApp->removeEventFilter(FImpl.get());
}

bool TTrayIcon::TrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TTrayIcon::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (Value) {
    if (!TrayAvailable()) throw EOutOfResources("Cannot add the icon to the notification area");
    FImpl->Icon = std::make_unique<QSystemTrayIcon>();
    QObject::connect(FImpl->Icon.get(), &QSystemTrayIcon::activated, FImpl.get(),
                     [this](QSystemTrayIcon::ActivationReason Reason) {
                       TTrayIconMessage message =
                           Reason == QSystemTrayIcon::Trigger       ? imLeftClickUp
                           : Reason == QSystemTrayIcon::DoubleClick ? imLeftDblClick
                           : Reason == QSystemTrayIcon::Context     ? imRightClickUp
                           : Reason == QSystemTrayIcon::MiddleClick ? imMiddleClickUp
                                                                    : imNone;
                       GuardedCall(this, [this, message] { IconMessage(message); });
                     });
    FVisible = true;
    FHide = true;
    Update();
    FImpl->Icon->show();
    qApp->installEventFilter(FImpl.get());
  } else {
    if (!FMinimized) qApp->removeEventFilter(FImpl.get());
    ReleaseIcon();
    FVisible = false;
    FHide = false;
  }
}

// The icon may go while its own click is handled (its menu's loop runs inside that click, and
// the end of the session inside the menu): deleted at once, the click would return into it.
// Hiding deletes its window as well, so it stays up, deaf, until the click is over.
void TTrayIcon::ReleaseIcon() {
  QSystemTrayIcon* icon = FImpl->Icon.release();
  if (!icon) return;
  QObject::disconnect(icon, nullptr, FImpl.get(), nullptr);
  icon->deleteLater();
}

void TTrayIcon::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  Update();
}

void TTrayIcon::SetIcon(TBitmap* Value) {
  FIcon->Assign(Value);
  Update();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TTrayIcon::Update() {
  if (!FImpl->Icon) return;
  FImpl->Icon->setIcon(IconOf(FIcon.get()));
  FImpl->Icon->setToolTip(QString::fromStdString(FHint));
}

void TTrayIcon::Minimize() {
  FMinimized = true;
  // Without the icon the window comes back only from the task bar: that way back must
  // restore through here too.
  if (!FVisible) qApp->installEventFilter(FImpl.get());
  Application->Minimize();
  if (FHide && MainForm()) MainForm()->Hide();
  if (OnMinimize) OnMinimize(this);
}

void TTrayIcon::Restore() {
  FMinimized = false;
  FRestoredAt = std::chrono::steady_clock::now();
  if (!FVisible) qApp->removeEventFilter(FImpl.get());
  if (TForm* form = MainForm()) {
    // Restored before it is shown: a hidden window that was minimised would otherwise show
    // minimised first, and that change would minimise it again.
    Application->Restore();
    form->Show();
    Application->BringToFront();
  }
  if (OnRestore) OnRestore(this);
}

void TTrayIcon::MainFormStateChanged(bool Minimized) {
  if (Minimized == FMinimized || (!FVisible && Minimized)) return;
  // A busy window manager can carry out the minimise that hid the window to the tray only
  // after Restore has shown it again: that window is brought back, not hidden once more.
  if (Minimized && std::chrono::steady_clock::now() - FRestoredAt < kLateMinimizeBound) {
    Restore();
    return;
  }
  if (Minimized)
    Minimize();
  else
    Restore();
}

void TTrayIcon::IconMessage(TTrayIconMessage Message) {
  if (Message == imLeftClickUp && OnClick) OnClick(this);
  if (Message == imLeftDblClick && OnDblClick) OnDblClick(this);
  if (Message == RestoreOn) Restore();
  if (Message == PopupMenuOn && FPopupMenu) {
    QPoint at = QCursor::pos();
    FPopupMenu->Popup(at.x(), at.y());
  }
}
