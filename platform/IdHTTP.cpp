/*
 * Performs one HTTP GET at a time on a kept libcurl session and escapes URLs for it. Get loads the
 * handle, lets a worker perform the request while the caller waits, then judges the outcome in
 * order: transport failure, status, body. The body gathers in the session and reaches the caller's
 * stream only after a 2xx status. FBusy decides whether Disconnect breaks off a request or closes
 * the idle connection.
 */
#include "platform/IdHTTP.h"

#include <cstring>

#include "framework/Exceptions.h"
#include "platform/BlockingCall.h"
#include "platform/CurlSession.h"

namespace {

bool MustEscape(unsigned char C) {
  // "%" is not in the set, so an address that is escaped already passes unchanged. The first test
  // takes the NUL byte, which strchr would otherwise match at the end of its string.
  return C <= 0x20 || C >= 0x7F || std::strchr("\"<>\\^`{|}", C) != nullptr;
}

// Keeps the status line of the last answer ("HTTP/1.1 401 Unauthorized").
size_t TakeStatusLine(char* Data, size_t Size, size_t Count, void* StatusLine) {
  std::string line(Data, Size * Count);
  // libcurl calls this for each header line, and a later status line replaces an earlier one, as
  // after "100 Continue".
  if (line.compare(0, 5, "HTTP/") == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<std::string*>(StatusLine) = line;
  }
  // Returning anything less would make libcurl abort the transfer.
  return Size * Count;
}

}  // namespace

std::string EscapeUrl(const std::string& AURL) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Unsigned, so that bytes from 0x80 up give valid indexes: a blank (0x20) becomes "%20" and 0xE9
  // becomes "%E9".
  for (unsigned char c : AURL) {
    if (MustEscape(c)) {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

TIdHTTP::TIdHTTP(TComponent* AOwner)
    : TComponent(AOwner), FSession(std::make_unique<TCurlSession>()) {}

TIdHTTP::~TIdHTTP() = default;

void TIdHTTP::Get(const std::string& AURL, TStream* AResponseContent) {
  TSessionBusy busy(FBusy, "The HTTP client is busy with another request");
  TCurlSession& session = *FSession;
  session.Reset();
  session.ReadTimeout = ReadTimeout;
  session.RequestTimeout = RequestTimeout;
  session.MaxReceived = MaxBodySize;
  CURL* easy = session.Easy();
  const std::string url = EscapeUrl(AURL);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // A page address must never reach local files or other protocols.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, Request.UserAgent.c_str());
  if (ConnectTimeout > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout));
  // An announced length over the limit is refused before the body is read.
  if (MaxBodySize > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodySize));
  if (!Request.Username.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(easy, CURLOPT_USERNAME, Request.Username.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, Request.Password.c_str());
  }
  const std::string contentType = "Content-Type: " + Request.ContentType;
  // Holds the header list until Get returns, since libcurl does not copy it.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      Request.ContentType.empty() ? nullptr : curl_slist_append(nullptr, contentType.c_str()),
      curl_slist_free_all);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  std::string statusLine;
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeStatusLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &statusLine);

  CURLcode result = CURLE_OK;
  // Cleared first, so that a request without an answer does not show the status of the one before.
  FResponseCode = 0;
  RunBlockingCall([&] { result = session.Perform(); });
  if (result != CURLE_OK) session.RaiseFailure(result, "Cannot get " + AURL);
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  FResponseCode = static_cast<int>(code);
  if (code < 200 || code > 299)
    throw EIdHTTPProtocolException(
        FResponseCode, statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine);
  if (!session.Received.empty())
    AResponseContent->WriteBuffer(session.Received.data(),
                                  static_cast<int64_t>(session.Received.size()));
}

bool TIdHTTP::Connected() const { return FBusy || FSession->ConnectionKept(); }

void TIdHTTP::Disconnect() {
  if (FBusy)
    FSession->Abort();
  else
    FSession->Close();
}

void TIdHTTP::Abort() {
  if (FBusy) FSession->Abort();
}
