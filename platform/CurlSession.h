#pragma once
// What the network clients share of libcurl: one easy handle run through a multi handle of its
// own, so that a transfer can be broken off at once from any thread and a kept connection
// serves the next transfer; the server's last reply (FTP, SMTP) for error messages; byte
// counts for the progress events; and the mapping of a failed transfer onto the component
// exceptions.
//
// A transfer is set up on Easy() after Reset() and run by Perform(), typically on the worker
// of RunBlockingCall. The received bytes collect in Received; the bytes to send are taken from
// Outgoing.

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "platform/PeerIntake.h"

// Marks a component's transfer as running for its Connected and Disconnect; a second
// transfer at the same time is refused with an EIdException of Refusal.
class TSessionBusy {
 public:
  TSessionBusy(std::atomic<bool>& Busy, const char* Refusal);
  ~TSessionBusy() { FBusy = false; }
  TSessionBusy(const TSessionBusy&) = delete;
  TSessionBusy& operator=(const TSessionBusy&) = delete;

 private:
  std::atomic<bool>& FBusy;
};

class TCurlSession {
 public:
  TCurlSession();
  ~TCurlSession();
  TCurlSession(const TCurlSession&) = delete;
  TCurlSession& operator=(const TCurlSession&) = delete;

  CURL* Easy() const { return FEasy; }
  // Clears every option of the previous transfer (the kept connection stays) and sets those
  // of every transfer: no signals, reply capture, byte counting, Received and Outgoing.
  void Reset();

  // Runs the transfer set up on Easy(). Returns its result; CURLE_ABORTED_BY_CALLBACK after
  // Abort, CURLE_OPERATION_TIMEDOUT (with ReadTimedOut set) when ReadTimeout passed without a
  // byte from or to the peer once connected.
  CURLcode Perform();
  // Breaks off the transfer in progress, from any thread; the connection is closed with it.
  void Abort();
  // Closes a kept connection (the server hears QUIT where the protocol has one). Only
  // between transfers.
  void Close();
  // Whether the last transfer left its connection open for the next one (the peer may have
  // closed it since; the next transfer finds out).
  bool ConnectionKept() const { return FKeptSocket != CURL_SOCKET_BAD; }

  // Milliseconds without a byte from or to a connected peer after which Perform gives up;
  // 0: none. A peer that is seen reading what was sent to it is not silent.
  int ReadTimeout = 0;
  // Bounds the library's own wait for each reply of an FTP or SMTP server by ReadTimeout in
  // whole seconds; it also bounds the wait for the answer to QUIT when the connection is
  // closed. After setting ReadTimeout.
  void BoundReplies();
  // Set for a server that answers an upload only once it has read all of it (the end of a
  // mail): after the last byte is handed over, the answer is awaited for ReadTimeout after the
  // peer was last seen reading plus the time its unread bytes need at the pace it has read so
  // far, at most as long as the transfer has taken until then. Needs BoundReplies; cleared by
  // Reset.
  bool AnswerFollowsReading = false;
  // When set, a transfer may only use the kept connection: one that would need a new
  // connection (the kept one was lost) is refused before its request, so that commands meant
  // for a session's state (its folder) never reach a fresh one. Cleared by Reset.
  bool ReuseOnly = false;
  bool ReadTimedOut() const { return FReadTimedOut; }
  // Milliseconds the whole transfer may take, connection included, after which Perform gives
  // up as for ReadTimeout (a peer that drips its answer is silent too rarely); 0: none.
  int RequestTimeout = 0;
  // The most bytes Received may hold; a transfer that brings more is stopped at once and
  // fails. 0: no limit. Cleared by Reset, like RequestTimeout.
  int64_t MaxReceived = 0;
  // Whether the last transfer reached its peer: a connection was made and ready for the
  // request, or the peer sent something (an FTP or SMTP greeting).
  bool PeerReached() const { return FPeerReached; }

  std::string Received;
  std::string Outgoing;
  std::atomic<int64_t> BytesReceived{0};
  std::atomic<int64_t> BytesSent{0};

  // The last complete reply of an FTP or SMTP server: its code and the text of its lines
  // without the codes, joined by CR LF.
  int ReplyCode() const { return FReplyCode; }
  const std::string& ReplyText() const { return FReplyText; }

  // Raises the exception for a failed transfer: EIdConnectTimeout, EIdReadTimeout,
  // EIdProtocolReplyError (with the server's last refusal when it refused something),
  // EIdException when more than MaxReceived bytes came (or were announced), else
  // EIdSocketError (also when the connection was lost under ReuseOnly); Action names what was
  // being done ("Cannot store vz.tmp").
  [[noreturn]] void RaiseFailure(CURLcode Result, const std::string& Action) const;

 private:
  static size_t Receive(char* Data, size_t Size, size_t Count, void* Session);
  static size_t Send(char* Buffer, size_t Size, size_t Count, void* Session);
  static int Debug(CURL*, curl_infotype Type, char* Data, size_t Size, void* Session);
  static int ConnectionReady(void* Session, char*, char*, int, int);
  static int LimitSendBuffer(void*, curl_socket_t Socket, curlsocktype);
  static curl_socket_t OpenSocket(void* Session, curlsocktype, curl_sockaddr* Address);
  static int Progress(void* Session, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static int CloseSocket(void* Session, curl_socket_t Socket);
  void PeerSpoke();
  void LookAtPeers();
  void OutgoingHandedOver();
  bool Overdue();
  void TakeReplyLine(const std::string& Line);
  bool ReadTimeoutExpired();
  bool RequestTimeoutExpired() const;
  void CreateHandles();
  void DestroyHandles();

  std::mutex FHandleLock;  // keeps Abort off handles being replaced
  CURLM* FMulti = nullptr;
  CURL* FEasy = nullptr;
  std::atomic<bool> FAbort{false};
  bool FReadTimedOut = false;
  bool FTooLarge = false;
  std::chrono::steady_clock::time_point FStarted;
  bool FPeerReached = false;
  bool FConnectionLost = false;
  std::atomic<curl_socket_t> FKeptSocket{CURL_SOCKET_BAD};
  // The sockets the library opened and has not closed yet: Abort shuts them down, as the
  // library may be waiting on one of them without looking at the abort request (the FTP
  // library waits for the reply to a finished upload inside a single step).
  std::mutex FSocketLock;
  std::set<curl_socket_t> FSockets;
  size_t FOutgoingSent = 0;
  std::chrono::steady_clock::time_point FLastByte;
  TPeerIntake FIntake;
  long FReplyBound = 0;  // seconds; 0: the library's own
  // From the handover of the last outgoing byte (with AnswerFollowsReading): the time the
  // peer's unread bytes need, as measured at the last look that saw it read.
  bool FOutgoingEnded = false;
  bool FTailMeasured = false;
  std::chrono::steady_clock::duration FTailAllowance{};
  char FErrorText[CURL_ERROR_SIZE] = "";
  std::string FPartialLine;
  std::string FReplyLines;
  bool FReplyComplete = true;
  int FReplyCode = 0;
  std::string FReplyText;
  // The last reply of 400 or above: after a refusal the library may still say QUIT.
  int FRefusalCode = 0;
  std::string FRefusalText;
};
