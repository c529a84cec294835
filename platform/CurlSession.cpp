#include "platform/CurlSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "framework/Exceptions.h"

namespace {

constexpr int kPollMilliseconds = 50;
// The library's bound on the answer to a whole upload while the session's own clock keeps
// that wait: it only must not come first.
constexpr long kLiftedReplyBoundSeconds = 24 * 60 * 60;

void InitializeLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsReplyCode(const std::string& Line) {
  return Line.size() >= 3 && std::isdigit(static_cast<unsigned char>(Line[0])) &&
         std::isdigit(static_cast<unsigned char>(Line[1])) &&
         std::isdigit(static_cast<unsigned char>(Line[2]));
}

}  // namespace

TSessionBusy::TSessionBusy(std::atomic<bool>& Busy, const char* Refusal) : FBusy(Busy) {
  if (FBusy.exchange(true)) throw EIdException(Refusal);
}

TCurlSession::TCurlSession() {
  InitializeLibraryOnce();
  CreateHandles();
}

TCurlSession::~TCurlSession() { DestroyHandles(); }

void TCurlSession::CreateHandles() {
  std::lock_guard<std::mutex> guard(FHandleLock);
  FMulti = curl_multi_init();
  FEasy = curl_easy_init();
  if (!FMulti || !FEasy) throw EOutOfResources("Cannot create a network transfer");
}

void TCurlSession::DestroyHandles() {
  std::lock_guard<std::mutex> guard(FHandleLock);
  // The easy handle goes first: a kept connection is closed politely then.
  if (FEasy) curl_easy_cleanup(FEasy);
  if (FMulti) curl_multi_cleanup(FMulti);
  FEasy = nullptr;
  FMulti = nullptr;
}

