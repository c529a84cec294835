// The lock state read over a connection of its own to the X11 server: the pointer query
// carries the modifier state, locked modifiers included; Caps Lock is the Lock modifier, and
// Num Lock the modifier its key is mapped to.

#include "platform/KeyboardLocks.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t NumLockKeysym = 0xff7f;

struct TConnectionCloser {
  void operator()(xcb_connection_t* Connection) const { xcb_disconnect(Connection); }
};
using TConnection = std::unique_ptr<xcb_connection_t, TConnectionCloser>;

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The modifier mask the key typing Keysym sets; 0 when no modifier holds such a key.
uint16_t ModifierMaskOf(const xcb_get_modifier_mapping_reply_t* Modifiers,
                        const xcb_get_keyboard_mapping_reply_t* Mapping, xcb_keycode_t MinCode,
                        xcb_keysym_t Keysym) {
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(Modifiers);
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(Mapping);
  const int perCode = Mapping->keysyms_per_keycode;
  const int count = xcb_get_keyboard_mapping_keysyms_length(Mapping);
  const int perModifier = Modifiers->keycodes_per_modifier;
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < perModifier; ++i) {
      const int code = codes[modifier * perModifier + i];
      if (code < MinCode) continue;
      const int first = (code - MinCode) * perCode;
      for (int k = first; k < first + perCode && k < count; ++k)
        if (keysyms[k] == Keysym) return static_cast<uint16_t>(1u << modifier);
    }
  return 0;
}

TConnection Connect(const std::string& Display, xcb_window_t& Root) {
  int screenNumber = 0;
  TConnection connection(xcb_connect(Display.empty() ? nullptr : Display.c_str(), &screenNumber));
  if (xcb_connection_has_error(connection.get())) return nullptr;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return nullptr;
  Root = screens.data->root;
  return connection;
}

}  // namespace

// All three questions go out before any answer is awaited: one round trip.
bool ReadKeyboardLocks(TKeyboardLocks& Locks, const std::string& Display) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (Display.empty() && wayland && *wayland) return false;
  xcb_window_t root = 0;
  TConnection connection = Connect(Display, root);
  if (!connection) return false;
  xcb_connection_t* c = connection.get();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_keycode_t minCode = setup->min_keycode;
  const auto codeCount = static_cast<uint8_t>(setup->max_keycode - minCode + 1);
  const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(c, root);
  const xcb_get_modifier_mapping_cookie_t modifiersCookie = xcb_get_modifier_mapping(c);
  const xcb_get_keyboard_mapping_cookie_t mappingCookie =
      xcb_get_keyboard_mapping(c, minCode, codeCount);
  TReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, pointerCookie, nullptr),
                                            &std::free);
  TReply<xcb_get_modifier_mapping_reply_t> modifiers(
      xcb_get_modifier_mapping_reply(c, modifiersCookie, nullptr), &std::free);
  TReply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(c, mappingCookie, nullptr), &std::free);
  if (!pointer || !modifiers || !mapping) return false;
  const uint16_t numLock = ModifierMaskOf(modifiers.get(), mapping.get(), minCode, NumLockKeysym);
  Locks.CapsLock = (pointer->mask & XCB_MOD_MASK_LOCK) != 0;
  Locks.NumLock = numLock != 0 && (pointer->mask & numLock) != 0;
  return true;
}
