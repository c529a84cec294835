/*
 * Runs the SMTP commands through one libcurl session that lives as long as the component. Connect
 * and Send each hold the busy flag, call Prepare for the settings they share, add their own
 * options and let Run do the transfer and raise its failure. That order matters, as Prepare resets
 * the session first. Connected and Abort do not take the guard, so they can be called while a
 * command is running.
 */
#include "platform/IdSMTP.h"

#include "framework/Exceptions.h"
#include "platform/BlockingCall.h"
#include "platform/CurlSession.h"
#include "platform/IdMessage.h"

namespace {

// A second command can come even from the same thread, because a waiting GUI thread may process
// messages and so reach an event handler that calls in again.
constexpr const char* kSmtpBusy = "The SMTP client is busy with another command";

using TSlist = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// An address for MAIL FROM or RCPT TO; a line break would smuggle further commands.
std::string EnvelopeAddress(const std::string& Address) {
  // Angle brackets are refused as well, since the address is put between them. An empty address
  // passes and gives "<>", so Send tests the sender itself.
  if (Address.find_first_of("\r\n<>") != std::string::npos)
    throw EIdException("Not a valid mail address: " + Address);
  return "<" + Address + ">";
}

// curl_slist_append returns the head of the list, starting a new one from null, and copies the
// string, so the temporary address may go at once.
void AddEnvelopeAddresses(TSlist& List, const TIdEMailAddressList& Addresses) {
  for (int i = 0; i < Addresses.Count(); ++i)
    List.reset(
        curl_slist_append(List.release(), EnvelopeAddress(Addresses.Items(i).Address).c_str()));
}

}  // namespace

TIdSMTP::TIdSMTP(TComponent* AOwner)
    : TComponent(AOwner), FSession(std::make_unique<TCurlSession>()) {}

// Defined here because the header only declares TCurlSession, and unique_ptr needs the complete
// type to delete it.
TIdSMTP::~TIdSMTP() = default;

void TIdSMTP::Connect() {
  TSessionBusy busy(FBusy, kSmtpBusy);
  Prepare();
  CURL* easy = FSession->Easy();
  // A command that changes nothing: the greeting and the login are what is wanted.
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "NOOP");
  // Makes curl open a new connection even if one is kept, so the login is tried with the present
  // settings.
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  if (ConnectTimeout > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout));
  Run("Cannot connect to the mail server " + Host);
}

void TIdSMTP::Send(TIdMessage* AMsg) {
  TSessionBusy busy(FBusy, kSmtpBusy);
  const std::string from = EnvelopeAddress(AMsg->From.Address);
  // Must outlive Run: curl keeps a pointer to the recipient list and does not copy it.
  TSlist recipients(nullptr, curl_slist_free_all);
  AddEnvelopeAddresses(recipients, AMsg->Recipients);
  AddEnvelopeAddresses(recipients, AMsg->CCList);
  AddEnvelopeAddresses(recipients, AMsg->BccList);
  // Tests the address itself, as the bracketed form is never empty. Both checks come before
  // Prepare, so a refused message leaves the session untouched.
  if (AMsg->From.Address.empty()) throw EIdException("The message has no sender");
  if (!recipients) throw EIdException("The message has no recipients");
  Prepare();
  FSession->Outgoing = AMsg->EncodedText(MailAgent);
  CURL* easy = FSession->Easy();
  curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  FSession->AnswerFollowsReading = true;
  // Read from Outgoing after it is filled, so that the size matches the text to be sent.
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                   static_cast<curl_off_t>(FSession->Outgoing.size()));
  if (ConnectTimeout > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout));
  Run("Cannot send the mail through " + Host);
}

void TIdSMTP::Disconnect() {
  TSessionBusy busy(FBusy, kSmtpBusy);
  RunBlockingCall([this] { FSession->Close(); });
}

// FBusy is tested first, so the session is not asked while a command is using it; a running
// command counts as connected.
bool TIdSMTP::Connected() const { return FBusy || FSession->ConnectionKept(); }

void TIdSMTP::Abort() {
  if (FBusy) FSession->Abort();
}

void TIdSMTP::Prepare() {
  TCurlSession& session = *FSession;
  // Comes before the options: the NOOP request and the fresh connection set by Connect must not
  // carry over into a Send.
  session.Reset();
  session.ReadTimeout = ReadTimeout;
  CURL* easy = session.Easy();
  const std::string url = "smtp://" + Host + ":" + std::to_string(Port);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp");
  if (AuthenticationType == atLogin) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, Username.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, Password.c_str());
    curl_easy_setopt(easy, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }
  session.BoundReplies();
}

void TIdSMTP::Run(const std::string& Action) {
  TCurlSession& session = *FSession;
  CURLcode result = CURLE_OK;
  // The lambdas refer to locals, which is possible because this call waits for the worker. The
  // last one breaks off the transfer.
  RunBlockingCall([&] { result = session.Perform(); }, {}, [&] { session.Abort(); });
  if (result != CURLE_OK) session.RaiseFailure(result, Action);
}