void TCurlSession::Reset() {
  curl_easy_reset(FEasy);
  curl_easy_setopt(FEasy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(FEasy, CURLOPT_ERRORBUFFER, FErrorText);
  curl_easy_setopt(FEasy, CURLOPT_WRITEFUNCTION, &TCurlSession::Receive);
  curl_easy_setopt(FEasy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(FEasy, CURLOPT_READFUNCTION, &TCurlSession::Send);
  curl_easy_setopt(FEasy, CURLOPT_READDATA, this);
  // The debug channel carries the server's reply lines; it speaks only in verbose mode.
  curl_easy_setopt(FEasy, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(FEasy, CURLOPT_DEBUGFUNCTION, &TCurlSession::Debug);
  curl_easy_setopt(FEasy, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(FEasy, CURLOPT_SOCKOPTFUNCTION, &TCurlSession::LimitSendBuffer);
  curl_easy_setopt(FEasy, CURLOPT_OPENSOCKETFUNCTION, &TCurlSession::OpenSocket);
  curl_easy_setopt(FEasy, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(FEasy, CURLOPT_CLOSESOCKETFUNCTION, &TCurlSession::CloseSocket);
  curl_easy_setopt(FEasy, CURLOPT_CLOSESOCKETDATA, this);
  curl_easy_setopt(FEasy, CURLOPT_PREREQFUNCTION, &TCurlSession::ConnectionReady);
  curl_easy_setopt(FEasy, CURLOPT_PREREQDATA, this);
  // The library calls this at least once a second even inside the steps it runs to their
  // end, such as the wait for the answer to a mail's end mark, where the loop of Perform
  // does not run.
  curl_easy_setopt(FEasy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(FEasy, CURLOPT_XFERINFOFUNCTION, &TCurlSession::Progress);
  curl_easy_setopt(FEasy, CURLOPT_XFERINFODATA, this);
  Received.clear();
  Outgoing.clear();
  FOutgoingSent = 0;
  // The caller's progress ticks may look at the counts before Perform has begun on its thread:
  // they must not see the previous transfer's.
  BytesReceived = 0;
  BytesSent = 0;
  ReuseOnly = false;
  RequestTimeout = 0;
  MaxReceived = 0;
  AnswerFollowsReading = false;
  FReplyBound = 0;
}

void TCurlSession::BoundReplies() {
  FReplyBound = ReadTimeout > 0 ? (ReadTimeout + 999) / 1000 : 0;
  if (FReplyBound > 0) curl_easy_setopt(FEasy, CURLOPT_SERVER_RESPONSE_TIMEOUT, FReplyBound);
}

CURLcode TCurlSession::Perform() {
  FAbort = false;
  FReadTimedOut = false;
  FTooLarge = false;
  FStarted = std::chrono::steady_clock::now();
  // A kept connection has answered before: a silence on it is a read time-out, counted from
  // the start of this transfer, never a failure to connect.
  FPeerReached = ReuseOnly && FKeptSocket != CURL_SOCKET_BAD;
  FLastByte = FStarted;
  FConnectionLost = false;
  FErrorText[0] = '\0';
  FPartialLine.clear();
  FReplyLines.clear();
  FReplyComplete = true;
  FReplyCode = 0;
  FReplyText.clear();
  FRefusalCode = 0;
  FRefusalText.clear();
  FIntake.Clear();
  FOutgoingEnded = false;
  FTailMeasured = false;
  FTailAllowance = {};

  curl_multi_add_handle(FMulti, FEasy);
  CURLcode result = CURLE_OK;
  int running = 1;
  for (;;) {
    curl_multi_perform(FMulti, &running);
    if (!running) break;
    if (FAbort) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (Overdue()) {
      FReadTimedOut = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_multi_poll(FMulti, nullptr, 0, kPollMilliseconds, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(FMulti, &queued))
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  // A connection shut down by Abort fails in the library's own words.
  if (FAbort && result != CURLE_OK) result = CURLE_ABORTED_BY_CALLBACK;
  if (FReadTimedOut) result = CURLE_OPERATION_TIMEDOUT;
  // Only while the handle belongs to the multi handle can the library name the connection
  // it keeps.
  curl_socket_t kept = CURL_SOCKET_BAD;
  curl_easy_getinfo(FEasy, CURLINFO_ACTIVESOCKET, &kept);
  // A connection whose peer left a reply unanswered is of no use to the next transfer.
  const bool broken = result == CURLE_ABORTED_BY_CALLBACK || result == CURLE_OPERATION_TIMEDOUT;
  FKeptSocket = broken ? CURL_SOCKET_BAD : kept;
  // A connection closed with the transfer waits for the answer to QUIT no longer than usual.
  if (FOutgoingEnded && FReplyBound > 0)
    curl_easy_setopt(FEasy, CURLOPT_SERVER_RESPONSE_TIMEOUT, FReplyBound);
  curl_multi_remove_handle(FMulti, FEasy);
  return result;
}

void TCurlSession::Abort() {
  FAbort = true;
  {
    std::lock_guard<std::mutex> guard(FSocketLock);
    for (curl_socket_t socket : FSockets) shutdown(socket, SHUT_RDWR);
  }
  std::lock_guard<std::mutex> guard(FHandleLock);
  if (FMulti) curl_multi_wakeup(FMulti);
}

void TCurlSession::Close() {
  FKeptSocket = CURL_SOCKET_BAD;
  DestroyHandles();
  CreateHandles();
}

bool TCurlSession::Overdue() {
  LookAtPeers();
  return ReadTimeoutExpired() || RequestTimeoutExpired();
}

bool TCurlSession::ReadTimeoutExpired() {
  if (ReadTimeout <= 0 || !FPeerReached) return false;
  return std::chrono::steady_clock::now() - FLastByte >
         std::chrono::milliseconds(ReadTimeout) + FTailAllowance;
}

bool TCurlSession::RequestTimeoutExpired() const {
  return RequestTimeout > 0 &&
         std::chrono::steady_clock::now() - FStarted > std::chrono::milliseconds(RequestTimeout);
}

void TCurlSession::PeerSpoke() {
  FPeerReached = true;
  FLastByte = std::chrono::steady_clock::now();
}

// The library hands an upload's last bytes to the system long before a slow peer has taken
// them; while the peer is seen taking them, it is not silent.
void TCurlSession::LookAtPeers() {
  bool tookBytes = false;
  {
    std::lock_guard<std::mutex> guard(FSocketLock);
    tookBytes = FIntake.Look(FSockets);
  }
  const auto now = std::chrono::steady_clock::now();
  if (tookBytes) FLastByte = now;
  if (!FOutgoingEnded || (FTailMeasured && !tookBytes)) return;
  // The pace of reading so far, from the start of the transfer: rather slow than fast. A
  // pace measured on the few bytes of a peer that has hardly read anything says nothing: the
  // peer never gets longer for the rest than the transfer has taken so far.
  const int64_t read = FIntake.Read();
  const int64_t unread = FIntake.Unread();
  FTailAllowance = {};
  if (read > 0)
    FTailAllowance = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        (now - FStarted) *
        (static_cast<double>(std::min(unread, read)) / static_cast<double>(read)));
  FTailMeasured = true;
}

// A server that answers only once it has read the whole upload may take longer than the
// library's bound on a reply: the wait is kept by the session's own clock instead.
void TCurlSession::OutgoingHandedOver() {
  if (!AnswerFollowsReading || FOutgoingEnded) return;
  FOutgoingEnded = true;
  if (FReplyBound > 0)
    curl_easy_setopt(FEasy, CURLOPT_SERVER_RESPONSE_TIMEOUT, kLiftedReplyBoundSeconds);
}

size_t TCurlSession::Receive(char* Data, size_t Size, size_t Count, void* Session) {
  auto* session = static_cast<TCurlSession*>(Session);
  if (session->MaxReceived > 0 &&
      static_cast<int64_t>(session->Received.size() + Size * Count) > session->MaxReceived) {
    session->FTooLarge = true;
    return 0;  // the library ends the transfer
  }
  session->Received.append(Data, Size * Count);
  session->BytesReceived = static_cast<int64_t>(session->Received.size());
  return Size * Count;
}

size_t TCurlSession::Send(char* Buffer, size_t Size, size_t Count, void* Session) {
  auto* session = static_cast<TCurlSession*>(Session);
  const size_t count = std::min(Size * Count, session->Outgoing.size() - session->FOutgoingSent);
  std::memcpy(Buffer, session->Outgoing.data() + session->FOutgoingSent, count);
  session->FOutgoingSent += count;
  session->BytesSent = static_cast<int64_t>(session->FOutgoingSent);
  if (session->FOutgoingSent == session->Outgoing.size()) session->OutgoingHandedOver();
  return count;
}

// Bytes handed to the system count as leaving; a send buffer grown to megabytes would hold an
// upload's tail for longer than the peer may stay silent afterwards, so it stays small.
int TCurlSession::LimitSendBuffer(void*, curl_socket_t Socket, curlsocktype) {
  constexpr int kSendBuffer = 64 * 1024;
  setsockopt(Socket, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
  return CURL_SOCKOPT_OK;
}

curl_socket_t TCurlSession::OpenSocket(void* Session, curlsocktype, curl_sockaddr* Address) {
  auto* session = static_cast<TCurlSession*>(Session);
  const curl_socket_t socket = ::socket(Address->family, Address->socktype, Address->protocol);
  if (socket == CURL_SOCKET_BAD) return CURL_SOCKET_BAD;
  std::lock_guard<std::mutex> guard(session->FSocketLock);
  session->FSockets.insert(socket);
  return socket;
}

// Forgotten before it is closed, so that Abort never shuts down a number the system has
// given to another file since.
int TCurlSession::CloseSocket(void* Session, curl_socket_t Socket) {
  auto* session = static_cast<TCurlSession*>(Session);
  std::lock_guard<std::mutex> guard(session->FSocketLock);
  session->FSockets.erase(Socket);
  return close(Socket);
}

// Keeps the read time-out and the abort where the library's own steps keep the loop of
// Perform from running; the connection is shut down with them, so that closing it does not
// wait for the peer either.
int TCurlSession::Progress(void* Session, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* session = static_cast<TCurlSession*>(Session);
  if (!session->FAbort && !session->Overdue()) return 0;
  if (!session->FAbort) session->FReadTimedOut = true;
  std::lock_guard<std::mutex> guard(session->FSocketLock);
  for (curl_socket_t socket : session->FSockets) shutdown(socket, SHUT_RDWR);
  return 1;
}

int TCurlSession::ConnectionReady(void* Session, char*, char*, int, int) {
  auto* session = static_cast<TCurlSession*>(Session);
  session->PeerSpoke();
  long connects = 0;
  curl_easy_getinfo(session->FEasy, CURLINFO_NUM_CONNECTS, &connects);
  if (session->ReuseOnly && connects > 0) {
    session->FConnectionLost = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

int TCurlSession::Debug(CURL*, curl_infotype Type, char* Data, size_t Size, void* Session) {
  auto* session = static_cast<TCurlSession*>(Session);
  if (Type == CURLINFO_DATA_IN) session->PeerSpoke();
  // An upload to a peer that reads slowly is alive as long as its bytes leave.
  if (Type == CURLINFO_DATA_OUT) session->FLastByte = std::chrono::steady_clock::now();
  if (Type != CURLINFO_HEADER_IN) return 0;
  session->PeerSpoke();
  session->FPartialLine.append(Data, Size);
  for (size_t end; (end = session->FPartialLine.find('\n')) != std::string::npos;) {
    std::string line = session->FPartialLine.substr(0, end);
    session->FPartialLine.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    session->TakeReplyLine(line);
  }
  return 0;
}

// Replies are "ddd text", or "ddd-text" lines ended by a "ddd text" line.
void TCurlSession::TakeReplyLine(const std::string& Line) {
  if (FReplyComplete) {
    FReplyLines.clear();
    FReplyComplete = false;
  }
  const bool coded = IsReplyCode(Line) && (Line.size() == 3 || Line[3] == ' ' || Line[3] == '-');
  if (!FReplyLines.empty()) FReplyLines += "\r\n";
  FReplyLines += coded ? Line.substr(std::min<size_t>(4, Line.size())) : Line;
  if (coded && (Line.size() == 3 || Line[3] == ' ')) {
    FReplyCode = std::stoi(Line.substr(0, 3));
    FReplyText = FReplyLines;
    FReplyComplete = true;
    if (FReplyCode >= 400) {
      FRefusalCode = FReplyCode;
      FRefusalText = FReplyText;
    }
  }
}

void TCurlSession::RaiseFailure(CURLcode Result, const std::string& Action) const {
  if (FConnectionLost) throw EIdSocketError(Action + ": the connection was lost");
  if (FTooLarge || Result == CURLE_FILESIZE_EXCEEDED)
    throw EIdException(Action + ": the answer is larger than " + std::to_string(MaxReceived) +
                       " bytes");
  if (Result == CURLE_ABORTED_BY_CALLBACK)
    throw EIdSocketError(Action + ": the connection was aborted");
  if (Result == CURLE_OPERATION_TIMEDOUT) {
    if (!FPeerReached) throw EIdConnectTimeout(Action + ": the connection timed out");
    throw EIdReadTimeout(Action + ": read timed out");
  }
  if (FRefusalCode != 0) throw EIdProtocolReplyError(FRefusalCode, FRefusalText);
  throw EIdSocketError(Action + ": " + (FErrorText[0] ? FErrorText : curl_easy_strerror(Result)));
}
