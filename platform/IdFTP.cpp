/*
 * Runs FTP operations as blocking calls on one kept libcurl session. An operation takes FBusy,
 * makes sure the connection still stands, lets Prepare load the handle with the settings Connect
 * stored in FSettings, adds its own options and hands over to Run. Run performs the transfer,
 * fires the work events, records the server's reply and turns a libcurl failure into an exception.
 * Plain commands go through SendCmd, which also raises on a refusal. FSessionOpen remembers that a
 * login succeeded, and NoteDisconnection is the one place that clears it.
 */
#include "platform/IdFTP.h"

#include <charconv>
#include <memory>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "platform/BlockingCall.h"
#include "platform/CurlSession.h"

namespace {

constexpr const char* kFtpBusy = "The FTP client is busy with another command";

// A name or command with a line break would smuggle further commands to the server.
void CheckCommandText(const std::string& Text) {
  if (Text.find_first_of("\r\n") != std::string::npos)
    throw EIdException("A line break is not allowed in an FTP command: " + Text);
}

// Escapes the slashes too, so "pub/a b.txt" becomes "pub%2Fa%20b.txt" and stays one name instead
// of a chain of folders. An empty path gives an empty string, which leaves the URL at the current
// folder.
std::string EscapePath(CURL* Easy, const std::string& Path) {
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(Easy, Path.data(), static_cast<int>(Path.size())), curl_free);
  return escaped ? std::string(escaped.get()) : std::string();
}

// Reads from the current position to the end, so a stream of 100 bytes at position 40 gives 60.
// Put does this on the calling thread before Run starts, and the worker never touches the stream.
std::string RemainingBytes(TStream* Source) {
  std::string bytes(static_cast<size_t>(Source->Size() - Source->Position()), '\0');
  if (!bytes.empty()) Source->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

}  // namespace

TIdFTP::TIdFTP(TComponent* AOwner)
    : TComponent(AOwner), FSession(std::make_unique<TCurlSession>()) {}

TIdFTP::~TIdFTP() = default;

void TIdFTP::Connect() {
  TSessionBusy busy(FBusy, kFtpBusy);
  if (FSessionOpen && FSession->ConnectionKept()) throw EIdException("Already connected.");
  NoteDisconnection();
  CheckCommandText(Username);
  CheckCommandText(Password);
  // The session's only connection is the one made now, whatever was left of an earlier one.
  RunBlockingCall([this] { FSession->Close(); });
  // A transparent proxy relays the session to the server: the client speaks to it as it
  // would to the server.
  const bool proxied = !ProxyHost.empty();
  CheckCommandText(ProxyUsername);
  CheckCommandText(ProxyPassword);
  FSettings = {"ftp://" + (proxied ? ProxyHost : Host) + ":" +
                   std::to_string(proxied ? ProxyPort : Port) + "/",
               proxied ? ProxyUsername : Username, proxied ? ProxyPassword : Password, Passive};
  Prepare("");
  CURL* easy = FSession->Easy();
  // Prepare has just set ReuseOnly for an operation on a kept connection; Connect alone opens one,
  // so this has to come after it.
  FSession->ReuseOnly = false;
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  if (ConnectTimeout > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout));
  // Run raises when the login fails, which leaves FSessionOpen false and fires neither OnConnected
  // nor OnDisconnected.
  Run("Cannot connect to " + Host, wmRead, 0, false);
  FSessionOpen = true;
  if (OnConnected) OnConnected(this);
}

void TIdFTP::Disconnect() {
  // Another thread or a work event may call this during an operation. It only breaks the operation
  // off; Run then notes the lost connection on the thread that started it.
  if (FBusy) {
    FSession->Abort();
    return;
  }
  TSessionBusy busy(FBusy, kFtpBusy);
  RunBlockingCall([this] { FSession->Close(); });
  NoteDisconnection();
}

bool TIdFTP::Connected() const { return FBusy || (FSessionOpen && FSession->ConnectionKept()); }

void TIdFTP::Abort() {
  if (FBusy) FSession->Abort();
}

