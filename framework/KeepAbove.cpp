/*
 * Asks the window manager to add or remove one _NET_WM_STATE of a visible Qt window, by a client
 * message sent to the root window. TellKeptAbove makes that request for the above state. A true
 * result says that the request went out, not that the window manager granted it.
 */
#include "framework/internal/KeepAbove.h"

#include <xcb/xcb.h>
#include <QWindow>
#include <cstdlib>

#include "framework/internal/ServerWindow.h"

namespace {

// Waits for the server's answer; a failed request gives a null reply and so XCB_WINDOW_NONE. The
// caller of xcb owns the reply, hence the free.
xcb_window_t RootOf(xcb_connection_t* Connection, xcb_window_t Window) {
  auto* reply = xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return root;
}

}  // namespace

bool TellWindowState(QWindow* Window, const char* State, bool On) {
  // Over Qt's own connection, so that the request reaches the server after the map of the
  // window that Qt asked for before it.
  xcb_connection_t* connection = QtXcbConnection();
  // winId() creates a native window where there is none, so handle() is tested first.
  if (!connection || !Window || !Window->handle() || !Window->isVisible()) return false;
  const auto window = static_cast<xcb_window_t>(Window->winId());
  const xcb_window_t root = RootOf(connection, window);
  if (root == XCB_WINDOW_NONE) return false;
  constexpr uint32_t kRemove = 0, kAdd = 1, kFromAnApplication = 1;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = XcbAtom(connection, "_NET_WM_STATE");
  message.data.data32[0] = On ? kAdd : kRemove;
  message.data.data32[1] = XcbAtom(connection, State);
  message.data.data32[3] = kFromAnApplication;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // xcb buffers requests; the flush sends this one now.
  xcb_flush(connection);
  return true;
}

bool TellKeptAbove(QWindow* Window, bool Above) {
  return TellWindowState(Window, "_NET_WM_STATE_ABOVE", Above);
}
