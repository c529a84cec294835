#pragma once
// The HTTP server component. It listens on its bindings and serves the connections from a pool
// of threads, as many as the machine has cores; its events run on those threads, several at
// once, so a handler hands anything of the GUI thread over with TThread::Queue or
// TThread::Synchronize.
//
// Every request, whatever its method, goes to OnCommandGet with the request's decoded document
// and parameters and the Basic authentication pair; what the handler leaves in the response
// is sent. A handler that sets nothing gives the server's default answer: 200, "text/html",
// no body. An exception leaving the handler gives 500. Malformed requests, oversized headers
// and a path holding a NUL byte are answered by the server itself (400 for the NUL byte) and
// never reach the handler.
//
// Hostile peers are bounded. A connection is unfinished until its first whole request (request
// line and headers) is in: at most MaxUnfinishedConnections are, well below the whole cap, and
// when they are that many the oldest unfinished connection of the address holding the most of
// them is closed to make way for a new connection. An address may keep MaxConnectionsPerIP
// unfinished connections past a grace of about a second; any further is closed when its grace
// ends. With MaxConnections open, a connection that was answered and waits idle for its next
// request makes room for a new one: the longest idle of the address holding the most
// connections, if that address holds at least two more than the new one's (a swap never
// leaves the new one's address holding more); else the new connection is closed at once. So
// peers that
// hold connections open, asking for nothing or asking once and keeping them, never keep a
// client who asks from being served, however many addresses they have, while clients behind
// one address (a proxy, one network's router) that send their requests as they connect may
// keep as many connections as the whole cap allows. A connection silent for SessionTimeOut is
// closed, and so is one whose request has not arrived in full RequestTimeOut after the
// connection or the previous answer.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "framework/Component.h"
#include "framework/Stream.h"
#include "framework/Strings.h"

struct MHD_Connection;
struct MHD_Daemon;

// One connection: its peer and whatever the handlers attach to it.
class TIdPeerThread : public TObject {
  FW_CLASS(TIdPeerThread, TObject)
 public:
  explicit TIdPeerThread(std::string APeerIP) : FPeerIP(std::move(APeerIP)) {}

  // The peer's address in dotted form.
  const std::string& PeerIP() const { return FPeerIP; }
  // An object of the handlers, freed with the connection when it is still attached then.
  std::unique_ptr<TObject> Data;

 private:
  std::string FPeerIP;
};

class TIdHTTPRequestInfo : public TObject {
  FW_CLASS(TIdHTTPRequestInfo, TObject)
 public:
  // The method ("GET", "HEAD", "POST", ...).
  std::string Command;
  // The path of the request line with its %-escapes decoded, without the query.
  std::string Document;
  // The query split at "&", each piece decoded ("+" a blank, %-escapes their byte) and kept
  // as name=value, in the order sent.
  TStringList Params;
  // The Basic authentication pair; AuthExists is false without a readable one.
  bool AuthExists = false;
  std::string AuthUsername;
  std::string AuthPassword;
  std::string RemoteIP;
};

// Reads the Basic pair of an Authorization header's value into Request; a value that is not a
// Basic pair (another scheme, bad base64, no ":") leaves AuthExists false.
void ReadBasicCredentials(std::string_view Header, TIdHTTPRequestInfo& Request);

class TIdHTTPResponseInfo : public TObject {
  FW_CLASS(TIdHTTPResponseInfo, TObject)
 public:
  int ResponseNo = 200;
  std::string ContentType = "text/html";
  std::string ContentText;
  // Sent in place of ContentText, from its position to its end; the server frees it.
  std::unique_ptr<TStream> ContentStream;
  // Sent in place of ContentText and ContentStream when set: shared bytes, sent without a copy
  // and let go when sent.
  std::shared_ptr<const std::string> ContentBytes;
  // When not empty the answer is 401 with a Basic challenge for this realm.
  std::string AuthRealm;
  // Further header lines of the answer, as name and value.
  std::vector<std::pair<std::string, std::string>> CustomHeaders;

  // Answers with the bytes of a file; one that cannot be opened gives 404.
  void ServeFile(const std::string& FileName);

  // The open file ServeFile chose, or -1; the server sends it and closes it.
  int ContentFile = -1;
  uint64_t ContentFileSize = 0;
  ~TIdHTTPResponseInfo() override;
};

// A listening address: an IPv4 address in dotted form (empty: every address) and a port.
struct TIdSocketHandle {
  std::string IP;
  int Port = 0;
};

class TIdHTTPServer : public TComponent {
  FW_CLASS(TIdHTTPServer, TComponent)
 public:
  explicit TIdHTTPServer(TComponent* AOwner);
  // Stops the server first.
  ~TIdHTTPServer() override;

  // Starting binds every binding; when one cannot be bound (the port is taken, or needs
  // privileges) EIdCouldNotBindSocket is raised, other failures raise EIdSocketError, and the
  // server stays stopped. Stopping closes the connections (each fires OnDisconnect) and waits
  // for their threads; meanwhile the GUI thread still runs what those threads hand it.
  bool Active() const { return !FThreads.empty(); }
  void SetActive(bool Value);

  // Without bindings the server listens on every address at DefaultPort and, once started,
  // holds that binding here. Once started a binding of port 0 holds the port the system chose.
  std::vector<TIdSocketHandle> Bindings;
  int DefaultPort = 80;
  // Sent as the "Server" header when not empty.
  std::string ServerSoftware;
  // Bounds of hostile peers, in force from the next start (milliseconds for the times).
  // The threads serve their connections by readiness, so a connection costs them nothing
  // while it waits; the whole cap keeps within the descriptors a process has by default.
  int MaxConnections = 512;
  int MaxUnfinishedConnections = 128;
  int MaxConnectionsPerIP = 16;
  int SessionTimeOut = 30000;
  int RequestTimeOut = 10000;

  // Set these before starting the server.
  std::function<void(TIdPeerThread* AThread)> OnConnect;
  std::function<void(TIdPeerThread* AThread)> OnDisconnect;
  std::function<void(TIdPeerThread* AThread, TIdHTTPRequestInfo* ARequestInfo,
                     TIdHTTPResponseInfo* AResponseInfo)>
      OnCommandGet;

 private:
  struct TCallbacks;
  class TWatch;
  struct TServerThread;
  void Start();
  void Stop();
  void AddThread(unsigned IdleSeconds);
  void Serve(TServerThread& Self);
  void AcceptOne(int Listener, TServerThread& Self);
  TServerThread& LeastBusy();
  TServerThread* ThreadOf(MHD_Connection* Connection);

  std::vector<int> FListeners;
  std::vector<std::unique_ptr<TServerThread>> FThreads;
  int FStopSignal = -1;
  std::atomic<bool> FStopping{false};
  std::unique_ptr<TWatch> FWatch;
};
