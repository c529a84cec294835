#include "platform/IdHTTPServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "platform/Base64.h"
#include "platform/QuotedString.h"

namespace {

constexpr size_t kStreamBlock = 32 * 1024;

const char kNotFoundPage[] =
    "<html><head><title>Error</title></head><body><h1>Not found</h1></body></html>";
const char kServerErrorPage[] =
    "<html><head><title>Error</title></head><body><h1>Internal server error</h1></body></html>";
const char kBadRequestPage[] =
    "<html><head><title>Error</title></head><body><h1>Bad request</h1></body></html>";

// A request as far as it was read: its line (with a sound path, or one holding a NUL byte), or
// its headers too; and its query as sent.
struct TRequestState {
  enum TStage { rsPathRead, rsPathWithNul, rsHeadersRead };
  TStage Stage = rsPathRead;
  std::string Query;
};

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// A piece of the query with "+" as a blank and each %-escape as its byte; a "%" without two
// hexadecimal digits after it stays as it is.
std::string DecodeQueryPiece(std::string_view Piece) {
  std::string decoded;
  decoded.reserve(Piece.size());
  for (size_t i = 0; i < Piece.size(); ++i) {
    const int high = Piece[i] == '%' && i + 2 < Piece.size() ? HexValue(Piece[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(Piece[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += Piece[i] == '+' ? ' ' : Piece[i];
    }
  }
  return decoded;
}

void ReadQuery(std::string_view Query, TStringList& Params) {
  if (Query.empty()) return;
  for (size_t start = 0;;) {
    const size_t end = std::min(Query.find('&', start), Query.size());
    Params.Add(DecodeQueryPiece(Query.substr(start, end - start)));
    if (end == Query.size()) return;
    start = end + 1;
  }
}

std::string AddressText(const sockaddr* Address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (Address && Address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Address)->sin_addr, text, sizeof text);
  else if (Address && Address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(Address)->sin6_addr, text,
              sizeof text);
  return text;
}

std::string PeerIPOf(MHD_Connection* Connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return info ? AddressText(info->client_addr) : std::string();
}

std::string Describe(const TIdSocketHandle& Binding) {
  return (Binding.IP.empty() ? std::string("0.0.0.0") : Binding.IP) + ":" +
         std::to_string(Binding.Port);
}

// A bound, listening IPv4 socket for Binding.
int OpenListener(const TIdSocketHandle& Binding) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Binding.Port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (Binding.Port < 0 || Binding.Port > 65535 ||
      (!Binding.IP.empty() && inet_pton(AF_INET, Binding.IP.c_str(), &address.sin_addr) != 1))
    throw EIdSocketError("Invalid listening address " + Describe(Binding));
  // Every server thread waits on the listener; the one that loses a race for a connection
  // must find it gone rather than block.
  const int socketHandle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socketHandle < 0)
    throw EIdSocketError(std::string("Cannot open a listening socket: ") + std::strerror(errno));
  const int on = 1;
  setsockopt(socketHandle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(socketHandle);
    throw EIdCouldNotBindSocket(
        error, "Could not bind socket to " + Describe(Binding) + ": " + std::strerror(error));
  }
  if (listen(socketHandle, SOMAXCONN) != 0) {
    const int error = errno;
    close(socketHandle);
    throw EIdSocketError("Cannot listen on " + Describe(Binding) + ": " + std::strerror(error));
  }
  return socketHandle;
}

int BoundPort(int SocketHandle) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(SocketHandle, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

void ReadBasicAuthentication(MHD_Connection* Connection, TIdHTTPRequestInfo& Request) {
  const char* header = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, "Authorization");
  if (header) ReadBasicCredentials(header, Request);
}

ssize_t ReadStream(void* Stream, uint64_t, char* Buffer, size_t Max) {
  try {
    const int64_t count = static_cast<TStream*>(Stream)->Read(Buffer, static_cast<int64_t>(Max));
    return count > 0 ? static_cast<ssize_t>(count) : MHD_CONTENT_READER_END_WITH_ERROR;
  } catch (...) {
    return MHD_CONTENT_READER_END_WITH_ERROR;
  }
}

void FreeStream(void* Stream) { delete static_cast<TStream*>(Stream); }

void FreeBytes(void* Bytes) { delete static_cast<std::shared_ptr<const std::string>*>(Bytes); }

MHD_Response* BodyOf(TIdHTTPResponseInfo& Response) {
  if (Response.ContentBytes) {
    auto* held = new std::shared_ptr<const std::string>(std::move(Response.ContentBytes));
    MHD_Response* body = MHD_create_response_from_buffer_with_free_callback_cls(
        (*held)->size(), const_cast<char*>((*held)->data()), FreeBytes, held);
    if (!body) delete held;
    return body;
  }
  if (Response.ContentFile >= 0) {
    MHD_Response* body =
        MHD_create_response_from_fd(Response.ContentFileSize, Response.ContentFile);
    if (body) Response.ContentFile = -1;  // the response closes it
    return body;
  }
  if (!Response.ContentStream)
    return MHD_create_response_from_buffer(Response.ContentText.size(), Response.ContentText.data(),
                                           MHD_RESPMEM_MUST_COPY);
  TStream* stream = Response.ContentStream.release();
  const int64_t size = std::max<int64_t>(0, stream->Size() - stream->Position());
  MHD_Response* body = MHD_create_response_from_callback(static_cast<uint64_t>(size), kStreamBlock,
                                                         ReadStream, stream, FreeStream);
  if (!body) delete stream;
  return body;
}

MHD_Result Send(MHD_Connection* Connection, const std::string& ServerSoftware,
                TIdHTTPResponseInfo& Response) {
  MHD_Response* body = BodyOf(Response);
  if (!body) return MHD_NO;
  int status = Response.ResponseNo;
  MHD_add_response_header(body, MHD_HTTP_HEADER_CONTENT_TYPE, Response.ContentType.c_str());
  if (!ServerSoftware.empty())
    MHD_add_response_header(body, MHD_HTTP_HEADER_SERVER, ServerSoftware.c_str());
  for (const auto& [name, value] : Response.CustomHeaders)
    MHD_add_response_header(body, name.c_str(), value.c_str());
  if (!Response.AuthRealm.empty()) {
    status = MHD_HTTP_UNAUTHORIZED;
    MHD_add_response_header(body, MHD_HTTP_HEADER_WWW_AUTHENTICATE,
                            ("Basic realm=" + DoubleQuoted(Response.AuthRealm)).c_str());
  }
  const MHD_Result result = MHD_queue_response(Connection, static_cast<unsigned>(status), body);
  MHD_destroy_response(body);
  return result;
}

void AnswerWith(TIdHTTPResponseInfo& Response, int Status, const char* Page) {
  Response.ResponseNo = Status;
  Response.ContentType = "text/html";
  Response.ContentText = Page;
  Response.ContentStream.reset();
  Response.ContentBytes.reset();
  if (Response.ContentFile >= 0) close(Response.ContentFile);
  Response.ContentFile = -1;
  Response.AuthRealm.clear();
  Response.CustomHeaders.clear();
}

// The server's record of a connection: the handlers' view of it, and whether it was answered
// and kept open, which counts it in its thread's load.
struct TConnection {
  explicit TConnection(std::string PeerIP) : Peer(std::move(PeerIP)) {}
  TIdPeerThread Peer;
  bool Kept = false;
};

TConnection* ConnectionOf(MHD_Connection* Connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<TConnection*>(info->socket_context) : nullptr;
}

TIdPeerThread* PeerThreadOf(MHD_Connection* Connection) {
  TConnection* connection = ConnectionOf(Connection);
  return connection ? &connection->Peer : nullptr;
}

// Connect and disconnect handlers have no answer to put an error into: their exceptions go to
// the application's handler on the GUI thread.
void FireConnectionEvent(const std::function<void(TIdPeerThread*)>& Event, TIdPeerThread* Thread) {
  if (!Event) return;
  try {
    Event(Thread);
  } catch (...) {
    TThread::Queue(nullptr, [error = std::current_exception()] { std::rethrow_exception(error); });
  }
}

}  // namespace

