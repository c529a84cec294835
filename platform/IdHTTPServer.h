#pragma once
// The HTTP server component. It listens on its bindings and runs every connection on a thread
// of its own; its events run on those connection threads, several at once, so a handler
// hands anything of the GUI thread over with TThread::Queue or TThread::Synchronize.
//
// Every request, whatever its method, goes to OnCommandGet with the request's decoded document
// and parameters and the Basic authentication pair; what the handler leaves in the response
// is sent. A handler that sets nothing gives the server's default answer: 200, "text/html",
// no body. An exception leaving the handler gives 500. Malformed requests and oversized
// headers are answered by the server itself and never reach the handler. Idle connections
// are closed after 30 seconds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Component.h"
#include "framework/Stream.h"
#include "framework/Strings.h"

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

class TIdHTTPResponseInfo : public TObject {
  FW_CLASS(TIdHTTPResponseInfo, TObject)
 public:
  int ResponseNo = 200;
  std::string ContentType = "text/html";
  std::string ContentText;
  // Sent in place of ContentText, from its position to its end; the server frees it.
  std::unique_ptr<TStream> ContentStream;
  // When not empty the answer is 401 with a Basic challenge for this realm.
  std::string AuthRealm;

  // Answers with the bytes of a file; one that cannot be opened gives 404.
  void ServeFile(const std::string& FileName);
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
  bool Active() const { return !FDaemons.empty(); }
  void SetActive(bool Value);

  // Without bindings the server listens on every address at DefaultPort and, once started,
  // holds that binding here. Once started a binding of port 0 holds the port the system chose.
  std::vector<TIdSocketHandle> Bindings;
  int DefaultPort = 80;
  // Sent as the "Server" header when not empty.
  std::string ServerSoftware;

  // Set these before starting the server.
  std::function<void(TIdPeerThread* AThread)> OnConnect;
  std::function<void(TIdPeerThread* AThread)> OnDisconnect;
  std::function<void(TIdPeerThread* AThread, TIdHTTPRequestInfo* ARequestInfo,
                     TIdHTTPResponseInfo* AResponseInfo)>
      OnCommandGet;

 private:
  struct TCallbacks;
  void Start();
  void Stop();

  std::vector<MHD_Daemon*> FDaemons;
};
