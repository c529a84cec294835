#pragma once
// A mail server on loopback for one session that reads a message at a fixed pace through a
// large receive buffer, so that the message's tail still waits there long after the client
// has handed over its last byte. It answers the message once it has read all of it, or never,
// or reads none of it; it may stay silent at QUIT too.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/platform/SilentListener.h"

class TSlowReadingMailPeer {
 public:
  enum TSilence { sNever, sInTheMessage, sAfterTheMessage, sAtQuit };

  TSlowReadingMailPeer(int BytesPerSecond, TSilence Silence)
      : FBytesPerSecond(BytesPerSecond), FSilence(Silence) {
    constexpr int kReceiveBuffer = 512 * 1024;
    setsockopt(FListener.Socket(), SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    Port = FListener.Port;
    FThread = std::thread([this] { Serve(); });
  }
  ~TSlowReadingMailPeer() {
    FStop = true;
    FListener.Close();
    if (FThread.joinable()) FThread.join();
  }
  TSlowReadingMailPeer(const TSlowReadingMailPeer&) = delete;
  TSlowReadingMailPeer& operator=(const TSlowReadingMailPeer&) = delete;

  // Ends the session: a silence the client still waits out ends with the connection closed.
  void Release() { FStop = true; }

  int Port = 0;
  // The bytes of the message with its end mark, once it has all been read.
  std::atomic<size_t> MessageBytes{0};

 private:
  void Serve() {
    const int socket = accept(FListener.Socket(), nullptr, nullptr);
    if (socket < 0) return;
    timeval wait{0, 100000};  // to look at FStop
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    Say(socket, "220 slow.example ready");
    std::string line;
    while (!FStop && ReadLine(socket, line)) {
      if (line.rfind("DATA", 0) == 0) {
        Say(socket, "354 Go ahead");
        if (FSilence == sInTheMessage) WaitForTheEnd();
        if (!ReadMessage(socket)) break;
        if (FSilence == sAfterTheMessage) WaitForTheEnd();
        Say(socket, "250 OK");
      } else if (line.rfind("QUIT", 0) == 0) {
        if (FSilence == sAtQuit) WaitForTheEnd();
        Say(socket, "221 Bye");
      } else {
        Say(socket, "250 OK");
      }
    }
    close(socket);
  }

  void WaitForTheEnd() {
    while (!FStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  static void Say(int Socket, const std::string& Reply) {
    const std::string text = Reply + "\r\n";
    send(Socket, text.data(), text.size(), MSG_NOSIGNAL);
  }

  bool ReadLine(int Socket, std::string& Line) {
    Line.clear();
    char c = 0;
    while (!FStop) {
      const ssize_t got = recv(Socket, &c, 1, 0);
      if (got == 0) return false;
      if (got < 0) continue;
      if (c == '\n') return true;
      if (c != '\r') Line += c;
    }
    return false;
  }

  // Reads a tenth of a second's worth at a time until the end mark.
  bool ReadMessage(int Socket) {
    const size_t slice = static_cast<size_t>(FBytesPerSecond) / 10;
    std::string message, buffer(slice, '\0');
    const auto start = std::chrono::steady_clock::now();
    while (!FStop) {
      const ssize_t got = recv(Socket, buffer.data(), slice, 0);
      if (got == 0) return false;
      if (got > 0) message.append(buffer.data(), static_cast<size_t>(got));
      if (message.size() >= 5 && message.compare(message.size() - 5, 5, "\r\n.\r\n") == 0) {
        MessageBytes = message.size();
        return true;
      }
      std::this_thread::sleep_until(
          start + std::chrono::milliseconds(1000 * message.size() / FBytesPerSecond));
    }
    return false;
  }

  int FBytesPerSecond;
  TSilence FSilence;
  TSilentListener FListener;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
