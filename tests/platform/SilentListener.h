#pragma once
// A port on loopback that accepts connections (the system completes them) and never says a
// word: a peer that a client waits on, or one that must not be reached at all. A peer that
// does answer takes its connections from Socket().

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class TSilentListener {
 public:
  TSilentListener() {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(FSocket, 8);
    socklen_t length = sizeof address;
    getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
  }
  ~TSilentListener() { Close(); }
  TSilentListener(const TSilentListener&) = delete;
  TSilentListener& operator=(const TSilentListener&) = delete;

  // Whether a connection is waiting to be taken: something reached the port.
  bool Contacted() const {
    pollfd waiting{FSocket, POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
  }
  // Resets the connections waiting on the port, so that a client blocked on one gives up.
  void Close() {
    if (FSocket >= 0) close(FSocket);
    FSocket = -1;
  }

  // The listening socket; -1 once closed.
  int Socket() const { return FSocket; }

  int Port = 0;

 private:
  int FSocket = -1;
};
