#include "framework/internal/KeepAbove.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace {

// The requests go over Qt's own connection, so that they reach the server after the map of the
// window that Qt asked for before them.
xcb_connection_t* QtConnection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
  auto* reply = xcb_intern_atom_reply(
      Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

xcb_window_t RootOf(xcb_connection_t* Connection, xcb_window_t Window) {
  auto* reply = xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return root;
}

}  // namespace

bool TellKeptAbove(QWindow* Window, bool Above) {
  xcb_connection_t* connection = QtConnection();
  if (!connection || !Window || !Window->handle() || !Window->isVisible()) return false;
  const auto window = static_cast<xcb_window_t>(Window->winId());
  const xcb_window_t root = RootOf(connection, window);
  if (root == XCB_WINDOW_NONE) return false;
  constexpr uint32_t kRemove = 0, kAdd = 1, kFromAnApplication = 1;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(connection, "_NET_WM_STATE");
  message.data.data32[0] = Above ? kAdd : kRemove;
  message.data.data32[1] = Atom(connection, "_NET_WM_STATE_ABOVE");
  message.data.data32[3] = kFromAnApplication;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return true;
}
