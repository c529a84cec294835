#pragma once
// How soon a running program's window answers, as a window manager asks it: a _NET_WM_PING
// sent to the window is answered by the program's event loop (its GUI thread) to the root
// window. A window busy on its own thread answers late or not at all.

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class TWindowPing {
 public:
  explicit TWindowPing(const std::string& Display)
      : FConnection(xcb_connect(Display.c_str(), nullptr)) {
    if (xcb_connection_has_error(FConnection)) return;
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    FProtocols = Atom("WM_PROTOCOLS");
    FPing = Atom("_NET_WM_PING");
    // The answers go to the root window, for its structure or substructure listeners.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(FConnection);
  }
  ~TWindowPing() { xcb_disconnect(FConnection); }
  TWindowPing(const TWindowPing&) = delete;
  TWindowPing& operator=(const TWindowPing&) = delete;

  // The first window of the process Pid whose title starts with Title; 0 when none shows.
  static uint32_t FindWindow(const std::string& Display, int Pid, const std::string& Title) {
    const std::string command = "DISPLAY=" + Display +
                                " timeout 10 xdotool search --onlyvisible --all --pid " +
                                std::to_string(Pid) + " --name '^" + Title + "' 2>/dev/null";
    uint32_t window = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char line[64] = "";
      if (std::fgets(line, sizeof line, pipe)) window = std::strtoul(line, nullptr, 10);
      pclose(pipe);
    }
    return window;
  }

  // The time Window took to answer one ping; Bound when no answer came within it.
  std::chrono::milliseconds Ping(uint32_t Window, std::chrono::milliseconds Bound) {
    using Clock = std::chrono::steady_clock;
    const uint32_t stamp = ++FStamp;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Window;
    message.type = FProtocols;
    message.data.data32[0] = FPing;
    message.data.data32[1] = stamp;
    message.data.data32[2] = Window;
    const auto start = Clock::now();
    xcb_send_event(FConnection, 0, Window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(FConnection);
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
        const bool answer = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                            Answers(*reinterpret_cast<xcb_client_message_event_t*>(event), stamp);
        std::free(event);
        if (answer)
          return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      }
      const auto left =
          Bound - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      if (left.count() <= 0 || xcb_connection_has_error(FConnection)) return Bound;
      pollfd readable{xcb_get_file_descriptor(FConnection), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left.count()));
    }
  }

 private:
  xcb_atom_t Atom(const char* Name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection,
        xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }
  bool Answers(const xcb_client_message_event_t& Message, uint32_t Stamp) const {
    return Message.type == FProtocols && Message.data.data32[0] == FPing &&
           Message.data.data32[1] == Stamp;
  }

  xcb_connection_t* FConnection;
  xcb_window_t FRoot = 0;
  xcb_atom_t FProtocols = XCB_ATOM_NONE;
  xcb_atom_t FPing = XCB_ATOM_NONE;
  uint32_t FStamp = 0;
};
