#pragma once
// A bare HTTP peer for the relay tests: takes connections one after another on loopback, keeps
// each request line as it came and lets the test's answer write whatever it likes to the
// connection, which is closed afterwards.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/SilentListener.h"

class TRelayPeer {
 public:
  // Writes the answer to Socket; returns when done or when a write fails.
  using TAnswer = std::function<void(TRelayPeer& Peer, int Socket)>;

  explicit TRelayPeer(TAnswer Answer) : FAnswer(std::move(Answer)) {
    Port = FListener.Port;
    FThread = std::thread([this] { Serve(); });
  }
  ~TRelayPeer() {
    Stopping = true;
    FThread.join();
  }
  TRelayPeer(const TRelayPeer&) = delete;
  TRelayPeer& operator=(const TRelayPeer&) = delete;

  std::vector<std::string> RequestLines() {
    std::lock_guard<std::mutex> guard(FLock);
    return FRequestLines;
  }
  // Sends all of Bytes; false once the client has gone or the peer is stopping.
  bool Send(int Socket, const std::string& Bytes) {
    for (size_t sent = 0; sent < Bytes.size();) {
      if (Stopping) return false;
      pollfd writable{Socket, POLLOUT, 0};
      if (poll(&writable, 1, 50) != 1) continue;
      const ssize_t n = send(Socket, Bytes.data() + sent, Bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
      BytesSent += n;
    }
    return true;
  }

  int Port = 0;
  std::atomic<bool> Stopping{false};
  std::atomic<int64_t> BytesSent{0};

 private:
  void Serve() {
    while (!Stopping) {
      pollfd waiting{FListener.Socket(), POLLIN, 0};
      if (poll(&waiting, 1, 50) != 1) continue;
      const int connection = accept(FListener.Socket(), nullptr, nullptr);
      if (connection < 0) continue;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 2000) != 1) break;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> guard(FLock);
        FRequestLines.push_back(head.substr(0, head.find("\r\n")));
      }
      FAnswer(*this, connection);
      close(connection);
    }
  }

  TSilentListener FListener;
  TAnswer FAnswer;
  std::thread FThread;
  std::mutex FLock;
  std::vector<std::string> FRequestLines;
};
