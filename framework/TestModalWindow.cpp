/*
 * Finds the modal window, taking Qt's active modal dialog before a modal form, and reports on it
 * or closes it. ModalWindowStanding asks the X server: stacking and activation are read from
 * properties of the root window, ownership from one of the modal window itself. ModalWindowFrame
 * and CloseModalWindow go through Qt and the form instead.
 */
#include "framework/TestModalWindow.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/WindowWidget.h"
#include "framework/internal/ServerWindow.h"

namespace {

// The modal form shown last, or nil.
TCustomForm* ModalForm() {
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (Screen->Forms(i)->Modal() && Screen->Forms(i)->Visible()) return Screen->Forms(i);
  return nullptr;
}

QWidget* ModalWindow() {
  if (QWidget* dialog = QApplication::activeModalWidget()) return dialog;
  TCustomForm* form = ModalForm();
  return form ? WindowWidgetOf(form) : nullptr;
}

std::vector<xcb_window_t> WindowsProperty(xcb_connection_t* Connection, xcb_window_t Window,
                                          const char* Name) {
  // The length limit counts 32-bit units, so up to 4096 window ids are read. A property that is
  // not set comes back with format 0 and leaves the list empty.
  auto* reply =
      xcb_get_property_reply(Connection,
                             xcb_get_property(Connection, 0, Window, XcbAtom(Connection, Name),
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                             nullptr);
  std::vector<xcb_window_t> windows;
  if (reply && reply->format == 32) {
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    // The value length is in bytes: 12 bytes hold three ids.
    windows.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return windows;
}

}  // namespace

namespace TestInput {

std::string ModalWindowStanding(TControl* Owner) {
  // This has to come before the properties are read, since the window manager updates them in its
  // own time.
  AwaitWindowManager(LongWaitMs, [] { Application->ProcessMessages(); });
  QWidget* modal = ModalWindow();
  if (!modal || !modal->windowHandle() || !ShownOnServer(modal->windowHandle()))
    return "no modal window";
  xcb_connection_t* connection = QtXcbConnection();
  const auto window = static_cast<xcb_window_t>(modal->winId());
  const auto owner = static_cast<xcb_window_t>(WindowWidgetOf(GetParentForm(Owner))->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::vector<xcb_window_t> stacking =
      WindowsProperty(connection, root, "_NET_CLIENT_LIST_STACKING");
  const auto at = [&](xcb_window_t W) { return std::find(stacking.begin(), stacking.end(), W); };
  // The list runs from the bottom window to the top one, so a later position is higher: owner at 0
  // and modal at 2 reads "above". An owner missing from the list is at end() and gives "under".
  const bool above = at(window) != stacking.end() && at(owner) < at(window);
  const std::vector<xcb_window_t> active = WindowsProperty(connection, root, "_NET_ACTIVE_WINDOW");
  const std::vector<xcb_window_t> transientFor =
      WindowsProperty(connection, window, "WM_TRANSIENT_FOR");
  return std::string(above ? "above" : "under") +
         (!active.empty() && active[0] == window ? ", active" : ", inactive") +
         (!transientFor.empty() && transientFor[0] == owner ? ", owned" : ", not owned");
}

TRect ModalWindowFrame() {
  QWidget* modal = ModalWindow();
  if (!modal || !modal->isVisible()) return {};
  const QRect frame = modal->frameGeometry();
  return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

bool CloseModalWindow() {
  // A dialog can refuse to close, and the answer is then false too; for a form, true means that
  // Close was called.
  if (QWidget* dialog = QApplication::activeModalWidget()) return dialog->close();
  TCustomForm* form = ModalForm();
  if (!form) return false;
  form->Close();
  return true;
}

}  // namespace TestInput
