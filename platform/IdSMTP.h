#pragma once
// The SMTP client component. Connect, Send and Disconnect are blocking calls (see
// BlockingCall.h) run on a worker while the calling thread waits (processing messages on the
// GUI thread while an anti-freeze is active). The connection made by Connect serves the sends
// until Disconnect; a send without one connects for itself.
//
// Failures raise: EIdConnectTimeout when the server is not reached or does not greet within
// ConnectTimeout; EIdReadTimeout when a connected server falls silent for ReadTimeout;
// EIdProtocolReplyError with the server's code and text when it refuses the login, the sender
// or a recipient; EIdSocketError when the server cannot be reached or goes away; EIdException
// for a message without sender or recipients.

#include <atomic>
#include <memory>
#include <string>

#include "framework/Component.h"

class TCurlSession;
class TIdMessage;

enum TAuthenticationType { atNone, atLogin };

class TIdSMTP : public TComponent {
  FW_CLASS(TIdSMTP, TComponent)
 public:
  explicit TIdSMTP(TComponent* AOwner);
  ~TIdSMTP() override;

  // Reaches the server, greets it and, with atLogin, logs in with Username and Password.
  void Connect();
  // Sends the message: its sender's address as MAIL FROM, every address of Recipients,
  // CCList and BccList as RCPT TO, and its text (with MailAgent as "X-Mailer") as DATA.
  void Send(TIdMessage* AMsg);
  // Ends the session with QUIT.
  void Disconnect();
  bool Connected() const;
  // From any thread: breaks off the running call, which raises EIdSocketError; the
  // connection closes with it. Does nothing when idle.
  void Abort();

  std::string Host;
  int Port = 25;
  TAuthenticationType AuthenticationType = atNone;
  std::string Username;
  std::string Password;
  std::string MailAgent;
  // Milliseconds for reaching the server and its greeting; 0: the library's default.
  int ConnectTimeout = 0;
  // Milliseconds a connected server may stay silent; 0: no limit.
  int ReadTimeout = 60000;

 private:
  void Prepare();
  void Run(const std::string& Action);

  std::unique_ptr<TCurlSession> FSession;
  std::atomic<bool> FBusy{false};
};