void TIdFTP::ChangeDir(const std::string& ADirName) {
  SendCmd("CWD " + ADirName, "Cannot change to the folder " + ADirName);
}

void TIdFTP::Put(TStream* ASource, const std::string& ADestFile, bool AAppend) {
  TSessionBusy busy(FBusy, kFtpBusy);
  RequireConnection();
  CheckCommandText(ADestFile);
  Prepare(ADestFile);
  FSession->Outgoing = RemainingBytes(ASource);
  CURL* easy = FSession->Easy();
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                   static_cast<curl_off_t>(FSession->Outgoing.size()));
  curl_easy_setopt(easy, CURLOPT_APPEND, AAppend ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, FTransferType == ftASCII ? 1L : 0L);
  Run("Cannot store " + ADestFile, wmWrite, static_cast<int64_t>(FSession->Outgoing.size()), true);
}

void TIdFTP::Put(const std::string& ASourceFile, const std::string& ADestFile, bool AAppend) {
  TFileStream source(ASourceFile, fmOpenRead);
  Put(&source, ADestFile, AAppend);
}

void TIdFTP::List(TStrings* ADest, const std::string& AMask, bool ADetails) {
  TSessionBusy busy(FBusy, kFtpBusy);
  RequireConnection();
  CheckCommandText(AMask);
  Prepare("");
  FSession->MaxReceived = MaxListSize;
  // The URL from Prepare("") ends in a slash, so libcurl does a listing and this text replaces its
  // own command: mask "*.jpg" without details sends "NLST *.jpg".
  const std::string command = (ADetails ? "LIST" : "NLST") + (AMask.empty() ? "" : " " + AMask);
  curl_easy_setopt(FSession->Easy(), CURLOPT_CUSTOMREQUEST, command.c_str());
  Run("Cannot list " + AMask, wmRead, 0, true);
  // ADest is touched only once Run has succeeded, so a failed listing leaves the old entries.
  ADest->BeginUpdate();
  ADest->Clear();
  // Splits at LF, drops a CR before it and skips empty lines; a last line without LF counts too.
  // "a\r\nb" adds "a" and "b".
  for (size_t start = 0; start < FSession->Received.size();) {
    size_t end = FSession->Received.find('\n', start);
    if (end == std::string::npos) end = FSession->Received.size();
    std::string line = FSession->Received.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) ADest->Add(line);
    start = end + 1;
  }
  ADest->EndUpdate();
}

void TIdFTP::Delete(const std::string& AFilename) {
  SendCmd("DELE " + AFilename, "Cannot delete " + AFilename);
}

void TIdFTP::Rename(const std::string& ASourceFile, const std::string& ADestFile) {
  const std::string action = "Cannot rename " + ASourceFile + " to " + ADestFile;
  SendCmd("RNFR " + ASourceFile, action);
  SendCmd("RNTO " + ADestFile, action);
}

int64_t TIdFTP::Size(const std::string& AFilename) {
  try {
    SendCmd("SIZE " + AFilename, "Cannot ask the size of " + AFilename);
  } catch (const EIdProtocolReplyError&) {
    return -1;
  }
  if (FLastReplyCode != 213) return -1;
  // A reply of several lines gives the number on its last.
  const size_t lineStart = FLastReplyText.rfind('\n');
  const std::string line =
      Trim(lineStart == std::string::npos ? FLastReplyText : FLastReplyText.substr(lineStart + 1));
  int64_t bytes = 0;
  // The whole line must be a number: "1048576" passes, while "12 KB", an empty line or a value
  // beyond int64_t raises.
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), bytes);
  // A size that cannot be read must not pass for a whole file: the caller could not tell.
  if (error != std::errc() || end != line.data() + line.size() || bytes < 0)
    throw EIdException("The server gave no size of " + AFilename + ": \"" + line + "\"");
  return bytes;
}

void TIdFTP::SetTransferType(TIdFTPTransferType Value) {
  if (Value == FTransferType) return;
  FTransferType = Value;
  if (FSessionOpen && !FBusy)
    SendCmd(Value == ftASCII ? "TYPE A" : "TYPE I", "Cannot set the transfer type");
}

