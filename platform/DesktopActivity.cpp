// The X11 source asks the display server for the pointer and the keymap over a connection of
// its own, so that it sees the input of every program on the desktop.

#include "platform/DesktopActivity.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace {

// The mouse buttons of the pointer's state and the key codes the activity test reads them as.
struct TButtonCode {
  uint16_t Mask;
  int Code;
};
constexpr TButtonCode kButtons[] = {
    {XCB_BUTTON_MASK_1, 1}, {XCB_BUTTON_MASK_3, 2}, {XCB_BUTTON_MASK_2, 4}};

class TX11Activity : public TDesktopActivity {
 public:
  explicit TX11Activity(xcb_connection_t* Connection, xcb_window_t Root)
      : FConnection(Connection), FRoot(Root) {}
  ~TX11Activity() override { xcb_disconnect(FConnection); }
  TX11Activity(const TX11Activity&) = delete;
  TX11Activity& operator=(const TX11Activity&) = delete;

  // Both questions go out before either answer is awaited: one round trip a poll.
  bool Read(TDesktopInput& Input) override {
    const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(FConnection, FRoot);
    const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(FConnection);
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(FConnection, pointerCookie, nullptr);
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(FConnection, keymapCookie, nullptr);
    const bool answered = pointer && keymap;
    if (answered) {
      Input.Cursor = {pointer->root_x, pointer->root_y};
      Input.KeysDown.reset();
      for (const TButtonCode& button : kButtons)
        if (pointer->mask & button.Mask) Input.KeysDown.set(button.Code);
      for (int code = 8; code < static_cast<int>(Input.KeysDown.size()); ++code)
        if (keymap->keys[code / 8] & (1u << (code % 8))) Input.KeysDown.set(code);
    }
    std::free(pointer);
    std::free(keymap);
    return answered;
  }

 private:
  xcb_connection_t* FConnection;
  xcb_window_t FRoot;
};

// A Wayland desktop lets a program see only the input its own windows get, also through the
// X11 server it may run beside itself.
std::unique_ptr<TDesktopActivity> OpenX11Activity() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && *wayland) return nullptr;
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::make_unique<TX11Activity>(connection, screens.data->root);
}

TDesktopActivityFactory& InstalledFactory() {
  static TDesktopActivityFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<TDesktopActivity> OpenDesktopActivity() {
  if (InstalledFactory()) return InstalledFactory()();
  return OpenX11Activity();
}

TDesktopActivityFactory SetDesktopActivityFactory(TDesktopActivityFactory Factory) {
  return std::exchange(InstalledFactory(), std::move(Factory));
}
