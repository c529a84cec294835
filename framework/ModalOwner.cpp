#include "framework/internal/ModalOwner.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/WindowWidget.h"
#include "framework/internal/KeepAbove.h"
#include "framework/internal/ServerWindow.h"

namespace {

QWindow* FormWindow(const TCustomForm* Form) {
  QWidget* widget = Form ? WindowWidgetOf(Form) : nullptr;
  return widget ? widget->windowHandle() : nullptr;
}

// Asks for the keyboard as the dialog is shown: Qt asks the window manager once the window is
// mapped.
class TActivateOnShow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show) static_cast<QWidget*>(Watched)->activateWindow();
    return false;
  }
};

}  // namespace

QWindow* ModalOwner() {
  if (const QWidget* active = QApplication::activeWindow())
    if (QWindow* window = active->windowHandle()) return window;
  if (QWindow* window = FormWindow(Screen->ActiveForm())) return window;
  return FormWindow(Application->MainForm());
}

void OwnModalDialog(QWidget* Dialog) {
  Dialog->installEventFilter(new TActivateOnShow(Dialog));
  QWindow* owner = ModalOwner();
  if (!owner) return;
  Dialog->winId();  // the window Qt tells the window manager about as it shows it
  Dialog->windowHandle()->setTransientParent(owner);
}

void TellModalOwner(QWindow* Window, QWindow* Owner) {
  // Over Qt's own connection, after the map Qt asked for: Qt sets or takes off the owner of
  // a window as it shows it.
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection || !Window || !Window->handle() || !Owner || !Owner->handle()) return;
  const auto owner = static_cast<xcb_window_t>(Owner->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window->winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
  TellWindowState(Window, "_NET_WM_STATE_MODAL", true);
}
