#pragma once
// A bare HTTP peer for the tests: sends bytes exactly as given over a loopback connection and
// reads the whole answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

// Whether a server could listen on Port on every address now.
inline bool PortBindable(int Port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return bound;
}

// A port nothing listens on now, for a server a test starts on loopback. It is taken below the
// range the system gives outgoing connections their ports from: on a busy machine one of those
// may take a port of that range between this choice and the server's start.
inline int FreeLoopbackPort() {
  int outgoing = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> outgoing;
  static std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pick(std::min(20000, outgoing / 2), outgoing - 1);
  for (int attempt = 0; attempt < 1000; ++attempt)
    if (const int port = pick(random); PortBindable(port)) return port;
  return 0;
}

// A loopback connection made at once and asked later, so a test can hold it across what the
// server does meanwhile.
class TRawConnection {
 public:
  explicit TRawConnection(int Port) : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(FSocket);
      FSocket = -1;
    }
  }
  ~TRawConnection() {
    if (FSocket >= 0) close(FSocket);
  }
  TRawConnection(const TRawConnection&) = delete;
  TRawConnection& operator=(const TRawConnection&) = delete;

  // Sends Request exactly as given; answers the bytes that came back, up to the peer closing
  // the connection or falling silent for two seconds. Empty when no connection was made or the
  // peer dropped it.
  std::string Ask(const std::string& Request) {
    if (FSocket < 0) return "";
    timeval timeout{2, 0};
    setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    for (size_t sent = 0; sent < Request.size();) {
      const ssize_t n = send(FSocket, Request.data() + sent, Request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(FSocket, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, static_cast<size_t>(n));
    return answer;
  }

 private:
  int FSocket;
};

// The answer's bytes as they came, over a connection of its own; empty when no connection
// could be made.
inline std::string RawHttp(int Port, const std::string& Request) {
  return TRawConnection(Port).Ask(Request);
}

// A one-shot GET of Target with extra header lines (each ending in CR LF).
inline std::string GetRequest(const std::string& Target, const std::string& Headers = "") {
  return "GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + Headers +
         "\r\n";
}
inline std::string RawGet(int Port, const std::string& Target, const std::string& Headers = "") {
  return RawHttp(Port, GetRequest(Target, Headers));
}

// The status code of an answer (0 when there is none).
inline int StatusOf(const std::string& Answer) {
  if (Answer.compare(0, 5, "HTTP/") != 0) return 0;
  const size_t blank = Answer.find(' ');
  return blank == std::string::npos ? 0 : std::atoi(Answer.c_str() + blank + 1);
}

inline std::string BodyOf(const std::string& Answer) {
  const size_t end = Answer.find("\r\n\r\n");
  return end == std::string::npos ? "" : Answer.substr(end + 4);
}

// The value of a header line of the answer ("" when absent); the name's case is ignored.
inline std::string HeaderOf(const std::string& Answer, const std::string& Name) {
  const std::string head = Answer.substr(0, Answer.find("\r\n\r\n"));
  for (size_t start = head.find("\r\n"); start != std::string::npos;) {
    const size_t end = head.find("\r\n", start + 2);
    const std::string line =
        head.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
    if (line.size() > Name.size() && line[Name.size()] == ':' &&
        strncasecmp(line.c_str(), Name.c_str(), Name.size()) == 0) {
      size_t value = Name.size() + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      return line.substr(value);
    }
    start = end;
  }
  return "";
}
