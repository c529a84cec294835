#pragma once
// The HTTP client component. Get is a blocking call (see BlockingCall.h): the request runs on
// a worker while the calling thread waits, processing messages on the GUI thread while an
// anti-freeze is active. The connection is kept for the next request until Disconnect.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Component.h"
#include "framework/Stream.h"

class TCurlSession;

class TIdHTTPRequest {
 public:
  std::string UserAgent;
  // Sent as the "Content-Type" header when not empty.
  std::string ContentType;
  // Basic authentication when Username is not empty.
  std::string Username;
  std::string Password;
};

class TIdHTTP : public TComponent {
  FW_CLASS(TIdHTTP, TComponent)
 public:
  explicit TIdHTTP(TComponent* AOwner);
  ~TIdHTTP() override;

  // Fetches AURL (bytes a URL may not hold, such as blanks, are %-escaped first) and, for a
  // status of 2xx, writes the body into AResponseContent at its position. Raises
  // EIdHTTPProtocolException (the status and its line) for any other status,
  // EIdReadTimeout when the peer sends nothing for ReadTimeout milliseconds or the whole
  // request outlasts RequestTimeout, EIdException when the body is (or is announced) larger
  // than MaxBodySize,
  // EIdConnectTimeout when the connection takes longer than ConnectTimeout, and
  // EIdSocketError when the peer cannot be reached, goes away, or Disconnect breaks the
  // request off.
  void Get(const std::string& AURL, TStream* AResponseContent);
  // The status of the last answer; 0 before the first or when none came.
  int ResponseCode() const { return FResponseCode; }

  // True while a request runs or a connection is kept for the next one.
  bool Connected() const;
  // From any thread while a request runs: breaks it off. Otherwise, on the thread that uses
  // the client: closes the kept connection.
  void Disconnect();
  // From any thread at any time: breaks off the request that runs now, if one does.
  void Abort();

  TIdHTTPRequest Request;
  // Milliseconds; 0 means no limit of this client's own.
  int ReadTimeout = 0;
  int ConnectTimeout = 0;
  // Milliseconds the whole request may take; 0 means no limit. A peer that drips its answer
  // never falls silent for ReadTimeout.
  int RequestTimeout = 0;
  // Bytes of body at most; 0 means no limit. Reading stops as soon as more come.
  int64_t MaxBodySize = 0;

 private:
  std::unique_ptr<TCurlSession> FSession;
  std::atomic<bool> FBusy{false};
  int FResponseCode = 0;
};

// AURL with every byte a URL may not hold %-escaped; "%" and the reserved characters stay.
std::string EscapeUrl(const std::string& AURL);