// The connections the server holds, and by when each one's request has to be in. A
// connection is unfinished until its first whole request is in: that is all an attacker who
// holds connections open has to show, so unfinished connections have a share of their own,
// well below the whole cap. When the share is full, the oldest unfinished connection of the
// address holding the most of them makes way for a new one, so a flood from one address
// pushes out its own connections and not another client's. An address may keep only so many
// unfinished connections past a grace of about a second; any further is closed when its
// grace ends. Clients that send their requests at once, however many share an address (a
// proxy, a load tester reconnecting for every request), are thus never counted against it.
//
// A connection that was answered and waits for its next request is idle. Keeping it open
// saves its client a new connection, nothing more, so when the whole cap is reached an idle
// connection is closed to make room: the longest idle of the address holding the most
// connections, if that address holds at least two more than the new client's. Peers that keep
// hundreds of answered connections open never lock out a client of another address.
//
// A helper thread shuts down the sockets that miss their time, and the admission shuts down
// the one that makes way; the server's own thread then sees the end of the socket and closes
// the connection, so a socket is only ever shut down while its connection is still listed.
// Until then a connection shut down counts only against a bound a little above the cap, which
// keeps the server within its descriptors however fast peers come back.
class TIdHTTPServer::TWatch {
 public:
  TWatch(int MaxConnections, int MaxUnfinished, int MaxConnectionsPerIP, int RequestTimeOut)
      : FMaxAll(MaxConnections),
        FMaxUnfinished(std::max(1, MaxUnfinished)),
        FMaxPerIP(MaxConnectionsPerIP),
        FRequestTime(std::max(1, RequestTimeOut)),
        FThread([this] { Run(); }) {}
  ~TWatch() {
    {
      std::lock_guard lock(FLock);
      FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
  }

  // Counts a new connection in, unless it would pass a limit that no older connection can
  // make way for.
  bool Admit(const std::string& IP) {
    std::lock_guard lock(FLock);
    if (FAll >= FMaxAll + FMaxAll / 4 + 1) return false;
    if (FUnfinished >= FMaxUnfinished && !MakeWay(IP)) return false;
    if (FAll - FGoing >= FMaxAll && !MakeRoom(IP)) return false;
    ++FAll;
    ++FUnfinished;
    TFromIP& fromIP = FPerIP[IP];
    ++fromIP.Held;
    ++fromIP.Unfinished;
    return true;
  }
  void Opened(TIdPeerThread* Thread, int Socket) {
    std::lock_guard lock(FLock);
    const auto now = Clock::now();
    FDue[Thread] = {Socket, now + FRequestTime, now, true, true, false, false};
  }
  // The request is in (Waiting false), or answered and the next one awaited.
  void Expect(TIdPeerThread* Thread, bool Waiting) {
    std::lock_guard lock(FLock);
    const auto due = FDue.find(Thread);
    if (due == FDue.end() || due->second.Going) return;
    due->second.Waiting = Waiting;
    due->second.Deadline = Clock::now() + FRequestTime;
    if (!Waiting) StopCounting(Thread->PeerIP(), due->second);
  }
  void Closed(TIdPeerThread* Thread) {
    std::lock_guard lock(FLock);
    const auto due = FDue.find(Thread);
    if (due != FDue.end()) {
      if (due->second.Going)
        --FGoing;
      else
        LetGo(Thread->PeerIP(), due->second);
      FDue.erase(due);
    }
    if (FAll > 0) --FAll;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kGrace{1000};
  struct TDue {
    int Socket;
    Clock::time_point Deadline;
    Clock::time_point Opened;
    bool Waiting;
    // Counted among the unfinished connections: no whole request yet, not made to give way.
    bool Unfinished;
    // Counted against its address's limit: unfinished past the grace.
    bool Aged;
    // Shut down by the server and no longer counted against its address.
    bool Going;
  };
  struct TFromIP {
    // Connections not shut down by the server.
    int Held = 0;
    int Unfinished = 0;
    int Aged = 0;
  };

  // Counts a connection out of the unfinished ones: its request is in, or it goes.
  void StopCounting(const std::string& IP, TDue& Due) {
    if (!Due.Unfinished) return;
    Due.Unfinished = false;
    --FUnfinished;
    const auto fromIP = FPerIP.find(IP);
    if (fromIP == FPerIP.end()) return;
    --fromIP->second.Unfinished;
    if (Due.Aged) --fromIP->second.Aged;
    Due.Aged = false;
  }
  // Counts a connection out of its address: it closed or it was shut down.
  void LetGo(const std::string& IP, TDue& Due) {
    StopCounting(IP, Due);
    const auto fromIP = FPerIP.find(IP);
    if (fromIP != FPerIP.end() && --fromIP->second.Held <= 0) FPerIP.erase(fromIP);
  }

  void CloseNow(TIdPeerThread* Thread, TDue& Due) {
    shutdown(Due.Socket, SHUT_RDWR);
    Due.Waiting = false;
    LetGo(Thread->PeerIP(), Due);
    Due.Going = true;
    ++FGoing;
  }

  // Shuts down the oldest unfinished connection of the address with the most of them, if that
  // address holds more than IP does. A connection still being opened is not listed yet, so
  // the flood's own connections may not be seen; without that test another client's would go
  // in their place. False when none makes way.
  bool MakeWay(const std::string& IP) {
    auto chosen = FDue.end();
    int chosenCount = 0;
    for (auto it = FDue.begin(); it != FDue.end(); ++it) {
      if (!it->second.Unfinished) continue;
      const int count = FromIP(it->first->PeerIP()).Unfinished;
      if (chosen == FDue.end() || count > chosenCount ||
          (count == chosenCount && it->second.Opened < chosen->second.Opened)) {
        chosen = it;
        chosenCount = count;
      }
    }
    if (chosen == FDue.end() || chosenCount <= FromIP(IP).Unfinished) return false;
    CloseNow(chosen->first, chosen->second);
    return true;
  }
  // Shuts down the longest idle connection of the address that holds the most connections, if
  // that address still holds as many as IP afterwards: a swap never leaves the new client's
  // address holding more than the other. Peers that reconnect as fast as they are closed
  // would otherwise push out each other's connections in turn without end, and the sockets
  // shut down faster than the server closes them would leave no room for anyone. False when
  // no connection may make room.
  bool MakeRoom(const std::string& IP) {
    const int own = FromIP(IP).Held;
    auto chosen = FDue.end();
    int chosenCount = 0;
    for (auto it = FDue.begin(); it != FDue.end(); ++it) {
      const TDue& due = it->second;
      if (!due.Waiting || due.Unfinished) continue;
      const int count = FromIP(it->first->PeerIP()).Held;
      if (count - 1 < own + 1) continue;
      if (chosen == FDue.end() || count > chosenCount ||
          (count == chosenCount && due.Deadline < chosen->second.Deadline)) {
        chosen = it;
        chosenCount = count;
      }
    }
    if (chosen == FDue.end()) return false;
    CloseNow(chosen->first, chosen->second);
    return true;
  }
  TFromIP FromIP(const std::string& IP) const {
    const auto fromIP = FPerIP.find(IP);
    return fromIP == FPerIP.end() ? TFromIP{} : fromIP->second;
  }

  // Closes the connections whose request is overdue, and those past the grace beyond their
  // address's limit.
  void Look(Clock::time_point Now) {
    for (auto& [thread, due] : FDue) {
      if (due.Waiting && due.Deadline <= Now) {
        CloseNow(thread, due);
      } else if (due.Unfinished && !due.Aged && Now - due.Opened >= kGrace) {
        TFromIP& fromIP = FPerIP[thread->PeerIP()];
        if (fromIP.Aged >= FMaxPerIP) {
          CloseNow(thread, due);
        } else {
          due.Aged = true;
          ++fromIP.Aged;
        }
      }
    }
  }

  void Run() {
    const auto step = std::clamp(FRequestTime / 10, std::chrono::milliseconds(10),
                                 std::chrono::milliseconds(250));
    std::unique_lock lock(FLock);
    while (!FWake.wait_for(lock, step, [this] { return FStopping; })) Look(Clock::now());
  }

  const int FMaxAll;
  const int FMaxUnfinished;
  const int FMaxPerIP;
  const std::chrono::milliseconds FRequestTime;
  std::mutex FLock;
  std::condition_variable FWake;
  bool FStopping = false;
  int FAll = 0;
  int FGoing = 0;
  int FUnfinished = 0;
  std::map<std::string, TFromIP> FPerIP;
  std::unordered_map<TIdPeerThread*, TDue> FDue;
  std::thread FThread;
};

// A thread of the pool: its daemon, its wait set (the daemon's connections, the listeners, the
// stop signal and its own hand-over signal), and its load: the connections it answered and
// keeps open, and those another thread handed over to it. A connection closed after its answer
// is gone before it could weigh on the choice, so such connections are never handed over.
struct TIdHTTPServer::TServerThread {
  struct TAccepted {
    int Socket;
    sockaddr_storage Address;
    socklen_t Length;
  };

  MHD_Daemon* Daemon = nullptr;
  int Poll = -1;
  int HandOverSignal = -1;
  std::atomic<int> Kept{0};
  std::atomic<int> Pending{0};
  std::mutex HandOverLock;
  std::vector<TAccepted> HandedOver;
  std::thread Thread;

  int Load() const { return Kept + Pending; }
  void HandOver(const TAccepted& Accepted) {
    ++Pending;
    {
      std::lock_guard lock(HandOverLock);
      HandedOver.push_back(Accepted);
    }
    eventfd_write(HandOverSignal, 1);
  }
  void TakeHandedOver() {
    eventfd_t count = 0;
    eventfd_read(HandOverSignal, &count);
    std::vector<TAccepted> taken;
    {
      std::lock_guard lock(HandOverLock);
      taken.swap(HandedOver);
    }
    for (TAccepted& accepted : taken) {
      MHD_add_connection(Daemon, accepted.Socket, reinterpret_cast<sockaddr*>(&accepted.Address),
                         accepted.Length);
      --Pending;
    }
  }
  // After the thread has ended.
  ~TServerThread() {
    if (Daemon) MHD_stop_daemon(Daemon);
    for (const TAccepted& accepted : HandedOver) close(accepted.Socket);
    if (Poll >= 0) close(Poll);
    if (HandOverSignal >= 0) close(HandOverSignal);
  }
};

struct TIdHTTPServer::TCallbacks {
  static MHD_Result Admit(void* Server, const sockaddr* Address, socklen_t) {
    return static_cast<TIdHTTPServer*>(Server)->FWatch->Admit(AddressText(Address)) ? MHD_YES
                                                                                    : MHD_NO;
  }

  static void Notify(void* Server, MHD_Connection* Connection, void** SocketContext,
                     MHD_ConnectionNotificationCode Code) {
    auto* server = static_cast<TIdHTTPServer*>(Server);
    if (Code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* connection = new TConnection(PeerIPOf(Connection));
      *SocketContext = connection;
      const MHD_ConnectionInfo* socket =
          MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      if (socket) server->FWatch->Opened(&connection->Peer, socket->connect_fd);
      FireConnectionEvent(server->OnConnect, &connection->Peer);
    } else if (auto* connection = static_cast<TConnection*>(*SocketContext)) {
      if (TServerThread* serving = connection->Kept ? server->ThreadOf(Connection) : nullptr)
        --serving->Kept;
      server->FWatch->Closed(&connection->Peer);
      FireConnectionEvent(server->OnDisconnect, &connection->Peer);
      delete connection;
      *SocketContext = nullptr;
    }
  }

  // The request line as sent: a "%00" in its path would be decoded into a NUL byte that cuts
  // the path short, so such a request is refused whole. The query is read here and cut off
  // the line in the library's buffer: the library would store each of its pairs in the
  // connection's fixed memory, and a query of a few hundred short pairs fills that and leaves
  // no room for any answer.
  static void* RequestLine(void*, const char* Uri, MHD_Connection*) {
    auto* state = new TRequestState;
    const std::string_view uri(Uri);
    const size_t mark = uri.find('?');
    const std::string_view path = uri.substr(0, mark);
    for (size_t at = path.find('%'); at != std::string_view::npos; at = path.find('%', at + 1))
      if (path.substr(at + 1, 2) == "00") state->Stage = TRequestState::rsPathWithNul;
    if (mark != std::string_view::npos) {
      state->Query = uri.substr(mark + 1);
      const_cast<char*>(Uri)[mark + 1] = '\0';
    }
    return state;
  }

  static void Completed(void* Server, MHD_Connection* Connection, void** RequestContext,
                        MHD_RequestTerminationCode) {
    delete static_cast<TRequestState*>(*RequestContext);
    *RequestContext = nullptr;
    auto* server = static_cast<TIdHTTPServer*>(Server);
    TConnection* connection = ConnectionOf(Connection);
    if (!connection) return;
    server->FWatch->Expect(&connection->Peer, true);
    if (connection->Kept) return;
    connection->Kept = true;
    if (TServerThread* serving = server->ThreadOf(Connection)) ++serving->Kept;
  }

  // Called once when the headers are in, again for each piece of a body (which is dropped),
  // and a last time when the request is complete; the answer goes out then.
  static MHD_Result Answer(void* Server, MHD_Connection* Connection, const char* Url,
                           const char* Method, const char*, const char*, size_t* UploadSize,
                           void** RequestContext) {
    auto* server = static_cast<TIdHTTPServer*>(Server);
    auto* state = static_cast<TRequestState*>(*RequestContext);
    TIdHTTPResponseInfo response;
    if (state->Stage == TRequestState::rsPathWithNul) {
      AnswerWith(response, MHD_HTTP_BAD_REQUEST, kBadRequestPage);
      return Send(Connection, server->ServerSoftware, response);
    }
    if (state->Stage != TRequestState::rsHeadersRead) {
      state->Stage = TRequestState::rsHeadersRead;
      if (TIdPeerThread* thread = PeerThreadOf(Connection)) server->FWatch->Expect(thread, false);
      return MHD_YES;
    }
    if (*UploadSize != 0) {
      *UploadSize = 0;
      return MHD_YES;
    }
    TIdHTTPRequestInfo request;
    request.Command = Method;
    request.Document = Url;
    request.RemoteIP = PeerIPOf(Connection);
    ReadQuery(state->Query, request.Params);
    ReadBasicAuthentication(Connection, request);
    try {
      if (server->OnCommandGet) server->OnCommandGet(PeerThreadOf(Connection), &request, &response);
    } catch (...) {
      AnswerWith(response, MHD_HTTP_INTERNAL_SERVER_ERROR, kServerErrorPage);
    }
    return Send(Connection, server->ServerSoftware, response);
  }
};

void ReadBasicCredentials(std::string_view Header, TIdHTTPRequestInfo& Request) {
  if (Header.size() < 6 || strncasecmp(Header.data(), "Basic ", 6) != 0) return;
  std::string_view encoded = Header.substr(6);
  while (!encoded.empty() && encoded.front() == ' ') encoded.remove_prefix(1);
  const std::optional<std::string> pair = DecodeBase64(encoded);
  const size_t colon = pair ? pair->find(':') : std::string::npos;
  if (colon == std::string::npos) return;
  Request.AuthExists = true;
  Request.AuthUsername = pair->substr(0, colon);
  Request.AuthPassword = pair->substr(colon + 1);
}

TIdHTTPResponseInfo::~TIdHTTPResponseInfo() {
  if (ContentFile >= 0) close(ContentFile);
}

void TIdHTTPResponseInfo::ServeFile(const std::string& FileName) {
  const int file = open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    if (ContentFile >= 0) close(ContentFile);
    ContentFile = file;
    ContentFileSize = static_cast<uint64_t>(status.st_size);
    return;
  }
  if (file >= 0) close(file);
  ResponseNo = MHD_HTTP_NOT_FOUND;
  ContentText = kNotFoundPage;
}

TIdHTTPServer::TIdHTTPServer(TComponent* AOwner) : TComponent(AOwner) {}

TIdHTTPServer::~TIdHTTPServer() { Stop(); }

void TIdHTTPServer::SetActive(bool Value) {
  if (Value == Active()) return;
  if (Value)
    Start();
  else
    Stop();
}

void TIdHTTPServer::Start() {
  if (Bindings.empty()) Bindings.push_back({"", DefaultPort});
  FWatch = std::make_unique<TWatch>(MaxConnections, MaxUnfinishedConnections, MaxConnectionsPerIP,
                                    RequestTimeOut);
  const unsigned idleSeconds = static_cast<unsigned>(std::max(1, (SessionTimeOut + 999) / 1000));
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  try {
    for (TIdSocketHandle& binding : Bindings) {
      FListeners.push_back(OpenListener(binding));
      binding.Port = BoundPort(FListeners.back());
    }
    FStopSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FStopSignal < 0) throw EIdSocketError("Cannot start the HTTP server");
    for (unsigned i = 0; i < threads; ++i) AddThread(idleSeconds);
    // Started once all are listed: a thread looks at the others' loads.
    for (const auto& thread : FThreads)
      thread->Thread = std::thread([this, &serving = *thread] { Serve(serving); });
  } catch (...) {
    Stop();
    throw;
  }
}

