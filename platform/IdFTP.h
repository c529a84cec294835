#pragma once
// The FTP client component. One control connection is kept from Connect to Disconnect; every
// operation is a blocking call (see BlockingCall.h) on that connection, run on a worker while
// the calling thread waits (processing messages on the GUI thread while an anti-freeze is
// active). Should the connection be lost, an operation raises instead of logging in anew, so
// that nothing lands in another folder than the one chosen with ChangeDir.
//
// Failures raise: EIdConnectTimeout when the server is not reached or does not greet within
// ConnectTimeout; EIdReadTimeout when a connected server falls silent for ReadTimeout;
// EIdProtocolReplyError with the server's code and text when it refuses a command (530 for a
// refused login, 550 for a missing file); EIdSocketError when the server cannot be reached,
// goes away, or Abort breaks the operation off; EIdException when not connected or when a
// listing is larger than MaxListSize.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Component.h"

class TCurlSession;
class TStream;
class TStrings;

enum TWorkMode { wmRead, wmWrite };
enum TIdFTPTransferType { ftASCII, ftBinary };

class TIdFTP : public TComponent {
  FW_CLASS(TIdFTP, TComponent)
 public:
  explicit TIdFTP(TComponent* AOwner);
  ~TIdFTP() override;

  // Connects to Host:Port and logs in with Username and Password (the server hears USER and
  // PASS); fires OnConnected. A refused login closes the connection again.
  void Connect();
  // Ends the session with QUIT and fires OnDisconnected. While an operation runs (from
  // another thread) it breaks that off instead.
  void Disconnect();
  // True while an operation runs or the control connection is kept.
  bool Connected() const;
  // From any thread or from a work event: breaks off the running operation (a transfer, or a
  // Connect that takes too long); the connection closes with it. Does nothing when idle.
  void Abort();

  void ChangeDir(const std::string& ADirName);
  // Stores the source from its position to its end (or the file) under ADestFile, in the
  // current transfer type; AAppend appends to an existing remote file instead.
  void Put(TStream* ASource, const std::string& ADestFile, bool AAppend = false);
  void Put(const std::string& ASourceFile, const std::string& ADestFile, bool AAppend = false);
  // Replaces ADest by the server's listing of AMask (a name, a folder or a pattern such
  // as "*.jpg"), one entry per line: LIST with ADetails, else the bare names of NLST.
  void List(TStrings* ADest, const std::string& AMask = "", bool ADetails = true);
  void Delete(const std::string& AFilename);
  void Rename(const std::string& ASourceFile, const std::string& ADestFile);
  // The bytes the server holds of AFilename (SIZE, in the current transfer type); -1 when the
  // server does not say: it knows no SIZE, or refuses it. A 213 reply whose (last) line is no
  // non-negative number raises EIdException.
  int64_t Size(const std::string& AFilename);

  // Sends TYPE A or TYPE I at once when the type changes while connected; a connection
  // starts in binary.
  TIdFTPTransferType TransferType() const { return FTransferType; }
  void SetTransferType(TIdFTPTransferType Value);

  // The code and text (lines joined by CR LF) of the server's last reply.
  int LastReplyCode() const { return FLastReplyCode; }
  const std::string& LastReplyText() const { return FLastReplyText; }

  std::string Host;
  int Port = 21;
  std::string Username;
  std::string Password;
  // A transparent proxy: when ProxyHost is not empty the control connection goes to
  // ProxyHost:ProxyPort, which relays the session to the server, and the login there uses
  // ProxyUsername and ProxyPassword. An empty ProxyHost means no proxy.
  std::string ProxyHost;
  int ProxyPort = 0;
  std::string ProxyUsername;
  std::string ProxyPassword;
  // Passive data connections; otherwise the server connects back (active mode).
  bool Passive = false;
  // Milliseconds for reaching the server and its greeting and login; 0: the library's default.
  int ConnectTimeout = 0;
  // Milliseconds a connected server may stay silent during an operation; 0: no limit.
  int ReadTimeout = 60000;
  // Bytes a listing may have: a server that lists more, or without end, is cut off there and
  // List raises EIdException, so that it cannot take the program's memory. A folder of a
  // hundred thousand pictures lists in a few megabytes. 0: no limit.
  int64_t MaxListSize = 8 * 1024 * 1024;

  // Fired on the calling thread around each data transfer (stores and listings) and while it
  // runs; AWorkCountMax is the size to store, 0 for a listing.
  std::function<void(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCountMax)> OnWorkBegin;
  std::function<void(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCount)> OnWork;
  std::function<void(TObject* Sender, TWorkMode AWorkMode)> OnWorkEnd;
  std::function<void(TObject* Sender)> OnConnected;
  // Fired once the connection ends: by Disconnect, or when an operation finds it gone.
  std::function<void(TObject* Sender)> OnDisconnected;

 private:
  struct TSettings {
    std::string Url;
    std::string Username;
    std::string Password;
    bool Passive = false;
  };
  void Prepare(const std::string& APath);
  void Run(const std::string& Action, TWorkMode AWorkMode, int64_t AWorkCountMax, bool AData);
  void SendCmd(const std::string& ACommand, const std::string& Action);
  void RequireConnection();
  void NoteDisconnection();

  std::unique_ptr<TCurlSession> FSession;
  std::atomic<bool> FBusy{false};
  TSettings FSettings;
  std::atomic<bool> FSessionOpen{false};
  TIdFTPTransferType FTransferType = ftBinary;
  int FLastReplyCode = 0;
  std::string FLastReplyText;
};