// Sends one command on the control connection; a reply of 400 or above raises it.
void TIdFTP::SendCmd(const std::string& ACommand, const std::string& Action) {
  TSessionBusy busy(FBusy, kFtpBusy);
  RequireConnection();
  CheckCommandText(ACommand);
  // The "*" keeps the library from closing the connection over a refusal.
  const std::string quoted = "*" + ACommand;
  // libcurl keeps a pointer to the list and does not copy it, so commands must live until Run
  // returns.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> commands(
      curl_slist_append(nullptr, quoted.c_str()), curl_slist_free_all);
  Prepare("");
  curl_easy_setopt(FSession->Easy(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(FSession->Easy(), CURLOPT_QUOTE, commands.get());
  Run(Action, wmRead, 0, false);
  // With the "*" libcurl reports success even for a refusal such as 550, so the code is checked
  // here.
  if (FLastReplyCode >= 400) throw EIdProtocolReplyError(FLastReplyCode, FLastReplyText);
}

// Sets up a transfer on the session's connection for APath (relative to the current folder).
void TIdFTP::Prepare(const std::string& APath) {
  TCurlSession& session = *FSession;
  session.Reset();
  session.ReadTimeout = ReadTimeout;
  session.ReuseOnly = true;
  CURL* easy = session.Easy();
  const std::string url = FSettings.Url + EscapePath(easy, APath);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
  // libcurl reuses a connection only for the same host and login, so these have to match what
  // Connect used.
  curl_easy_setopt(easy, CURLOPT_USERNAME, FSettings.Username.c_str());
  curl_easy_setopt(easy, CURLOPT_PASSWORD, FSettings.Password.c_str());
  // The folder is the one the session changed to; the library must not change it itself.
  curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 0L);
  curl_easy_setopt(easy, CURLOPT_FTP_USE_EPRT, 0L);
  curl_easy_setopt(easy, CURLOPT_FTPPORT, FSettings.Passive ? nullptr : "-");
  session.BoundReplies();
}

// Runs the prepared transfer as a blocking call; AData marks a data transfer, reported by the
// work events.
void TIdFTP::Run(const std::string& Action, TWorkMode AWorkMode, int64_t AWorkCountMax,
                 bool AData) {
  TCurlSession& session = *FSession;
  CURLcode result = CURLE_OK;
  int64_t reported = 0;
  auto work = [&] {
    const int64_t count =
        AWorkMode == wmRead ? session.BytesReceived.load() : session.BytesSent.load();
    // Fires only when the count has moved: readings of 0, 4096, 4096 and 9000 give two events.
    if (count != reported && OnWork) OnWork(this, AWorkMode, count);
    reported = count;
  };
  if (AData && OnWorkBegin) OnWorkBegin(this, AWorkMode, AWorkCountMax);
  try {
    RunBlockingCall([&] { result = session.Perform(); }, AData ? work : std::function<void()>(),
                    [&] { session.Abort(); });
  } catch (...) {
    if (AData && OnWorkEnd) OnWorkEnd(this, AWorkMode);
    throw;
  }
  if (AData && OnWorkEnd) OnWorkEnd(this, AWorkMode);
  // Stored before the result is judged, so the reply stays readable after a failed transfer, and
  // SendCmd and Size can test it.
  FLastReplyCode = session.ReplyCode();
  FLastReplyText = session.ReplyText();
  if (result == CURLE_OK) return;
  if (!session.ConnectionKept()) NoteDisconnection();
  session.RaiseFailure(result, Action);
}

void TIdFTP::RequireConnection() {
  if (FSessionOpen && !FSession->ConnectionKept()) NoteDisconnection();
  if (!FSessionOpen) throw EIdException("Not connected.");
}

void TIdFTP::NoteDisconnection() {
  if (!FSessionOpen) return;
  // Cleared before the event, so a loss that is noted again later does not fire OnDisconnected
  // twice.
  FSessionOpen = false;
  if (OnDisconnected) OnDisconnected(this);
}
