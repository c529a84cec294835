/*
 * Asks the X server directly about windows and the window manager, over the connection Qt already
 * holds. Each question is a round trip that blocks until the reply comes, and each reply is freed
 * here with free. Where Qt doesn't run on X11 there is no connection, and the checks answer true,
 * so that callers don't wait for something that can't come.
 */
#include "framework/internal/ServerWindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Null before the application object exists and on platforms other than X11. The connection
// belongs to Qt and must not be closed.
xcb_connection_t* QtXcbConnection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The 0 is only_if_exists: a name the server doesn't know yet is created. XCB_ATOM_NONE therefore
// means that the request failed.
xcb_atom_t XcbAtom(xcb_connection_t* Connection, const char* Name) {
  auto* reply = xcb_intern_atom_reply(
      Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

bool ShownOnServer(QWindow* Window) {
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection) return true;
  // handle() is tested first because winId() would create the native window just by being asked.
  if (!Window || !Window->handle()) return false;
  const auto window = static_cast<xcb_window_t>(Window->winId());
  auto* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr);
  // Viewable is more than mapped: the window's ancestors must be mapped too.
  const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return viewable;
}

namespace {

// Whether Window holds the property Name (of any type).
bool HasProperty(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t Name) {
  // A length of 0 fetches no data; the type in the reply is enough, as it is None for a property
  // that isn't there.
  auto* reply = xcb_get_property_reply(
      Connection, xcb_get_property(Connection, 0, Window, Name, XCB_ATOM_ANY, 0, 0), nullptr);
  const bool has = reply && reply->type != XCB_ATOM_NONE;
  std::free(reply);
  return has;
}

// Whether the window manager says it answers Request.
bool Supported(xcb_connection_t* Connection, xcb_window_t Root, xcb_atom_t Request) {
  // The limit counts 32-bit units, so up to 1024 atoms are read.
  auto* reply = xcb_get_property_reply(
      Connection,
      xcb_get_property(Connection, 0, Root, XcbAtom(Connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                       1024),
      nullptr);
  bool supported = false;
  if (reply) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes: 40 bytes are 10 atoms.
    const auto* end = atoms + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t);
    supported = std::find(atoms, end, Request) != end;
  }
  std::free(reply);
  return supported;
}

}  // namespace

// False means only that the time ran out. Pump runs on each turn of the wait, on the caller's
// thread, so whatever it handles can happen before this returns.
bool AwaitWindowManager(int TimeoutMs, const std::function<void()>& Pump) {
  xcb_connection_t* connection = QtXcbConnection();
  if (!connection) return true;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t request = XcbAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  if (!Supported(connection, screen->root, request)) return true;
  // A window never shown, whose frame the window manager is asked for: it answers in a
  // property of the window, after all it was asked before.
  const xcb_window_t probe = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = probe;
  message.type = request;
  // The request goes to the root window with the substructure masks, which is how a window manager
  // gets messages about windows it may not manage yet.
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  const xcb_atom_t extents = XcbAtom(connection, "_NET_FRAME_EXTENTS");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  bool answered = false;
  // The property is looked at before the clock, so even a timeout of 0 checks once.
  while (!(answered = HasProperty(connection, probe, extents)) &&
         std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  xcb_destroy_window(connection, probe);
  // Without the flush the destroy request could stay in the client's buffer and the probe would
  // live on.
  xcb_flush(connection);
  return answered;
}