// Each thread waits on the listeners itself and serves what it accepts, so a new connection
// costs one wake-up and, unless the threads' loads need evening out, no hand-over between
// threads. The listeners are shared, not one per thread on a reused port, so a second server
// still finds the port taken; a new connection wakes only one waiting thread.
void TIdHTTPServer::AddThread(unsigned IdleSeconds) {
  auto& thread = *FThreads.emplace_back(std::make_unique<TServerThread>());
  thread.Daemon = MHD_start_daemon(
      MHD_USE_EPOLL | MHD_USE_NO_LISTEN_SOCKET, 0, &TCallbacks::Admit, this, &TCallbacks::Answer,
      this, MHD_OPTION_NOTIFY_CONNECTION, &TCallbacks::Notify, this, MHD_OPTION_NOTIFY_COMPLETED,
      &TCallbacks::Completed, this, MHD_OPTION_URI_LOG_CALLBACK, &TCallbacks::RequestLine, this,
      MHD_OPTION_CONNECTION_TIMEOUT, IdleSeconds, MHD_OPTION_END);
  thread.Poll = epoll_create1(EPOLL_CLOEXEC);
  thread.HandOverSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  const MHD_DaemonInfo* connections =
      thread.Daemon ? MHD_get_daemon_info(thread.Daemon, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
  const auto watch = [&thread](int Handle, uint32_t Events) {
    epoll_event event{};
    event.events = Events;
    event.data.fd = Handle;
    return Handle >= 0 && epoll_ctl(thread.Poll, EPOLL_CTL_ADD, Handle, &event) == 0;
  };
  bool watching = thread.Poll >= 0 && connections && watch(connections->epoll_fd, EPOLLIN) &&
                  watch(FStopSignal, EPOLLIN) && watch(thread.HandOverSignal, EPOLLIN);
  for (const int listener : FListeners)
    watching = watching && watch(listener, EPOLLIN | EPOLLEXCLUSIVE);
  if (!watching) throw EIdSocketError("Cannot start the HTTP server");
}

void TIdHTTPServer::Serve(TServerThread& Self) {
  epoll_event events[8];
  while (!FStopping) {
    MHD_UNSIGNED_LONG_LONG due = 0;
    const int timeout = MHD_get_timeout(Self.Daemon, &due) == MHD_YES
                            ? static_cast<int>(std::min<MHD_UNSIGNED_LONG_LONG>(due, INT_MAX))
                            : -1;
    const int count = epoll_wait(Self.Poll, events, std::size(events), timeout);
    if (FStopping) return;
    for (int i = 0; i < count; ++i) {
      const int handle = events[i].data.fd;
      if (handle == Self.HandOverSignal)
        Self.TakeHandedOver();
      else if (std::find(FListeners.begin(), FListeners.end(), handle) != FListeners.end())
        AcceptOne(handle, Self);
    }
    MHD_run(Self.Daemon);
  }
}

// One connection a wake-up, so those arriving meanwhile go to the threads that wait. The
// thread that wakes is whichever waits, so kept-alive connections could gather on a few
// threads: one that keeps clearly more than the least busy thread hands the connection over.
void TIdHTTPServer::AcceptOne(int Listener, TServerThread& Self) {
  constexpr int kSlack = 2;
  TServerThread::TAccepted accepted{};
  accepted.Length = sizeof accepted.Address;
  accepted.Socket = accept4(Listener, reinterpret_cast<sockaddr*>(&accepted.Address),
                            &accepted.Length, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (accepted.Socket >= 0) {
    TServerThread& least = LeastBusy();
    if (Self.Load() > least.Load() + kSlack) {
      least.HandOver(accepted);
    } else {
      // The daemon closes the socket itself when it refuses the connection.
      MHD_add_connection(Self.Daemon, accepted.Socket,
                         reinterpret_cast<sockaddr*>(&accepted.Address), accepted.Length);
    }
  } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
    // Out of descriptors or memory: closing connections will make room.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TIdHTTPServer::TServerThread& TIdHTTPServer::LeastBusy() {
  return **std::min_element(FThreads.begin(), FThreads.end(),
                            [](const auto& A, const auto& B) { return A->Load() < B->Load(); });
}

TIdHTTPServer::TServerThread* TIdHTTPServer::ThreadOf(MHD_Connection* Connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_DAEMON);
  if (!info) return nullptr;
  for (const auto& thread : FThreads)
    if (thread->Daemon == info->daemon) return thread.get();
  return nullptr;
}

// The threads end and the daemons stop on a helper thread. A handler may be waiting in
// TThread::Synchronize for the GUI thread meanwhile, so the GUI thread keeps running that
// work, and only that: no handler can start the server again halfway.
void TIdHTTPServer::Stop() {
  FStopping = true;
  if (FStopSignal >= 0) eventfd_write(FStopSignal, 1);
  if (!FThreads.empty()) {
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      for (const auto& thread : FThreads)
        if (thread->Thread.joinable()) thread->Thread.join();
      for (const auto& thread : FThreads) {
        if (thread->Daemon) MHD_stop_daemon(thread->Daemon);
        thread->Daemon = nullptr;
      }
      stopped = true;
    });
    while (TThread::IsGuiThread() && !stopped) {
      CheckSynchronize();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stopper.join();
    FThreads.clear();
  }
  for (const int listener : FListeners) close(listener);
  FListeners.clear();
  if (FStopSignal >= 0) close(FStopSignal);
  FStopSignal = -1;
  FStopping = false;
  FWatch.reset();
}
